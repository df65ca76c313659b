// Runs against a stand-in logind on a private bus: see run_with_fake_logind in CMakeLists.txt.
#include "platform/linux/logind_power.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include "app/main_window.h"
#include "fakes/fake_services.h"

namespace velmora {
namespace {

using namespace Qt::Literals::StringLiterals;

// The bus name the test waits for and calls when adding methods.
const QString kLogind = u"org.freedesktop.login1"_s;

class LogindPowerTest : public testing::Test
{
protected:
    // Skipped unless VELMORA_FAKE_LOGIND_BUS is set. Otherwise it starts python3's dbusmock with
    // its logind template on the system bus, logging each call to calls.log, and waits up to 20 s
    // for the name to be registered.
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("VELMORA_FAKE_LOGIND_BUS"))
            GTEST_SKIP() << "needs the private bus of run_with_fake_logind";
        m_logind.setProgram(u"/usr/bin/python3"_s);
        m_logind.setArguments(
            {u"-m"_s, u"dbusmock"_s, u"--system"_s, u"--template"_s, u"logind"_s, u"--logfile"_s, LogFile()});
        m_logind.start();
        ASSERT_TRUE(m_logind.waitForStarted());
        ASSERT_TRUE(QTest::qWaitFor(
            [] { return QDBusConnection::systemBus().interface()->isServiceRegistered(kLogind).value(); }, 20000));
    }

    // Ends the service only if it is still running, and waits so it does not outlive the test.
    void TearDown() override
    {
        if (m_logind.state() != QProcess::NotRunning) {
            m_logind.terminate();
            m_logind.waitForFinished();
        }
    }

    QString LogFile() const { return m_folder.filePath(u"calls.log"_s); }

    // Gives an empty array while the log file does not exist yet.
    QByteArray Calls() const
    {
        QFile log(LogFile());
        return log.open(QIODevice::ReadOnly) ? log.readAll() : QByteArray();
    }

    // Gives the stand-in's method a body of Python code.
    static void SetMethod(const QString& method, const QString& code)
    {
        // AddMethod takes the interface, the method name, an in-signature of one boolean, an empty
        // out-signature and the Python body.
        QDBusMessage call = QDBusMessage::createMethodCall(kLogind, u"/org/freedesktop/login1"_s,
                                                           u"org.freedesktop.DBus.Mock"_s, u"AddMethod"_s);
        call << u"org.freedesktop.login1.Manager"_s << method << u"b"_s << QString() << code;
        ASSERT_EQ(QDBusConnection::systemBus().call(call).type(), QDBusMessage::ReplyMessage);
    }

    QTemporaryDir m_folder;
    QProcess m_logind;
    LogindPower m_power;
};

TEST_F(LogindPowerTest, AsksLogindInteractivelyToPowerOffAndThenToRestart)
{
    EXPECT_TRUE(m_power.ShutDownSystem(ShutdownAction::PowerOff));
    EXPECT_TRUE(m_power.ShutDownSystem(ShutdownAction::Restart));
    // Sent without waiting: the calls reach logind afterwards, in their order.
    ASSERT_TRUE(QTest::qWaitFor([this] { return Calls().contains("Reboot"); }, 20000)) << Calls().toStdString();
    const QByteArray calls = Calls();
    // Both calls carry True, and PowerOff is logged before Reboot.
    EXPECT_TRUE(calls.contains("PowerOff True")) << calls.toStdString();
    EXPECT_TRUE(calls.contains("Reboot True")) << calls.toStdString();
    EXPECT_LT(calls.indexOf("PowerOff"), calls.indexOf("Reboot"));
}

// logind may wait for the user to authorise the request; the window goes on answering meanwhile.
TEST_F(LogindPowerTest, TheWindowAnswersWhileLogindTakesItsTimeToPowerOff)
{
    const QString answered = m_folder.filePath(u"answered"_s);
    // PowerOff now sleeps 8 s and only then creates the answered file.
    SetMethod(u"PowerOff"_s, u"time.sleep(8); open('%1', 'w').close()"_s.arg(answered));
    FakeServices fakes;
    const Services fake = fakes.Get();
    // The fakes' services, except that power requests go to the real LogindPower.
    const Services services{fake.files, fake.clock,       fake.browser,    m_power,         fake.processes,
                            fake.bell,  fake.folderFiles, fake.fileDialog, fake.skinEngine, fake.updatePage};
    ProgramState state;
    MainWindow window(state, services);

    // The wait below lasts until logind has logged the PowerOff call made through this click.
    QTest::mouseClick(window.findChild<QWidget*>(u"按钮1"_s), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([this] { return Calls().contains("PowerOff True"); }, 20000));
    // This click is handled while PowerOff is still sleeping; the page switch and the missing
    // answered file show the window did not wait for the reply.
    QTest::mouseClick(window.findChild<QWidget*>(u"超级按钮2"_s), Qt::LeftButton);
    EXPECT_EQ(window.CurrentPage(), MainWindow::BatchPageIndex);
    EXPECT_FALSE(QFile::exists(answered)) << "the click waited for logind's answer";
}

} // namespace
} // namespace velmora
