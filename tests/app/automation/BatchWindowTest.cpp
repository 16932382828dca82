/*
 * Runs batch conversions from start to end on small pictures written to one temporary folder, with
 * the results landing in another. The fixture opens the batch window through the main window's
 * action, and each test fills its list and starts the run. The run asks for a style in the drawing
 * parameters dialog and does not return meanwhile, so the code that answers the dialog has to be
 * queued on a timer before the run starts. Afterwards the tests compare the output folder, the
 * file list, the converted count and the recorded error messages.
 */
#include "app/main/AllWindowsTest.h"
#include "automation/Recipe.h"
#include "automation/BatchWindow.h"
#include "parameters/DrawingParametersDialog.h"
#include "widgets/IntervalTimer.h"

#include <QCheckBox>
#include <QDir>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <tuple>

#include <gtest/gtest.h>

using namespace limner;
using namespace limner::app;
using namespace limner::app::testing;

namespace {

class Batch : public AllWindowsTest {
protected:
    // Both windows belong to `windows`; these pointers are borrowed and stay null until SetUp has
    // run.
    BatchWindow* batch = nullptr;
    DrawingParametersDialog* dialog = nullptr;
    // Separate folders, so that outputs() lists results only and never the inputs. Each folder is
    // deleted with the fixture.
    QTemporaryDir in, out;

    void SetUp() override {
        AllWindowsTest::SetUp();
        batch = windows.batch.get();
        dialog = windows.drawingParameters.get();
        main->action(QStringLiteral("Batchprocessing1"))->trigger();
        Spin();
        // A fatal failure here keeps the test body from running against a window that never
        // opened.
        ASSERT_TRUE(batch->isVisible());
        batch->setOutputFolder(out.path() + QLatin1Char('/'));
    }

    // The ending picks the encoder: ".png" in lower case gives PNG, any other name gives JPEG.
    QString input(const char* name, const Bitmap& picture) {
        const QString path = in.path() + QLatin1Char('/') + QLatin1String(name);
        if (QString::fromLatin1(name).endsWith(QLatin1String(".png")))
            WritePng(path.toStdString(), picture);
        else
            WriteJpeg(path.toStdString(), picture);
        return path;
    }

    // "Process", the style chosen in the dialog and "Draw!" pressed there; true once the run ended.
    // `choosing` runs while the dialog asks for the style.
    bool process(int style = 1, std::function<void()> choosing = {}) {
        // The timer can fire only once batch->process() below turns the event loop. If the dialog
        // does not show within three seconds, the lambda gives up without pressing "Draw!".
        QTimer::singleShot(0, dialog, [this, style, choosing] {
            if (!SpinUntil([&] { return dialog->isVisible(); }, 3000))
                return;
            if (choosing)
                choosing();
            dialog->clickRow(RowOfStyle(style));
            dialog->draw();
        });
        batch->process();
        return !batch->running();
    }

    // Hidden files are listed too, so a leftover temporary would fail the comparisons. QDir sorts
    // by name by default, which lets tests compare against an ordered list.
    QStringList outputs() const { return QDir(out.path()).entryList(QDir::Files | QDir::Hidden); }
};

} // namespace

