#include "session/InfoTexts.h"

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
    EXPECT_EQ(DonationText("German"), DonationText("English")); // no text of its own
    EXPECT_TRUE(DonationText("English").ends_with("Thank you!"));
}
