/*
 * Opens the claim panel with different amounts, checks where the entries stand and closes it with
 * a touch near the screen's corner.
 */
#include "game/shop/claims/claim_panel.h"

#include <vector>

#include "claims_test.h"

namespace {

using Galdora::ClaimPanel;

class ClaimPanelTest : public claims_test::ClaimsTest {};

TEST_F(ClaimPanelTest, AmountsAreLaidOutInRowsOfTwoAndATouchCloses) {
    struct Case {
        int gem, gold, xp;
        // Offsets of the entries from the back's centre, and their heights.
        std::vector<engine::Vec2> at;
    };
    // Amounts of zero get no entry. Two entries share a row at 40 either side of the centre; a
    // third stands alone in the middle, 22 lower. With nothing to show the panel still opens,
    // empty.
    const Case cases[] = {
        {10, 0, 50, {{-40, 70}, {40, 70}}},
        {10, 200, 50, {{-40, 70}, {40, 70}, {0, 48}}},
        {0, 200, 0, {{0, 70}}},
        {0, 0, 0, {}},
    };
    for (const Case& c : cases) {
        // The sums 60, 260, 200 and 0 differ, so a failure names its case.
        SCOPED_TRACE(c.gem + c.gold + c.xp);
        ClaimPanel* panel = ClaimPanel::create(c.gem, c.gold, c.xp);
        ASSERT_TRUE(push(panel));
        const float centre = panel->getBack()->getContentSize().width / 2;
        ASSERT_EQ(panel->getEntries().size(), c.at.size());
        for (size_t i = 0; i < c.at.size(); ++i) {
            EXPECT_FLOAT_EQ(panel->getEntries()[i]->getPositionX() - centre, c.at[i].x);
            EXPECT_FLOAT_EQ(panel->getEntries()[i]->getPositionY(), c.at[i].y);
        }
        input.tap(engine::Vec2(5, 5));
        frames.runFrames(30);
        EXPECT_FALSE(isShown(panel));
    }
}

}  // namespace
