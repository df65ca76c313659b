/*
 * Checks the main window without a skin engine: its start state, control placing, page switching,
 * exit and close paths, clock texts, right-click menus, file drops and batch runs that take input
 * while they go. MainWindowTest gives each test a fresh HOME and builds the window lazily with the
 * fake services; the window writes into m_state, which tests read back. BatchRunWindowTest adds
 * ten thousand empty files and posts its input, so the input arrives only when the deletion
 * handles events. DroppedFileRoutingTest sends drag events straight to the page widget.
 */
#include "app/main_window.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include <QComboBox>
#include <QDateTimeEdit>
#include <QDropEvent>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>
#include <gtest/gtest.h>

#include "app/tray_icon.h"
#include "batch/batch_folder.h"
#include "core/qt_text.h"
#include "core/update_page.h"
#include "fakes/fake_services.h"
#include "fakes/modal_answers.h"
#include "platform/code_page.h"
#include "platform/folders.h"
#include "platform/system_services.h"
#include "scheduler/schedule_clock.h"
#include "support/file_bytes.h"

namespace velmora {
namespace {

using namespace Qt::Literals::StringLiterals;
namespace fs = std::filesystem;

// A main window in a home folder of its own, with a clock and a browser under the test's control.
class MainWindowTest : public testing::Test
{
protected:
    MainWindowTest()
    {
        qputenv("HOME", m_home.path().toUtf8());
        qunsetenv("XDG_CONFIG_HOME");
        // The real file system is used, so saves reach the temporary HOME.
        m_services.files = m_files.get();
    }

    fs::path Home() const { return fs::path(m_home.path().toStdString()); }
    fs::path SettingsPath() const { return Home() / "Documents" / "Tarvik" / "软件配置.ini"; }

    MainWindow& Window()
    {
        if (!m_window) {
            m_window = std::make_unique<MainWindow>(m_state, m_services.Get());
            // The window is not shown here; tests that need focus or painting show it themselves.
            m_window->MainWindowCreated();
        }
        return *m_window;
    }

    template <typename Control = QWidget>
    Control* Find(const QString& layoutName)
    {
        auto* control = Window().findChild<Control*>(layoutName);
        EXPECT_NE(control, nullptr) << layoutName.toStdString();
        return control;
    }

