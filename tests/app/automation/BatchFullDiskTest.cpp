// A batch conversion onto a full disk or a read-only folder: the run stops naming the file and
// the reason, an existing result stays as it was, nothing half-written is left, and the drawing
// stays in the window.

#include "app/main/AllWindowsTest.h"
#include "automation/BatchWindow.h"
#include "parameters/DrawingParametersDialog.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <cerrno>

using namespace limner;
using namespace limner::app;
using namespace limner::app::testing;

namespace {

class BatchFullDisk : public AllWindowsTest {
protected:
    BatchWindow* batch = nullptr;
    DrawingParametersDialog* dialog = nullptr;
    QTemporaryDir in, out;

    void SetUp() override {
        AllWindowsTest::SetUp();
        batch = windows.batch.get();
        dialog = windows.drawingParameters.get();
    }
    void TearDown() override { SimulateWriteFailure(0); }

    QString input(const char* name, const Bitmap& picture) {
        const QString path = in.path() + QLatin1Char('/') + QLatin1String(name);
        WritePng(path.toStdString(), picture);
        return path;
    }
    QString output(const char* name) const { return out.path() + QStringLiteral("/Limnerhaven - ") + QLatin1String(name); }

    // The batch window opened on `files`, "Process" with style 1 and "Draw!".
    bool process(const QStringList& files, bool overwrite) {
        main->action(QStringLiteral("Batchprocessing1"))->trigger();
        Spin();
        batch->setOutputFolder(out.path() + QLatin1Char('/'));
        batch->findChild<QCheckBox*>(QStringLiteral("CheckBox1"))->setChecked(overwrite);
        batch->addFiles(files);
        QTimer::singleShot(0, dialog, [this] {
            if (!SpinUntil([&] { return dialog->isVisible(); }, 3000))
                return;
            dialog->clickRow(RowOfStyle(1));
            dialog->draw();
        });
        batch->process();
        return !batch->running();
    }

    static QByteArray Bytes(const QString& p) {
        QFile f(p);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    std::string Outputs() const {
        return QDir(out.path()).entryList(QDir::Files | QDir::Hidden).join(QLatin1Char('|')).toStdString();
    }
};

} // namespace

TEST_F(BatchFullDisk, TheRunStopsNamingTheFileAndLosesNothing) {
    const QString a = input("a.png", Pattern(40, 30, 1));
    const QString b = input("b.png", Pattern(40, 30, 2));
    {
        QFile previous(output("a.png"));
        ASSERT_TRUE(previous.open(QIODevice::WriteOnly));
        previous.write("the previous result");
    }
    const struct {
        int error;
        const char* reason;
        bool overwrite;
    } cases[] = {
        {ENOSPC, "no space left on device", true},  // replacing the earlier result
        {EROFS, "read-only file system", true},
        {ENOSPC, "no space left on device", false}, // a new result, beside the earlier one
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        dialogs->errors.clear();
        SimulateWriteFailure(c.error, 100);
        ASSERT_TRUE(process(c.overwrite ? QStringList{a, b} : QStringList{b}, c.overwrite));
        SimulateWriteFailure(0);
        ASSERT_EQ(dialogs->errors.size(), 1) << "overwrite " << c.overwrite << " outputs " << Outputs() << " converted " << batch->convertedCount();
        const QString target = output(c.overwrite ? "a.png" : "b.png");
        EXPECT_TRUE(dialogs->errors[0].startsWith("cannot write '" + target + "': " + QLatin1String(c.reason)))
            << dialogs->errors[0].toStdString();
        EXPECT_EQ(Bytes(output("a.png")), "the previous result");
        EXPECT_EQ(Outputs(), "Limnerhaven - a.png"); // no partial file, no temporary left
        EXPECT_EQ(batch->convertedCount(), 0);
        // The drawing of the file that could not be written is still in the window.
        EXPECT_FALSE(main->state().drawingIsSource);
        EXPECT_EQ(main->state().drawing.width(), 40);
        EXPECT_TRUE(batch->isVisible()); // the list stays for another try
        batch->fileList()->clear();
        batch->hide();
    }
}
