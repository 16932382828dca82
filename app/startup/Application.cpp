/*
 * Picks between a windowless command-line run and the desktop session, and returns the exit code
 * of the one chosen. The desktop path fills one AppWindows object through CreateWindows while a
 * splash window shows progress, then sets up the main window and enters the event loop. A main
 * window that could not be created ends the run with 1.
 */
#include "startup/Application.h"

#include "automation/CommandLine.h"
#include "main/SettingsBinding.h"
#include "main/WebLinks.h"
#include "startup/AppWindows.h"
#include "startup/SplashWindow.h"
#include "startup/StartUp.h"
#include "widgets/Theme.h"

#include <QApplication>
#include <QFont>
#include <QIcon>
#include <QMessageBox>
#include <QScreen>

#include <iostream>
#include <string>
#include <vector>

namespace limner::app {
namespace {

void SetMenuFont(const QScreen* screen) {
    // Adding 0.5 before the cast rounds to the nearest whole number: 95.6 becomes 96, where a
    // plain cast would give 95.
    const int dpi = screen ? int(screen->logicalDotsPerInch() + 0.5) : 96;
    QFont font = QApplication::font("QMenu");
    font.setPointSize(MenuPointSize(dpi));
    QApplication::setFont(font, "QMenuBar");
    QApplication::setFont(font, "QMenu");
}

int RunDesktop(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Limnerhaven"));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.limnerhaven.Limnerhaven"));
    QIcon icon;
    for (int size : {16, 32, 48, 256})
        icon.addFile(QStringLiteral(":/icons/limnerhaven-%1.png").arg(size));
    QApplication::setWindowIcon(icon);

    // Declared after app, so the windows are destroyed before QApplication, which widgets must not
    // outlive. The language handlers keep a reference to this object, so it must stay in place
    // while events run.
    AppWindows windows;
    {
        SplashWindow splash;
        splash.show();
        QCoreApplication::processEvents(); // let the splash appear before the windows are built
        splash.setProgress(QStringLiteral("0 %"));
        SetMenuFont(QGuiApplication::primaryScreen());

        StartUpReport report;
        // These callbacks hold splash by reference; report is declared after it in the same block
        // and so is destroyed first.
        report.progress = [&splash](const QString& text) { splash.setProgress(text); };
        report.repaint = [&splash] { splash.repaint(); };
        report.mainWindowCreated = [&splash] { splash.animateVersion(); };
        report.error = [](const QString& message) {
            QMessageBox::critical(nullptr, QStringLiteral("Limnerhaven"), message);
        };
        CreateWindows(windows, report);
        splash.fadeOut();
    }
    ApplySkin(Skin::Charcoal);
    QCoreApplication::processEvents();

    // Realise the full-screen window once so that its first use is quick.
    if (windows.fullScreen) {
        if (QScreen* screen = QGuiApplication::primaryScreen())
            windows.fullScreen->setGeometry(screen->geometry());
        windows.fullScreen->show();
        windows.fullScreen->hide();
    }
    // CreateWindows reports a failed window and carries on, so main can be empty here; everything
    // below dereferences it.
    if (!windows.main)
        return 1;
    windows.main->web().setSettings(WebLinks::PackagerSettings());
    SettingsBinding::Install(windows);
    windows.main->placeForFirstShow();
    windows.main->show();
    return app.exec();
}

} // namespace

int RunApplication(int argc, char** argv) {
    // The conversion modes run before any Qt object exists, so they need no display.
    const std::vector<std::string> args(argv, argv + argc);
    if (IsWindowlessMode(args))
        return RunCommandLine(args, std::cout, std::cerr);
    return RunDesktop(argc, argv);
}

} // namespace limner::app
