/*
 * Runs the program without a window. RunCommandLine dispatches the words to Batch, Undo or the
 * help text. Batch reads its options, makes the folder absolute and builds BatchInputs, then
 * either plans the run or runs it with a journal. Each reported change is printed through
 * ChangeLine relative to ShownFolder and counted. Undo and ListRuns work on a JournalStore in the
 * tools' journal folder, and every path ends in one of the three exit statuses.
 */
#include "batch/batch_command.h"

#include <charconv>
#include <optional>
#include <string>
#include <system_error>

#include "batch/batch_engine.h"
#include "batch/content_operations.h"
#include "batch/document_split.h"
#include "batch/journaled_run.h"
#include "batch/run_undo.h"

namespace velmora {

namespace {

// These are the exit statuses the help text lists.
constexpr int kDone = 0;
constexpr int kSomeLeft = 1;
constexpr int kUnusable = 2;
// Mode numbers run from 0 to kModes - 1 and are cast straight to BatchMode.
constexpr int kModes = 9;

constexpr std::string_view kHelp =
    "Usage:\n"
    "  velmora                      start the window\n"
    "  velmora batch --mode N --folder PATH [--type T] [--third TEXT] [--fourth TEXT] [--dry-run]\n"
    "      run batch mode N over the folder, without a window, printing one line per change:\n"
    "        0 numbered names (--type: file type, --third: prefix)\n"
    "        1 new extension (--type: file type, --third: new extension)\n"
    "        2 generate files (--type: extension, --third: count, --fourth: content)\n"
    "        3 delete to the trash (--type: file type)\n"
    "        4 merge into 汇总.T (--type: file type, --fourth: text put first)\n"
    "        5 split a document by first words (--folder: the document)\n"
    "        6 sort into folders by extension\n"
    "        7 file times (--type: creation, --third: modification, --fourth: access)\n"
    "        8 replace text (--type: file type, --third: text to find, --fourth: replacement)\n"
    "      --dry-run prints the changes the run would make and changes nothing.\n"
    "  velmora undo                 undo the last run not yet undone (newest change first);\n"
    "                               a file changed since, or a name taken again, is left\n"
    "  velmora undo --list          list the journal's runs, newest first\n"
    "  velmora --help               this text\n"
    "Exit status: 0 done, 1 some changes were left by undo, 2 unusable arguments.\n";

std::string Utf8(const std::filesystem::path& path)
{
    const std::u8string bytes = path.u8string();
    // Copies the path's UTF-8 bytes unchanged into a std::string.
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// "1 change", "2 changes".
std::string CountOfChanges(int changes)
{
    return std::to_string(changes) + (changes == 1 ? " change" : " changes");
}

// Returns kUnusable, so callers can end with return Unusable(...).
int Unusable(ConsoleOutput& console, const std::string& reason)
{
    console.Err("velmora: " + reason + " (see velmora --help)\n");
    return kUnusable;
}

std::optional<int> ModeNumber(std::string_view text)
{
    int mode = -1;
    // from_chars must consume the whole text: "3" gives 3, while "3x", "+3", "" and "9" give
    // nothing; "-1" parses but then fails mode < 0.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), mode);
    if (error != std::errc() || end != text.data() + text.size() || mode < 0 || mode >= kModes)
        return std::nullopt;
    return mode;
}

// Progress for a run without a window: there are no events to handle and no bar to move.
class NoWindow final : public BatchProgress
{
public:
    void PumpMessages() override {}
    void Progress(int, int) override {}
};

/// The options of "batch", as given.
struct BatchOptions
{
    std::string mode, folder, type, third, fourth;
    bool dryRun = false;

    /// Where the value of a word goes; nothing for a word that is no option taking one.
    std::string* ValueOf(std::string_view word)
    {
        // Each option that takes a value maps to its field; the caller handles "--dry-run" before
        // asking.
        if (word == "--mode")
            return &mode;
        if (word == "--folder")
            return &folder;
        if (word == "--type")
            return &type;
        if (word == "--third")
            return &third;
        if (word == "--fourth")
            return &fourth;
        return nullptr;
    }
};

int Batch(const std::vector<std::string>& words, CommandTools& tools, ConsoleOutput& console)
{
    BatchOptions options;
    // The loop starts at 1 to skip the word "batch"; a repeated option keeps its last value.
    for (std::size_t i = 1; i < words.size(); ++i) {
        const std::string& word = words[i];
        if (word == "--dry-run") {
            options.dryRun = true;
            continue;
        }
        std::string* const value = options.ValueOf(word);
        if (value == nullptr)
            return Unusable(console, "unknown argument " + word);
        // The next word is taken as the value whatever it is, so "--type --mode" sets type to
        // "--mode".
        if (i + 1 == words.size())
            return Unusable(console, word + " needs a value");
        *value = words[++i];
    }
    const std::optional<int> mode = ModeNumber(options.mode);
    // An absent --mode leaves the text empty, which ModeNumber also rejects.
    if (!mode)
        return Unusable(console, "--mode needs a number from 0 to 8");
    if (options.folder.empty())
        return Unusable(console, "--folder needs a folder (in mode 5 a document)");

    // A folder typed in a shell is relative to where the shell is.
    std::error_code noAbsolutePath;
    const std::filesystem::path typedFolder(NativePathFromUtf8(options.folder));
    const std::filesystem::path absoluteFolder = std::filesystem::absolute(typedFolder, noAbsolutePath);
    // When absolute fails, the error code is set and the typed folder is used as it stands.
    const BatchInputs inputs{static_cast<BatchMode>(*mode), Utf8(noAbsolutePath ? typedFolder : absoluteFolder),
                             options.type, options.third, options.fourth};
    const std::filesystem::path folder = ShownFolder(inputs);
    int changes = 0;
    // Counts every change the run reports, whether planned or made, for the closing count line.
    const ChangeWatcher print = [&](const JournalChange& change) {
        std::string line = ChangeLine(change, folder);
        line += '\n';
        console.Out(line);
        ++changes;
    };
    NoWindow progress;
    BatchTools batchTools{tools.files, tools.folderFiles, progress};
    if (options.dryRun) {
        // In a dry run the same watcher sees the changes that would be made, and no journal is
        // opened.
        PlanBatch(inputs, batchTools, print);
    } else {
        JournalStore store(tools.journalFolder);
        // When journalFolder is empty, the || stops before RunJournaledBatch, so only the message
        // is printed; either way the status is kDone.
        if (tools.journalFolder.empty() || !RunJournaledBatch(inputs, batchTools, store, print))
            console.Err("velmora: no journal could be written; this run cannot be undone\n");
    }
    // Example: three changes in a dry run print "3 changes planned, nothing changed".
    console.Out(CountOfChanges(changes) + (options.dryRun ? " planned, nothing changed\n" : "\n"));
    return kDone;
}

int CountLines(const std::optional<std::string>& text)
{
    int lines = 0;
    // A missing file counts as no lines, and a last line without a closing newline is not counted.
    for (const char c : text.value_or(std::string()))
        lines += c == '\n' ? 1 : 0;
    return lines;
}

int ListRuns(CommandTools& tools, ConsoleOutput& console)
{
    const std::vector<std::filesystem::path> runs = JournalStore(tools.journalFolder).Runs();
    // Walks Runs() from its end. Each line shows the run folder's name, its description without
    // the trailing newline, its change count, and "undone" where the undone marker file exists.
    for (auto run = runs.rbegin(); run != runs.rend(); ++run) {
        std::string description = tools.files.ReadFile(*run / kRunFileName).value_or(std::string());
        if (!description.empty() && description.back() == '\n')
            description.pop_back();
        const int changes = CountLines(tools.files.ReadFile(*run / kChangesFileName));
        console.Out(Utf8(run->filename()) + "  " + description + "  " + CountOfChanges(changes) +
                    (tools.files.Exists(*run / kUndoneFileName) ? "  undone\n" : "\n"));
    }
    return kDone;
}

int Undo(const std::vector<std::string>& words, CommandTools& tools, ConsoleOutput& console)
{
    // Accepts exactly "undo" or "undo --list"; the journal folder is checked before either is
    // carried out.
    if (words.size() > 2 || (words.size() == 2 && words[1] != "--list"))
        return Unusable(console, "undo takes nothing but --list");
    if (tools.journalFolder.empty())
        return Unusable(console, "no state folder to keep a journal in");
    if (words.size() == 2)
        return ListRuns(tools, console);
    JournalStore store(tools.journalFolder);
    const std::optional<UndoCounts> counts = UndoLastRun(store, tools.files);
    // Having no run to undo is not an error, so the status is kDone.
    if (!counts) {
        console.Out("nothing to undo\n");
        return kDone;
    }
    console.Out("undone " + std::to_string(counts->undone) + ", left " + std::to_string(counts->left) + '\n');
    // Example: "undone 4, left 1" ends with kSomeLeft.
    return counts->left > 0 ? kSomeLeft : kDone;
}

} // namespace

// Options the window's toolkit takes (such as -platform) still start the window.
bool IsCommandLine(const std::vector<std::string>& words)
{
    // Example: "batch" or "undo" gives true; "-platform" gives false and starts the window; an
    // empty list gives false.
    return !words.empty() && (!words[0].starts_with('-') || words[0] == "--help" || words[0] == "-h");
}

int RunCommandLine(const std::vector<std::string>& words, CommandTools& tools, ConsoleOutput& console)
{
    if (words.empty())
        return Unusable(console, "nothing to do");
    if (words[0] == "--help" || words[0] == "-h") {
        console.Out(kHelp);
        return kDone;
    }
    if (words[0] == "batch")
        return Batch(words, tools, console);
    if (words[0] == "undo")
        return Undo(words, tools, console);
    // Any other first word, such as a misspelt command, ends with status 2.
    return Unusable(console, "unknown command " + words[0]);
}

std::string ShownPath(const NativePath& path, const std::filesystem::path& folder)
{
    const std::filesystem::path relative = std::filesystem::path(path).lexically_relative(folder);
    // lexically_relative returns an empty path when no relative path exists, and one starting with
    // ".." when path lies outside folder; both cases are shown whole. Example: with folder /a,
    // /a/b/c.txt is shown as "b/c.txt" and /x/y as "/x/y".
    if (relative.empty() || relative.native().starts_with(NativeFromAscii("..")))
        return Utf8(path);
    return Utf8(relative);
}

std::filesystem::path ShownFolder(const BatchInputs& inputs)
{
    // In split mode inputs.folder holds the document, so the document's parent folder is used.
    if (inputs.mode == BatchMode::Split)
        return std::filesystem::path(SplitDocumentPath(inputs.folder)).parent_path();
    return std::filesystem::path(NativePathFromUtf8(inputs.folder));
}

std::string ChangeLine(const JournalChange& change, const std::filesystem::path& folder)
{
    const std::string path = ShownPath(change.path, folder);
    switch (change.kind) {
    case ChangeKind::Renamed:
        return "renamed " + path + " -> " + ShownPath(change.other, folder);
    case ChangeKind::Created:
        return "created " + path;
    case ChangeKind::Rewritten:
        return "rewritten " + path;
    case ChangeKind::TimesChanged:
        return "times changed " + path;
    case ChangeKind::Deleted:
        return "deleted " + path;
    case ChangeKind::FolderMade:
        return "folder made " + path;
    }
    // Reached only for a kind outside the listed cases, and returns the bare path.
    return path;
}

} // namespace velmora
