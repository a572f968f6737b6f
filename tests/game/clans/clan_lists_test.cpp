// The clan lists: leaderboard, search and member list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/clans/clan_screens_test.h"
#include "game/clans/lists/gd_clan_data_layout.h"
#include "game/clans/lists/gd_clan_leaderboard_node.h"
#include "game/clans/lists/gd_clan_my_panel.h"
#include "game/clans/lists/gd_clan_search_node.h"

namespace {

using clans_test::ClanScreensTest;
using clans_test::Flag;
using clans_test::Role;
using Galdora::GDClanLeaderboardNode;
using Galdora::GDClanMyPanel;
using Galdora::GDClanSearchNode;

using ClanListsTest = ClanScreensTest;

// Records of clans 101 to 100 + count.
std::string records(int count) {
    // The score 1000 - i falls as i grows, so the rows are already in rank order: rank i is clan
    // 100 + i. The comma goes before every row but the first, which keeps the JSON valid for a
    // count of 0 as well.
    std::string rows;
    for (int i = 1; i <= count; ++i) {
        rows += (i > 1 ? "," : "") + std::string(R"({"id":)") + std::to_string(100 + i) +
                R"(,"name":"Clan )" + std::to_string(i) + R"(","score":)" +
                std::to_string(1000 - i) + R"(,"memberCount":5,"permission":1,"faction":0})";
    }
    return R"({"records":[)" + rows + "]}";
}

// The world y of the top edge of list item index.
float itemTop(const engine::ui::ListView* list, size_t index) {
    // World y grows upwards and a node's local origin is its lower left corner, so the top edge is
    // the local point at full height.
    const engine::ui::Widget* item = list->getItem(index);
    return item->convertToWorldSpace(engine::Vec2(0, item->getContentSize().height)).y;
}

float listTop(const engine::ui::ListView* list) {
    return list->convertToWorldSpace(engine::Vec2(0, list->getContentSize().height)).y;
}

TEST_F(ClanListsTest, LeaderboardOpensAtTheOwnClansRow) {
    // Clan 137 is row 37 of 101 to 160, which is index 36. The id is set before the list is built
    // because the list picks its opening position from it.
    clans()->setClanId(137);
    std::vector<int64_t> taps;
    GDClanLeaderboardNode* board = GDClanLeaderboardNode::create(
        parse(records(60)), [&taps](int64_t id) { taps.push_back(id); });
    ASSERT_NE(board, nullptr);
    screen->addChild(board);
    board->setPosition(engine::Vec2(240, 135));
    // The scroll position is read only after a frame has run, here and after the reload below.
    frames.runFrames(1);
    const engine::ui::ListView* list = board->getList();
    ASSERT_EQ(list->getItems().size(), 60u);
    EXPECT_NEAR(itemTop(list, 36), listTop(list), 0.5f) << "rank 37 at the top";
    tapNode(list->getItem(36));
    EXPECT_EQ(taps, std::vector<int64_t>{137});

    // Clan 9 is not among the 60 rows. The list was scrolled to row 37 before, so this also proves
    // that a reload resets the position and does not keep the old one.
    clans()->setClanId(9);
    ASSERT_TRUE(board->setDataToListView(parse(records(60))));
    frames.runFrames(1);
    EXPECT_NEAR(itemTop(list, 0), listTop(list), 0.5f) << "not listed: the first row";
}

TEST_F(ClanListsTest, ListsNeedRecords) {
    // Missing records, records that are an object, a null document and an array at the top all
    // make create return null. An empty records array, tested next, is valid and gives an empty
    // list.
    for (const char* data : {R"({})", R"({"records":{}})", "null", "[]"}) {
        EXPECT_EQ(GDClanLeaderboardNode::create(parse(data), {}), nullptr) << data;
    }
    GDClanLeaderboardNode* empty = GDClanLeaderboardNode::create(parse(R"({"records":[]})"), {});
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->getList()->getItems().empty());

    // Of the three rows one lacks an id and one is a plain number; both are dropped without
    // failing the whole list.
    GDClanLeaderboardNode* board = GDClanLeaderboardNode::create(
        parse(R"({"records":[{"name":"no id"},{"id":7,"name":"Seven"},5]})"), {});
    ASSERT_NE(board, nullptr);
    ASSERT_EQ(board->getRecords().size(), 1u) << "rows that do not read are left out";
    EXPECT_EQ(board->getRecords()[0].name, "Seven");
    // Data without records is refused before the list is touched, so the row of clan 7 survives.
    EXPECT_FALSE(board->setDataToListView(parse("{}")));
    EXPECT_EQ(board->getList()->getItems().size(), 1u) << "the list kept";
}

