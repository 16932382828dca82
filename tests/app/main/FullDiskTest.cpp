// Saving onto a full disk or a read-only place: Save (every format), save in progress and the
// wallpaper each report a clear error, leave the previous file as it was and keep the drawing in
// the window.

#include "WindowTestSupport.h"
#include "main/PictureExporter.h"
#include "session/History.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>

using namespace limner;
using namespace limner::app;
using namespace limner::app::testing;

namespace {

// Each test gets its own temporary folder and its own window. Declaration order matters: s refers
// into w, so w has to be built first, and dir is built before w and so outlives the window.
class FullDisk : public ::testing::Test {
protected:
    QTemporaryDir dir;
    ScriptedWindow w;
    MainState& s = w.window.state();

    // The drawing goes straight into the state and not through an opened picture, so recordSizes()
    // is called by hand after it.
    void SetUp() override {
        s.drawing = Pattern(300, 200, 9);
        w.window.recordSizes();
    }
    // The failure is set through a free function and does not belong to the fixture. It is cleared
    // here too, so that a test that leaves early cannot pass it on to the next.
    void TearDown() override { SimulateWriteFailure(0); }

    QString path(const char* name) const { return dir.path() + QLatin1Char('/') + QLatin1String(name); }
    // A missing file and an empty one both give an empty array, so compare the result with content
    // known not to be empty.
    static QByteArray Bytes(const QString& p) {
        QFile f(p);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Replaces what the file held, and the destructor closes it. A failed ASSERT leaves only this
    // helper: the failure is recorded, but the calling test goes on.
    static void Put(const QString& p, const QByteArray& bytes) {
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // Hidden entries count too, so a leftover temporary file shows up even if its name starts with
    // a dot.
    std::string FolderEntries() const {
        QStringList names = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        names.sort();
        return names.join(' ').toStdString();
    }
};

} // namespace

TEST_F(FullDisk, EveryWayOutReportsAndLosesNothing) {
    const std::string saveFolder = s.saveFolder;
    const int position = s.history.position();
    const struct {
        int error;
        const char* reason;
    } failures[] = {{ENOSPC, "no space left on device"}, {EROFS, "read-only file system"}};
    // name, filter index (1 JPEG, 2 PNG, 3 BMP), save in progress
    const struct {
        const char* name;
        int filter;
        bool inProgress;
    } saves[] = {{"drawing.jpg", 1, false}, {"drawing.png", 2, false}, {"drawing.bmp", 3, false},
                 {"partial.jpg", 1, true},  {"partial.png", 2, true}};
    // Ten saves and two wallpapers in all. The second pass uses the same file names as the first,
    // so six files are in the folder at the end.
    for (const auto& f : failures) {
        for (const auto& save : saves) {
            const QString target = path(save.name);
            // The target has to exist beforehand: it brings up the overwrite question and gives
            // the save something to lose.
            Put(target, "the previous file");
            w.dialogs->errors.clear();
            // Assigned and not appended, so an answer left over from an earlier round cannot pile
            // up.
            w.dialogs->questionAnswers = {true}; // overwrite: yes
            w.dialogs->saveAnswers.push_back(UserDialogs::SaveChoice{target, save.filter});
            // The failure is on only while the menu entry runs. Left on, it could also hit the
            // Put() of the next round.
            SimulateWriteFailure(f.error, 5000);
            w.trigger(save.inProgress ? "Saveinprogress1" : "Savepicture1");
            SimulateWriteFailure(0);
            ASSERT_EQ(w.dialogs->errors.size(), 1) << save.name << ": " << f.reason;
            EXPECT_EQ(w.dialogs->errors[0], "cannot write '" + target + "': " + f.reason);
            EXPECT_EQ(Bytes(target), "the previous file") << save.name;
            // The target lies in the temporary folder, so this would differ if a failed save were
            // remembered.
            EXPECT_EQ(s.saveFolder, saveFolder) << save.name;
        }

        // The wallpaper file.
        const QString wallpaper = path("Limnerhaven.bmp");
        Put(wallpaper, "the previous wallpaper");
        bool applied = false;
        w.window.exporter().wallpaperPath = [&] { return wallpaper; };
        w.window.exporter().applyWallpaper = [&](const QString&) { return applied = true; };
        w.dialogs->errors.clear();
        SimulateWriteFailure(f.error, 5000);
        w.trigger("EnregistrerenfonddcranWindows1");
        SimulateWriteFailure(0);
        // Comparing the whole list also proves that there was exactly one error.
        EXPECT_EQ(w.dialogs->errors, QStringList{"cannot write '" + wallpaper + "': " + f.reason});
        EXPECT_EQ(Bytes(wallpaper), "the previous wallpaper");
        EXPECT_FALSE(applied) << "a wallpaper that was not written must not be applied";
    }

    // Nothing in the window was lost, and no temporary file is left in the folder.
    EXPECT_EQ(s.drawing, Pattern(300, 200, 9));
    EXPECT_EQ(s.history.position(), position);
    QStringList expected = {"Limnerhaven.bmp"};
    for (const auto& save : saves)
        expected << QString::fromLatin1(save.name);
    expected.sort();
    EXPECT_EQ(FolderEntries(), expected.join(' ').toStdString());

    // Once there is room again the same save works.
    w.dialogs->errors.clear();
    // drawing.png still holds "the previous file", so this save has to overwrite too.
    w.dialogs->questionAnswers = {true};
    w.dialogs->saveAnswers.push_back(UserDialogs::SaveChoice{path("drawing.png"), 2});
    w.trigger("Savepicture1");
    EXPECT_TRUE(w.dialogs->errors.isEmpty());
    EXPECT_EQ(ReadPictureFile(path("drawing.png").toStdString()), Pattern(300, 200, 9));
}
