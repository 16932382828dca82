// Paths the user chooses, drops or types: nothing on the user-interface thread may block on them.
#include "WindowTestSupport.h"
#include "main/PictureLoader.h"
#include "session/History.h"
#include "widgets/StatusPanel.h"

#include <QAbstractFileIconProvider>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QIcon>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace limner;
using namespace limner::app;
using namespace limner::app::testing;

namespace {

class FileSafety : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString fifo = dir.path() + QStringLiteral("/pipe.jpg");
    void SetUp() override { ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0); }
    bool fifoStillThere() const {
        struct stat st {};
        return ::stat(QFile::encodeName(fifo).constData(), &st) == 0 && S_ISFIFO(st.st_mode);
    }
};

bool Readable(const char* path) { return ::access(path, R_OK) == 0; }

} // namespace

TEST_F(FileSafety, OpenDropCommandLineAndSaveRefuseWhatIsNotAFile) {
    ScriptedWindow w;
    MainState& s = w.window.state();
    const Bitmap source = s.source;
    const int steps = s.history.position();
    Watchdog watchdog(30); // opening the FIFO for reading would wait for a writer for ever

    w.dialogs->openAnswers.push_back(fifo);
    w.trigger("Openpicture1");
    w.window.loader().dropFiles({fifo});
    w.window.loader().commandLine({QStringLiteral("limnerhaven"), fifo});
    ASSERT_EQ(w.dialogs->errors.size(), 3);
    for (const QString& e : w.dialogs->errors)
        EXPECT_EQ(e, "cannot read '" + fifo + "': it is a pipe or socket, not a file");

    if (Readable("/proc/kmsg")) { // reading it waits for the next kernel message
        w.dialogs->openAnswers.push_back(QStringLiteral("/proc/kmsg"));
        w.trigger("Openpicture1");
        EXPECT_EQ(w.dialogs->errors.last(), "cannot read '/proc/kmsg': the file is empty");
    }
    EXPECT_EQ(s.source, source);
    EXPECT_EQ(s.history.position(), steps); // a failed load records nothing

    // Saving onto the FIFO or into /proc writes nothing and says why.
    w.dialogs->saveAnswers.push_back(UserDialogs::SaveChoice{fifo, 3});
    w.trigger("Savepicture1");
    EXPECT_EQ(w.dialogs->errors.last(), "cannot write '" + fifo + "': it is not a regular file");
    EXPECT_TRUE(fifoStillThere());
    w.dialogs->saveAnswers.push_back(UserDialogs::SaveChoice{QStringLiteral("/proc/x.jpg"), 1});
    w.trigger("Savepicture1");
    EXPECT_TRUE(w.dialogs->errors.last().startsWith("cannot write '/proc/x.jpg': "))
        << w.dialogs->errors.last().toStdString();
}

TEST_F(FileSafety, FileDialogsTellTypesByNameAndNeverReadWhileBrowsing) {
    // A PNG without extension and a text file named .png: types come from the names only.
    const Bitmap small = Pattern(4, 3);
    WritePng((dir.path() + QStringLiteral("/picture")).toStdString(), small);
    QFile notes(dir.path() + QStringLiteral("/notes.png"));
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.write("not a picture");
    notes.close();
    QAbstractFileIconProvider* icons = NameOnlyFileIcons();
    EXPECT_EQ(icons->type(QFileInfo(dir.path() + QStringLiteral("/picture"))), "File");
    EXPECT_EQ(icons->type(QFileInfo(notes.fileName())), "PNG image");
    EXPECT_EQ(icons->type(QFileInfo(fifo)), "JPEG image");
    EXPECT_EQ(icons->type(QFileInfo(dir.path())), "Folder");

    Watchdog watchdog(60);
    // As on a desktop: with an icon theme, Qt's own provider reads files to choose their icons, and
    // blocks for good on /proc/kmsg.
    const QString theme = QIcon::themeName();
    QIcon::setThemeName(QStringLiteral("hicolor"));
    {
        std::unique_ptr<QFileDialog> dialog = MakeFileDialog(nullptr, dir.path());
        EXPECT_EQ(dialog->iconProvider(), icons);
        EXPECT_EQ(dialog->viewMode(), QFileDialog::Detail);
        EXPECT_GE(dialog->width(), 800); // room for sizes, types and dates
        dialog->show();
        auto* model = dialog->findChild<QFileSystemModel*>();
        ASSERT_NE(model, nullptr);
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        // The user types a path into /proc: the completer lists it, every entry is typed and given
        // an icon (on this thread, as folders change), and the dialog closes again.
        const QString typed = Readable("/proc/kmsg") ? QStringLiteral("/proc/k") : QStringLiteral("/proc/s");
        QTest::keyClicks(name, typed);
        ASSERT_TRUE(SpinUntil([&] { return model->rowCount(model->index(QStringLiteral("/proc"))) > 10; }, 10000));
        const QModelIndex proc = model->index(QStringLiteral("/proc"));
        SpinUntil([] { return false; }, 300); // the gatherer reports the entries' details
        for (int row = 0; row < model->rowCount(proc); ++row) {
            (void)model->data(model->index(row, 2, proc), Qt::DisplayRole);
            (void)model->data(model->index(row, 0, proc), Qt::DecorationRole);
        }
        EXPECT_EQ(model->data(model->index(QStringLiteral("/proc/self/status")).siblingAtColumn(2)).toString(), "File");
        dialog->setDirectory(dir.path());
        const QString picture = dir.path() + QStringLiteral("/picture");
        SpinUntil([&] { return model->data(model->index(picture).siblingAtColumn(2)).toString() == "File"; });
        EXPECT_EQ(model->data(model->index(picture).siblingAtColumn(2)).toString(), "File");
        dialog->reject();
    } // the dialog's folder watcher thread ends here too
    QIcon::setThemeName(theme);
}
