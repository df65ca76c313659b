#include "batch/content_operations.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "batch/content_text.h"
#include "core/number_text.h"
#include "platform/code_page.h"

namespace velmora {

namespace {

int CountOf(std::string_view utf8)
{
    const double number = std::trunc(TextToNumber(LocalFromUtf8(utf8)));
    return number <= 0 ? 0 : static_cast<int>(std::min<double>(number, INT_MAX));
}

} // namespace

void GenerateFiles(const BatchInputs& inputs, BatchTools& tools)
{
    const int count = CountOf(inputs.third);
    const NativePath folder = WithTrailingSeparator(NativePathFromUtf8(inputs.folder));
    const NativePath extension = NativeFromAscii(".") + NativePathFromUtf8(inputs.type);
    for (int i = 1; i <= count; ++i) {
        const NativePath file = StoredPath(folder + NativeDecimal(i) + extension);
        if (!FileNameOfPath(file, true).empty())
            tools.folderFiles.WriteFile(file, inputs.fourth);
        tools.progress.Progress(i, count);
    }
}

void MergeDocuments(const BatchInputs& inputs, BatchTools& tools)
{
    const std::vector<NativePath> files = ListRunFiles(inputs, tools, FilePattern(inputs.type), ListedAs::FullPaths);
    const NativePath summaryFile = StoredPath(WithTrailingSeparator(NativePathFromUtf8(inputs.folder)) +
                                              NativePathFromUtf8("汇总.") + NativePathFromUtf8(inputs.type));
    // The summary goes to the disk as it grows rather than being gathered in memory first: the
    // sources together may be far larger than the memory one run should take. It still replaces
    // the old summary only once complete. The sources' bytes are copied as they are, whatever
    // their encoding, by the system where it can.
    const std::unique_ptr<FileReplacement> summary = tools.folderFiles.ReplaceInPieces(summaryFile);
    bool writing = summary && summary->Append(inputs.fourth);
    const int count = static_cast<int>(files.size());
    for (int k = 1; k <= count; ++k) {
        // A source that cannot be read (a link leading out of the folder, a FIFO or device) is
        // passed over.
        if (writing)
            writing = summary->AppendTextOf(files[k - 1]) != AppendedText::WriteFailed;
        tools.progress.Progress(k, count);
    }
    if (writing)
        summary->Commit();
}

void ReplaceInFiles(const BatchInputs& inputs, BatchTools& tools)
{
    const std::vector<NativePath> files = ListRunFiles(inputs, tools, FilePattern(inputs.type), ListedAs::FullPaths);
    const int count = static_cast<int>(files.size());
    const TextReplacement replacement(inputs.third, inputs.fourth);
    std::string buffer;
    for (int k = 1; k <= count; ++k) {
        const NativePath& file = files[k - 1];
        const std::optional<std::string_view> content = tools.folderFiles.ReadFileInto(file, buffer);
        // Text ends at a zero byte, so a file holding one is not text: rewriting its text alone
        // would cut it short. A file that cannot be read is not emptied either.
        if (content && content->find('\0') == std::string_view::npos) {
            if (const std::optional<std::string> newContent = replacement.In(*content))
                tools.folderFiles.WriteFile(file, *newContent);
        }
        tools.progress.Progress(k, count);
    }
}

} // namespace velmora
