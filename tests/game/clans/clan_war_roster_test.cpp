// The war rosters of the clan war scene.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/clans/clan_screens_test.h"
#include "game/clans/war/gd_clan_list_node.h"

namespace {

using clans_test::ClanScreensTest;
using clans_test::Flag;
using clans_test::Role;
using Galdora::GDClanListNode;

// Tests fill the clan system through cacheWar, build one roster from it with roster() and then
// read the rows. The roster takes its members from the cached clan detail, so cacheWar has to run
// first.
class ClanWarRosterTest : public ClanScreensTest {
  protected:
    // The own clan (the player with the history, members 21 and 22; 23 not in the war) and the
    // opponent clan 6 with members 31, 32 and 33, the fights and totem slots given.
    void cacheWar(int history, const std::string& fights, const std::string& totems = "[21,31,0,2,0]") {
        const std::string me = std::to_string(kMe);
        // The three own members at war differ in history: the given value for the player, 4 for 21
        // and 2 for 22. An ASSERT that fails in here leaves only this helper, and the calling test
        // runs on.
        ASSERT_TRUE(clans()->setClanDetail(
            parse(R"({"id":5,"name":"Red Combs","faction":1,"flag":3,"members":[)"
                  R"({"id":)" + me + R"(,"name":"Me","warInclude":true,"history":)" +
                  std::to_string(history) + R"(},)"
                  R"({"id":21,"name":"Ana","warInclude":true,"history":4,"deltaScore":7},)"
                  R"({"id":22,"name":"Bo","warInclude":true,"history":2},)"
                  R"({"id":23,"name":"Cy","warInclude":false}]})"),
            Flag::ownClan));
        ASSERT_TRUE(clans()->setClanDetail(
            parse(R"({"id":6,"name":"Blue Wings","faction":0,"flag":7,"members":[)"
                  R"({"id":31,"name":"Kian","warInclude":true},)"
                  R"({"id":32,"name":"Lia","warInclude":true},)"
                  R"({"id":33,"name":"Mo","warInclude":true}]})"),
            Flag::warOpponent));
        // The fight list is set anew on each call. The case loop below relies on this: fights left
        // over from one case would close rows in the next.
        ASSERT_TRUE(clans()->resetClanWarFightList(parse(R"({"fights":)" + fights + "}")));
        // Slots count from 0, so the default array has 2 in slot 3 and 0 in slot 4. The tests
        // expect the own roster's totem count to follow slot 3 and the opponents' to follow slot
        // 4.
        clans()->setTotemOwnership(parse(R"({"totemOwnership":)" + totems + "}"));
    }
    GDClanListNode* roster(bool own, bool canFight) {
        GDClanListNode* node = GDClanListNode::create(
            canFight, clans()->getClanDetail(own ? Flag::ownClan : Flag::warOpponent),
            [this](int64_t id, const std::string& name) {
                // Profile requests are recorded as id and name in one string, which lets a test
                // compare the whole list, order included.
                profiles.push_back(std::to_string(id) + " " + name);
            },
            own);
        // A null node is handed back as it is, so that the caller's ASSERT reports it.
        if (node) {
            screen->addChild(node);
            node->setPosition(engine::Vec2(own ? 105 : 363, 130));
            frames.runFrames(1);
        }
        return node;
    }
    static bool pulses(const engine::ui::Layout* row) {
        // The pulse is looked for on the direct children of the row; an action on the row itself
        // would not count.
        for (const engine::Node* child : row->getChildren()) {
            if (child->getActionByTag(GDClanListNode::kPulseActionTag)) {
                return true;
            }
        }
        return false;
    }
    // Per opponent 31, 32, 33: takes touches, pulses.
    std::vector<std::pair<bool, bool>> opponents(GDClanListNode* node) {
        std::vector<std::pair<bool, bool>> out;
        // The ids are in the order of the expected tables. A missing row reads as {false, false},
        // the same as a row that is there but closed.
        for (int64_t id : {31, 32, 33}) {
            const engine::ui::Layout* row = node->findRow(id);
            out.emplace_back(row && row->isTouchEnabled(), row && pulses(row));
        }
        return out;
    }

