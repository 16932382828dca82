/*
 * Tests the about, credits, licence and donation windows and the switch between the two window
 * styles, all started by their menu commands. The fixture replaces the function that opens web
 * pages with one that stores the address, so each test can check which page was asked for without
 * starting a browser. Language is part of the shared session state: the tests set its name there
 * and then either hand the window a language list or show it again. The helper for modal commands
 * leaves its window open, and the rest of the test goes on with it.
 */
#include "info/AboutBox.h"
#include "info/CreditsWindow.h"
#include "info/DonationWindow.h"
#include "info/LicenceWindow.h"
#include "info/RotatingCylinder.h"

#include "app/main/AllWindowsTest.h"
#include "main/WebLinks.h"
#include "session/InfoTexts.h"
#include "session/LanguageList.h"
#include "widgets/ThemeSheet.h"
#include "widgets/ToolPanel.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QUrl>
#include <QUrlQuery>

#include <gtest/gtest.h>

using namespace limner;
using namespace limner::app;
using namespace limner::app::testing;

namespace {

// Every window as start-up makes them; pages "opened" are recorded.
class InfoWindows : public AllWindowsTest {
protected:
    // Addresses in the order they were asked for; the donation test picks its pages by that index.
    QList<QUrl> opened;

    void SetUp() override {
        AllWindowsTest::SetUp();
        // Returning true reports the page as opened.
        main->web().setUrlOpener([this](const QUrl& url) {
            opened << url;
            return true;
        });
    }
    // Also runs after a failed ASSERT, when a window may still be open. Left there, an
    // application-modal window would block input to the others.
    void TearDown() override {
        for (QWidget* w : std::initializer_list<QWidget*>{windows.about.get(), windows.credits.get(),
                                                          windows.donation.get()})
            w->close();
    }
    void trigger(const char* name) { main->action(QString::fromLatin1(name))->trigger(); }
    template <class T = QWidget>
    static T* child(QWidget* window, const char* name) {
        return window->findChild<T*>(QString::fromLatin1(name));
    }
    // Sends press and release to the widget itself, for pictures that have no click() of their
    // own.
    static void Click(QWidget* target) {
        const QPoint centre = target->rect().center();
        Mouse(target, QEvent::MouseButtonPress, centre);
        Mouse(target, QEvent::MouseButtonRelease, centre);
    }
    // Busy blocks the command, else the window comes up modal, above the windows that stay on top
    // of the main window (the parameters dialog would hide it otherwise).
    void expectModalCommand(const char* command, QWidget* window) {
        // The window has to be closed at the start, or the first check could not tell a blocked
        // command from a working one. Busy is cleared before the second attempt. The command
        // returns with the window still up, so callers can go on to use it.
        main->renderState().busy = true;
        trigger(command);
        main->renderState().busy = false;
        EXPECT_FALSE(window->isVisible()) << command;
        trigger(command);
        EXPECT_TRUE(window->isVisible()) << command;
        EXPECT_EQ(window->windowModality(), Qt::ApplicationModal) << command;
        EXPECT_TRUE(window->windowFlags() & Qt::WindowStaysOnTopHint) << command;
    }
};

} // namespace

