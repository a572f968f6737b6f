// The war log, the war information popup and the war reward chest.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/clans/clan_screens_test.h"
#include "game/clans/war/gd_clan_war_info_panel.h"
#include "game/clans/war/gd_clan_war_log.h"
#include "game/clans/war/gd_clan_war_reward.h"

namespace {

using clans_test::ClanScreensTest;
using clans_test::Role;
using Galdora::GDClanWarInfoPanel;
using Galdora::GDClanWarLog;
using Galdora::GDClanWarLogInfoNode;

using ClanWarLogTest = ClanScreensTest;

// A war of the own clan 5 against clan id, the clans in the given order.
std::string war(int id, int ownScore, int otherScore, bool ownFirst, const std::string& xps = "[40,25]") {
    // The experience array is spliced in as raw JSON text, so a case can pass an array of the
    // wrong length. Only the own clan carries clanXps; the rival's object has none.
    const std::string own = R"({"clanId":5,"clanName":"Red Combs","clanFaction":1,"clanFlag":3,)"
                            R"("clanScore":)" + std::to_string(ownScore) + R"(,"clanXps":)" + xps + "}";
    // The rival's clan id is also used as the id of the war itself, so war(8, ...) is war 8
    // against clan 8.
    const std::string other = R"({"clanId":)" + std::to_string(id) +
                              R"(,"clanName":"Rival","clanFaction":0,"clanFlag":7,"clanScore":)" +
                              std::to_string(otherScore) + "}";
    return R"({"id":)" + std::to_string(id) + R"(,"startWarTime":1690000000,"clans":[)" +
           (ownFirst ? own + "," + other : other + "," + own) + "]}";
}

// Each case builds one entry from JSON and names 5 as the own clan. Whatever the array order, the
// first clan must come out as 5, and the result is read from its side: 9:4 is a win, 4:4 a draw
// and 1:4 a loss.
TEST_F(ClanWarLogTest, ResultsAndExperienceOfAWar) {
    struct Case {
        int own, other;
        bool ownFirst;
        std::string xps;
        GDClanWarLogInfoNode::GDWarResult result;
        engine::Color3B colour;
        int fightXp, totemXp;
    };
    // Experience counts only when clanXps has exactly two numbers, the fight part and then the
    // totem part. With [40] or [40,25,3] both fields stay 0, so a usable first number is not taken
    // over alone.
    const Case cases[] = {
        {9, 4, true, "[40,25]", GDClanWarLogInfoNode::win, {102, 185, 97}, 40, 25},
        // The order follows the own clan id, not the array.
        {9, 4, false, "[40,25]", GDClanWarLogInfoNode::win, {102, 185, 97}, 40, 25},
        {4, 4, false, "[40,25]", GDClanWarLogInfoNode::draw, {113, 113, 113}, 40, 25},
        {1, 4, true, "[40]", GDClanWarLogInfoNode::lose, {158, 63, 66}, 0, 0},
        {1, 4, true, "[40,25,3]", GDClanWarLogInfoNode::lose, {158, 63, 66}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.own) + ":" + std::to_string(c.other) + " " + c.xps);
        GDClanWarLogInfoNode entry;
        ASSERT_TRUE(entry.init(parse(war(8, c.own, c.other, c.ownFirst, c.xps)), 5));
        EXPECT_EQ(entry.getFirstClan().clanId, 5);
        EXPECT_EQ(entry.getSecondClan().clanId, 8);
        EXPECT_EQ(entry.getWarReslut(), c.result);
        EXPECT_EQ(entry.getResultColor(), c.colour);
        EXPECT_EQ(entry.getFirstClan().fightXp, c.fightXp);
        EXPECT_EQ(entry.getFirstClan().totemXp, c.totemXp);
    }
    // With one clan in the array init fails, but the entry can still be read afterwards: its
    // result is lose and its second clan has id 0.
    GDClanWarLogInfoNode single;
    EXPECT_FALSE(single.init(parse(R"({"id":3,"clans":[{"clanId":5}]})"), 5));
    EXPECT_EQ(single.getWarReslut(), GDClanWarLogInfoNode::lose);
    EXPECT_EQ(single.getSecondClan().clanId, 0) << "a reset record";
}

TEST_F(ClanWarLogTest, RowsByEntryAndTheInformationPopup) {
    // The list is given no clan id, unlike init in the test above, so the own clan 5 is cached
    // before the list is created.
    cacheOwnClan(Role::soldier);
    // Entry 1 has fewer than two clans and is not listed; the next entry's first clan has id 0.
    const std::string log = "[" + war(8, 9, 4, false) + R"(,{"id":2,"clans":[]},)" +
                            R"({"id":3,"clans":[{"clanId":9,"clanScore":1},{"clanId":0}]},)" +
                            war(12, 3, 3, true) + "]";
    // Four wars go in. The one with no clans is dropped, which leaves the entries 8, 3 and 12 at
    // the indices 0, 1 and 2.
    GDClanWarLog* list = GDClanWarLog::create(parse(log), screen);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->getEntries().size(), 3u);
    // A tag is an index into getEntries(), not a position in the list. Entry 1 gets no row, so the
    // second row carries tag 2.
    std::vector<int> tags;
    for (const engine::ui::Widget* row : list->getList()->getItems()) {
        tags.push_back(row->getTag());
    }
    EXPECT_EQ(tags, (std::vector<int>{0, 2})) << "the row of an entry keeps its index";
    screen->addChild(list);
    list->setPosition(engine::Vec2(240, 135));
    frames.runFrames(1);

    // Item 1 is the row tagged 2, the 3:3 war against clan 12. A lookup by row position would open
    // entry 1 instead, and the draw text expected below would be missing.
    tapNode(list->getList()->getItem(1));
    frames.runFrames(30);
    const auto panels = engine::NodeQuery::findAllOf<GDClanWarInfoPanel>(screen);
    ASSERT_EQ(panels.size(), 1u);
    const auto total = engine::NodeQuery::findByName(panels[0], "GD_CLAN_WP_TOTAL");
    ASSERT_NE(total, nullptr);
    EXPECT_NE(total->getDisplayText().find("65"), std::string::npos) << "40 + 25";
    EXPECT_NE(engine::NodeQuery::findByText(panels[0], " Draw "), nullptr);

    // A reply that is not an array gives no list at all, while an empty array gives a list with a
    // placeholder, as the next test shows.
    EXPECT_EQ(GDClanWarLog::create(parse("{}"), screen), nullptr);
}

TEST_F(ClanWarLogTest, AnEmptyLogShowsThePlaceholder) {
    GDClanWarLog* list = GDClanWarLog::create(parse("[]"), screen);
    ASSERT_NE(list, nullptr);
    // The placeholder is itself a list item, so an empty log counts one item and is told apart by
    // its tag.
    ASSERT_EQ(list->getList()->getItems().size(), 1u);
    EXPECT_EQ(list->getList()->getItem(0)->getTag(), Galdora::LayerExtension::kEmptyListItemTag);
}

TEST_F(ClanWarLogTest, TheRewardLoopsTheNormalChestsReadyAnimation) {
    Galdora::GDClanWarReward* reward = Galdora::GDClanWarReward::create(0);
    ASSERT_NE(reward, nullptr);
    // The chest and its current animation are asserted one after the other because each is
    // dereferenced by the next line.
    ASSERT_NE(reward->getChest(), nullptr);
    ASSERT_NE(reward->getChest()->getCurrent(0), nullptr);
    EXPECT_EQ(reward->getChest()->getCurrent(0)->getAnimationName(), "ready");
}

}  // namespace
