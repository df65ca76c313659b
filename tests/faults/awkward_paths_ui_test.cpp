// Paths with blanks, quotes, shell characters, leading dashes, line breaks and characters code
// page 936 lacks, through the execution list and the Python page: exactly the file named runs,
// and no shell ever reads the path.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include "app/main_window.h"
#include "core/qt_text.h"
#include "fakes/fake_services.h"
#include "fakes/fresh_home.h"
#include "fakes/modal_answers.h"
#include "platform/linux/linux_file_system.h"
#include "platform/system_services.h"
#include "scheduler/scheduler_page.h"

namespace velmora {
namespace {

using namespace Qt::Literals::StringLiterals;
namespace fs = std::filesystem;

// File names a Linux desktop can hand over; the shell would read most of them as something else.
const std::vector<std::string> kAwkwardNames = {
    "with blank",     "double\"quote", "single'quote",        "-leading-dash", "--help",
    "$(touch pwned)", "`touch pwned`", "semi;colon&amp|pipe", "back\\slash",   "glob*?[a]",
    "汉字 名",        "emoji😀 한국어", "trailing blank ",
};
// Names holding a line feed or carriage return are kept apart. The execution list must refuse
// them, while the Python page must still run them.
const std::vector<std::string> kLineBreakNames = {"line\nbreak", "carriage\rreturn"};

// Reads the whole file as raw bytes with no line-ending translation. A file that cannot be opened
// gives an empty string.
std::string ReadAll(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Waits up to 15 seconds, with Qt events processed meanwhile, for the file to exist and hold at
// least one byte. The size check keeps a test from reading a marker that the script has created
// but not yet written.
bool AppearsSoon(const fs::path& file)
{
    return QTest::qWaitFor([&] { return fs::exists(file) && fs::file_size(file) > 0; }, 15000);
}

class AwkwardPathsTest : public testing::Test
{
protected:
    // Every script writes the path it was started by here, so one marker serves all runs in turn.
    fs::path Marker() const { return m_home.Path() / "marker"; }

    // An executable in a folder of its own named `name`, that writes the path it was started by.
    fs::path ShellScript(const std::string& name, const std::string& extension) const
    {
        // The folder carries the awkward name too, so the name's characters appear in a directory
        // part of the path as well as in the file name.
        const fs::path folder = m_home.Path() / ("folder " + name);
        fs::create_directories(folder);
        const fs::path script = folder / (name + extension);
        // printf '%s' writes $0 exactly as it is, including backslashes and leading dashes. The
        // marker path sits in single quotes, which relies on the home path holding no single
        // quote.
        std::ofstream(script) << "#!/bin/sh\nprintf '%s' \"$0\" > '" << Marker().string() << "'\n";
        // owner_all gives the owner read, write and execute, which is enough for the process
        // starter to run the script directly.
        fs::permissions(script, fs::perms::owner_all);
        return script;
    }

    // Removing the marker at the end makes each script's run judged only by its own output. A file
    // named pwned would mean that $(touch pwned) or the backticks in a name were run by a shell.
    void ExpectOnlyThisRan(const fs::path& script)
    {
        ASSERT_TRUE(AppearsSoon(Marker())) << script;
        EXPECT_EQ(ReadAll(Marker()), script.string());
        EXPECT_FALSE(fs::exists(m_home.Path() / "pwned"));
        fs::remove(Marker());
    }

    FreshHome m_home;
    std::unique_ptr<ProcessStarter> m_processes = CreateSystemProcessStarter();
};

TEST_F(AwkwardPathsTest, AnExecutionRowSavedAndLoadedStartsExactlyTheFileItNames)
{
    LinuxFileSystem files;
    FakeServices fakes;
    fakes.files = &files;
    const Services services = fakes.Get();
    ProgramState state;
    SchedulerPage page(state, services);
    const auto choose = [&page](const QString& item) {
        // Actions are matched by their visible text. An item whose text matches nothing is simply
        // not triggered, so a renamed item would only show up later as a wrong row count.
        for (QAction* action : page.findChild<QMenu*>(u"执行菜单"_s)->actions()) {
            if (action->text() == item)
                action->trigger();
        }
    };

    std::vector<fs::path> scripts;
    for (const std::string& name : kAwkwardNames) {
        scripts.push_back(ShellScript(name, ".sh"));
        page.DroppedPathBox()->setText(FromNativePath(scripts.back().native()));
        // Each click adds the box's path as a row of the execution list, as the row count checked
        // below shows.
        page.findChild<QPushButton*>(u"按钮7"_s)->click();
    }
    ModalAnswers answers;
    // Saving, deleting all rows and loading them again makes every path below one that has made
    // the round trip through the saved file.
    choose(u"保存"_s);
    choose(u"删除全部"_s);
    choose(u"读取"_s);

    QTreeWidget* list = page.ExecutionList();
    // Every awkward name must come back as exactly one row; none may be lost or split.
    ASSERT_EQ(list->topLevelItemCount(), static_cast<int>(scripts.size()));
    for (int row = 0; row < list->topLevelItemCount(); ++row) {
        SCOPED_TRACE(scripts[static_cast<std::size_t>(row)]);
        // As the clock starts a due row.
        const NativePath commandLine = ToNativePath(list->topLevelItem(row)->text(SchedulerPage::CommandLineColumn));
        // The command-line column's text goes to the system process starter as it stands, hidden,
        // just as a due row would be started.
        ASSERT_TRUE(m_processes->StartProgram(commandLine, WindowShow::Hidden));
        ExpectOnlyThisRan(scripts[static_cast<std::size_t>(row)]);
    }
}

TEST_F(AwkwardPathsTest, APathWithALineBreakNeverBecomesAnExecutionRow)
{
    FakeServices fakes;
    const Services services = fakes.Get();
    ProgramState state;
    SchedulerPage page(state, services);
    for (const std::string& name : kLineBreakNames) {
        // Once saved, what follows the break would read as a row of its own.
        page.DroppedPathBox()->setText(QString::fromStdString("/tmp/" + name + "\r\n2=2030年1月1日，evil"));
        page.findChild<QPushButton*>(u"按钮7"_s)->click();
    }
    // Zero rows means that both texts, the one with a line feed and the one with a carriage
    // return, were refused.
    EXPECT_EQ(page.ExecutionList()->topLevelItemCount(), 0);
}

TEST_F(AwkwardPathsTest, APythonScriptDroppedOnThePageRunsAsItselfWhateverItsName)
{
    FakeServices fakes;
    fakes.processes = m_processes.get();
    ProgramState state;
    MainWindow window(state, fakes.Get());
    window.MainWindowCreated();
    window.ShowPage(MainWindow::PyRunPageIndex);
    window.findChild<QPushButton*>(u"按钮10"_s)->click(); // hidden, without a terminal

    std::vector<std::string> names = kAwkwardNames;
    // The Python page also gets the names with line breaks, which the execution list refuses.
    names.insert(names.end(), kLineBreakNames.begin(), kLineBreakNames.end());
    for (const std::string& name : names) {
        const fs::path folder = m_home.Path() / ("py " + name);
        fs::create_directories(folder);
        const fs::path script = folder / (name + ".py");
        // The script writes its own sys.argv[0] with surrogateescape, so name bytes that are not
        // valid UTF-8 still round-trip into the marker. The marker path sits in a double-quoted
        // Python string.
        std::ofstream(script) << "import sys\nopen(" << '"' << Marker().string() << '"'
                              << ", 'w', encoding='utf-8', errors='surrogateescape').write(sys.argv[0])\n";
        SCOPED_TRACE(script);
        // The path goes through the same routing as a file dropped on the window. With the page
        // set to hidden above, the script starts without a terminal.
        window.DroppedFileRouting(FromNativePath(script.native()));
        ExpectOnlyThisRan(script);
    }
}

} // namespace
} // namespace velmora
