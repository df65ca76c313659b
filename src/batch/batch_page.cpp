/*
 * Builds the batch page's form: a mode list, four captioned input rows, a run button and a
 * progress row, each at a fixed position. Choosing a mode relabels the lower three rows from a
 * table indexed by mode number. Runs start from the button, the context menu's preview or Ctrl+Z's
 * undo. Run and Preview both go through WithProgress, which reads the boxes once, shows the
 * progress row and refuses to start while another run is going on, since the run's progress calls
 * pump messages and can re-enter the page. Runs are journaled in a store kept across runs, so the
 * newest one can be undone.
 */
#include "batch/batch_page.h"

#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>

#include "batch/bar_progress.h"
#include "batch/batch_command.h"
#include "batch/batch_engine.h"
#include "batch/journaled_run.h"
#include "batch/preview_dialog.h"
#include "batch/run_undo.h"
#include "core/control_placement.h"
#include "core/qt_text.h"
#include "platform/folders.h"
#include "scheduler/notice_box.h"

namespace velmora {

using namespace Qt::Literals::StringLiterals;

namespace {

// How a mode relabels the lower three rows; a row without caption is hidden and keeps its
// caption, a box without text is emptied.
struct ModeLayout
{
    const char16_t* typeCaption;
    const char16_t* secondCaption;
    const char16_t* thirdCaption;
    const char16_t* typeText;
    const char16_t* secondText;
    const char16_t* thirdText;
};

// Put into all three boxes of the file-times mode as their starting text.
constexpr const char16_t* kSampleTime = u"2009-11-15 15:15:15";

// Indexed by mode number, so the nine rows must keep the order of BatchMode and of the mode list;
// mode 6 (整理分类) hides all three lower rows, and mode 7 fills each with the sample time.
constexpr ModeLayout kModeLayouts[] = {
    {u"文件类型", u"取前缀名", nullptr, nullptr, nullptr, nullptr},
    {u"文件类型", u"新扩展名", nullptr, u"txt", nullptr, nullptr},
    {u"文件类型", u"生成数量", u"生成内容", nullptr, nullptr, nullptr},
    {u"文件类型", nullptr, nullptr, nullptr, nullptr, nullptr},
    {u"文件类型", nullptr, nullptr, u"txt", nullptr, nullptr},
    {u"文件类型", nullptr, nullptr, nullptr, nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
    {u"创建时间:", u"修改时间:", u"访问时间:", kSampleTime, kSampleTime, kSampleTime},
    {u"文件类型", u"初始文本：", u"替换文本：", nullptr, nullptr, nullptr},
};

// The box's text is replaced even when the row is hidden, so a hidden box ends up empty or holding
// the mode's text, not what was typed for the previous mode.
void ApplyRow(QLabel* label, QLineEdit* box, const char16_t* caption, const char16_t* text)
{
    label->setVisible(caption != nullptr);
    box->setVisible(caption != nullptr);
    if (caption != nullptr)
        label->setText(QString::fromUtf16(caption));
    box->setText(text != nullptr ? QString::fromUtf16(text) : QString());
}

std::string BoxText(const QLineEdit* box)
{
    // toStdString gives UTF-8, the form BatchInputs holds.
    return box->text().toStdString();
}

// Empty where the user has no state folder: runs then go unrecorded.
std::filesystem::path JournalFolder()
{
    const std::filesystem::path stateFolder = StateFolder();
    return stateFolder.empty() ? stateFolder : stateFolder / "journal";
}

} // namespace

BatchPage::BatchPage(FileSystem& files, FolderFiles& folderFiles, FileDialog& fileDialog, QWidget* parent)
    : QWidget(parent), m_files(files), m_folderFiles(folderFiles), m_fileDialog(fileDialog),
      m_modeList(PlaceControl<QComboBox>(this, u"组合框1"_s, {12, 16, 416, 20})),
      m_folderLabel(PlaceControl<QLabel>(this, u"标签1"_s, {30, 55, 56, 24}, u"文件目录："_s)),
      m_folderBox(PlaceControl<QLineEdit>(this, u"编辑框1"_s, {90, 56, 328, 24})),
      m_typeLabel(PlaceControl<QLabel>(this, u"标签2"_s, {30, 90, 56, 24}, u"文件类型："_s)),
      m_typeBox(PlaceControl<QLineEdit>(this, u"编辑框2"_s, {90, 88, 328, 24}, u"txt"_s)),
      m_secondLabel(PlaceControl<QLabel>(this, u"标签3"_s, {30, 120, 56, 24}, u"取前缀名："_s)),
      m_secondBox(PlaceControl<QLineEdit>(this, u"编辑框3"_s, {90, 120, 328, 24})),
      m_thirdLabel(PlaceControl<QLabel>(this, u"标签4"_s, {30, 150, 56, 24}, u"生成内容："_s)),
      m_thirdBox(PlaceControl<QLineEdit>(this, u"编辑框4"_s, {90, 152, 328, 24})),
      m_runButton(PlaceControl<QPushButton>(this, u"按钮8"_s, {340, 200, 72, 24}, u"确认"_s)),
      m_progressLabel(PlaceControl<QLabel>(this, u"标签进度条"_s, {28, 232, 56, 16}, u"处理进度："_s)),
      m_progressBar(PlaceControl<QProgressBar>(this, u"进度条1"_s, {92, 232, 328, 20}))
{
    m_modeList->addItems({u"改文件名"_s, u"改扩展名"_s, u"生成文件"_s, u"删除文件"_s, u"文档合并"_s, u"文档拆分"_s,
                          u"整理分类"_s, u"文件时间"_s, u"内容替换"_s});
    m_modeList->setCursor(Qt::PointingHandCursor);
    m_typeBox->setFrame(true);
    // Mode 0 has no third caption, so this row starts hidden, as ApplyModeLayout(0) would leave
    // it.
    m_thirdLabel->hide();
    m_thirdBox->hide();
    m_runButton->setCursor(Qt::PointingHandCursor);
    m_progressBar->setRange(0, 1000);
    m_progressBar->setValue(0);
    m_progressBar->setTextVisible(false);

    // activated is emitted only for the user's choice, not for a change made from code, so the
    // layout follows what the user picks.
    connect(m_modeList, &QComboBox::activated, this, &BatchPage::ApplyModeLayout);
    connect(m_runButton, &QPushButton::clicked, this, &BatchPage::Run);
    m_menu = new QMenu(this);
    m_menu->setObjectName(u"批量菜单"_s);
    m_menu->addAction(u"预览"_s, this, &BatchPage::Preview);
    m_menu->addAction(u"撤销上次操作"_s, this, &BatchPage::UndoLastRun);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, &BatchPage::ShowMenu);
    // With this context, Ctrl+Z undoes a run while focus is anywhere inside the page; eventFilter
    // decides when a text box keeps the key instead.
    auto* undo = new QShortcut(QKeySequence::Undo, this, this, &BatchPage::UndoLastRun);
    undo->setContext(Qt::WidgetWithChildrenShortcut);
    // The filter gives the folder box its double-click dialog and every box the Ctrl+Z hand-off.
    for (QLineEdit* box : {m_folderBox, m_typeBox, m_secondBox, m_thirdBox})
        box->installEventFilter(this);
}

int BatchPage::Mode() const
{
    return m_modeList->currentIndex();
}

void BatchPage::HideProgress()
{
    // The value is reset before hiding, so the next time the row appears the bar starts at zero.
    m_progressBar->setValue(0);
    ShowProgressRow(false);
}

void BatchPage::ShowProgressRow(bool shown)
{
    m_progressBar->setVisible(shown);
    m_progressLabel->setVisible(shown);
}

bool BatchPage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_folderBox && event->type() == QEvent::MouseButtonDblClick) {
        FillFolderBoxFromDialog();
        // Consumed, so the box does not also handle the double-click itself.
        return true;
    }
    // A text box takes Ctrl+Z for its own typing while it has some to undo; after that, Ctrl+Z
    // undoes the last run there too. Held back from the box, the key reaches the page's shortcut.
    if (event->type() == QEvent::ShortcutOverride && static_cast<QKeyEvent*>(event)->matches(QKeySequence::Undo)) {
        const auto* box = qobject_cast<QLineEdit*>(watched);
        // Any other watched object, or a box that still has typing to undo, returns false, and the
        // box keeps the key.
        return box != nullptr && !box->isUndoAvailable();
    }
    return QWidget::eventFilter(watched, event);
}

