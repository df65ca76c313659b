#pragma once

#include <QPushButton>

namespace velmora {

/// A page button of the main window: its caption alone, light on the dark frame and coloured
/// under the pointer, without a button face. Drawn here rather than through a style sheet, which
/// would bring the whole style sheet machinery into every start for six captions.
class PageCaptionButton final : public QPushButton
{
    Q_OBJECT

public:
    explicit PageCaptionButton(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
};

} // namespace velmora