    QTemporaryDir m_home;
    ProgramState m_state;
    std::unique_ptr<FileSystem> m_files = CreateSystemFileSystem();
    FakeServices m_services;
    std::unique_ptr<MainWindow> m_window;
};

TEST_F(MainWindowTest, StartsOnTheFirstPageWithTheDataFolderCreated)
{
    MainWindow& window = Window();
    // A fresh start gives the default size, the scheduler page, a created data folder, no stored
    // run time, a date box that follows the clock, and hidden progress controls.
    EXPECT_EQ(window.size(), QSize(500, 320));
    EXPECT_EQ(window.CurrentPage(), MainWindow::SchedulerPageIndex);
    EXPECT_TRUE(fs::is_directory(Home() / "Documents" / "Tarvik"));
    EXPECT_EQ(m_state.schedule.storedRunSeconds, 0);
    EXPECT_EQ(m_state.schedule.dateBoxFollowsClock, 1);
    EXPECT_EQ(Find(u"编辑框配置信息"_s)->geometry(), QRect(10, 255, 420, 20));
    EXPECT_TRUE(Find(u"组合框3"_s)->isHidden());
    EXPECT_TRUE(Find(u"组合框4"_s)->isHidden());
    EXPECT_TRUE(Find(u"进度条1"_s)->isHidden());
    EXPECT_TRUE(Find(u"标签进度条"_s)->isHidden());
    EXPECT_EQ(Find<QDateTimeEdit>(u"日期框1"_s)->displayFormat(), u"yyyy-MM-dd HH:mm:ss"_s);
    EXPECT_EQ(Find<QComboBox>(u"组合框2"_s)->currentIndex(), 0);
    // The start writes only the theme it restored: none, on a first start.
    EXPECT_EQ(ReadBytes(SettingsPath()), LocalFromUtf8("[启动项]\r\n主题=\r\n"));
}

// A save killed in an earlier run left its temporary file in the data folder; the start removes
// it, and only it.
TEST_F(MainWindowTest, TheStartRemovesTheTemporaryFileOfAKilledSave)
{
    const fs::path data = Home() / "Documents" / "Tarvik";
    fs::create_directories(data);
    // Both names carry the temporary prefix, one with a number part and one without; the ini file
    // has no such prefix and must survive.
    WriteBytes(data / ".velmora-tmp-999999999-aB3xYz", "half a save");
    WriteBytes(data / ".velmora-tmp-Qw12er", "from an older version");
    WriteBytes(data / "备忘.ini", "[x]\r\n");
    Window();
    EXPECT_FALSE(fs::exists(data / ".velmora-tmp-999999999-aB3xYz"));
    EXPECT_FALSE(fs::exists(data / ".velmora-tmp-Qw12er"));
    EXPECT_TRUE(fs::exists(data / "备忘.ini"));
}

// The creation step reads the update page the services fetched for it.
TEST_F(MainWindowTest, ANewerVersionOnTheUpdatePageIsAnnouncedAtCreation)
{
    // The page text carries the version 2.9, which is newer than the local version, so exactly one
    // prompt is shown.
    m_services.updatePage.page = "var v='x' ='Tarvik2.9';\n";
    // Collects the modal boxes shown while it lives, so the test can count them and read their
    // titles.
    ModalAnswers answers;
    Window();
    EXPECT_EQ(m_state.newestVersion, "2.9");
    EXPECT_EQ(m_state.updateAvailable, 1);
    ASSERT_EQ(answers.seen.size(), 1U);
    EXPECT_EQ(answers.seen[0].title, u"更新提示"_s);
}

TEST_F(MainWindowTest, PlacesEveryControlAtItsPlace)
{
    struct Place
    {
        const char16_t* name;
        QRect geometry;
    };
    // Each place is relative to the control's parent, as geometry() reports it.
    const Place places[] = {
        {u"图片框1", {0, 0, 500, 320}},   {u"超级按钮1", {70, 16, 50, 25}},  {u"超级按钮4", {370, 16, 50, 25}},
        {u"图片框3", {60, 40, 440, 10}},  {u"选择夹2", {60, 40, 440, 280}},  {u"图形按钮1", {433, 8, 30, 30}},
        {u"图形按钮2", {469, 8, 30, 30}}, {u"图形按钮8", {0, 200, 60, 60}},  {u"图形按钮3", {0, 260, 60, 60}},
        {u"按钮7", {330, 105, 80, 25}},   {u"日期框1", {180, 80, 241, 20}},  {u"超级列表框2", {4, 140, 416, 130}},
        {u"编辑框2", {90, 88, 328, 24}},  {u"进度条1", {92, 232, 328, 20}},  {u"超级列表框1", {0, 10, 430, 254}},
        {u"按钮10", {330, 220, 80, 25}},  {u"编辑框8", {2, 180, 432, 70}},   {u"按钮9", {356, 250, 75, 25}},
        {u"滑块条1", {-4, 48, 449, 28}},  {u"分组框1", {12, 128, 416, 120}}, {u"单选框12", {300, 90, 78, 15}},
    };
    // A name that is not found has already failed in Find, so its geometry check is skipped.
    for (const Place& place : places) {
        const QString name = QString::fromUtf16(place.name);
        if (QWidget* control = Find(name)) {
            EXPECT_EQ(control->geometry(), place.geometry) << name.toStdString();
        }
    }
}

TEST_F(MainWindowTest, PageButtonsShowTheirPageWithTheUnderlineBelow)
{
    struct PageButton
    {
        const char16_t* name;
        int page;
        int left;
    };
    const PageButton buttons[] = {{u"超级按钮2", 1, 130}, {u"超级按钮3", 2, 190}, {u"超级按钮5", 3, 250},
                                  {u"超级按钮6", 4, 310}, {u"超级按钮4", 5, 370}, {u"超级按钮1", 0, 70}};
    // Each click shows the button's page and moves the underline 滑块 to the button's left edge; for
    // example, 超级按钮4 at x 370 gives page 5. The last entry returns to page 0.
    for (const PageButton& button : buttons) {
        QTest::mouseClick(Find(QString::fromUtf16(button.name)), Qt::LeftButton);
        EXPECT_EQ(Window().CurrentPage(), button.page);
        EXPECT_EQ(Find(u"滑块"_s)->x(), button.left);
    }
}

// The captions are drawn light on the dark frame and turn to the underline's colour under the
// pointer.
TEST_F(MainWindowTest, PageCaptionsAreLightAndColouredUnderThePointer)
{
    const QRgb light = qRgb(0xEE, 0xF2, 0xFA);
    const QRgb pointed = qRgb(0x5F, 0xD8, 0xC4);
    // Searches the grabbed control for one exact pixel colour; converting to RGB32 keeps alpha out
    // of the comparison.
    const auto shows = [](QWidget* control, QRgb colour) {
        const QImage picture = control->grab().toImage().convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                if (picture.pixel(x, y) == colour)
                    return true;
            }
        }
        return false;
    };
    QWidget* button = Find(u"超级按钮2"_s);
    EXPECT_TRUE(shows(button, light));
    EXPECT_FALSE(shows(button, pointed));
    // WA_UnderMouse makes the button paint as hovered without moving a real pointer.
    button->setAttribute(Qt::WA_UnderMouse);
    EXPECT_TRUE(shows(button, pointed));
    EXPECT_FALSE(shows(button, light));
    // The underline is painted in the hover colour.
    EXPECT_TRUE(shows(Find(u"滑块"_s), pointed));
}

