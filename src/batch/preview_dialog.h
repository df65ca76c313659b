#pragma once

#include <filesystem>
#include <vector>

#include <QDialog>

#include "batch/run_journal.h"

namespace velmora {

/// Shows a plan's changes, one row each with the total at the top, and asks whether to carry it
/// out: accepted by "执行", rejected by "取消".
class PreviewDialog final : public QDialog
{
    Q_OBJECT

public:
    PreviewDialog(std::vector<JournalChange> changes, std::filesystem::path folder, QWidget* parent = nullptr);
};

} // namespace velmora
