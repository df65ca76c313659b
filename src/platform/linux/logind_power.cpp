#include "platform/linux/logind_power.h"

#include <QDBusConnection>
#include <QDBusMessage>

namespace velmora {

bool LogindPower::ShutDownSystem(ShutdownAction action)
{
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected())
        return false;
    QDBusMessage request = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
        QStringLiteral("org.freedesktop.login1.Manager"),
        action == ShutdownAction::PowerOff ? QStringLiteral("PowerOff") : QStringLiteral("Reboot"));
    // The argument lets logind ask for authorisation instead of refusing outright.
    request << true;
    request.setInteractiveAuthorizationAllowed(true);
    // Only sent: logind may take as long as the user needs to answer an authorisation prompt, and
    // the window must go on answering meanwhile. Requests on one connection arrive in the order
    // they were sent, so a restart due in the same second follows the power-off. A refusal is
    // silent either way.
    return bus.send(request);
}

} // namespace velmora