void BatchPage::ApplyModeLayout(int mode)
{
    // Indices outside the table, such as -1, change nothing.
    if (mode < 0 || mode >= static_cast<int>(std::size(kModeLayouts)))
        return;
    // The two upper captions are reset and the folder row is shown in every mode; only the lower
    // three rows come from the table.
    m_folderLabel->setText(u"文件目录"_s);
    m_typeLabel->setText(u"文件类型"_s);
    m_folderLabel->show();
    m_folderBox->show();
    const ModeLayout& layout = kModeLayouts[mode];
    ApplyRow(m_typeLabel, m_typeBox, layout.typeCaption, layout.typeText);
    ApplyRow(m_secondLabel, m_secondBox, layout.secondCaption, layout.secondText);
    ApplyRow(m_thirdLabel, m_thirdBox, layout.thirdCaption, layout.thirdText);
}

void BatchPage::FillFolderBoxFromDialog()
{
    // A cancelled dialog leaves m_lastChosenFile as it was, so the box is refilled from the
    // previous choice, or from an empty path before any.
    if (const std::optional<std::filesystem::path> chosen = m_fileDialog.ChooseFileToOpen())
        m_lastChosenFile = *chosen;
    const NativePath& path = m_lastChosenFile.native();
    // Split mode works on one document, so the box takes the file itself; every other mode takes
    // its folder.
    m_folderBox->setText(FromNativePath(Mode() == static_cast<int>(BatchMode::Split) ? path : FolderOfPath(path)));
}

