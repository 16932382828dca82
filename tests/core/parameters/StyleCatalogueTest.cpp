/*
 * Checks the fixed tables that tie list rows to styles and give each slot its default, range and
 * visibility, then the ParameterModel that holds the editable values. List rows and style numbers
 * are separate numberings, so the tests translate between them in both directions. In the model,
 * setValue applies the coupling between sliders, storeValue writes one value as it is, and a
 * chosen row changes the style only once it is applied.
 */
#include "parameters/StyleCatalogue.h"

#include <gtest/gtest.h>

using namespace limner;

TEST(StyleCatalogue, EveryStyleIsListedOnceAndHeadersMapToNoEffect) {
    std::array<int, kStyleCount> seen{};
    for (const ListRow& r : StyleListRows())
        if (r.style >= 0)
            ++seen[std::size_t(r.style)];
    for (int s = 0; s < kStyleCount; ++s)
        EXPECT_EQ(seen[std::size_t(s)], 1) << "style " << s;
    for (int header : {0, 7, 10, 19, 27, 31}) {
        EXPECT_TRUE(IsHeaderRow(header));
        EXPECT_EQ(StyleOfRow(header), kNoEffectStyle);
    }
    EXPECT_FALSE(IsHeaderRow(32));
    EXPECT_EQ(StyleOfRow(30), kMergeStyle);
    // Rows do not follow style order: row 4 holds style 16, whereas row 26 happens to hold style
    // 26.
    EXPECT_EQ(StyleOfRow(4), 16);
    EXPECT_EQ(RowOfStyle(26), 26);
}

TEST(StyleCatalogue, DerivedRowTextsFollowTheirBaseRowsInAnyLanguage) {
    const auto english = EnglishListRowTexts();
    EXPECT_EQ(english[5], "Pencil sketch 4");
    EXPECT_EQ(english[6], "Pencil sketch 5");
    EXPECT_EQ(english[9], "Pen & Ink sketch 2");
    EXPECT_EQ(english[25], "Emergence 2");
    // Only the three base rows get real texts, so a derived row that used its own entry would show
    // up as "x".
    std::vector<std::string> other(kListRowCount, "x");
    other[1] = "Croquis 1";
    other[8] = "Encre 1";
    other[24] = "Emergence";
    const auto rows = ListRowTexts(other);
    // A number at the end of the base text is replaced, so "Croquis 1" gives "Croquis 4". A base
    // without one, such as "Emergence", gets the number added.
    EXPECT_EQ(rows[5], "Croquis 4");
    EXPECT_EQ(rows[9], "Encre 2");
    EXPECT_EQ(rows[25], "Emergence 2");
}

TEST(StyleCatalogue, DefaultsRangesAndVisibleSlots) {
    // Character k of the visible string stands for slot k. Style 14 shows that a style can have
    // defaults while all its slots are hidden.
    struct Case { int style; std::array<int, 5> defaults; const char* visible; };
    const Case cases[] = {
        {0, {25, 100, 80, 160, 25}, "11111"}, {3, {50, 50, 90, 110, 0}, "11010"},
        {13, {127, 0, 50, 0, 0}, "11100"},    {14, {200, 10, 60, 160, 70}, "00000"},
        {20, {50, 25, 70, 85, 215}, "11111"}, {26, {12, 45, 100, 0, 0}, "11100"},
    };
    for (const Case& c : cases)
        for (int k = 0; k < kSlotCount; ++k) {
            EXPECT_EQ(StyleDefault(c.style, k), c.defaults[std::size_t(k)]) << c.style << "/" << k;
            EXPECT_EQ(StyleInfoOf(c.style).slots[std::size_t(k)].visible, c.visible[k] == '1') << c.style << "/" << k;
        }
    const auto range = [](int style, int slot) {
        const SlotInfo& s = StyleInfoOf(style).slots[std::size_t(slot)];
        return std::array<int, 3>{s.minimum, s.maximum, s.tickFrequency};
    };
    EXPECT_EQ(range(6, 1), (std::array<int, 3>{1, 10, 1}));
    EXPECT_EQ(range(7, 0), (std::array<int, 3>{0, 10, 1}));
    EXPECT_EQ(range(7, 1), (std::array<int, 3>{0, 255, 5}));
    EXPECT_EQ(range(26, 1), (std::array<int, 3>{0, 360, 7}));
    EXPECT_EQ(range(26, 0), (std::array<int, 3>{0, 255, 5}));
    EXPECT_EQ(range(4, 2), (std::array<int, 3>{0, 100, 5}));
    // Slot 0 of style 7 ends at 10, so 12 is brought down to that.
    EXPECT_EQ(ClampToSlot(7, 0, 12), 10);
    EXPECT_STREQ(StyleInfoOf(13).slots[3].englishCaption, "        ");
    EXPECT_EQ(StyleInfoOf(15).maxSlot, 2);
    EXPECT_EQ(StyleInfoOf(22).maxSlot, 1);
    EXPECT_TRUE(StyleInfoOf(20).customBrushButtons);
    EXPECT_FALSE(StyleInfoOf(16).customBrushButtons);
}