    std::vector<std::string> profiles;
};

// The first player is the attacker and the status is told from that side: the tests use 1 for a
// win and 2 for a loss.
std::string fight(int64_t first, int64_t second, int status) {
    return R"({"firstPlayerId":)" + std::to_string(first) + R"(,"secondPlayerId":)" +
           std::to_string(second) + R"(,"status":)" + std::to_string(status) + "}";
}

TEST_F(ClanWarRosterTest, OpponentsTheyMayFightTakeTouchesAndPulse) {
    using Pair = std::pair<bool, bool>;
    struct Case {
        const char* name;
        int history;
        std::string fights;
        bool canFight;
        std::vector<Pair> expected;
    };
    const std::string me = std::to_string(kMe);
    // Losses count across all opponents: two lost attacks, on 31 and 32, also close 33, whom the
    // player never fought. Only the player's own attacks count, so the fight 32 lost against the
    // player leaves 32 open. A history of 4 closes every row even with no fights listed.
    const Case cases[] = {
        {"preparation", 0, "[]", false, {{false, false}, {false, false}, {false, false}}},
        {"war", 0, "[]", true, {{true, true}, {true, true}, {true, true}}},
        // 31 beaten by the player; 32 attacked the player and lost: fightable, not pulsing.
        {"settled", 0, "[" + fight(kMe, 31, 1) + "," + fight(32, kMe, 2) + "]", true,
         {{false, false}, {true, false}, {true, true}}},
        {"two losses", 0, "[" + fight(kMe, 31, 2) + "," + fight(kMe, 32, 2) + "]", true,
         {{false, false}, {false, false}, {false, false}}},
        {"done with the war", 4, "[]", true, {{false, false}, {false, false}, {false, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cacheWar(c.history, c.fights);
        GDClanListNode* node = roster(false, c.canFight);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(opponents(node), c.expected);
        // The old roster leaves the screen before the next case adds its own at the same position.
        node->removeFromParent();
    }
}

TEST_F(ClanWarRosterTest, TheOwnRosterShowsWarStateOfEachMember) {
    // Member 21 loses three times, one more than the row can show, and 22 loses once. The player
    // has no fight and so stands for a row without marks.
    const std::string losses =
        "[" + fight(21, 31, 2) + "," + fight(21, 32, 2) + "," + fight(21, 33, 2) + "," +
        fight(22, 31, 2) + "]";
    cacheWar(0, losses);
    GDClanListNode* node = roster(true, true);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->findRow(23), nullptr) << "not in the war";
    ASSERT_EQ(node->getList()->getItems().size(), 4u) << "the spacer and three members";

    struct Row {
        int64_t id;
        const char* background;
        int skulls;
    };
    const Row rows[] = {{kMe, "GD_CLAN_FIGHT_brown.png", 0},
                        {21, "GD_CLAN_FIGHT_green.png", 2},
                        {22, "GD_CLAN_FIGHT_purple.png", 1}};
    for (const Row& r : rows) {
        const engine::ui::Layout* row = node->findRow(r.id);
        ASSERT_NE(row, nullptr) << r.id;
        int skulls = 0;
        std::string background;
        for (const auto* sprite : engine::NodeQuery::findAllOf<engine::Sprite>(row)) {
            // A sprite without a frame yields an empty name, which matches neither check below.
            const std::string frame = sprite->getSpriteFrame() ? sprite->getSpriteFrame()->getName() : "";
            skulls += frame == "GD_CLAN_FIGHT_skelet.png" ? 1 : 0;
            // The skull frame has the same prefix as the backgrounds. The parent check keeps
            // sprites nested deeper in the row from being taken for its background.
            if (frame.rfind("GD_CLAN_FIGHT_", 0) == 0 && sprite->getParent() == row) {
                background = frame;
            }
        }
        EXPECT_EQ(background, r.background) << r.id;
        EXPECT_EQ(skulls, r.skulls) << r.id << ": loss marks stop at 2";
    }
    // The count itself is not capped: 21 has 3 losses here although its row shows 2 skulls.
    EXPECT_EQ(GDClanListNode::getLoseTimes(21), 3);
    EXPECT_NE(engine::NodeQuery::findByName(node, "totemCount"), nullptr) << "slot 3 is 2";

    ASSERT_TRUE(node->findRow(22)->isTouchEnabled());
    // The callback is called directly with ENDED, the end of a touch. On the own roster this asks
    // for the profile, while on the opponents' roster a tap on a row opens the fight.
    node->btnCallback(node->findRow(22), engine::ui::Widget::TouchEventType::ENDED);
    EXPECT_EQ(profiles, std::vector<std::string>{"22 Bo"}) << "an own member's profile";
}

TEST_F(ClanWarRosterTest, ATapOnAnOpponentOpensTheClanFight) {
    // Slot 2 holds opponent 32, yet no count is shown, since the opponents' count depends on slot
    // 4 alone.
    cacheWar(0, "[]", "[21,0,32,0,0]");
    GDClanListNode* node = roster(false, true);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(engine::NodeQuery::findByName(node, "totemCount"), nullptr) << "slot 4 is 0";
    // Earlier entries are dropped so that the comparison below sees only what the tap opened.
    opened.clear();
    tapNode(node->findRow(32));
    EXPECT_EQ(opened, std::vector<std::string>{"fightSceneLoader 5 32"});
    EXPECT_TRUE(profiles.empty());

    // The node named after the member sits inside the row and has its own callback. It leads to
    // the profile, where the row around it leads to the fight.
    auto* info = engine::NodeQuery::findByName(node->findRow(31), "Kian");
    ASSERT_NE(info, nullptr);
    node->showInfoCallback(info, engine::ui::Widget::TouchEventType::ENDED);
    EXPECT_EQ(profiles, std::vector<std::string>{"31 Kian"});
}

}  // namespace