TEST_F(MainWindowTest, ExitCommandsAddThisRunToTheStoredRunningTime)
{
    const std::function<void(MainWindow&)> exitCommands[] = {
        [](MainWindow& window) { QTest::mouseClick(window.findChild<QWidget*>(u"图形按钮2"_s), Qt::LeftButton); },
        [](MainWindow& window) { QTest::mouseClick(window.findChild<QWidget*>(u"图形按钮3"_s), Qt::LeftButton); },
        [](MainWindow& window) { window.findChild<TrayIcon*>()->Menu()->actions().at(1)->trigger(); },
    };
    for (const auto& leave : exitCommands) {
        // The two spaces before 100 show that the stored count is read past leading blanks.
        WriteBytes(SettingsPath(), LocalFromUtf8("[启动项]\r\n启动时间=  100\r\n"));
        // The window writes into m_state, so it is destroyed before the state is replaced. The
        // next Window() then builds a new window that reads the file again.
        m_window.reset();
        m_state = ProgramState{};
        QSignalSpy exits(&Window(), &MainWindow::ExitRequested);
        EXPECT_EQ(m_state.schedule.storedRunSeconds, 100);
        // Each tick adds one second, taking the stored 100 to 125 after 25 ticks.
        for (int tick = 0; tick < 25; ++tick)
            Window().findChild<ScheduleClock*>()->Tick();
        leave(Window());
        EXPECT_EQ(exits.count(), 1);
        // Every exit writes the run time back without the padding, along with the empty theme
        // written at the start.
        EXPECT_EQ(ReadBytes(SettingsPath()), LocalFromUtf8("[启动项]\r\n启动时间=125\r\n主题=\r\n"));
    }
}

TEST_F(MainWindowTest, EscapeClosesWithoutWritingAnything)
{
    QSignalSpy closes(&Window(), &MainWindow::Closed);
    // The start has already written the theme; nothing after this point may change the file.
    const std::string writtenAtStart = ReadBytes(SettingsPath());
    Window().findChild<ScheduleClock*>()->Tick();
    // Esc leaves through Closed, and the run time is not saved.
    QTest::keyClick(&Window(), Qt::Key_Escape);
    EXPECT_EQ(closes.count(), 1);
    EXPECT_EQ(ReadBytes(SettingsPath()), writtenAtStart);
}

// In the memo cell editor Esc cancels the edit; everywhere else it stays a close request.
TEST_F(MainWindowTest, EscapeInTheMemoCellEditorCancelsTheEditOnly)
{
    MainWindow& window = Window();
    // Shown and activated so that the cell editor can take keyboard focus.
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // Counted from here, so the close after the cancel must be the only one.
    QSignalSpy closes(&window, &MainWindow::Closed);
    window.ShowPage(MainWindow::MemoPageIndex);
    auto* list = Find<QTreeWidget>(u"超级列表框1"_s);
    list->addTopLevelItem(new QTreeWidgetItem(QStringList{u"0"_s, u"旧标题"_s, u"内容"_s}));
    // A double click on the row opens the cell editor 编辑框6 with focus.
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->topLevelItem(0)).center());
    auto* editor = Find<QLineEdit>(u"编辑框6"_s);
    ASSERT_TRUE(editor->hasFocus());
    QTest::keyClicks(editor, u"new"_s);

    // Esc in the editor hides it, re-enables the list's updates and keeps the old title; the typed
    // text is dropped.
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_EQ(closes.count(), 0);
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(editor->isHidden());
    EXPECT_TRUE(list->updatesEnabled());
    EXPECT_EQ(list->topLevelItem(0)->text(1), u"旧标题"_s);

    // On the list itself, Esc is a close request again.
    QTest::keyClick(list, Qt::Key_Escape);
    EXPECT_EQ(closes.count(), 1);
    EXPECT_EQ(list->topLevelItem(0)->text(1), u"旧标题"_s);
}