TEST_F(InfoWindows, AboutBoxTurnsItsCylinderAndShowsTheLicence) {
    AboutBox& about = *windows.about;
    expectModalCommand("About2", &about);
    EXPECT_EQ(about.windowTitle(), "About Limnerhaven");
    EXPECT_EQ(child<QLabel>(&about, "Version")->text(), "Version 2.50");

    // A real animation: the timer turns the cylinder while the box is shown, and only then.
    RotatingCylinder* cylinder = about.cylinder();
    // Waits for a number of drawn frames and not for a fixed time, so a slow machine just takes
    // longer, up to the limit given.
    ASSERT_TRUE(SpinUntil([&] { return cylinder->frames() >= 3; }, 3000));
    EXPECT_GT(cylinder->angle(), 0.0);
    const QImage a = cylinder->grab().toImage();
    ASSERT_TRUE(SpinUntil([&] { return cylinder->frames() >= 12; }, 3000));
    // At least 9 frames lie between the waits for 3 and for 12, enough turning for the two
    // pictures to differ.
    EXPECT_NE(cylinder->grab().toImage(), a);

    QLabel* site = child<QLabel>(&about, "Label1");
    EXPECT_TRUE(site->text().contains("limnerhaven.example.org"));
    EXPECT_EQ(site->toolTip(), "Go to Limnerhaven homepage");
    about.openSite();
    // Compares the whole list, so a second page opened by mistake would show up as well.
    EXPECT_EQ(opened, QList<QUrl>{QUrl("https://limnerhaven.example.org")});

    EXPECT_TRUE(child(&about, "Label2")->isVisibleTo(&about));
    EXPECT_FALSE(child(&about, "Label3")->isVisibleTo(&about));
    // With false the licence starts in English; its Button2 then changes the same window to the
    // French text.
    about.showLicence(false);
    LicenceWindow* licence = about.licenceWindow();
    EXPECT_TRUE(licence->isVisible());
    EXPECT_TRUE(licence->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(licence->text().startsWith("MIT License"));
    EXPECT_TRUE(licence->text().contains("Permission is hereby granted, free of charge"));
    child<QPushButton>(licence, "Button2")->click();
    EXPECT_TRUE(licence->text().contains("Traduction française non officielle"));
    EXPECT_TRUE(licence->text().contains("les contributeurs de Limnerhaven"));

    // Closing the box must take the licence window with it and stop the animation, so that no
    // timer goes on turning a hidden cylinder.
    about.close();
    EXPECT_FALSE(licence->isVisible());
    EXPECT_FALSE(cylinder->running());

    // The French notice only for French.
    main->state().languageName = "French";
    about.applyLanguage(BuiltinLanguageList("French"));
    // The box is closed by now, so isVisible() would be false for both labels. isVisibleTo() tells
    // whether a label would show if the box did.
    EXPECT_FALSE(child(&about, "Label2")->isVisibleTo(&about));
    EXPECT_TRUE(child(&about, "Label3")->isVisibleTo(&about));
    EXPECT_EQ(about.windowTitle(), "À propos de Limnerhaven");
}

TEST_F(InfoWindows, CreditsNameTheTranslatorsInTheInterfaceLanguage) {
    CreditsWindow& credits = *windows.credits;
    expectModalCommand("Remerciements1", &credits);
    EXPECT_EQ(credits.windowTitle(), "Credits");
    EXPECT_EQ(credits.line(1)->text(), "Czech translation: the Limnerhaven contributors");
    EXPECT_EQ(credits.line(4)->text(), "German translation: the Limnerhaven contributors");
    EXPECT_EQ(credits.line(18)->text(), "Serbian translation: the Limnerhaven contributors");

    main->state().languageName = "French";
    const LanguageList french = BuiltinLanguageList("French");
    credits.applyLanguage(french);
    // The French line is put together from entry 172 of the language list, a space and the name,
    // so a change in the order of the list shows up here.
    EXPECT_EQ(credits.line(1)->text(), QString::fromStdString(french[172]) + " les contributeurs de Limnerhaven");
    EXPECT_EQ(credits.windowTitle(), QString::fromStdString(french[169]));
}

TEST_F(InfoWindows, DonationOpensThePageForTheChosenAmount) {
    DonationWindow& donation = *windows.donation;
    expectModalCommand("Unpetitcaf1", &donation);
    const LanguageList& english = EnglishLanguageList();
    // Has to hold before the loop, since item() gives null for a row that does not exist.
    ASSERT_EQ(donation.amounts()->count(), DonationWindow::kAmountCount);
    // The labels are consecutive entries of the language list: row 0 is entry 183, row 1 is entry
    // 184 and so on.
    for (int n = 0; n < DonationWindow::kAmountCount; ++n)
        EXPECT_EQ(donation.amounts()->item(n)->text(), QString::fromStdString(english[183 + n]));
    EXPECT_EQ(donation.amounts()->currentRow(), 1);
    EXPECT_EQ(donation.text()->text(), QString::fromStdString(DonationText("English")));
    EXPECT_TRUE(donation.dollarPicture()->isVisible());
    EXPECT_FALSE(donation.euroPicture()->isVisible());

    auto query = [&](int n) { return QUrlQuery(opened.at(n)); };
    Click(donation.dollarPicture());
    // Stops the test if no page was asked for, as the lines below index into the list.
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].host(), "donate.example.org");
    EXPECT_EQ(query(0).queryItemValue("amount"), "2.00");
    EXPECT_EQ(query(0).queryItemValue("currency_code"), "USD");
    // Fully decoded, so the comparison does not depend on whether the @ was written as a percent
    // code in the address.
    EXPECT_EQ(query(0).queryItemValue("business", QUrl::FullyDecoded), "donations@limnerhaven.example.org");
    donation.amounts()->setCurrentRow(6);
    Click(donation.dollarPicture());
    EXPECT_EQ(query(1).queryItemValue("amount"), "15.00");

    // French: its own text, and euros.
    donation.close();
    main->state().languageName = "French";
    // The language is picked up when the window is shown again; applyLanguage() is not called
    // here, unlike in the tests above.
    trigger("Unpetitcaf1");
    EXPECT_EQ(donation.text()->text(), QString::fromStdString(DonationText("French")));
    EXPECT_FALSE(donation.dollarPicture()->isVisible());
    EXPECT_TRUE(donation.euroPicture()->isVisible());
    // Set explicitly because row 6 was chosen before. The same row 1 that gave 2.00 dollars gives
    // 1.50 euros, so each currency has its own amounts.
    donation.amounts()->setCurrentRow(1);
    Click(donation.euroPicture());
    EXPECT_EQ(query(2).queryItemValue("amount"), "1.50");
    EXPECT_EQ(query(2).queryItemValue("currency_code"), "EUR");

    child<QPushButton>(&donation, "Button1")->click(); // "Cancel"
    EXPECT_FALSE(donation.isVisible());
    // Three pictures were clicked and three pages opened; Cancel adds none.
    EXPECT_EQ(opened.size(), 3);
}