TEST_F(ClanListsTest, SearchButtonTakesTapsAboveThreeUnits) {
    std::vector<std::string> searches;
    GDClanSearchNode* search = GDClanSearchNode::create(
        parse(records(2)), {}, [&searches](const std::string& text) { searches.push_back(text); });
    ASSERT_NE(search, nullptr);
    screen->addChild(search);
    search->setPosition(engine::Vec2(240, 135));
    frames.runFrames(1);
    struct Case {
        const char* text;
        bool enabled;
    };
    // Counted in UTF-16 units: each emoji is two.
    const Case cases[] = {{"abc", false}, {"abcd", true}, {"\xF0\x9F\x90\x93\xF0\x9F\x90\x93", true},
                          {"\xD8\xB4\xDB\x8C\xD8\xB1", false}, {"", false}};
    // Four units are the least that enables the button. The two emoji are eight bytes but four
    // units, so they pass; the three Arabic-script letters are six bytes but three units, so they
    // do not. Counting bytes or code points would fail one of these cases.
    for (const Case& c : cases) {
        search->getSearchBox()->typeText(c.text);
        EXPECT_EQ(search->getSearchButton()->isEnabled(), c.enabled) << c.text;
    }
    search->getSearchBox()->typeText("abc");
    // Calling the handler directly goes round the disabled button, so this checks that the handler
    // tests the text length itself.
    search->searchCallbackFunc(search->getSearchButton(), engine::ui::Widget::TouchEventType::ENDED);
    EXPECT_TRUE(searches.empty());
    search->getSearchBox()->typeText("Comb");
    tapNode(search->getSearchButton());
    EXPECT_EQ(searches, std::vector<std::string>{"Comb"});
}

// Builds the own clan's list as a co-leader and reads each row's name, touch state and control
// button. Row taps and control buttons report through separate callbacks.
TEST_F(ClanListsTest, MemberListByScoreWithControlsOnManagedMembers) {
    cacheOwnClan(Role::coLeader);
    std::vector<std::string> taps;
    std::vector<std::pair<int64_t, Role>> controls;
    GDClanMyPanel* panel = GDClanMyPanel::create(
        Flag::ownClan,
        [&taps](int64_t id, const std::string& name) { taps.push_back(std::to_string(id) + " " + name); },
        [&controls](const engine::Vec2&, int64_t id, Role role) { controls.emplace_back(id, role); });
    ASSERT_NE(panel, nullptr);
    screen->addChild(panel);
    panel->setPosition(engine::Vec2(240, 135));
    frames.runFrames(1);

    std::vector<std::string> names;
    std::vector<bool> touchable;
    std::vector<bool> controlled;
    // The three vectors are filled in list order, so index 0 is Bo, 1 is Me and 2 is Ana in all
    // the comparisons below.
    for (const engine::ui::Widget* row : panel->getList()->getItems()) {
        names.push_back(row->getName());
        touchable.push_back(row->isTouchEnabled());
        controlled.push_back(!engine::NodeQuery::findAllOf<engine::ui::Button>(row).empty());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Bo", "Me", "Ana"})) << "by score";
    // The player's own row is the one that is not touchable; it is also drawn at opacity 170.
    EXPECT_EQ(touchable, (std::vector<bool>{true, false, true}));
    // A co-leader manages soldiers only.
    EXPECT_EQ(controlled, (std::vector<bool>{false, false, true}));
    EXPECT_EQ(panel->getList()->getItem(1)->getOpacity(), 170);

    tapNode(panel->getList()->getItem(0));
    tapNode(panel->getList()->getItem(1));
    EXPECT_EQ(taps, std::vector<std::string>{"22 Bo"}) << "the own row takes no tap";
    // The button hands over the id and role of the row's member, here soldier 21, not the role of
    // the player who tapped.
    tapNode(engine::NodeQuery::findAllOf<engine::ui::Button>(panel->getList()->getItem(2))[0]);
    EXPECT_EQ(controls, (std::vector<std::pair<int64_t, Role>>{{21, Role::soldier}}));

    // A viewed clan's list has no control buttons, even for a leader.
    cacheOwnClan(Role::leader);
    // The viewed clan is stored under its own flag, beside the own clan's detail. The player is
    // made a leader first so that a missing button can only come from the list being a foreign
    // one.
    ASSERT_TRUE(clans()->setClanDetail(
        parse(R"({"id":8,"name":"Blue Wings","members":[{"id":31,"name":"Cy","role":2}]})"),
        Flag::viewedClan));
    GDClanMyPanel* viewed = GDClanMyPanel::create(Flag::viewedClan, {}, {});
    ASSERT_NE(viewed, nullptr);
    EXPECT_TRUE(engine::NodeQuery::findAllOf<engine::ui::Button>(viewed->getList()).empty());
    // No detail was stored under this flag, and create returns null instead of an empty panel.
    EXPECT_EQ(GDClanMyPanel::create(Flag::warOpponent, {}, {}), nullptr) << "no detail";
}

}  // namespace
