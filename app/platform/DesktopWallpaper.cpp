#include "platform/DesktopWallpaper.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QUrl>

namespace limner::app {

namespace {

void Gsettings(const QStringList& args) { QProcess::startDetached(QStringLiteral("gsettings"), args); }

} // namespace

void ApplyDesktopWallpaper(const QString& path) {
    const QString desktop = qEnvironmentVariable("XDG_CURRENT_DESKTOP").toUpper();
    const QString uri = QUrl::fromLocalFile(path).toString();
    if (desktop.contains(QLatin1String("CINNAMON"))) {
        Gsettings({QStringLiteral("set"), QStringLiteral("org.cinnamon.desktop.background"), QStringLiteral("picture-uri"), uri});
        Gsettings({QStringLiteral("set"), QStringLiteral("org.cinnamon.desktop.background"), QStringLiteral("picture-options"),
                   QStringLiteral("stretched")});
    } else if (desktop.contains(QLatin1String("MATE"))) {
        Gsettings({QStringLiteral("set"), QStringLiteral("org.mate.background"), QStringLiteral("picture-filename"), path});
        Gsettings({QStringLiteral("set"), QStringLiteral("org.mate.background"), QStringLiteral("picture-options"),
                   QStringLiteral("stretched")});
    } else if (desktop.contains(QLatin1String("GNOME")) || desktop.contains(QLatin1String("UNITY")) ||
               desktop.contains(QLatin1String("BUDGIE"))) {
        const QString schema = QStringLiteral("org.gnome.desktop.background");
        Gsettings({QStringLiteral("set"), schema, QStringLiteral("picture-uri"), uri});
        Gsettings({QStringLiteral("set"), schema, QStringLiteral("picture-uri-dark"), uri});
        Gsettings({QStringLiteral("set"), schema, QStringLiteral("picture-options"), QStringLiteral("stretched")});
    }
}


QString DefaultWallpaperPath() {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty())
        folder = QDir::homePath();
    return folder + QStringLiteral("/Limnerhaven.bmp");
}

} // namespace limner::app
