// The series of tap targets both fights' pattern games play: which pattern list an action's
// item gives it.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <memory>
#include <string>

#include "engine/base/ref_ptr.h"
#include "engine/scene/node.h"
#include "fight_rules_config.h"
#include "game/core/data/core_test.h"
#include "game/fight/pattern/pattern_series.h"
#include "game/roosters/weapon_shop_item.h"

namespace {

using Galdora::PatternSeries;
using Galdora::RoosterShopItem;
using Galdora::WeaponShopItem;

// A default list of three patterns and a bonus list of one.
constexpr const char* kPatternSeriesConfig = R"({
    "p": "[[0, [0, 0], [10, 0], 0, 0, 100, 1], [0, [0, 0], [10, 0], 0, 0, 101, 1], [0, [0, 0], [10, 0], 0, 0, 102, 1]]",
    "bp": "[[0, [0, 0], [10, 0], 0, 0, 100, 1]]"})";

// Left without its braces so that readItem can append more members before closing the object.
constexpr const char* kItemBase = R"("id": 1, "n": "x", "p": [1], "o": [0], "od": [0, 0])";

// Joins kItemBase and the extra members into one object, so the argument is either empty or starts
// with a comma. An item whose initFromJson fails comes back as null, which the caller has to
// check.
template <typename Item>
std::unique_ptr<Item> readItem(const std::string& members) {
    rapidjson::Document json;
    json.Parse(("{" + std::string(kItemBase) + members + "}").c_str());
    auto item = std::make_unique<Item>();
    // The conditional builds a new unique_ptr, so the named item must be moved into it; a copy
    // would not compile.
    return item->initFromJson(json) ? std::move(item) : nullptr;
}

class PatternSeriesTest : public core_test::CoreTest {
  protected:
    void SetUp() override {
        CoreTest::SetUp();
        // The config is loaded ahead of series.init, after which the default list is expected to
        // exist.
        ASSERT_TRUE(fight_test::loadFightRulesConfig(kPatternSeriesConfig));
        owner = engine::Node::create();
        series.init(
            owner.get(), false, [](engine::Node*) {}, [] {}, [] { return 0; });
        ASSERT_NE(series.getDefaultList(), nullptr);
    }
    void TearDown() override {
        // The node is let go before the base fixture tears down what it was created under.
        owner = nullptr;
        CoreTest::TearDown();
    }

    engine::RefPtr<engine::Node> owner;
    PatternSeries series;
};

TEST_F(PatternSeriesTest, AWeaponWithItsOwnPatternPlaysItElseTheDefaultList) {
    const auto ownPattern =
        readItem<WeaponShopItem>(R"(, "pt": "[[0, [0, 0], [100, 0], 0, 0, 0.5, 1.0]]")");
    // The pattern member is present but is no pattern text; the item itself must still read.
    const auto unreadPattern = readItem<WeaponShopItem>(R"(, "pt": "not a pattern")");
    const auto noPattern = readItem<WeaponShopItem>("");
    const auto notAWeapon = readItem<RoosterShopItem>("");
    ASSERT_TRUE(ownPattern && unreadPattern && noPattern && notAWeapon);
    ASSERT_NE(ownPattern->getPattern(), nullptr);

    const struct {
        const char* name;
        const RoosterShopItem* item;
        int patterns;
    } cases[] = {
        {"weapon with its own pattern", ownPattern.get(), 1},
        {"weapon whose pattern did not read", unreadPattern.get(), 3},
        {"weapon without a pattern", noPattern.get(), 3},
        {"item that is no weapon", notAWeapon.get(), 3},
        {"no item", nullptr, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        series.selectPatterns(c.item);
        ASSERT_NE(series.getPatternList(), nullptr);
        // Comparing pointers shows which list was chosen: the weapon's own list holds 1 pattern
        // and the default list 3, so the count below also tells them apart.
        EXPECT_EQ(series.getPatternList(),
                  c.patterns == 1 ? ownPattern->getPattern() : series.getDefaultList());
        EXPECT_EQ(series.patternCount(), c.patterns);
    }
}

}  // namespace
