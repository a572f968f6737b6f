#pragma once

#include <string>

#include "game/roosters/scripted_screens_test.h"
#include "support/temp_dir.h"

namespace arsenal_test {

// The rooster screens' setting with the arsenal catalogue (tests/fixtures/game/roosters/arsenal:
// five weapon classes and two armour classes the player may own, nine items at level 3 and
// one at level 12 still to find), the arsenal and repair sheets and strings of the gallery and
// the shop's sheets, a signed-in player of level 10 with gold and gems, a scripted HTTP
// transport that answers "shop_upgrade" and "shop_repair" from the test, and a plain screen to
// push popups on.
class ArsenalTest : public roosters_test::ScriptedScreensTest {
  protected:
    void SetUp() override {
        ScriptedScreensTest::SetUp();
        searchFolders({"roosters/arsenal", testing_support::fixturePath("gallery/roosters"),
                       testing_support::fixturePath("gallery/common"),
                       testing_support::fixturePath("game/shop"), kArt});
        loadConfig();
        ASSERT_TRUE(shop()->initFromServer(roosterFixture("arsenal/base_info.json")));
        loadLogin();
        startSession();
    }

    // The owned items: "inventories" entries [itemId, level, remainingUses, cards, repairEnd].
    static void own(const std::string& entries) {
        ASSERT_TRUE(inventory()->init(parse(R"({"inventories": [)" + entries + "]}")));
    }
};

}  // namespace arsenal_test