BatchInputs BatchPage::ReadInputs() const
{
    // The second and third boxes become BatchInputs::third and ::fourth; the mode index is cast
    // straight to BatchMode, whose values follow the list order.
    return BatchInputs{static_cast<BatchMode>(Mode()), BoxText(m_folderBox), BoxText(m_typeBox), BoxText(m_secondBox),
                       BoxText(m_thirdBox)};
}

void BatchPage::Run()
{
    const std::optional<BatchInputs> inputs =
        WithProgress([this](const BatchInputs& read, BatchTools& tools) { RunRecorded(read, tools); });
    // Skipped when WithProgress refused the run; after a merge the third box, whose text went at
    // the head of the summary, is emptied.
    if (inputs && inputs->mode == BatchMode::Merge)
        m_thirdBox->clear();
}

std::optional<BatchInputs> BatchPage::WithProgress(const std::function<void(const BatchInputs&, BatchTools&)>& work)
{
    // Reached again from the message pump of a run in progress.
    if (m_running)
        return std::nullopt;
    m_running = true;
    ShowProgressRow(true);
    // In split mode the type box is set to txt before the boxes are read, so that run always uses
    // txt.
    if (Mode() == static_cast<int>(BatchMode::Split))
        m_typeBox->setText(u"txt"_s);
    const BatchInputs inputs = ReadInputs();

    // The watcher lives in this call; m_runProgress points at it only while work runs, so StopRun
    // reaches it only then.
    BarProgress progress(m_progressBar);
    BatchTools tools{m_files, m_folderFiles, progress};
    m_runProgress = &progress;
    work(inputs, tools);
    m_runProgress = nullptr;

    ShowProgressRow(false);
    m_running = false;
    return inputs;
}

// Every run is journaled where the user has a state folder, so that it can be undone.
void BatchPage::RunRecorded(const BatchInputs& inputs, BatchTools& tools)
{
    if (JournalStore* journal = Journal())
        RunJournaledBatch(inputs, tools, *journal);
    else
        RunBatch(inputs, tools);
}

JournalStore* BatchPage::Journal()
{
    const std::filesystem::path folder = JournalFolder();
    if (folder.empty())
        return nullptr;
    // Reused while the state folder stays the same, and made anew when it changes.
    if (!m_journal || m_journal->Folder() != folder)
        m_journal = std::make_unique<JournalStore>(folder);
    return m_journal.get();
}

void BatchPage::ShowMenu(const QPoint& position)
{
    // The position comes in page coordinates, so it is mapped to the screen for the popup.
    m_menu->popup(mapToGlobal(position));
}

void BatchPage::Preview()
{
    std::vector<JournalChange> changes;
    // The plan is made under WithProgress like a run, so it shows progress and is refused during a
    // run; PlanBatch hands over each change it would make instead of making it.
    const std::optional<BatchInputs> inputs = WithProgress([&changes](const BatchInputs& read, BatchTools& tools) {
        PlanBatch(read, tools, [&changes](const JournalChange& change) { changes.push_back(change); });
    });
    if (!inputs)
        return;
    // Accepting calls Run, which reads the boxes again rather than reusing these inputs.
    PreviewDialog dialog(std::move(changes), ShownFolder(*inputs), this);
    if (dialog.exec() == QDialog::Accepted)
        Run();
}

void BatchPage::UndoLastRun()
{
    // No undo while a run is going on, nor without a state folder; neither case shows a notice.
    JournalStore* journal = m_running ? nullptr : Journal();
    if (journal == nullptr)
        return;
    const std::optional<UndoCounts> counts = velmora::UndoLastRun(*journal, m_files);
    if (!counts) {
        NoticeBox(u"没有可撤销的操作"_s, {64, u"撤销"_s, this});
        return;
    }
    NoticeBox(u"已撤销 %1 项，未动 %2 项（文件已改动或名字已被占用）"_s.arg(counts->undone).arg(counts->left),
              {64, u"撤销"_s, this});
}

void BatchPage::StopRun()
{
    if (m_runProgress != nullptr)
        m_runProgress->RequestStop();
}

void BatchPage::FinishJournal()
{
    // With no journal made yet, there is nothing to wait for.
    if (m_journal)
        m_journal->WaitForFinishedRun();
}

} // namespace velmora
