// The program's main window with the machine's own services and the program's own way out, set to
// delete the .txt files of the folder given as its argument. Once the window is up it sends a chat
// message (to whatever VELMORA_CHAT_URL names) and starts the run; when the run has deleted its
// first files it says "running X Y" on its standard output, X and Y being the screen position of
// the exit picture, so that a test can click it from outside while the run goes on. Exit code 3
// means the run ended by itself, which it must not.
#include <cstdio>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "app/main_window.h"
#include "app/program_end.h"
#include "app/system_services_owner.h"
#include "console/console_page.h"
#include "core/program_state.h"

namespace {

using namespace Qt::Literals::StringLiterals;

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

void Choose(QComboBox* list, int index)
{
    list->setCurrentIndex(index);
    Q_EMIT list->activated(index);
}

// A request that stays under way: the chat worker's thread is busy when the program is left.
void SendChatMessage(velmora::MainWindow& window)
{
    window.ShowPage(velmora::MainWindow::ConsolePageIndex);
    Choose(Find<QComboBox>(window, u"组合框2"_s), velmora::ConsolePage::ChatMode);
    Find<QPlainTextEdit>(window, u"编辑框8"_s)->setPlainText(u"你好"_s);
    QTest::mouseClick(Find(window, u"按钮9"_s), Qt::LeftButton);
}

void SayWhereTheExitPictureIs(velmora::MainWindow& window)
{
    QWidget* exitPicture = Find(window, u"图形按钮2"_s);
    const QPoint centre = exitPicture->mapToGlobal(exitPicture->rect().center());
    std::printf("running %d %d\n", centre.x(), centre.y());
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    QApplication application(argc, argv);
    velmora::ProgramState state;
    velmora::SystemServicesOwner services;
    velmora::MainWindow window(state, services.Get());
    velmora::EndProgramWithWindow(window);
    window.MainWindowCreated();
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 2;

    SendChatMessage(window);
    window.ShowPage(velmora::MainWindow::BatchPageIndex);
    Choose(Find<QComboBox>(window, u"组合框1"_s), 3);
    Find<QLineEdit>(window, u"编辑框1"_s)->setText(QString::fromLocal8Bit(argv[1]));
    Find<QLineEdit>(window, u"编辑框2"_s)->setText(u"txt"_s);
    auto* bar = Find<QProgressBar>(window, u"进度条1"_s);
    QObject::connect(bar, &QProgressBar::valueChanged, &window, [&window, said = false](int position) mutable {
        if (said || position < 1)
            return;
        said = true;
        SayWhereTheExitPictureIs(window);
    });

    QTimer::singleShot(0, &window, [&window] {
        QTest::mouseClick(Find(window, u"按钮8"_s), Qt::LeftButton);
        std::_Exit(3);
    });
    return QApplication::exec();
}
