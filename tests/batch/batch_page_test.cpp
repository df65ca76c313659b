/*
 * Drives BatchPage through its named child widgets as a user would: choosing a mode, filling the
 * text rows, clicking and pressing keys, then checks labels, the progress bar and the files left
 * in a scratch BatchFolder. Modal windows, the preview and notices, are answered through
 * WhenShown, whose ShowWatcher waits for the window to show and then acts inside its own event
 * loop. One test builds PreviewDialog alone to check that a large plan stays one table model.
 */
#include "batch/batch_page.h"

#include <functional>
#include <utility>
#include <vector>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "batch/batch_folder.h"
#include "batch/preview_dialog.h"
#include "core/qt_text.h"
#include "fakes/scripted_file_dialog.h"
#include "platform/system_services.h"

namespace velmora {
namespace {

using namespace Qt::Literals::StringLiterals;

class BatchPageTest : public testing::Test
{
protected:
    BatchPageTest()
    {
        // Each test undoes only its own runs.
        qputenv("XDG_STATE_HOME", QByteArray::fromStdString(m_state.Path().native()));
        m_page.HideProgress();
    }

    template <typename Control>
    Control* Find(const QString& layoutName)
    {
        // Controls are looked up by object name; a missing one is reported with that name in the
        // failure message.
        auto* control = m_page.findChild<Control*>(layoutName);
        EXPECT_NE(control, nullptr) << layoutName.toStdString();
        return control;
    }
    QLineEdit* Box(int number) { return Find<QLineEdit>(u"编辑框%1"_s.arg(number)); }
    QLabel* Label(int number) { return Find<QLabel>(u"标签%1"_s.arg(number)); }

    void ChooseMode(int mode)
    {
        auto* modes = Find<QComboBox>(u"组合框1"_s);
        // setCurrentIndex alone does not emit activated, which Qt sends only on a user's choice,
        // so the signal is emitted by hand to act as one.
        modes->setCurrentIndex(mode);
        Q_EMIT modes->activated(mode);
    }

    QString Folder() const { return FromNativePath(m_folder.Path().native()); }