TEST_F(Batch, TwoFilesGiveTwoResultsNamedAfterTheirSources) {
    // The widths differ (48 and 30), so a result saved under the other file's name would show.
    batch->addFiles({input("a.png", Pattern(48, 32, 1)), input("b.jpg", Pattern(30, 50, 2))});
    ASSERT_TRUE(process());
    EXPECT_TRUE(dialogs->errors.isEmpty()) << dialogs->errors.join('\n').toStdString();
    EXPECT_EQ(outputs(), QStringList({"Limnerhaven - a.png", "Limnerhaven - b.jpg"}));
    // Each result is its own file's drawing (the second file is read while the first is saved).
    for (const auto& [name, format, width] : {std::tuple{"a.png", PictureFormat::Png, 48},
                                              std::tuple{"b.jpg", PictureFormat::Jpeg, 30}}) {
        const std::string path = (out.path() + QStringLiteral("/Limnerhaven - ") + QLatin1String(name)).toStdString();
        const std::vector<std::uint8_t> bytes = ReadFileBytes(path);
        // The format is read from the bytes, as the file ending alone would not prove which
        // encoder ran.
        EXPECT_EQ(SniffPictureFormat(bytes.data(), bytes.size()), format) << name;
        EXPECT_EQ(DecodePicture(bytes, path).width(), width) << name;
        // It carries the recipe of the style it was drawn in, as a saved drawing does.
        const std::optional<std::string> recipe = FindRecipeText(bytes);
        ASSERT_TRUE(recipe.has_value()) << name;
        EXPECT_EQ(ParseRecipe(*recipe).settings.style, dialog->currentStyle()) << name;
    }
    EXPECT_EQ(batch->convertedCount(), 2);
    EXPECT_EQ(batch->fileList()->count(), 0);
    EXPECT_FALSE(batch->isVisible());
    EXPECT_EQ(main->state().source.width(), 30); // the last file stays in the panes
    EXPECT_FALSE(main->state().drawingIsSource);

    // Again without "Overwrite existing files": both are skipped, nothing is rewritten.
    main->action(QStringLiteral("Batchprocessing1"))->trigger();
    batch->addFiles({in.path() + QStringLiteral("/a.png"), in.path() + QStringLiteral("/b.jpg")});
    ASSERT_TRUE(process());
    // The count went from 2 back to 0, so it covers the latest run, not the window's lifetime.
    EXPECT_EQ(batch->convertedCount(), 0);
    EXPECT_EQ(outputs().size(), 2);
}

// After a larger picture, the preview origin would lie outside the first file: a blank preview.
TEST_F(Batch, TheStyleIsChosenOverAPreviewOfTheFirstFile) {
    usePictures(Pattern(900, 700, 5), Pattern(900, 700, 5));
    main->requestPreview({.centre = true});
    // (900 - 200) / 2 = 350, which means a preview 200 pixels wide; kept for a picture 300 wide,
    // that origin would lie beyond its right edge.
    ASSERT_EQ(dialog->previewOrigin().x, 350);
    batch->addFiles({input("first.png", Pattern(300, 220, 1))});
    // No centred origin is negative here, so the checks also fail if the callback never ran.
    PreviewOrigin origin{-1, -1};
    ASSERT_TRUE(process(1, [&] { origin = dialog->previewOrigin(); }));
    // (300 - 200) / 2 = 50 across and (220 - 200) / 2 = 10 down.
    EXPECT_EQ(origin.x, 50); // centred on 300 x 220
    EXPECT_EQ(origin.y, 10);
}

TEST_F(Batch, CancelDuringTheSecondFileLeavesOnlyTheFinishedOne) {
    batch->addFiles({input("a.jpg", Pattern(40, 40, 1)), input("b.jpg", Pattern(40, 40, 2)),
                     input("c.jpg", Pattern(40, 40, 3))});
    // Pressed while the second file renders.
    QObject::connect(batch->fileList(), &QListWidget::currentRowChanged, batch, [this](int row) {
        // Rows count from 0, so row 1 is b.jpg. The zero timer moves the cancel out of the signal
        // handler and into a later turn of the event loop, as a real click would arrive.
        if (row == 1)
            QTimer::singleShot(0, batch, [this] { batch->cancel(); });
    });
    ASSERT_TRUE(process());
    EXPECT_EQ(outputs(), QStringList({"Limnerhaven - a.jpg"}));
    EXPECT_EQ(batch->fileList()->count(), 0);
    EXPECT_TRUE(batch->closeTimer().running());
    EXPECT_TRUE(SpinUntil([&] { return !batch->isVisible(); }, 3000)); // a second later
}

