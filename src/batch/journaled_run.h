#pragma once

#include "batch/batch_engine.h"
#include "batch/journal_store.h"

namespace velmora {

/// Runs the batch as RunBatch does, each change it makes recorded in a new run of store as it is
/// made; false when no journal could be started, the run then going on unrecorded.
bool RunJournaledBatch(const BatchInputs& inputs, BatchTools& tools, JournalStore& store);

} // namespace velmora
