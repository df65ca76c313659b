// One batch run started from the program's real main window, as a user starts it: the page's
// fields filled in and its button clicked. While the run goes on, a 1 ms timer notes every turn
// of the window's event loop; the program prints the seconds the run took and the longest time
// between two turns (the longest the window could not handle input), then ends.
//
//   velmora_bench_window_run <mode 0-8> <folder> <type> <third> <fourth>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QWindow>

#include "app/main_window.h"
#include "app/system_services_owner.h"
#include "core/program_state.h"

namespace {

using namespace Qt::Literals::StringLiterals;
using Clock = std::chrono::steady_clock;

template <typename Control = QWidget>
Control* Find(QWidget& window, const QString& layoutName)
{
    auto* control = window.findChild<Control*>(layoutName);
    if (control == nullptr) {
        std::fprintf(stderr, "no control %s\n", qPrintable(layoutName));
        std::_Exit(2);
    }
    return control;
}

/// The longest time between two turns of the event loop it is told of.
class LoopTurns
{
public:
    void Turned()
    {
        const Clock::time_point now = Clock::now();
        m_longest = std::max(m_longest, now - m_last);
        m_last = now;
    }
    void StartAt(Clock::time_point start) { m_last = start; }
    double LongestSeconds() const { return std::chrono::duration<double>(m_longest).count(); }

private:
    Clock::time_point m_last;
    Clock::duration m_longest{};
};

} // namespace

int main(int argc, char** argv)
{
    if (argc != 6) {
        std::fprintf(stderr, "usage: %s <mode 0-8> <folder> <type> <third> <fourth>\n", argv[0]);
        return 2;
    }
    QApplication application(argc, argv);
    velmora::ProgramState state;
    velmora::SystemServicesOwner services;
    velmora::MainWindow window(state, services.Get());
    window.show();
    const Clock::time_point showing = Clock::now();
    while (!window.windowHandle()->isExposed()) {
        if (Clock::now() - showing > std::chrono::seconds(30))
            return 2;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
    }

    window.ShowPage(velmora::MainWindow::BatchPageIndex);
    auto* modes = Find<QComboBox>(window, u"组合框1"_s);
    modes->setCurrentIndex(std::stoi(argv[1]));
    Q_EMIT modes->activated(modes->currentIndex());
    Find<QLineEdit>(window, u"编辑框1"_s)->setText(QString::fromLocal8Bit(argv[2]));
    Find<QLineEdit>(window, u"编辑框2"_s)->setText(QString::fromLocal8Bit(argv[3]));
    Find<QLineEdit>(window, u"编辑框3"_s)->setText(QString::fromLocal8Bit(argv[4]));
    Find<QLineEdit>(window, u"编辑框4"_s)->setText(QString::fromLocal8Bit(argv[5]));

    LoopTurns turns;
    QTimer turnProbe;
    turnProbe.setTimerType(Qt::PreciseTimer);
    QObject::connect(&turnProbe, &QTimer::timeout, [&turns] { turns.Turned(); });
    QTimer::singleShot(0, &window, [&] {
        const Clock::time_point start = Clock::now();
        turns.StartAt(start);
        turnProbe.start(1);
        Find<QPushButton>(window, u"按钮8"_s)->click(); // the run, to its end
        turns.Turned();
        const std::chrono::duration<double> took = Clock::now() - start;
        std::printf("%.6f %.6f\n", took.count(), turns.LongestSeconds());
        std::fflush(stdout);
        std::_Exit(0);
    });
    return QApplication::exec();
}