// The window is made while the splash shows; the running time counts from its creation step.
TEST_F(MainWindowTest, TheClockStartsWithTheCreationStep)
{
    // Built directly so the clock can be checked between the constructor and the creation step.
    MainWindow window(m_state, m_services.Get());
    auto* clock = window.findChild<QTimer*>(u"时钟1"_s);
    ASSERT_NE(clock, nullptr);
    EXPECT_FALSE(clock->isActive());
    window.MainWindowCreated();
    EXPECT_TRUE(clock->isActive());
}

TEST_F(MainWindowTest, ClockTicksRewriteTheStatusTexts)
{
    Window().findChild<ScheduleClock*>()->Tick();
    // The fake clock reads 2019-03-03 09:14:24, and one tick gives 1 second of running time.
    EXPECT_EQ(Find<QPlainTextEdit>(u"编辑框提示"_s)->toPlainText(), u"当前：2019年3月3日9时14分24秒\n\n \n"_s);
    EXPECT_EQ(Find<QLineEdit>(u"编辑框配置信息"_s)->text(),
              QString::fromStdString(UpdatePageAddress()) + u" 版本：2.8  已运行：1秒"_s);
    EXPECT_EQ(Find<QDateTimeEdit>(u"日期框1"_s)->dateTime(), QDateTime(QDate(2019, 3, 3), QTime(9, 14, 24)));
}

TEST_F(MainWindowTest, DoubleClickOnTheConfigurationLineOpensTheUpdatePage)
{
    QTest::mouseDClick(Find(u"编辑框配置信息"_s), Qt::LeftButton);
    ASSERT_EQ(m_services.browser.opened.size(), 1U);
    // The opened text is the address followed by one space.
    EXPECT_EQ(m_services.browser.opened.front(), UpdatePageAddress() + " ");
}

TEST_F(MainWindowTest, RightClickOnThePagesShowsThePyMenuOnlyOnThePythonPage)
{
    auto* menu = Find<QMenu>(u"py"_s);
    // Pages 0, 2 and 3 are tried, and only the Python page may show the menu; the menu is hidden
    // again after each try.
    for (int page : {0, 2, 3}) {
        Window().ShowPage(page);
        // The menu opens on the release of the right button.
        QTest::mouseRelease(Find(u"选择夹2"_s), Qt::RightButton);
        EXPECT_EQ(menu->isVisible(), page == MainWindow::PyRunPageIndex) << page;
        menu->hide();
    }
}

// The page's controls take their own right-clicks; only the page itself and its plain texts
// bring up the menu.
TEST_F(MainWindowTest, RightClicksOnThePythonPagesControlsShowNoPyMenu)
{
    MainWindow& window = Window();
    window.show();
    window.ShowPage(MainWindow::PyRunPageIndex);
    auto* menu = Find<QMenu>(u"py"_s);
    // The first three controls take their own right-clicks, while the plain label 标签5 passes its
    // click on, so only it opens the menu.
    for (const char16_t* control : {u"选择框1", u"按钮10", u"编辑框5", u"标签5"}) {
        const QString name = QString::fromUtf16(control);
        QTest::mouseRelease(Find(name), Qt::RightButton);
        EXPECT_EQ(menu->isVisible(), name == u"标签5"_s) << name.toStdString();
        menu->hide();
    }
}

// A batch run over many files on the real disk, with input arriving as it does from the window
// system: queued, so that only a run that handles events while it goes sees it before its end.
class BatchRunWindowTest : public MainWindowTest
{
protected:
    // Enough files that the run lasts long enough for queued input to land partway through.
    static constexpr int kFiles = 10000;

    BatchRunWindowTest() { m_folder.PutEmptyFiles(kFiles); }

