#pragma once

#include <functional>

#include "batch/batch_engine.h"
#include "batch/journal_store.h"

namespace velmora {

/// Hears each change of a run or a plan as it is made.
using ChangeWatcher = std::function<void(const JournalChange&)>;

/// Runs the batch as RunBatch does, each change it makes recorded in a new run of store as it is
/// made and told to watch (when given); false when no journal could be started, the run then
/// going on unrecorded. The store finishes the run's journal after this returns.
bool RunJournaledBatch(const BatchInputs& inputs, BatchTools& tools, JournalStore& store,
                       const ChangeWatcher& watch = {});

/// Runs the batch's own code against a plan of the folder, touching nothing, and tells watch each
/// change the run would make, as the run would report it.
void PlanBatch(const BatchInputs& inputs, BatchTools& tools, const ChangeWatcher& watch);

} // namespace velmora