    BatchFolder m_state;
    BatchFolder m_folder;
    // Declared before m_page, which holds references to them, so they are built before it and
    // destroyed after it.
    std::unique_ptr<FileSystem> m_files = CreateSystemFileSystem();
    std::unique_ptr<FolderFiles> m_folderFiles = CreateSystemFolderFiles();
    ScriptedFileDialog m_dialog;
    BatchPage m_page{*m_files, *m_folderFiles, m_dialog};
};

TEST_F(BatchPageTest, EachModeRelabelsAndFillsTheRows)
{
    struct Layout
    {
        int mode;
        const char16_t* captions[3]; // of 标签2 to 标签4, nullptr where the row is hidden
        const char16_t* texts[3];    // of 编辑框2 to 编辑框4
    };
    // Mode 7 fills all three rows with this time stamp.
    const char16_t* time = u"2009-11-15 15:15:15";
    const Layout layouts[] = {
        {0, {u"文件类型", u"取前缀名", nullptr}, {u"", u"", u""}},
        {1, {u"文件类型", u"新扩展名", nullptr}, {u"txt", u"", u""}},
        {2, {u"文件类型", u"生成数量", u"生成内容"}, {u"", u"", u""}},
        {3, {u"文件类型", nullptr, nullptr}, {u"", u"", u""}},
        {4, {u"文件类型", nullptr, nullptr}, {u"txt", u"", u""}},
        {5, {u"文件类型", nullptr, nullptr}, {u"", u"", u""}},
        {6, {nullptr, nullptr, nullptr}, {u"", u"", u""}},
        {7, {u"创建时间:", u"修改时间:", u"访问时间:"}, {time, time, time}},
        {8, {u"文件类型", u"初始文本：", u"替换文本："}, {u"", u"", u""}},
    };
    Box(1)->setText(u"/kept"_s);
    for (const Layout& layout : layouts) {
        // Each pass first types into rows 2 to 4, so the expected texts show that choosing a mode
        // replaces what was there: empty for most, "txt" in row 2 for modes 1 and 4.
        for (int row = 2; row <= 4; ++row)
            Box(row)->setText(u"typed"_s);
        ChooseMode(layout.mode);
        EXPECT_EQ(Label(1)->text(), u"文件目录"_s);
        EXPECT_FALSE(Label(1)->isHidden());
        // The folder row is never relabelled, hidden or cleared by a mode change.
        EXPECT_EQ(Box(1)->text(), u"/kept"_s);
        for (int row = 2; row <= 4; ++row) {
            const char16_t* caption = layout.captions[row - 2];
            const std::string where = "mode " + std::to_string(layout.mode) + " row " + std::to_string(row);
            EXPECT_EQ(Label(row)->isHidden(), caption == nullptr) << where;
            EXPECT_EQ(Box(row)->isHidden(), caption == nullptr) << where;
            if (caption != nullptr) {
                EXPECT_EQ(Label(row)->text(), QString::fromUtf16(caption)) << where;
            }
            EXPECT_EQ(Box(row)->text(), QString::fromUtf16(layout.texts[row - 2])) << where;
        }
    }
    // A hidden row keeps the caption it had.
    ChooseMode(7);
    // Mode 7 set row 3's caption to 修改时间:, and mode 3 hides that row without changing it.
    ChooseMode(3);
    EXPECT_EQ(Label(3)->text(), u"修改时间:"_s);
    // Likewise mode 6 hides row 2, which still reads 文件类型 from mode 3.
    ChooseMode(6);
    EXPECT_EQ(Label(2)->text(), u"文件类型"_s);
}

TEST_F(BatchPageTest, TheDialogFillsTheFolderRowAndACancelRepeatsTheLastChoice)
{
    // No answers are scripted yet, so the dialog cancels and the empty box stays empty.
    QTest::mouseDClick(Box(1), Qt::LeftButton);
    EXPECT_EQ(Box(1)->text(), QString()); // cancelled, nothing ever chosen
    m_dialog.answers = {std::filesystem::path("/dir/表😀.txt")};
    QTest::mouseDClick(Box(1), Qt::LeftButton);
    // In the page's starting mode the chosen file gives only its folder, with a trailing slash.
    EXPECT_EQ(Box(1)->text(), u"/dir/"_s);
    ChooseMode(5);
    // In mode 5 the cancelled dialog gives the last chosen path whole, file name included.
    QTest::mouseDClick(Box(1), Qt::LeftButton);
    EXPECT_EQ(Box(1)->text(), u"/dir/表😀.txt"_s);
    EXPECT_EQ(m_dialog.shown, 3);
}

TEST_F(BatchPageTest, TheBarShowsDuringARunReachesTheEndAndHidesAfter)
{
    for (const char* name : {"a.txt", "b.txt", "c.txt", "d.txt"})
        m_folder.Put(name, "x");
    auto* bar = Find<QProgressBar>(u"进度条1"_s);
    auto* button = Find<QPushButton>(u"按钮8"_s);
    std::vector<std::pair<int, bool>> seen; // value, bar and label shown
    // Each value change is recorded with whether the bar and its label were visible then; with the
    // bar as context, the connection goes when the bar does.
    QObject::connect(bar, &QProgressBar::valueChanged, bar, [&](int value) {
        seen.emplace_back(value, !bar->isHidden() && !Find<QLabel>(u"标签进度条"_s)->isHidden());
        // A second run started here would add more values to seen, so the four values below also
        // show this click is ignored.
        QTest::mouseClick(button, Qt::LeftButton); // a click during the run does nothing
    });

    ChooseMode(3);
    Box(1)->setText(Folder());
    Box(2)->setText(u"txt"_s);
    QTest::mouseClick(button, Qt::LeftButton);

    // Four files step the bar by 1000 / 4 = 250 each, ending at 1000.
    EXPECT_EQ(seen, (std::vector<std::pair<int, bool>>{{250, true}, {500, true}, {750, true}, {1000, true}}));
    EXPECT_TRUE(bar->isHidden());
    EXPECT_TRUE(Find<QLabel>(u"标签进度条"_s)->isHidden());
    EXPECT_EQ(bar->value(), 1000);
    EXPECT_FALSE(bar->isTextVisible()); // a bar without a percentage
    // Mode 3 with type txt leaves no a.txt in the folder.
    EXPECT_FALSE(m_folder.Has("a.txt"));
}

TEST_F(BatchPageTest, SplitSetsTheTypeAndMergeEmptiesItsAccumulator)
{
    m_folder.Put("doc.txt", "k a\r\n");
    ChooseMode(5);
    Box(1)->setText(FromNativePath((m_folder / "doc.txt").native()));
    Box(2)->setText(u"md"_s);
    m_page.Run();
    // The typed "md" is overwritten with the chosen file's own extension.
    EXPECT_EQ(Box(2)->text(), u"txt"_s);
    EXPECT_EQ(m_folder.Read("k.TXT"), "k\r\na\r\n");

    m_folder.Put("only.md", "m");
    ChooseMode(4);
    Box(1)->setText(Folder());
    Box(2)->setText(u"md"_s);
    // Only only.md has type md, so doc.txt and k.TXT stay out of 汇总.md.
    m_page.Run();
    EXPECT_EQ(m_folder.Read("汇总.md"), "m");
    EXPECT_EQ(Box(4)->text(), QString());
}

// Hands each window shown to a test until the test takes one.
class ShowWatcher final : public QObject
{
public:
    // Parented to qApp, so it is owned even if never taken; the filter sees events of every object
    // in the application.
    explicit ShowWatcher(std::function<bool(QWidget*)> takes) : QObject(qApp), m_takes(std::move(takes))
    {
        qApp->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Only Show events of widgets are offered to the test; once it takes one, the filter stops
        // watching and the object is deleted later, not during its own event dispatch.
        if (event->type() == QEvent::Show && watched->isWidgetType() && m_takes(static_cast<QWidget*>(watched))) {
            qApp->removeEventFilter(this);
            deleteLater();
        }
        // Returning false lets every event, including the taken Show, go on as usual.
        return false;
    }

private:
    std::function<bool(QWidget*)> m_takes;
};

// Answers the next modal window (the preview or a notice) once it shows, as the user would. Its
// own showing, not the next turn of the event loop, tells: the plan or run before it turns the
// loop as well.
template <typename Window>
void WhenShown(const std::function<void(Window*)>& answer)
{
    new ShowWatcher([answer](QWidget* shown) {
        auto* window = qobject_cast<Window*>(shown);
        // Other window types and non-modal windows are passed over, so the watcher keeps waiting.
        if (window == nullptr || !window->isModal())
            return false;
        // With window as context, the answer is dropped if the window is destroyed first.
        QTimer::singleShot(0, window, [answer, window] { answer(window); }); // inside its own loop
        return true;
    });
}

TEST_F(BatchPageTest, ThePreviewShowsThePlanTouchingNothingAndRunsItOnlyWhenAsked)
{
    for (const char* name : {"a.txt", "b.txt"})
        m_folder.Put(name, "x");
    ChooseMode(0);
    Box(1)->setText(Folder());
    Box(2)->setText(u"txt"_s);
    Box(3)->setText(u"n"_s);
    QStringList shown;
    // button is captured by value because the answer runs after this lambda returns; shown
    // outlives every answer.
    const auto answer = [&](const QString& button) {
        WhenShown<QDialog>([&shown, button](QDialog* dialog) {
            // The count label comes first, then one line per table row joining its three columns
            // with spaces.
            shown << dialog->findChild<QLabel*>(u"预览总数"_s)->text();
            QAbstractItemModel* rows = dialog->findChild<QTableView*>(u"预览列表"_s)->model();
            for (int row = 0; row < rows->rowCount(); ++row)
                shown << rows->index(row, 0).data().toString() + u" "_s + rows->index(row, 1).data().toString() +
                             u" "_s + rows->index(row, 2).data().toString();
            // Every push button carrying the wanted text is clicked.
            for (QPushButton* pushed : dialog->findChildren<QPushButton*>())
                if (pushed->text() == button)
                    pushed->click();
        });
    };
    answer(u"取消"_s);
    m_page.Preview();
    // The count label plus the two planned renames.
    ASSERT_EQ(shown.size(), 3);
    EXPECT_EQ(shown[0], u"共 2 项更改"_s);
    EXPECT_TRUE(shown[1].startsWith(u"改名 "_s) && shown[1].endsWith(u" n1.txt"_s)) << shown[1].toStdString();
    // Cancelling leaves both files untouched.
    EXPECT_TRUE(m_folder.Has("a.txt") && m_folder.Has("b.txt"));

    answer(u"执行"_s);
    m_page.Preview();
    // Pressing 执行 runs the same plan, so with prefix n the two files become n1.txt and n2.txt.
    EXPECT_TRUE(m_folder.Has("n1.txt") && m_folder.Has("n2.txt"));
    EXPECT_FALSE(m_folder.Has("a.txt") || m_folder.Has("b.txt"));
}

TEST(PreviewDialog, AHundredThousandChangesAreOneModelNotAWidgetEach)
{
    // Every change is the same rewrite of /d/f.txt; only their count matters here.
    std::vector<JournalChange> changes(100'000, {ChangeKind::Rewritten, "/d/f.txt", "", std::nullopt, std::nullopt});
    PreviewDialog dialog(std::move(changes), "/d");
    dialog.show();
    EXPECT_EQ(dialog.findChild<QLabel*>(u"预览总数"_s)->text(), u"共 100000 项更改"_s);
    const QTableView* view = dialog.findChild<QTableView*>(u"预览列表"_s);
    EXPECT_EQ(view->model()->rowCount(), 100'000);
    // The last row's second column shows the file name without its folder.
    EXPECT_EQ(view->model()->index(99'999, 1).data().toString(), u"f.txt"_s);
    // Fewer than 50 widgets for 100000 rows shows the rows live in the model rather than as
    // widgets.
    EXPECT_LT(dialog.findChildren<QWidget*>().size(), 50);
}

TEST_F(BatchPageTest, TheMenuAndCtrlZUndoTheLastRunWithANoticeOfTheCounts)
{
    auto* menu = Find<QMenu>(u"批量菜单"_s);
    QStringList items;
    for (const QAction* action : menu->actions())
        items << action->text();
    EXPECT_EQ(items, (QStringList{u"预览"_s, u"撤销上次操作"_s}));

    m_folder.Put("a.txt", "old");
    m_folder.Put("b.txt", "old");
    ChooseMode(8);
    Box(1)->setText(Folder());
    Box(2)->setText(u"txt"_s);
    Box(3)->setText(u"old"_s);
    Box(4)->setText(u"new"_s);
    // Mode 8 replaces "old" with "new" in both .txt files.
    m_page.Run();
    // Editing b.txt after the run makes its undo leave the edit in place.
    m_folder.Put("b.txt", "edited since");

    m_page.show();
    m_page.activateWindow();
    // The key press is sent to the page as a window, so the test first waits until it is the
    // active one.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m_page));
    QString notice;
    WhenShown<QMessageBox>([&notice](QMessageBox* box) {
        notice = box->text();
        box->accept();
    });
    // Ctrl+Z undoes the run: a.txt is restored and b.txt, changed since, is left, so the notice
    // counts 1 and 1.
    QTest::keyClick(&m_page, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(notice, u"已撤销 1 项，未动 1 项（文件已改动或名字已被占用）"_s);
    EXPECT_EQ(m_folder.Read("a.txt"), "old");
    EXPECT_EQ(m_folder.Read("b.txt"), "edited since");

    WhenShown<QMessageBox>([&notice](QMessageBox* box) {
        notice = box->text();
        box->accept();
    });
    // The second action is undo; the last run is already undone, so nothing is left.
    menu->actions()[1]->trigger();
    EXPECT_EQ(notice, u"没有可撤销的操作"_s);
}

// In a text box, Ctrl+Z undoes the box's own typing first, as a text box does; with none left
// there, it undoes the last run.
TEST_F(BatchPageTest, CtrlZInATextBoxUndoesItsTypingFirstThenTheLastRun)
{
    m_folder.Put("a.txt", "old");
    ChooseMode(8);
    Box(1)->setText(Folder());
    Box(2)->setText(u"txt"_s);
    Box(3)->setText(u"old"_s);
    Box(4)->setText(u"new"_s);
    m_page.Run();
    ASSERT_EQ(m_folder.Read("a.txt"), "new");

    m_page.show();
    m_page.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m_page));
    Box(4)->setFocus();
    // setText left no undo history in the box, so only this typing can be undone.
    QTest::keyClicks(Box(4), u"er"_s);
    ASSERT_EQ(Box(4)->text(), u"newer"_s);
    int notices = 0;
    const auto answerNotice = [&notices] {
        // The check runs when the event loop next turns; if a notice is open by then, it runs
        // inside the notice's loop and accepts it.
        QTimer::singleShot(0, [&notices] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                ++notices;
                box->accept();
            }
        });
    };
    answerNotice();
    QTest::keyClick(Box(4), Qt::Key_Z, Qt::ControlModifier);
    // Runs the queued check now; with no modal notice open it counts nothing.
    QCoreApplication::processEvents();
    EXPECT_EQ(notices, 0);
    EXPECT_EQ(Box(4)->text(), u"new"_s);
    EXPECT_EQ(m_folder.Read("a.txt"), "new");

    answerNotice();
    // With the box's own typing undone, Ctrl+Z falls through to undoing the last run.
    QTest::keyClick(Box(4), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(m_folder.Read("a.txt"), "old");
    // Undoing the run leaves the box's text as it was.
    EXPECT_EQ(Box(4)->text(), u"new"_s);
}

} // namespace
} // namespace velmora
