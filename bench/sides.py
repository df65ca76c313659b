"""What bench/measure.py and its helpers share: a row of the table, a side of a measurement."""

from dataclasses import dataclass, field


@dataclass
class Row:
    name: str
    ours: list = field(default_factory=list)
    reference_name: str = ""
    reference: list = field(default_factory=list)
    ratios: list = field(default_factory=list)
    target: str = ""
    met: object = None  # True, False, or None for a row shown only for comparison
    unit: str = "s"


@dataclass
class Side:
    """One side of a measurement: run() gives its seconds; prepare() first makes the data it works
    on, outside the timed part."""
    run: object
    prepare: object = None
    writes: bool = True  # whether run() leaves written data that the disk must take in