TEST_F(Batch, ACorruptFileStopsTheRunNamingItAndTheCount) {
    const QString bad = in.path() + QStringLiteral("/broken.jpg");
    QFile f(bad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Ten bytes, too few to hold a picture, so reading the file has to fail.
    f.write(QByteArray::fromHex("ffd8ffe000104a464946"));
    f.close();
    batch->addFiles({input("a.png", Pattern(20, 20, 1)), bad, input("c.png", Pattern(20, 20, 3))});
    ASSERT_TRUE(process());
    ASSERT_EQ(dialogs->errors.size(), 1);
    EXPECT_TRUE(dialogs->errors.at(0).contains(QStringLiteral("broken.jpg"))) << dialogs->errors.at(0).toStdString();
    // Only a.png was finished before the failure, hence 1 of the 3 listed; c.png is not reached.
    EXPECT_TRUE(dialogs->errors.at(0).contains(QStringLiteral("1 of 3")));
    EXPECT_EQ(outputs(), QStringList({"Limnerhaven - a.png"}));
    EXPECT_EQ(batch->fileList()->count(), 3); // the list stays for another try
    EXPECT_TRUE(batch->isVisible());
}

TEST_F(Batch, AnEmptyListClosesAndTheListTakesDropsAndDelete) {
    bool asked = false;
    QObject::connect(dialog, &DrawingParametersDialog::drawPressed, [&] { asked = true; });
    batch->process();
    EXPECT_FALSE(batch->isVisible());
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_FALSE(asked);

    main->action(QStringLiteral("Batchprocessing1"))->trigger();
    batch->setOutputFolder({});
    batch->dropFiles({QStringLiteral("/photos/x.jpg"), QStringLiteral("/photos/y.png"), QStringLiteral("/z.bmp")});
    // The empty folder was filled in from the drop, with the folder of the first file and not that
    // of the last, z.bmp.
    EXPECT_EQ(batch->outputFolder(), QStringLiteral("/photos/"));
    batch->fileList()->item(0)->setSelected(true);
    // Rows 0 and 2 are not adjacent: once row 0 is gone, z.bmp moves up to row 1, so deleting by
    // the old indexes would miss it.
    batch->fileList()->item(2)->setSelected(true);
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(batch->fileList(), &del);
    EXPECT_EQ(batch->files(), QStringList({"/photos/y.png"}));
    // A folder that does not exist is not kept; "Process" asks for one.
    batch->validateOutputFolder();
    EXPECT_EQ(batch->outputFolder(), QString());
    batch->process();
    EXPECT_EQ(dialogs->errors.size(), 1);
    EXPECT_FALSE(dialog->isVisible());
}

TEST_F(Batch, TheFrameAndTextDialogsOpenModallyWhileTheStyleIsChosen) {
    struct Case {
        const char* button;
        const char* checkBox;
        QDialog* finishing;
    };
    const Case cases[] = {{"Button2", "CheckBox1", windows.frame.get()}, {"Button3", "CheckBox4", windows.text.get()}};
    for (const Case& c : cases) {
        batch->addFiles({input("a.png", Pattern(40, 30, 1))});
        bool seenModal = false, parametersBack = false;
        QTimer::singleShot(0, dialog, [&] {
            if (!SpinUntil([&] { return dialog->isVisible(); }, 3000))
                return;
            // Inside the finishing dialog's own modal loop: the parameters dialog is out of the way.
            QTimer::singleShot(0, c.finishing, [&] {
                // Read from inside the nested loop, the only time at which the finishing dialog is
                // open.
                seenModal = c.finishing->isVisible() && c.finishing->isModal() && !dialog->isVisible();
                c.finishing->close();
            });
            // click() comes back only after the finishing dialog has closed, so the timer that
            // closes it must be queued first, and the next line sees the state after the return.
            dialog->findChild<QPushButton*>(QString::fromLatin1(c.button))->click();
            parametersBack = dialog->isVisible();
            // "Draw!" comes later, from the parameters dialog shown again.
            QTimer::singleShot(0, dialog, [&] {
                dialog->findChild<QCheckBox*>(QString::fromLatin1(c.checkBox))->setChecked(false);
                dialog->draw();
            });
        });
        // The queued lambdas hold this iteration's locals by reference, so they have to run before
        // this call returns.
        batch->process();
        EXPECT_FALSE(batch->running()) << c.button;
        EXPECT_TRUE(seenModal) << c.button;
        EXPECT_TRUE(parametersBack) << c.button << ": the style is still to be chosen";
        EXPECT_EQ(outputs(), QStringList({"Limnerhaven - a.png"})) << c.button << ": the run went on after it";
        // Both cases write the same name; without the removal the second would pass on the first
        // one's result.
        QFile::remove(out.path() + QStringLiteral("/Limnerhaven - a.png"));
        main->action(QStringLiteral("Batchprocessing1"))->trigger();
        Spin();
    }
}
