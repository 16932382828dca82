/*
 * Drives the style overview window as part of the full set of application windows, from the menu
 * command or by calling start() directly. Tiles are made while events are processed, each
 * announced by tileArrived, so the tests spin the event loop until running() turns false before
 * they look at the complete sheet. The sheet can be saved only when complete, and closing the
 * window ends the run early. Two tests reach into the drawing parameters dialog: a clicked tile
 * selects its style there, and each preview's timing feeds the estimate label.
 */
#include "app/main/AllWindowsTest.h"
#include "overview/StyleOverviewWindow.h"
#include "overview/StyleTileGrid.h"
#include "parameters/StyleCatalogue.h"
#include "render/ContactSheet.h"
#include "render/RenderEstimate.h"
#include "session/History.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace limner;
using namespace limner::app;
using namespace limner::app::testing;

namespace {

// Every window as start-up makes them, the main window's dialogs answered from a script.
class StyleOverview : public AllWindowsTest {
protected:
    // Borrowed from `windows`, which keeps the ownership; valid once SetUp has run.
    StyleOverviewWindow* overview = nullptr;
    QTemporaryDir dir;

    // The base class goes first because `windows` is read right after it. A failed ASSERT here
    // makes the framework skip the test body, so no test uses a null window.
    void SetUp() override {
        AllWindowsTest::SetUp();
        overview = windows.styleOverview.get();
        ASSERT_NE(overview, nullptr);
    }

    // Puts the picture in place as both source and drawing before the window is told and the
    // history step is stored, so both see the new pair.
    void useSource(const Bitmap& picture) {
        main->state().source = picture;
        main->state().drawing = picture;
        main->picturesChanged();
        main->saveToHistory(kSourceStep);
    }

    // Spins with an event loop that goes idle (the idle handler clears CancelRequested then).
    static bool IdleUntil(const std::function<bool()>& done, int timeoutMs = 10000) {
        // The time is checked between spins of 5 ms, and the condition is tested once more at the
        // end, so success in the last spin still counts.
        QElapsedTimer t;
        t.start();
        while (!done() && t.elapsed() < timeoutMs)
            Spin(5);
        return done();
    }

    // Also true when nothing was ever started, so it proves something only after a start.
    bool finished(int timeoutMs = 30000) {
        return SpinUntil([&] { return !overview->running(); }, timeoutMs);
    }
};

} // namespace

// F11 opens the window over the session's source; tiles arrive one by one while the window
// keeps handling events, and the finished sheet is the command line's sheet byte for byte.
TEST_F(StyleOverview, TilesFillInAsTheyFinishAndMakeTheCommandLinesSheet) {
    const Bitmap photo = Pattern(420, 300, 3);
    useSource(photo);
    QAction* command = main->action(QStringLiteral("Styleoverview1"));
    ASSERT_TRUE(command->isEnabled());
    EXPECT_EQ(command->shortcut(), QKeySequence(Qt::Key_F11));
    EXPECT_EQ(command->text(), "Style overview...");

    int arrived = 0;
    QObject::connect(overview, &StyleOverviewWindow::tileArrived, [&arrived] { ++arrived; });
    command->trigger();
    EXPECT_TRUE(overview->isVisible());
    EXPECT_TRUE(overview->running());
    auto* save = overview->findChild<QPushButton*>(QStringLiteral("SaveSheetButton"));
    EXPECT_FALSE(save->isEnabled());
    // Waits for the first tile alone, so the next check can catch the run while it is incomplete.
    ASSERT_TRUE(SpinUntil([&] { return arrived > 0; }, 20000));
    EXPECT_LT(overview->tilesDone(), kStyleCount); // the first tile shows before the last is made
    ASSERT_TRUE(finished());
    EXPECT_EQ(arrived, kStyleCount);
    for (int style = 0; style < kStyleCount; ++style)
        EXPECT_TRUE(overview->grid()->hasTile(style)) << style;
    EXPECT_TRUE(save->isEnabled());

    // With a given seed the window's sheet is what --contact-sheet writes.
    overview->start(photo, nullptr, 77);
    ASSERT_TRUE(finished());
    // Same picture and same seed 77: styles that draw random numbers can match only if both sides
    // begin from the same seed.
    EXPECT_TRUE(overview->sheet() == RenderContactSheet(photo, kContactTileSize, 1, 77));
}

