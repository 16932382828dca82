/*
 * Chooses how the program runs from its first argument: unattended conversion, usage text or
 * desktop. The desktop path creates the Qt application, shows a splash while CreateWindows() fills
 * the shared AppWindows and reports progress through callbacks, then applies the skin, shows the
 * main window and enters the event loop.
 */
#include "main/Application.h"

#include "main/AppWindows.h"
#include "main/SplashWindow.h"
#include "main/StartUp.h"
#include "main/Theme.h"
#include "session/Unattended.h"

#include <QApplication>
#include <QFont>
#include <QMessageBox>
#include <QScreen>

#include <cstdio>
#include <cstring>

namespace limner::app {
namespace {

// Needs the QApplication to exist, as it starts from its menu font. Without a screen 96 dpi is
// assumed.
void SetMenuFont(const QScreen* screen) {
    const int dpi = screen ? int(screen->logicalDotsPerInch() + 0.5) : 96;
    QFont font = QApplication::font("QMenu");
    font.setPointSize(MenuPointSize(dpi));
    QApplication::setFont(font, "QMenuBar");
    QApplication::setFont(font, "QMenu");
}

int RunDesktop(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Limnerhaven"));
    QGuiApplication::setDesktopFileName(QStringLiteral("limnerhaven"));

    // Outside the splash's block, so that the windows outlast it, and declared after app, so that
    // it is destroyed before the application object.
    AppWindows windows;
    {
        SplashWindow splash;
        splash.show();
        QCoreApplication::processEvents(); // let the splash appear before the windows are built
        splash.setProgress(QStringLiteral("0 %"));
        SetMenuFont(QGuiApplication::primaryScreen());

        StartUpReport report;
        // The callbacks hold a reference to splash. The report shares its block and must not be
        // kept beyond it.
        report.progress = [&splash](const QString& text) { splash.setProgress(text); };
        report.repaint = [&splash] { splash.repaint(); };
        report.mainWindowCreated = [&splash] { splash.animateVersion(); };
        report.error = [](const QString& message) {
            QMessageBox::critical(nullptr, QStringLiteral("Limnerhaven"), message);
        };
        CreateWindows(windows, report);
        splash.fadeOut();
    }
    // Applied once the windows have been created and the splash is gone.
    ApplySkin(Skin::Charcoal);
    QCoreApplication::processEvents();

    // Realise the full-screen window once so that its first use is quick.
    if (windows.fullScreen) {
        if (QScreen* screen = QGuiApplication::primaryScreen())
            windows.fullScreen->setGeometry(screen->geometry());
        windows.fullScreen->show();
        windows.fullScreen->hide();
    }
    // Without a main window there is nothing to run, so the process ends with exit code 1.
    if (!windows.main)
        return 1;
    windows.main->show();
    return app.exec();
}

} // namespace

const char* UsageText() {
    return "Usage: limnerhaven [PICTURE | WEB-ADDRESS | PARAMETERS.lhp]\n"
           "       limnerhaven -silent SOURCE OUTPUT STYLE [P1 P2 P3 P4 P5] [C1 C2 C3] [TEXTURE]\n"
           "\n"
           "Without arguments the application starts with its sample picture. A picture (.jpg, .jpeg,\n"
           ".bmp, .png) or a web address opens as the source; a .lhp file loads drawing parameters.\n"
           "\n"
           "-silent converts SOURCE into the JPEG file OUTPUT (\".jpg\" is appended when missing)\n"
           "without showing a window: STYLE is the style number 1..27, P1..P5 the five slider values,\n"
           "C1 C2 C3 \"y\" for soften edges, add a frame and texture, TEXTURE the texture strength 1..3.\n"
           "\n"
           "  --help   show this text\n";
}

// Just argv[1] selects a mode: "-silent" after a picture name still starts the desktop. Both tests
// come before any QApplication is created here, so the usage text needs no display.
int RunApplication(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "-silent") == 0)
        return RunUnattended(argc, argv);
    if (argc > 1 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(UsageText(), stdout);
        return 0;
    }
    return RunDesktop(argc, argv);
}

} // namespace limner::app
