#pragma once

#include <QHeaderView>

namespace velmora {

/// The column header of a report list. It measures a section in the face its caption is drawn
/// in: QHeaderView measures in bold, which loads a bold font at start for nothing else.
class CaptionHeader final : public QHeaderView
{
public:
    explicit CaptionHeader(QWidget* parent = nullptr);

protected:
    QSize sectionSizeFromContents(int logicalIndex) const override;
};

} // namespace velmora
