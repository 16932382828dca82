/*
 * Checks that the settings file carries the window's place, the language, the folders, the frame,
 * the text and the texture from one run to the next. A session stands for one run: it builds the
 * windows, ties them to a settings path and shows them; reading and writing then go through the
 * main window's hooks. Two sessions on the same path share nothing but the file. Other tests write
 * the file by hand to reach places on the screen that a session would not save by itself.
 */
#include "main/SettingsBinding.h"

#include "app/main/WindowTestSupport.h"
#include "startup/AppWindows.h"
#include "startup/StartUp.h"

#include <QCheckBox>
#include <QFile>
#include <QScreen>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace limner;
using namespace limner::app;
using namespace limner::app::testing;

namespace {

// Every window as start-up makes them, shown as a fresh start shows them, with the settings file
// in a temporary folder.
struct Session {
    AppWindows windows;
    ScriptedDialogs* dialogs = nullptr;
    QRect placeBeforeShow;
    // The order counts. The dialogs and the empty first-show hook must be in place before show(),
    // and the settings have to be installed before the window is placed, since the place comes
    // from the file. The geometry is noted between placing and showing, so a test can tell the two
    // apart.
    explicit Session(const QString& settingsPath) {
        CreateWindows(windows, {});
        auto d = std::make_unique<ScriptedDialogs>();
        // The main window takes over the dialogs; this plain pointer is valid only as long as the
        // windows are.
        dialogs = d.get();
        windows.main->setDialogs(std::move(d));
        windows.main->hooks().firstShow = [] {};
        SettingsBinding::Install(windows, settingsPath);
        windows.main->placeForFirstShow(); // as start-up does
        placeBeforeShow = windows.main->frameGeometry();
        windows.main->show();
        Spin();
    }
    MainWindow& main() { return *windows.main; }
    MainState& state() { return main().state(); }
    void read() { main().hooks().readSettings(); }
    void write() { main().hooks().writeSettings(); }
};

// Expects a file that ends with a line end: "a\r\nb\r\n" splits into "a", "b" and an empty piece,
// which is dropped. Without that last line end a real line would be lost. A file that cannot be
// opened gives an empty list.
QStringList FileLines(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"));
    lines.removeLast(); // after the last line end
    return lines;
}

} // namespace

TEST(SettingsBinding, EverythingComesBackAfterARestart) {
    QTemporaryDir dir;
    // The two folders do not exist yet, so the first write has to create them.
    const QString path = dir.filePath(QStringLiteral("config/Limnerhaven/Limnerhaven.ini"));
    {
        Session first(path);
        first.read(); // no file yet: the defaults
        EXPECT_EQ(first.state().text.position, TextSettings::kNotStored);
        EXPECT_EQ(first.state().frameStyleIndex, 1);
        EXPECT_NE(first.state().languageName, "void"); // the first idle moment took the locale's

        // This menu entry is what puts the 2 under [Skin number].
        first.main().action(QStringLiteral("Slate1"))->setChecked(true);
        first.main().move(10, 30); // the frame's corner, inside the offscreen desktop of 800 x 800
        first.main().resize(780, 500);
        first.state().languageName = "Italian";
        first.state().openFolder = "/srv/photos";
        first.state().brushFolder = "/srv/brushes";
        first.state().frame.style = 2;
        first.state().frame.realisticPicture = 9;
        first.state().frame.fillColour = 0x102030;
        first.state().text.text = "Lake Bled";
        first.state().text.fontFamily = "DejaVu Serif";
        first.state().text.pointSize = 40;
        first.state().text.italic = true;
        first.state().text.position = 0;
        first.state().text.userX = 25;
        first.state().text.userY = 12;
        first.windows.drawingParameters->setSavedTexture(4, 1);
        first.windows.drawingParameters->findChild<QCheckBox*>(QStringLiteral("CheckBox1"))->setChecked(true);
        first.write();
        EXPECT_TRUE(first.main().renderState().cancelRequested);
        // Writing the settings also asks a render to stop; the request is taken back before the
        // session ends.
        first.main().renderState().cancelRequested = false;
    }
    const QStringList lines = FileLines(path);
    ASSERT_EQ(lines.size(), kSettingsLineCount);
    // A heading line is followed by its values, one to a line: one for the skin, four for the
    // window (left, top, width, height) and one for the language.
    EXPECT_EQ(lines.mid(0, 9), QStringList({"[Skin number]", "2", "[Main window size and position]", "10", "30", "780",
                                             "500", "[Language]", "Italian"}));
    EXPECT_EQ(lines[24], "Checked");

    Session second(path);
    second.read();
    EXPECT_EQ(second.state().skinNumber, 2);
    // Placed before the window manager maps it: a move during the mapping may be lost.
    EXPECT_EQ(second.placeBeforeShow.topLeft(), QPoint(10, 30));
    EXPECT_EQ(second.main().pos(), QPoint(10, 30));
    EXPECT_EQ(second.main().size(), QSize(780, 500));
    EXPECT_EQ(second.state().languageName, "Italian");
    EXPECT_EQ(second.state().openFolder, "/srv/photos");
    EXPECT_EQ(second.state().brushFolder, "/srv/brushes");
    // The first session set only frame.style, and the index started at 1, so the 2 shows that
    // reading brings both into line.
    EXPECT_EQ(second.state().frameStyleIndex, 2);
    EXPECT_EQ(second.state().frame.style, 2);
    EXPECT_EQ(second.state().frame.realisticPicture, 9);
    EXPECT_EQ(second.state().frame.fillColour, 0x102030u);
    EXPECT_EQ(second.state().text.text, "Lake Bled");
    EXPECT_EQ(second.state().text.fontFamily, "DejaVu Serif");
    EXPECT_EQ(second.state().text.pointSize, 40);
    EXPECT_TRUE(second.state().text.italic);
    // Only italic was switched on; this catches the two flags being mixed up.
    EXPECT_FALSE(second.state().text.bold);
    EXPECT_EQ(second.state().text.userX, 25);
    EXPECT_EQ(second.windows.drawingParameters->textureIndex(), 4);
    EXPECT_EQ(second.windows.drawingParameters->textureStrength(), 1);
}

