/*
 * Sets the desktop background by running the settings tool of the desktop named in
 * XDG_CURRENT_DESKTOP, and supplies a default path for the picture. Each branch turns the path
 * into the form its tool takes, a file URI or a plain path, and passes on whether the tool
 * succeeded. The calls block for up to a few seconds per tool, and an unrecognised desktop gives
 * false without running anything.
 */
#include "platform/DesktopWallpaper.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QUrl>

namespace limner::app {

namespace {

// Runs a desktop's settings tool and tells whether it succeeded. The tools answer at once; a
// missing or hanging one counts as a refusal after a short wait.
bool Run(const QString& program, const QStringList& args) {
    QProcess process;
    process.start(program, args);
    // This is also false when the program could not be started. After kill() the short wait lets
    // the process end before the QProcess is destroyed.
    if (!process.waitForFinished(3000)) {
        process.kill();
        process.waitForFinished(500);
        return false;
    }
    // The exit code means something only after a normal exit, so a crash is ruled out first.
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

bool Gsettings(const QString& schema, const QString& key, const QString& value) {
    return Run(QStringLiteral("gsettings"), {QStringLiteral("set"), schema, key, value});
}

// Xfce keeps one picture per monitor and workspace: every "last-image" property takes it.
bool Xfce(const QString& path) {
    // Run() gives back only success or failure, and the property list is needed here, so this
    // process is handled directly.
    QProcess list;
    list.start(QStringLiteral("xfconf-query"), {QStringLiteral("-c"), QStringLiteral("xfce4-desktop"), QStringLiteral("-l")});
    if (!list.waitForFinished(3000) || list.exitCode() != 0)
        return false;
    bool any = false;
    for (const QString& property : QString::fromLocal8Bit(list.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        // This also skips the empty entry that split() leaves after the final line break.
        if (!property.endsWith(QLatin1String("/last-image")))
            continue;
        // Run() stands before "|| any" so that it is called for every matching property; the other
        // way round, the first success would skip the rest. One success is enough for a true
        // result.
        any = Run(QStringLiteral("xfconf-query"),
                  {QStringLiteral("-c"), QStringLiteral("xfce4-desktop"), QStringLiteral("-p"), property,
                   QStringLiteral("-s"), path}) || any;
    }
    return any;
}

} // namespace

bool ApplyDesktopWallpaper(const QString& path) {
    // The variable can hold several names, such as "ubuntu:GNOME", or a longer one, such as
    // "X-Cinnamon", so the tests look for a part of the upper-case text. The first match decides.
    const QString desktop = qEnvironmentVariable("XDG_CURRENT_DESKTOP").toUpper();
    const QString uri = QUrl::fromLocalFile(path).toString();
    const QString stretched = QStringLiteral("stretched");
    if (desktop.contains(QLatin1String("CINNAMON"))) {
        const QString schema = QStringLiteral("org.cinnamon.desktop.background");
        // The picture comes first; if it is refused, the scaling option is left alone.
        return Gsettings(schema, QStringLiteral("picture-uri"), uri) &&
               Gsettings(schema, QStringLiteral("picture-options"), stretched);
    }
    if (desktop.contains(QLatin1String("MATE"))) {
        const QString schema = QStringLiteral("org.mate.background");
        // MATE's key takes a plain file path where the Cinnamon and GNOME keys take a URI.
        return Gsettings(schema, QStringLiteral("picture-filename"), path) &&
               Gsettings(schema, QStringLiteral("picture-options"), stretched);
    }
    if (desktop.contains(QLatin1String("GNOME")) || desktop.contains(QLatin1String("UNITY")) ||
        desktop.contains(QLatin1String("BUDGIE"))) {
        const QString schema = QStringLiteral("org.gnome.desktop.background");
        const bool set = Gsettings(schema, QStringLiteral("picture-uri"), uri);
        // The result is ignored on purpose: a missing dark key must not make the whole call fail.
        Gsettings(schema, QStringLiteral("picture-uri-dark"), uri); // absent before GNOME 42
        return set && Gsettings(schema, QStringLiteral("picture-options"), stretched);
    }
    if (desktop.contains(QLatin1String("KDE")))
        return Run(QStringLiteral("plasma-apply-wallpaperimage"), {path});
    if (desktop.contains(QLatin1String("XFCE")))
        return Xfce(path);
    return false;
}

// Falls back to the home folder when the platform reports no documents folder. Only the path is
// built; neither the folder nor the file is created here.
QString DefaultWallpaperPath() {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty())
        folder = QDir::homePath();
    return folder + QStringLiteral("/Limnerhaven.bmp");
}

} // namespace limner::app