    // Shows the window with the deletion of the folder's .txt files set up on the batch page.
    MainWindow& DeletionWindow()
    {
        MainWindow& window = Window();
        window.show();
        window.ShowPage(MainWindow::BatchPageIndex);
        auto* modes = Find<QComboBox>(u"组合框1"_s);
        // setCurrentIndex does not emit activated, so the signal is sent by hand to run the mode's
        // handler for index 3.
        modes->setCurrentIndex(3);
        Q_EMIT modes->activated(3);
        Find<QLineEdit>(u"编辑框1"_s)->setText(FromNativePath(m_folder.Path().native()));
        Find<QLineEdit>(u"编辑框2"_s)->setText(u"txt"_s);
        return window;
    }

    // Calls act once, when the bar first reaches position.
    void AtBarPosition(int position, std::function<void()> act)
    {
        auto* bar = Find<QProgressBar>(u"进度条1"_s);
        QObject::connect(bar, &QProgressBar::valueChanged, bar,
                         [position, act = std::move(act), done = false](int value) mutable {
                             if (done || value < position)
                                 return;
                             done = true;
                             act();
                         });
    }

    // Starts the run; returns when it has ended.
    void Confirm() { QTest::mouseClick(Find(u"按钮8"_s), Qt::LeftButton); }

    static void PostClick(QWidget* widget)
    {
        const QPointF centre = QRectF(widget->rect()).center();
        const QPointF global = widget->mapToGlobal(centre);
        // Posted, not sent: the events wait in the queue until the running deletion handles
        // events.
        QCoreApplication::postEvent(widget, new QMouseEvent(QEvent::MouseButtonPress, centre, global, Qt::LeftButton,
                                                            Qt::LeftButton, Qt::NoModifier));
        QCoreApplication::postEvent(widget, new QMouseEvent(QEvent::MouseButtonRelease, centre, global, Qt::LeftButton,
                                                            Qt::NoButton, Qt::NoModifier));
    }

    static void PostKey(QWidget* widget, Qt::Key key, const QString& text = {})
    {
        // With text, the press types that character into a line edit; without it, only the key
        // itself acts.
        QCoreApplication::postEvent(widget, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, text));
        QCoreApplication::postEvent(widget, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier, text));
    }

    BatchFolder m_folder;
};

TEST_F(BatchRunWindowTest, LeavingDuringARunEndsItBetweenTwoFilesAndTouchesNoFurtherOne)
{
    struct Way
    {
        const char* name;
        std::function<void(MainWindow&)> leave;
        bool storesRunTime;
    };
    // Three ways ask to exit and save the run time; Esc only closes.
    const Way ways[] = {
        {"图形按钮2", [](MainWindow& window) { PostClick(window.findChild<QWidget*>(u"图形按钮2"_s)); }, true},
        {"图形按钮3", [](MainWindow& window) { PostClick(window.findChild<QWidget*>(u"图形按钮3"_s)); }, true},
        {"退出软件",
         [](MainWindow& window) {
             QMetaObject::invokeMethod(window.findChild<TrayIcon*>()->Menu()->actions().at(1), &QAction::trigger,
                                       Qt::QueuedConnection);
         },
         true},
        {"Esc", [](MainWindow& window) { PostKey(&window, Qt::Key_Escape); }, false},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        // Each way starts from a full folder and a new window.
        m_folder.PutEmptyFiles(kFiles);
        m_window.reset();
        MainWindow& window = DeletionWindow();
        std::optional<int> filesWhenLeaving;
        int leaves = 0;
        // Records the folder's size at the moment either signal arrives.
        const auto leaving = [&] {
            ++leaves;
            filesWhenLeaving = m_folder.EntryCount();
        };
        QObject::connect(&window, &MainWindow::ExitRequested, &window, leaving);
        QObject::connect(&window, &MainWindow::Closed, &window, leaving);
        // The leave request is queued partway through the run, at bar position 50.
        AtBarPosition(50, [&] { way.leave(window); });

        // Confirm returns only after the run has ended, having handled the queued request along
        // the way.
        Confirm();

        EXPECT_EQ(leaves, 1);
        ASSERT_TRUE(filesWhenLeaving);
        // More than half the files remain and at least one is gone, so the request arrived partway
        // through.
        EXPECT_GT(*filesWhenLeaving, kFiles / 2);
        EXPECT_LT(*filesWhenLeaving, kFiles);
        // The run ended where it was when the window heard the request.
        EXPECT_EQ(m_folder.EntryCount(), *filesWhenLeaving);
        EXPECT_TRUE(Find(u"进度条1"_s)->isHidden());
        // The clock may have ticked during the run, so any count will do.
        EXPECT_EQ(ReadBytes(SettingsPath()).find(LocalFromUtf8("启动时间=")) != std::string::npos, way.storesRunTime);
        // Removed so the next way's check starts without a stored run time.
        fs::remove(SettingsPath());
    }
}

