/*
 * Checks that the contributors phrase and the donation text come in the chosen interface language,
 * looked up by that language's name. The name "void" and unknown names such as "Klingon" get the
 * English text instead of an error or an empty string.
 */
#include "session/InfoTexts.h"

#include "session/Languages.h"

#include <gtest/gtest.h>

using namespace limner;

TEST(InfoTexts, ContributorsAndDonationTextsFollowTheLanguage) {
    EXPECT_EQ(ContributorsPhrase("English"), "the Limnerhaven contributors");
    EXPECT_EQ(ContributorsPhrase("void"), "the Limnerhaven contributors");
    EXPECT_EQ(ContributorsPhrase("French"), "les contributeurs de Limnerhaven");
    EXPECT_EQ(ContributorsPhrase("Arab"), "المساهمون في Limnerhaven");
    EXPECT_EQ(ContributorsPhrase("Klingon"), "the Limnerhaven contributors");

    EXPECT_TRUE(DonationText("French").starts_with("Limnerhaven est un logiciel libre"));
    EXPECT_TRUE(DonationText("Hungarian").starts_with("A Limnerhaven"));
    EXPECT_TRUE(DonationText("English").ends_with("Thank you!"));
    EXPECT_EQ(DonationText("void"), DonationText("English"));
    EXPECT_EQ(DonationText("Klingon"), DonationText("English"));
    // Every language has its own, under its list's name ("Arab" -> Arabic).
    EXPECT_TRUE(DonationText("Arab").ends_with("شكرًا لك!"));
    // Because a missing text would read in English, being different from the English one is what
    // shows that a language has its own.
    for (const InterfaceLanguage& l : InterfaceLanguages())
        if (l.name != "English")
            EXPECT_NE(DonationText(std::string(l.name)), DonationText("English")) << l.name;
}
