#pragma once

// The one window of the reference start-up programs.

#include <QEvent>
#include <QWidget>

#include "shown.h"

/// A window that says "shown" when it is on screen.
class ShownWindow final : public QWidget
{
public:
    /// stay: whether the program goes on running after saying so.
    explicit ShownWindow(bool stay) : m_stay(stay) {}

protected:
    void showEvent(QShowEvent* event) override
    {
        QWidget::showEvent(event);
        SayShown(m_stay);
    }

private:
    bool m_stay;
};
