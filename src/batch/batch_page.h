#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include <QWidget>

#include "batch/journal_store.h"
#include "platform/file_dialog.h"
#include "platform/file_system.h"
#include "platform/folder_files.h"

class QComboBox;
class QLabel;
class QMenu;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace velmora {

class BarProgress;
struct BatchInputs;
struct BatchTools;

/// Page 1: the form of the batch file operations. The mode list relabels the four input rows;
/// the button runs the chosen operation over the folder's files with a progress bar.
class BatchPage final : public QWidget
{
    Q_OBJECT

public:
    BatchPage(FileSystem& files, FolderFiles& folderFiles, FileDialog& fileDialog, QWidget* parent = nullptr);

    /// The selected mode, 0 to 8.
    int Mode() const;
    /// The folder row (the document itself in split mode).
    QLineEdit* FolderBox() const { return m_folderBox; }
    /// Hides the progress bar and its label, at position 0, until a run shows them.
    void HideProgress();

    /// Runs the selected operation with the boxes as they are now; does nothing while a run is
    /// going on. The window stays usable during the run.
    void Run();
    /// Shows the changes the selected operation would make, touching nothing, and runs it when
    /// the user chooses "执行"; nothing while a run is going on.
    void Preview();
    /// Undoes the newest run not yet undone and tells in a notice how many changes were undone
    /// and how many left; nothing while a run is going on.
    void UndoLastRun();
    /// Ends a run in progress between two files, before it touches another; nothing when no run
    /// is going on.
    void StopRun();
    /// Returns once the journal of the last run is finished (its last sync, the removal of old
    /// runs), which goes on after the run: the program may end at once afterwards.
    void FinishJournal();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ApplyModeLayout(int mode);
    void FillFolderBoxFromDialog();
    BatchInputs ReadInputs() const;
    void RunRecorded(const BatchInputs& inputs, BatchTools& tools);
    /// The journal of the runs, in the user's state folder; null where there is none.
    JournalStore* Journal();
    /// Does work with the boxes' inputs while the progress row shows, as a run does; the inputs,
    /// or nothing when a run is going on already.
    std::optional<BatchInputs> WithProgress(const std::function<void(const BatchInputs&, BatchTools&)>& work);
    void ShowProgressRow(bool shown);
    void ShowMenu(const QPoint& position);

    FileSystem& m_files;
    FolderFiles& m_folderFiles;
    FileDialog& m_fileDialog;
    /// The file the dialog gave when it was last confirmed; a cancelled dialog gives it again.
    std::filesystem::path m_lastChosenFile;
    bool m_running = false;
    QMenu* m_menu;
    /// The watcher of the run in progress, which can end it; null between runs.
    BarProgress* m_runProgress = nullptr;
    /// Kept from run to run, so that a run's journal is finished after it while the window goes on.
    std::unique_ptr<JournalStore> m_journal;

    QComboBox* m_modeList;
    QLabel* m_folderLabel;
    QLineEdit* m_folderBox;
    QLabel* m_typeLabel;
    QLineEdit* m_typeBox;
    QLabel* m_secondLabel;
    QLineEdit* m_secondBox;
    QLabel* m_thirdLabel;
    QLineEdit* m_thirdBox;
    QPushButton* m_runButton;
    QLabel* m_progressLabel;
    QProgressBar* m_progressBar;
};

} // namespace velmora