// The program ends without unwinding as soon as the window says it is left, while the journal of
// the run before is still being finished on its own thread: leaving must wait for that.
TEST_F(BatchRunWindowTest, LeavingRightAfterARunFindsItsJournalFinished)
{
    // A full store whose oldest run kept many contents: the run's end removes it.
    const fs::path journal = StateFolder() / "journal";
    // Twenty runs fill the store, named with ten-digit zero-padded numbers, so run 1 becomes
    // 0000000001.
    for (int run = 1; run <= 20; ++run) {
        std::string name = std::to_string(run);
        const fs::path folder = journal / (std::string(10 - name.size(), '0') + name);
        fs::create_directories(folder / "kept");
        WriteBytes(folder / "run", "mode 3 earlier\n");
        WriteBytes(folder / "changes", "");
    }
    const fs::path oldest = journal / "0000000001";
    // Three thousand kept entries make the oldest run slow to remove.
    for (int kept = 1; kept <= 3000; ++kept)
        WriteBytes(oldest / "kept" / std::to_string(kept), "");

    MainWindow& window = DeletionWindow();
    // The deletion has ended when Confirm returns, but the journal's finishing work may still be
    // going on.
    Confirm();
    bool oldestWhenLeaving = true;
    std::size_t runsWhenLeaving = 0;
    // Inspects the journal at the moment the exit signal is emitted, when the program could end.
    QObject::connect(&window, &MainWindow::ExitRequested, &window, [&] {
        oldestWhenLeaving = fs::exists(oldest);
        runsWhenLeaving = static_cast<std::size_t>(std::distance(fs::directory_iterator(journal), {}));
    });
    QTest::mouseClick(Find(u"图形按钮2"_s), Qt::LeftButton);

    EXPECT_EQ(m_folder.EntryCount(), 0);
    EXPECT_FALSE(oldestWhenLeaving);
    // The oldest run is gone and the new run has taken its place, so the store still holds 20.
    EXPECT_EQ(runsWhenLeaving, 20u);
}

TEST_F(BatchRunWindowTest, PageButtonsAndTypingWorkWhileARunGoesOn)
{
    MainWindow& window = DeletionWindow();
    auto* folderBox = Find<QLineEdit>(u"编辑框1"_s);
    const QString folder = folderBox->text();
    // Posted at position 50: a second start, the memo page button, then End, x and y in the folder
    // box.
    AtBarPosition(50, [&] {
        // A second start while the run goes on does nothing.
        PostClick(Find(u"按钮8"_s));
        PostClick(Find(u"超级按钮3"_s));
        PostKey(folderBox, Qt::Key_End);
        PostKey(folderBox, Qt::Key_X, u"x"_s);
        PostKey(folderBox, Qt::Key_Y, u"y"_s);
    });
    // A second run nested in the first would take the bar to its end and leave it to fall back.
    bool barFellBack = false;
    QObject::connect(Find<QProgressBar>(u"进度条1"_s), &QProgressBar::valueChanged, &window,
                     [&barFellBack, highest = 0](int value) mutable {
                         barFellBack = barFellBack || value < highest;
                         highest = std::max(highest, value);
                     });
    std::optional<int> pageDuringTheRun;
    QString textDuringTheRun;
    // Read later in the same run, after the input posted at 50 has been handled.
    AtBarPosition(900, [&] {
        pageDuringTheRun = window.CurrentPage();
        textDuringTheRun = folderBox->text();
    });

    Confirm();

    // 超级按钮3 leads to the memo page, so its click took effect during the run.
    EXPECT_EQ(pageDuringTheRun, MainWindow::MemoPageIndex);
    // End put the cursor last, so x and y are appended to the folder text.
    EXPECT_EQ(textDuringTheRun.toStdString(), (folder + u"xy"_s).toStdString());
    // The run kept the inputs it started with, and went to its end, once.
    EXPECT_EQ(m_folder.EntryCount(), 0);
    EXPECT_FALSE(barFellBack);
    EXPECT_TRUE(Find(u"进度条1"_s)->isHidden());
}