TEST(SettingsBinding, MaximizedOffScreenAndUnwritable) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Limnerhaven.ini"));
    const QRect desktop = QGuiApplication::primaryScreen()->availableGeometry();
    // Writes a file that stops after the window's place, so the sections after it are missing,
    // then starts and reads a session on it. The file is closed first so that its content is on
    // disk by then.
    auto session = [&](const QStringList& windowLines) {
        QFile f(path);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(("[Skin number]\r\n1\r\n[Main window size and position]\r\n" + windowLines.join("\r\n") + "\r\n")
                    .toUtf8());
        f.close();
        auto s = std::make_unique<Session>(path);
        s->read();
        return s;
    };
    {
        // A width and height of -1 stand for a maximized window, and writing must give back the
        // same four lines. They start at index 3, after two headings and the skin number.
        auto s = session({"0", "0", "-1", "-1"});
        EXPECT_TRUE(s->main().windowState() & Qt::WindowMaximized);
        s->write();
        EXPECT_EQ(FileLines(path).mid(3, 4), QStringList({"0", "0", "-1", "-1"}));
    }
    {
        // Beyond the right edge: at the left edge, as wide as the desktop, frame included.
        auto s = session({QString::number(desktop.right() - 100), "20", "968", "700"});
        const QRect frame = s->main().frameGeometry();
        EXPECT_EQ(frame.x(), desktop.left());
        EXPECT_EQ(frame.width(), desktop.width());
        EXPECT_EQ(frame.y(), 20);
        EXPECT_EQ(s->main().height(), 700);
    }
    {
        // A settings folder that cannot exist: closing goes on, nothing is reported.
        QFile blocker(dir.filePath(QStringLiteral("plain-file")));
        blocker.open(QIODevice::WriteOnly);
        blocker.close();
        Session s(dir.filePath(QStringLiteral("plain-file/Limnerhaven/Limnerhaven.ini")));
        s.read();
        s.write();
        EXPECT_TRUE(s.dialogs->errors.isEmpty());
        EXPECT_TRUE(s.dialogs->messages.isEmpty());
        EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("plain-file/Limnerhaven"))));
    }
}

TEST(SettingsBinding, APlaceOnASecondScreenStaysThereOnTwoScreens) {
    if (QGuiApplication::screens().size() < 2)
        GTEST_SKIP() << "one screen";
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Limnerhaven.ini"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    const QRect second = QGuiApplication::screens()[1]->availableGeometry();
    // Counted from the second screen's own corner, so the test holds however the screens are
    // arranged.
    const QPoint corner = second.topLeft() + QPoint(100, 50);
    f.write(QStringLiteral("[Skin number]\r\n1\r\n[Main window size and position]\r\n%1\r\n%2\r\n900\r\n600\r\n")
                .arg(corner.x())
                .arg(corner.y())
                .toUtf8());
    f.close();
    Session s(path);
    s.read();
    // The place must not be pulled back to the first screen, although it lies outside it.
    EXPECT_EQ(s.main().pos(), corner);
    EXPECT_EQ(s.main().size(), QSize(900, 600));
}