TEST_F(StyleOverview, ClosingCancelsTheTilesStillToComeAndItOpensAgain) {
    int arrived = 0;
    QObject::connect(overview, &StyleOverviewWindow::tileArrived, [&arrived] { ++arrived; });
    overview->start(main->state().source, nullptr, 5);
    overview->show();
    ASSERT_TRUE(SpinUntil([&] { return arrived > 0; }, 20000));
    overview->close();
    EXPECT_FALSE(overview->running());
    // Taken right after the close and compared again after half a second of events, which gives a
    // late tile the chance to show up. It must also lie below kStyleCount, otherwise the run had
    // ended before the close and nothing was cancelled.
    const int kept = overview->tilesDone();
    Spin(500);
    EXPECT_EQ(overview->tilesDone(), kept); // nothing arrives after the close
    EXPECT_LT(kept, kStyleCount);
    EXPECT_FALSE(overview->findChild<QPushButton*>(QStringLiteral("SaveSheetButton"))->isEnabled());

    // The cancelled run must leave no trace that stops a new one: the same window now goes through
    // to the last tile.
    main->action(QStringLiteral("Styleoverview1"))->trigger();
    ASSERT_TRUE(finished());
    EXPECT_EQ(overview->tilesDone(), kStyleCount);
}

TEST_F(StyleOverview, ClickingATileChoosesItsStyleInTheParametersDialog) {
    useSource(Pattern(300, 260, 1));
    main->action(QStringLiteral("Styleoverview1"))->trigger();
    ASSERT_TRUE(finished());
    StyleTileGrid* grid = overview->grid();
    const QPoint cartoon = grid->tileSquare(17).center();
    // Checks that point and tile number map back to each other before the mouse events rely on it.
    ASSERT_EQ(grid->styleAt(cartoon), 17);
    Mouse(grid, QEvent::MouseButtonPress, cartoon);
    Mouse(grid, QEvent::MouseButtonRelease, cartoon);
    DrawingParametersDialog* dialog = windows.drawingParameters.get();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->currentStyle(), 17);
    EXPECT_EQ(dialog->findChild<QLineEdit*>(QStringLiteral("Edit1"))->text(), "Cartoon 1");
    EXPECT_EQ(grid->chosen(), 17);
    // A press that ends on another tile is no click.
    Mouse(grid, QEvent::MouseButtonPress, grid->tileSquare(3).center());
    Mouse(grid, QEvent::MouseButtonRelease, cartoon);
    EXPECT_EQ(dialog->currentStyle(), 17);
}

TEST_F(StyleOverview, SavesTheSheetAsPngAndAsksNothingBeforeItIsComplete) {
    // No sheet has been made yet, so the call must return without opening a save dialog.
    overview->saveSheet();
    EXPECT_TRUE(dialogs->proposedNames.isEmpty());
    overview->start(main->state().source, nullptr, 9);
    ASSERT_TRUE(finished());
    // Given without an extension; the file is expected as "sheet.png", so saving has to add it.
    const QString target = dir.path() + QStringLiteral("/sheet");
    dialogs->saveAnswers.push_back(UserDialogs::SaveChoice{target, 1});
    overview->findChild<QPushButton*>(QStringLiteral("SaveSheetButton"))->click();
    ASSERT_EQ(dialogs->proposedNames.size(), 1);
    EXPECT_TRUE(dialogs->proposedNames.at(0).endsWith(" - style overview.png"));
    EXPECT_TRUE(dialogs->errors.isEmpty());
    EXPECT_TRUE(ReadPictureFile((target + QStringLiteral(".png")).toStdString()) == overview->sheet());

    // A folder that does not exist: a clear error, no file.
    dialogs->saveAnswers.push_back(UserDialogs::SaveChoice{dir.path() + QStringLiteral("/no/such/x.png"), 1});
    overview->saveSheet();
    EXPECT_EQ(dialogs->errors.size(), 1);
}

// The label beside "Draw!" turns each preview's time into the full-size render's.
TEST_F(StyleOverview, EstimateBesideDrawFollowsEachPreview) {
    useSource(Pattern(1200, 900, 2));
    DrawingParametersDialog* dialog = windows.drawingParameters.get();
    QLabel* label = dialog->estimateLabel();
    EXPECT_TRUE(label->text().isEmpty());
    main->showParameters();
    // Waits for the text and for the end of the preview, because the expected estimate is computed
    // from the speed factor that the finished preview leaves behind.
    ASSERT_TRUE(IdleUntil([&] { return !label->text().isEmpty() && !dialog->previewRunning(); }));
    EXPECT_GT(dialog->lastPreviewSeconds(), 0);
    // The estimate is for the whole source, 1200 x 900 = 1,080,000 pixels, not for the small
    // preview that was timed.
    const double expected = EstimateRenderSeconds(dialog->currentStyle(), dialog->previewSpeed().factor(), 1200.0 * 900);
    EXPECT_EQ(label->text().toStdString(), EstimateText(expected));
    EXPECT_TRUE(label->text().startsWith("about "));

    // Counted before the click; without it the earlier, finished preview would satisfy the wait at
    // once.
    const int before = dialog->previewCount();
    dialog->clickRow(RowOfStyle(15));
    ASSERT_TRUE(IdleUntil([&] { return dialog->previewCount() > before && !dialog->previewRunning(); }));
    Spin(50);
    EXPECT_EQ(label->text().toStdString(),
              EstimateText(EstimateRenderSeconds(15, dialog->previewSpeed().factor(), 1200.0 * 900)));
}