TEST(ParameterModel, MinimumFollowsAMaximumDraggedBelowIt) {
    ParameterModel m;
    // Slot 4 is the maximum and slot 3 the minimum. Setting the maximum to 10 pulls the minimum
    // down from 15, but the coupling works in this direction only.
    m.setValue(10, 4, 10); // maximum below minimum 15
    EXPECT_EQ(m.value(10, 3), 10);
    m.setValue(10, 3, 200); // minimum above maximum is allowed
    EXPECT_EQ(m.value(10, 3), 200);
    EXPECT_EQ(m.value(10, 4), 10);
    m.setValue(5, 4, 0); // other styles are not coupled
    EXPECT_EQ(m.value(5, 3), 140);
}

TEST(ParameterModel, ResetRestoresEveryStyle) {
    ParameterModel m;
    m.storeValue(0, 0, 1);
    m.storeValue(26, 4, 99);
    m.resetAll();
    EXPECT_EQ(m.value(0, 0), 25);
    EXPECT_EQ(m.value(26, 4), 0);
}

TEST(ParameterModel, ChosenRowGivesTheStyle) {
    ParameterModel m;
    EXPECT_EQ(m.chosenRow(), 1);
    m.setChosenRow(26);
    // Applying is a separate step that turns the row into a style: a header row selects the
    // no-effect style, and -1 changes nothing.
    m.applyChosenRow();
    EXPECT_EQ(m.currentStyle(), 26);
    m.setChosenRow(27);
    m.applyChosenRow();
    EXPECT_EQ(m.currentStyle(), kNoEffectStyle);
    m.setChosenRow(-1);
    m.applyChosenRow();
    EXPECT_EQ(m.currentStyle(), kNoEffectStyle) << "no chosen row leaves the style";
}

TEST(ParameterModel, RenderersKeepTheirSizePairsInOrder) {
    ParameterModel m;
    // Oil pastel: a minimum above the maximum comes down to it; equal values stay.
    m.storeValue(16, 0, 220);
    m.storeValue(16, 1, 200);
    // The return value is the slot that was changed, or -1 when the pair was already in order. A
    // second call therefore finds 200 and 200 and reports -1.
    EXPECT_EQ(m.keepSizePairInOrder(16), 0);
    EXPECT_EQ(m.value(16, 0), 200);
    EXPECT_EQ(m.keepSizePairInOrder(16), -1);
    // Emergence and Emergence 2: the maximum radius goes up to the minimum.
    for (int style : {22, 25}) {
        m.storeValue(style, 3, 150);
        m.storeValue(style, 4, 40);
        // Here the upper slot gives way instead: 40 rises to 150 and slot 4 is reported.
        EXPECT_EQ(m.keepSizePairInOrder(style), 4);
        EXPECT_EQ(m.value(style, 4), 150);
        EXPECT_EQ(m.value(style, 3), 150);
    }
    // Pixelation's pair is the dialog's own coupling, not the renderer's.
    m.storeValue(10, 3, 200);
    m.storeValue(10, 4, 20);
    EXPECT_EQ(m.keepSizePairInOrder(10), -1);
    EXPECT_EQ(m.value(10, 3), 200);
}
