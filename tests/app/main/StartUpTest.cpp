/*
 * Checks how start-up creates the program's windows and reports on it through callbacks. The first
 * test records progress texts, repaints and errors while CreateWindows() fills an AppWindows, then
 * checks the captions and that the captioned windows are still hidden. The second calls
 * CreateGuarded() directly with one creation that throws and one that succeeds, to show that a
 * failure becomes messages and a return value and does not escape as an exception.
 */
#include "imaging/Error.h"
#include "startup/AppWindows.h"
#include "startup/StartUp.h"

#include <QStringList>

#include <gtest/gtest.h>

using namespace limner::app;

TEST(StartUp, CreatesEveryWindowOnceWithTheSplashProgress) {
    AppWindows w;
    QStringList progress, errors;
    int repaints = 0;
    bool mainBeforeOthers = false;
    StartUpReport report;
    report.progress = [&](const QString& t) { progress << t; };
    report.repaint = [&] { ++repaints; };
    // Evaluated at the moment of the call: the main window must exist already and the credits
    // window must not, which fixes the order of creation.
    report.mainWindowCreated = [&] { mainBeforeOthers = w.main && !w.credits; };
    report.error = [&](const QString& m) { errors << m; };
    CreateWindows(w, report);

    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    EXPECT_TRUE(mainBeforeOthers);
    EXPECT_EQ(progress, QStringList({"10 %", "20 %", "30 %", "40 %", "50 %", "60 %", "70 %", "80 %", "90 %", "100 %"}));
    EXPECT_EQ(repaints, 1);

    const std::pair<QWidget*, const char*> captions[] = {
        {w.main.get(), "Limnerhaven - Version 2.50"},
        {w.credits.get(), "Credits"},
        {w.manualBrush.get(), "Retouch brush"},
        {w.resize.get(), "Resize source image"},
        {w.retouch.get(), "Source image modifications"},
        {w.text.get(), "Add text"},
        {w.donation.get(), "How about a nice cup of coffee..."},
        {w.batch.get(), "Batch processing"},
        {w.about.get(), "About Limnerhaven"},
        {w.drawingParameters.get(), "Drawing parameters"},
        {w.frame.get(), "Frame parameters"},
        {w.printPreview.get(), "Print preview "},
        {w.script.get(), "Script"},
        {w.palette.get(), "Palette"},
    };
    for (const auto& [window, caption] : captions) {
        // Stops the test on a missing window, since the next line dereferences the pointer; the
        // caption says which one it was.
        ASSERT_NE(window, nullptr) << caption;
        EXPECT_EQ(window->windowTitle(), caption);
        EXPECT_FALSE(window->isVisible()) << caption;
    }
    // Checked apart from the table, for existence alone.
    ASSERT_NE(w.fullScreen, nullptr);
}

TEST(StartUp, AFailedCreationIsReportedInThreeMessagesAndStartUpGoesOn) {
    QStringList messages;
    auto say = [&](const QString& m) { messages << m; };
    // The exception is caught inside, turned into three messages in a fixed order, and signalled
    // by the false result so the caller can carry on.
    EXPECT_FALSE(CreateGuarded("Form12", [] { throw limner::Error("no more handles"); }, say));
    EXPECT_EQ(messages, QStringList({"Error creating Form12", "Exception class name = limner::Error",
                                     "Exception message = no more handles"}));

    // Clears the three messages, so an empty list afterwards proves that a successful creation
    // reports nothing.
    messages.clear();
    bool created = false;
    EXPECT_TRUE(CreateGuarded("Palette", [&] { created = true; }, say));
    EXPECT_TRUE(created);
    EXPECT_TRUE(messages.isEmpty());
}