TEST_F(InfoWindows, WindowStyleSwitchRestylesEverythingAndKeepsToolWindowsOnTop) {
    for (Skin skin : {Skin::Charcoal, Skin::Slate}) {
        const QString sheet = SkinStyleSheet(skin);
        // Matches braces with nothing but letters between them, as in {Name}. An ordinary style
        // block has colons or spaces inside and does not match.
        EXPECT_FALSE(sheet.contains(QRegularExpression("\\{[A-Za-z]+\\}"))) << "a colour name left in the sheet";
    }
    // Shown before the switch on purpose: Qt hides a window when its flags change, so the check
    // further down proves that it was shown again.
    windows.drawingParameters->show();
    Spin();
    trigger("Slate1");
    EXPECT_EQ(CurrentSkin(), Skin::Slate);
    EXPECT_EQ(main->state().skinNumber, 2);
    EXPECT_EQ(qApp->styleSheet(), SkinStyleSheet(Skin::Slate));
    ToolPanel* panel = main->toolPanel();
    // Decorations 1 and 2 belong to Charcoal, 3 and 4 to Slate, and the switch must swap the
    // pairs.
    EXPECT_FALSE(panel->decoration(1)->isVisible());
    EXPECT_FALSE(panel->decoration(2)->isVisible());
    EXPECT_TRUE(panel->decoration(3)->isVisible());
    EXPECT_TRUE(panel->decoration(4)->isVisible());
    // A change of style must not cost these windows their place above the main window. Most of
    // them are closed here, so the flag is checked and not the visibility.
    for (QWidget* w : std::initializer_list<QWidget*>{windows.batch.get(), windows.drawingParameters.get(),
                                                      windows.frame.get(), windows.printPreview.get(),
                                                      windows.donation.get(), windows.text.get(), windows.resize.get(),
                                                      windows.retouch.get(), windows.credits.get(),
                                                      windows.manualBrush.get(), windows.script.get()})
        EXPECT_TRUE(w->windowFlags() & Qt::WindowStaysOnTopHint) << w->objectName().toStdString();
    EXPECT_TRUE(windows.drawingParameters->isVisible()); // shown again after its flag changed
    windows.drawingParameters->close();

    // The style sheet is set on the whole application, so going back also means that tests run
    // later in this process start from Charcoal.
    trigger("Carbon1");
    EXPECT_EQ(CurrentSkin(), Skin::Charcoal);
    EXPECT_EQ(main->state().skinNumber, 1);
    EXPECT_TRUE(panel->decoration(1)->isVisible());
    EXPECT_FALSE(panel->decoration(3)->isVisible());
}
