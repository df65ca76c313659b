#pragma once

#include <string_view>

#include "batch/batch_engine.h"

namespace velmora {

/// The split mode's document: the path in the folder box, a relative one taken from the working
/// folder as the system takes it; empty when no absolute path can be made of it.
NativePath SplitDocumentPath(std::string_view folderText);

/// Splits the document named by the folder text into key files: each line, after its marks are
/// expanded, adds its words, one per line, to the file named by its first word and ".TXT" in the
/// document's folder. Key files that exist are added to.
void SplitDocument(const BatchInputs& inputs, BatchTools& tools);

} // namespace velmora
