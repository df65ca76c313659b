#include "batch/journaled_run.h"

#include <string>

#include "batch/journaling_folder_files.h"

namespace velmora {

bool RunJournaledBatch(const BatchInputs& inputs, BatchTools& tools, JournalStore& store)
{
    const std::string description = "mode " + std::to_string(static_cast<int>(inputs.mode)) + " " + inputs.folder;
    const std::unique_ptr<RunRecorder> recorder = store.StartRun(description);
    if (!recorder) {
        RunBatch(inputs, tools);
        return false;
    }
    JournalingFileSystem journalingFiles(tools.files, *recorder);
    JournalingFolderFiles journalingFolderFiles(tools.folderFiles, *recorder);
    BatchTools journaled{journalingFiles, journalingFolderFiles, tools.progress};
    RunBatch(inputs, journaled);
    return true;
}

} // namespace velmora
