/*
 * Broadcasts progress as a D-Bus signal that names the application by its desktop file. The
 * constructor settles once whether a session bus is there and builds that name; both public calls
 * then go through send(), which drops them silently without a bus.
 */
#include "platform/TaskbarProgress.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QFile>
#include <QGuiApplication>
#include <QVariantMap>

namespace limner::app {

TaskbarProgress::TaskbarProgress() {
    // Only where a session bus is known: asking for one elsewhere may try to launch a daemon.
    const QString runtimeBus = qEnvironmentVariable("XDG_RUNTIME_DIR") + QStringLiteral("/bus");
    // A set address is enough; otherwise an entry named bus must exist in the runtime folder. When
    // neither holds, the && in the next statement keeps sessionBus() from being called.
    const bool busKnown = !qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS") ||
                          (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR") && QFile::exists(runtimeBus));
    available_ = busKnown && QDBusConnection::sessionBus().isConnected();
    QString desktopFile = QGuiApplication::desktopFileName();
    if (desktopFile.isEmpty())
        desktopFile = QStringLiteral("limnerhaven");
    appUri_ = QStringLiteral("application://") + desktopFile + QStringLiteral(".desktop");
}

// The signal carries a fraction: 42 percent is sent as 0.42.
void TaskbarProgress::setPercent(int percent) { send(true, percent / 100.0); }

void TaskbarProgress::clear() { send(false, 0.0); }

void TaskbarProgress::send(bool visible, double progress) {
    if (!available_)
        return;
    QDBusMessage signal = QDBusMessage::createSignal(QStringLiteral("/com/canonical/unity/launcherentry/limnerhaven"),
                                                     QStringLiteral("com.canonical.Unity.LauncherEntry"),
                                                     QStringLiteral("Update"));
    QVariantMap properties;
    properties.insert(QStringLiteral("progress-visible"), visible);
    properties.insert(QStringLiteral("progress"), progress);
    signal << appUri_ << properties;
    // A signal expects no reply, so nothing here waits for a listener.
    QDBusConnection::sessionBus().send(signal);
}

} // namespace limner::app
