/*
 * Checks the strip that lists the four races, with the player's rooster or a "New rooster" text in
 * each row. The strip marks the chosen race with a glow, the default rooster with a mark and an
 * owned chosen race with a customise button. show() wires both callbacks to the fixture, so tests
 * compare the races chosen and the customise taps with what was touched. Roosters come from the
 * login data, which has to be loaded before the strip is created.
 */
#include "game/roosters/widgets/inventory_choose_rooster.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/roosters/rooster_screens_test.h"

namespace {

using Galdora::InventoryChooseRooster;

// The login fixture's roosters: race 1 "Crimson" and an unnamed race 2.
constexpr int64_t kRaceTwoRooster = 4294967338;

class InventoryChooseRoosterTest : public roosters_test::RoosterScreensTest {
  protected:
    InventoryChooseRooster* show() {
        InventoryChooseRooster* strip = InventoryChooseRooster::create(
            [this](Galdora::Race race) { chosen.push_back(race); }, [this] { ++customised; });
        EXPECT_NE(strip, nullptr);
        strip->setPosition(engine::Vec2(70, 160));
        scene->addChild(strip);
        return strip;
    }
    // Each row as "name text | race text [dim]".
    static std::vector<std::string> rows(const InventoryChooseRooster* strip) {
        std::vector<std::string> texts;
        for (Galdora::Race race = 1; race <= 4; ++race) {
            const engine::Node* row = strip->getRow(race);
            // Relies on the order of a row's children: icon, name, race. A disabled icon is what
            // marks a race without a rooster.
            const auto* icon = dynamic_cast<const engine::ui::Widget*>(row->getChildren()[0]);
            texts.push_back(row->getChildren()[1]->getDisplayText() + "|" +
                            row->getChildren()[2]->getDisplayText() +
                            (icon->isEnabled() ? "" : " dim"));
        }
        return texts;
    }

    std::vector<Galdora::Race> chosen;
    int customised = 0;
};

TEST_F(InventoryChooseRoosterTest, APlayerWithoutRoostersSeesFourFreeRaces) {
    InventoryChooseRooster* strip = show();
    EXPECT_EQ(rows(strip), (std::vector<std::string>{
                               " New rooster | Red race  dim", " New rooster | Blue race  dim",
                               " New rooster | Green race  dim", " New rooster | Gold race  dim"}));
    EXPECT_FALSE(strip->getCustomiseButton()->isVisible());
    EXPECT_FALSE(strip->getDefaultMark()->isVisible());
    // The first race is chosen at the start. Rows and glow lie 32 points apart, so row 3 sits at
    // 113.3 - 64 = 49.3.
    EXPECT_EQ(strip->getGlow()->getPosition(), engine::Vec2(50, 113.3f));
    EXPECT_EQ(strip->getRow(3)->getPosition(), engine::Vec2(60, 113.3f - 32 * 2));
}

TEST_F(InventoryChooseRoosterTest, OwnedRacesShowTheirRoosterAndTheDefaultMark) {
    loadCatalogue();
    loadLogin();
    // This id is 2^32 + 42 and does not fit in 32 bits; the mark finds its row only if the whole
    // 64-bit id is kept and compared.
    roosters()->setDefaultRoosterId(kRaceTwoRooster);
    InventoryChooseRooster* strip = show();
    // Labels are padded with a space on each side, so the unnamed rooster of race 2 shows as two
    // spaces.
    EXPECT_EQ(rows(strip), (std::vector<std::string>{" Crimson | Red race ", "  | Blue race ",
                                                     " New rooster | Green race  dim",
                                                     " New rooster | Gold race  dim"}));
    EXPECT_TRUE(strip->getDefaultMark()->isVisible());
    // The mark and the customise button move by 32.18 points per race, not by the 32 of the rows:
    // for race 2 the mark is at 135.92 - 2 * 32.18 = 71.56.
    EXPECT_EQ(strip->getDefaultMark()->getPosition(), engine::Vec2(86.59f, 135.92f - 64.36f));
    EXPECT_TRUE(strip->getCustomiseButton()->isVisible()) << "race 1 is chosen and owned";
    EXPECT_EQ(strip->getCustomiseButton()->getPosition(), engine::Vec2(104.14f, 145.19f - 32.18f));

    // Choosing a free race hides the customise button; an owned one shows it beside its row.
    input.tap(onScreen(strip->getRow(3)));
    EXPECT_FALSE(strip->getCustomiseButton()->isVisible());
    EXPECT_EQ(strip->getGlow()->getPosition(), engine::Vec2(50, 145.3f - 96));
    input.tap(onScreen(strip->getRow(2)));
    EXPECT_TRUE(strip->getCustomiseButton()->isVisible());
    EXPECT_EQ(strip->getCustomiseButton()->getPosition(), engine::Vec2(104.14f, 145.19f - 64.36f));
    input.tap(onScreen(strip->getCustomiseButton()));
    // Two taps, two entries: the race chosen at creation does not call back, and the customise
    // button reports through its own callback.
    EXPECT_EQ(chosen, (std::vector<Galdora::Race>{3, 2}));
    EXPECT_EQ(customised, 1);

    // Races run from 1 to 4, so 0 and 5 leave the glow at race 2.
    strip->setSelectedGlow(0);
    strip->setSelectedGlow(5);
    EXPECT_EQ(strip->getGlow()->getPosition(), engine::Vec2(50, 145.3f - 64)) << "ignored";

    // With 1 as the default id no row qualifies, and the refresh hides the mark instead of leaving
    // it at race 2.
    roosters()->setDefaultRoosterId(1);
    strip->updateDefaultRooster();
    EXPECT_FALSE(strip->getDefaultMark()->isVisible());
}

}  // namespace