// Routes a drop the way the window does when files are let go over its pages.
class DroppedFileRoutingTest : public MainWindowTest
{
protected:
    DroppedFileRoutingTest()
    {
        // A folder holding two text files, under the test's home.
        fs::create_directories(Home() / "dir");
        WriteBytes(Home() / "dir" / "a.txt", "a");
        WriteBytes(Home() / "dir" / "b.txt", "b");
    }

    // The native path converted with FromNativePath, the form in which the boxes hold it.
    QString PathOf(const char* relative) const { return FromNativePath((Home() / relative).native()); }

    void Drop(const QStringList& paths)
    {
        QMimeData data;
        QList<QUrl> urls;
        for (const QString& path : paths)
            urls << QUrl::fromLocalFile(path);
        data.setUrls(urls);
        // Each drop must be accepted at both the enter step and the drop step.
        EXPECT_TRUE(DragAndDrop(data));
    }

    // A drop reaches only the widget that accepted the drag entering it.
    bool DragAndDrop(QMimeData& data)
    {
        QWidget* pages = Find(u"选择夹2"_s);
        // The drop goes to the page widget 选择夹2, which must accept the enter event first.
        QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(pages, &enter);
        QDropEvent drop(QPointF(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(pages, &drop);
        // False when either event is refused, as happens for drops that carry no files.
        return enter.isAccepted() && drop.isAccepted();
    }

    QString Text(const QString& box) { return Find<QLineEdit>(box)->text(); }
};

TEST_F(DroppedFileRoutingTest, AFolderGoesWholeAndAFileGivesItsFolder)
{
    Window().ShowPage(MainWindow::BatchPageIndex);
    Drop({PathOf("dir")});
    EXPECT_EQ(Text(u"编辑框1"_s), PathOf("dir"));
    Drop({PathOf("dir/a.txt")});
    // A file gives its folder with a trailing slash, and the hidden box 编辑框9 stays empty away from
    // the scheduler page.
    EXPECT_EQ(Text(u"编辑框1"_s), PathOf("dir") + u"/"_s);
    EXPECT_EQ(Text(u"编辑框9"_s), QString());
}

TEST_F(DroppedFileRoutingTest, OnTheSchedulerPageAFileAlsoFillsTheHiddenPathBox)
{
    // The window starts on the scheduler page, so no ShowPage call is needed.
    Drop({PathOf("dir/a.txt")});
    EXPECT_EQ(Text(u"编辑框9"_s), PathOf("dir/a.txt"));
    EXPECT_EQ(Text(u"编辑框1"_s), PathOf("dir") + u"/"_s);
}

TEST_F(DroppedFileRoutingTest, TwoFilesOnThePythonPageArriveAsOneTextOfTwoLines)
{
    Window().ShowPage(MainWindow::PyRunPageIndex);
    Drop({PathOf("dir/a.txt"), PathOf("dir/b.txt")});
    // Each path is followed by \r\n, the last one too.
    const QString both = PathOf("dir/a.txt") + u"\r\n"_s + PathOf("dir/b.txt") + u"\r\n"_s;
    EXPECT_EQ(Text(u"编辑框5"_s), both);
    EXPECT_EQ(FromNativePath(m_state.pyScriptPath.native()), both);
    // 编辑框1 gets the first file's path, a line break, and then its folder with a slash.
    EXPECT_EQ(Text(u"编辑框1"_s), PathOf("dir/a.txt") + u"\r\n"_s + PathOf("dir") + u"/"_s);
}

TEST_F(DroppedFileRoutingTest, InSplitModeAFileGoesWhole)
{
    // Mode 5 is set without activated, so the drop reads only the current index.
    Find<QComboBox>(u"组合框1"_s)->setCurrentIndex(5);
    Drop({PathOf("dir/a.txt")});
    EXPECT_EQ(Text(u"编辑框1"_s), PathOf("dir/a.txt"));
}

TEST_F(DroppedFileRoutingTest, DropsOfAnythingButFilesAreRefused)
{
    QMimeData data;
    data.setText(u"plain words"_s);
    // Plain text is refused at the enter step, and no box changes.
    EXPECT_FALSE(DragAndDrop(data));
    EXPECT_EQ(Text(u"编辑框1"_s), QString());
}

} // namespace
} // namespace velmora
