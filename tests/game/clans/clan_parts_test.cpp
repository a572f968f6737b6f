// The clan parts the clan scene assembles: badge, faction map, member control, info card.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/runtime/clock.h"
#include "game/clans/create/gd_clan_badge.h"
#include "game/clans/info/gd_clan_info_node.h"
#include "game/clans/map/gd_clan_map.h"
#include "game/clans/members/member_control_panel.h"
#include "game/clans/clan_screens_test.h"
#include "game/core/data/game_configs.h"

namespace {

using clans_test::ClanScreensTest;
using clans_test::Flag;
using clans_test::Role;
using engine::NodeQuery::findByName;
using Galdora::GDClanBadge;
using Galdora::GDClanInfoNode;
using Galdora::GDClanMap;
using Galdora::GDClanType;
using Galdora::MemberControlPanel;

using ClanPartsTest = ClanScreensTest;

// The badge's renderer shows the shield and a separate child sprite shows the flag picture. Red
// and blue clans tint the shield and keep the logo white; a neutral clan keeps the shield white
// and darkens the logo.
TEST_F(ClanPartsTest, BadgeTintsTheShieldBySide) {
    struct Case {
        GDClanType type;
        engine::Color3B shield;
        engine::Color3B logo;
    };
    const Case cases[] = {
        {GDClanType::red, {255, 50, 0}, engine::Color3B::WHITE},
        {GDClanType::blue, {0, 50, 255}, engine::Color3B::WHITE},
        {GDClanType::neutral, engine::Color3B::WHITE, {50, 50, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        GDClanBadge* badge = GDClanBadge::create(4, c.type);
        ASSERT_NE(badge, nullptr);
        EXPECT_EQ(badge->getRenderer()->getColor(), c.shield);
        ASSERT_NE(badge->getLogo(), nullptr);
        EXPECT_EQ(badge->getLogo()->getColor(), c.logo);
        // The badge must not react visually to a press.
        EXPECT_FALSE(badge->isPressedActionEnabled());
    }
    // Flag 10 is not tested, but 11 has no picture and makes create return null, while 0 is a
    // valid badge without a logo.
    EXPECT_EQ(GDClanBadge::create(11, GDClanType::red), nullptr) << "no flag picture 11";
    GDClanBadge* plain = GDClanBadge::create(0, GDClanType::blue);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->getLogo(), nullptr) << "flag 0 is the shield alone";
    // Changing the flag only swaps the picture of an existing logo; a badge created with flag 0
    // does not gain one.
    plain->changeFlagIcon(3);
    EXPECT_EQ(plain->getLogo(), nullptr);

    GDClanBadge* badge = GDClanBadge::create(1, GDClanType::red);
    badge->changeFlagIcon(7);
    EXPECT_EQ(badge->getLogo()->getSpriteFrame()->getName(), "GD_CLAN_FLAG_7.png");
    // A flag without a picture is ignored and the previous one stays, unlike in create, where it
    // fails the whole badge.
    badge->changeFlagIcon(11);
    EXPECT_EQ(badge->getLogo()->getSpriteFrame()->getName(), "GD_CLAN_FLAG_7.png");
}

TEST_F(ClanPartsTest, FactionMapSharesAndTintedParts) {
    struct Case {
        int blueWins, redWins, blue, red, blueParts;
    };
    // 29 / 100 * 100 is 28.999... in floating point: the share is taken in integers.
    const Case cases[] = {{1, 2, 33, 67, 10}, {29, 71, 29, 71, 8},  {57, 43, 57, 43, 17},
                          {1, 99, 1, 99, 0},  {99, 1, 99, 1, 31},   {0, 0, 0, 0, 0}};
    // With 1 and 2 wins blue has 100 / 3 = 33 % and red takes the rest, 67 %, so both add up to
    // 100. Of the 31 map parts 29 % is 8.99 and must give 8, so the count is rounded down, yet 99
    // % must give all 31. With no wins both shares are 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.blueWins) + " / " + std::to_string(c.redWins));
        clans()->setBlueFactionWin(c.blueWins);
        clans()->setRedFactionWin(c.redWins);
        GDClanMap* map = GDClanMap::create({});
        ASSERT_NE(map, nullptr);
        EXPECT_NE(findByName(map, "bluePercent")->getDisplayText().find(std::to_string(c.blue) + " %"),
                  std::string::npos);
        EXPECT_NE(findByName(map, "redPercent")->getDisplayText().find(std::to_string(c.red) + " %"),
                  std::string::npos);
        int blue = 0;
        int red = 0;
        // The tint colour is what tells the sides apart, so a part with neither colour is counted
        // for neither side.
        for (engine::Node* part : map->getMapBackground()->getChildren()) {
            blue += part->getColor() == GDClanMap::kBluePart ? 1 : 0;
            red += part->getColor() == GDClanMap::kRedPart ? 1 : 0;
        }
        EXPECT_EQ(blue, c.blueParts);
        // Red gets every part that blue does not, but only once somebody has won; with no wins the
        // whole map stays untinted.
        const bool anyWins = c.blueWins + c.redWins > 0;
        EXPECT_EQ(red, anyWins ? GDClanMap::kMapPartCount - c.blueParts : 0) << "untinted";
        EXPECT_NE(findByName(map->getWarLogNode(), "GD_CLAN_MAP_WAR_LOG_TOTAL")
                      ->getDisplayText()
                      .find(std::to_string(c.blueWins + c.redWins)),
                  std::string::npos);
    }
    // The valid part indexes are 0 to 30. One past the end and a negative index both return an
    // empty name and a zero position.
    EXPECT_EQ(GDClanMap::getMapPartDetail(31).first, "");
    EXPECT_EQ(GDClanMap::getMapPartDetail(-1).second, engine::Vec2(0, 0));
}

// The map counts down to the end of the faction period, then calls the fetch callback and rebuilds
// itself. That must happen once even when ticks are missed, and a later end time must start the
// countdown again.
TEST_F(ClanPartsTest, FactionMapRebuildsOnceWhenThePeriodEnds) {
    clans()->setFactionTime(kNow + 1);
    int fetches = 0;
    GDClanMap* map = GDClanMap::create([&fetches] { ++fetches; });
    ASSERT_NE(map, nullptr);
    screen->addChild(map);
    // This drives one second of scheduler time; the wall clock still reads kNow, so one second of
    // the period is left.
    engine::Director::getInstance()->mainLoop(1.0f);
    EXPECT_NE(map->getTimerLabel()->getDisplayText(), "");
    EXPECT_EQ(fetches, 0);
    const engine::Sprite* before = map->getMapBackground();

    // A missed second: the clock jumps from one second left to two past the end.
    engine::Clock::advanceSeconds(3);
    engine::Director::getInstance()->mainLoop(1.0f);
    // The clock went from kNow to kNow + 3 and never read exactly kNow + 1, so the end must be
    // detected as reached or passed, not as equal.
    EXPECT_EQ(fetches, 1);
    EXPECT_NE(map->getMapBackground(), before) << "rebuilt";
    // The rebuild replaces the map's contents, and the timer label must exist again for the ticks
    // that follow.
    ASSERT_NE(map->getTimerLabel(), nullptr);
    runSeconds(3);
    EXPECT_EQ(fetches, 1) << "once per period";

    // The end time now lies ahead again, which ends the finished state without creating a new map.
    clans()->setFactionTime(kNow + 100);
    runSeconds(1);
    EXPECT_NE(map->getTimerLabel()->getDisplayText(), "") << "a new period counts down";
}

// First checks the list of actions for pairs of roles, then the buttons built from it, and last
// the opening and closing animation. The order of the actions matters, since it is also the order
// of the buttons.
TEST_F(ClanPartsTest, MemberControlOffersTheActionsOfTheRolePair) {
    struct Case {
        Role local, member;
        std::vector<int> actions;
    };
    const Case cases[] = {
        {Role::leader, Role::soldier, {2, 1, 4}},   {Role::leader, Role::coLeader, {3, 1, 4}},
        {Role::coLeader, Role::soldier, {2, 4}},    {Role::coLeader, Role::coLeader, {3, 4}},
        {Role::soldier, Role::soldier, {4}},        {Role::leader, Role::leader, {4}},
    };
    // Action 4 is offered for every pair. A leader also gets 1 for soldiers and co-leaders, and 2
    // or 3 depends on whether the member is a soldier or a co-leader. A co-leader gets the same
    // without 1.
    for (const Case& c : cases) {
        std::vector<int> actions;
        // The member's role comes first and the local player's second, the reverse of the order in
        // Case. Both have the same type, so swapping them would compile.
        for (auto state : MemberControlPanel::getCurrentOptions(c.member, c.local)) {
            actions.push_back(static_cast<int>(state));
        }
        EXPECT_EQ(actions, c.actions) << static_cast<int>(c.local) << static_cast<int>(c.member);
    }

    // create takes only the member's role, so the local player's role has to be set beforehand.
    clans()->setRole(Role::leader);
    std::vector<int> chosen;
    MemberControlPanel* panel =
        MemberControlPanel::create([&chosen](int action) { chosen.push_back(action); }, Role::soldier);
    ASSERT_NE(panel, nullptr);
    std::vector<int> tags;
    std::vector<std::string> pictures;
    for (auto* button : engine::NodeQuery::findAllOf<engine::ui::Button>(panel->getBackground())) {
        // The background is a button too and can turn up in the search, so it is skipped to leave
        // only the action buttons.
        if (button != panel->getBackground()) {
            tags.push_back(button->getTag());
            pictures.push_back(button->getNormalTextureName());
        }
    }
    // Each button's tag is the number of its action, the same value that the callback receives.
    EXPECT_EQ(tags, (std::vector<int>{2, 1, 4}));
    EXPECT_EQ(pictures, (std::vector<std::string>{"BUTTON_N1.png", "BUTTON_N1.png", "BUTTON_N2.png"}));

    // Closing takes the panel off the screen, which could release its last reference. This one
    // keeps it alive so that its parent can still be read at the end.
    const engine::RefPtr<MemberControlPanel> kept(panel);
    screen->addChild(panel);
    // Scale 0 is the start of the opening animation.
    panel->getBackground()->setScale(0);
    panel->setInnerPosition(engine::Vec2(240, 135));
    panel->open();
    frames.runSeconds(0.2f);
    // The tap waits until the opening has had 0.2 seconds to grow the panel, since a background
    // near scale 0 offers nothing to hit.
    tapNode(engine::NodeQuery::findByTag(panel->getBackground(), 4));
    EXPECT_EQ(chosen, std::vector<int>{4});

    // Closing while the opening runs shrinks from the current size and then leaves.
    panel->getBackground()->setScale(0);
    panel->open();
    frames.runSeconds(0.05f);
    panel->close();
    frames.runSeconds(0.1f);
    // Closing started 0.1 seconds ago: the panel must still be on the screen and below half size.
    // After 0.1 seconds more it has left its parent, so the removal comes at the end of the
    // shrinking and not at the call to close.
    EXPECT_EQ(panel->getParent(), screen);
    EXPECT_LT(panel->getBackground()->getScale(), 0.5f);
    frames.runSeconds(0.1f);
    EXPECT_EQ(panel->getParent(), nullptr);
}

// The info card of the own clan in claim state by war phase, role and part in wars.
TEST_F(ClanPartsTest, InfoCardWarButtonByPhaseAndRole) {
    // No switch is listed here. Listing kWarSwitchConfig removes the war panel that this test is
    // about.
    setSwitches({});
    struct Case {
        const char* name;
        std::string warTimes;
        Role role;
        bool warInclude;
        int tag;
    };
    // The three times are the ends of consecutive phases, and the phase follows from how many have
    // passed: none is preparation, one is war, two is cooldown.
    const std::string preparation = R"(,"warTimes":[)" + std::to_string(kNow + 10) + "," +
                                    std::to_string(kNow + 20) + "," + std::to_string(kNow + 30) + "]";
    const std::string war = R"(,"warTimes":[)" + std::to_string(kNow - 10) + "," +
                            std::to_string(kNow + 20) + "," + std::to_string(kNow + 30) + "]";
    const std::string cooldown = R"(,"warTimes":[)" + std::to_string(kNow - 20) + "," +
                                 std::to_string(kNow - 10) + "," + std::to_string(kNow + 30) + "]";
    const Case cases[] = {
        {"preparation", preparation, Role::soldier, true, 7},
        {"war", war, Role::soldier, true, 7},
        {"cooldown", cooldown, Role::leader, true, 8},
        {"no war, leader", "", Role::leader, true, 6},
        {"no war, co-leader", "", Role::coLeader, true, 6},
        {"no war, soldier", "", Role::soldier, true, 11},
        {"war, not taking part", war, Role::leader, false, 11},
        {"no war, not taking part", "", Role::leader, false, 11},
    };
    // During preparation and war the button is 7 even for a soldier, and in cooldown it is 8.
    // Without a war a leader or co-leader gets 6 and a soldier 11. A player who takes no part in
    // wars gets 11 whatever the role or phase, so that check outranks the others.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cacheOwnClan(c.role, c.warTimes, c.warInclude);
        std::vector<std::pair<int, int64_t>> taps;
        GDClanInfoNode* card = GDClanInfoNode::create(
            GDClanInfoNode::claimInfo, clans()->getClanDetail(Flag::ownClan),
            [&taps](int action, int64_t clanId) { taps.emplace_back(action, clanId); });
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->getClanWarButtonData().first, c.tag);
        engine::ui::Button* button = card->findButton(c.tag);
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(card->getWarPanelBack()->isVisible());
        // Tags 8 and 11 go with the gray background, yet their buttons still take taps, as the tap
        // below shows for every case.
        EXPECT_EQ(card->getWarPanelBack()->getSpriteFrame()->getName(),
                  c.tag == 8 || c.tag == 11 ? "GD_CLAN_INFO_warButtonBackGray.png"
                                            : "GD_CLAN_INFO_warButtonBack.png");
        screen->addChild(card);
        card->setPosition(engine::Vec2(240, 160));
        tapNode(button);
        // The callback gets the button's tag and the card's clan id, which is 5 for the fixture's
        // own clan.
        EXPECT_EQ(taps, (std::vector<std::pair<int, int64_t>>{{c.tag, 5}}));
        // Each card is placed at the same spot, so the old one is taken off before the next could
        // compete with it for the tap.
        card->removeFromParent();
    }
}

// The message button depends only on the role and is hidden for everyone but the leader. The leave
// button depends only on the war phase: it is disabled in preparation and war and enabled again in
// cooldown, for any role.
TEST_F(ClanPartsTest, InfoCardOwnClanButtons) {
    struct Case {
        Role role;
        std::string warTimes;
        bool messageShown;
        bool leaveEnabled;
    };
    const std::string war = R"(,"warTimes":[)" + std::to_string(kNow - 10) + "," +
                            std::to_string(kNow + 20) + "," + std::to_string(kNow + 30) + "]";
    const std::string preparation = R"(,"warTimes":[)" + std::to_string(kNow + 10) + "," +
                                    std::to_string(kNow + 20) + "," + std::to_string(kNow + 30) + "]";
    const std::string cooldown = R"(,"warTimes":[)" + std::to_string(kNow - 20) + "," +
                                 std::to_string(kNow - 10) + "," + std::to_string(kNow + 30) + "]";
    const Case cases[] = {{Role::leader, "", true, true},
                          {Role::coLeader, "", false, true},
                          {Role::leader, preparation, true, false},
                          {Role::soldier, war, false, false},
                          {Role::soldier, cooldown, false, true}};
    for (const Case& c : cases) {
        cacheOwnClan(c.role, c.warTimes);
        GDClanInfoNode* card = GDClanInfoNode::create(GDClanInfoNode::myClanInfo,
                                                      clans()->getClanDetail(Flag::ownClan), {});
        ASSERT_NE(card, nullptr);
        // The button is created for every role and merely hidden, so findButton must return it
        // even for a soldier.
        EXPECT_EQ(card->findButton(GDClanInfoNode::sendMessageTag)->isVisible(), c.messageShown);
        EXPECT_EQ(card->findButton(GDClanInfoNode::leaveTag)->isEnabled(), c.leaveEnabled);
        EXPECT_NE(card->getWarLogButton(), nullptr);
    }
}

TEST_F(ClanPartsTest, InfoCardXpBarAndBonus) {
    ASSERT_TRUE(clans()->initClanLevelXp(parse(R"({"1":0,"2":120,"3":0})")));
    // The ratio is a bonus in percent, so 50 is shown as the factor 1 + 50 / 100 = 1.5.
    ASSERT_TRUE(clans()->initClanMapInfo(parse(R"({"factionsInfo":[1,1,0],"xpRatio":50})")));
    struct Case {
        int level;
        float percent;
    };
    // Level 2 needs 120: 30 of it is 25 %; level 1 has no XP and 4 none in the table; 3 is
    // the highest.
    const Case cases[] = {{2, 25}, {1, 0}, {4, 100}, {3, 100}, {0, 0}};
    // Levels 1 and 3 both have 0 in the table but differ: level 3 is the last entry and shows a
    // full bar, level 1 an empty one. Level 4 lies past the table and is full as well, and level 0
    // is empty. None of them may divide by the 0 or by a missing entry.
    for (const Case& c : cases) {
        cacheOwnClan(Role::leader, "", true, c.level);
        GDClanInfoNode* card = GDClanInfoNode::create(GDClanInfoNode::myClanInfo,
                                                      clans()->getClanDetail(Flag::ownClan), {});
        ASSERT_NE(card, nullptr);
        EXPECT_FLOAT_EQ(card->getXpBar()->getPercent(), c.percent) << c.level;
        EXPECT_NE(findByName(card, "xpRatio")->getDisplayText().find("x1.5"), std::string::npos);
    }
}

TEST_F(ClanPartsTest, InfoCardWithoutTheWarSwitchShowsOnlyRewards) {
    setSwitches({GDClanInfoNode::kWarSwitchConfig});
    ASSERT_TRUE(clans()->initClanMapInfo(parse(R"({"factionsInfo":[1,1,0],"rewards":[1,0]})")));
    cacheOwnClan(Role::leader);
    // Errors collected during the setup are dropped so that the last check sees only what building
    // the card reports.
    errors.clear();
    GDClanInfoNode* card = GDClanInfoNode::create(GDClanInfoNode::claimInfo,
                                                  clans()->getClanDetail(Flag::ownClan), {});
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->getWarPanelBack(), nullptr);
    // The war button is not created at all here, while the reward buttons both exist and differ
    // only in visibility.
    EXPECT_EQ(card->findButton(GDClanInfoNode::startWarTag), nullptr);
    // The first entry of rewards stands for the war reward and the second for the faction reward,
    // so [1,0] shows only the first button.
    EXPECT_TRUE(card->findButton(GDClanInfoNode::claimWarRewardTag)->isVisible());
    EXPECT_FALSE(card->findButton(GDClanInfoNode::claimFactionRewardTag)->isVisible());
    EXPECT_TRUE(errors.empty()) << "no GAME_ACCESS toast";
}

TEST_F(ClanPartsTest, InfoCardCooldownLabelAndPublicJoin) {
    setSwitches({});
    cacheOwnClan(Role::leader);
    GDClanInfoNode* card = GDClanInfoNode::create(GDClanInfoNode::claimInfo,
                                                  clans()->getClanDetail(Flag::ownClan), {});
    ASSERT_NE(card, nullptr);
    // 3661 seconds is 1 hour, 1 minute and 1 second, below one day. 90000 is 1 day and 1 hour,
    // past the 86400 at which the label changes its form.
    card->updateCooldownTime(3661);
    const std::string shortForm = card->getWarLabel()->getDisplayText();
    card->updateCooldownTime(90000);
    EXPECT_NE(card->getWarLabel()->getDisplayText(), shortForm) << "days from one day on";
    // A time already past must still leave a readable text and not clear the label.
    card->updateCooldownTime(-1);
    EXPECT_NE(card->getWarLabel()->getDisplayText(), "");

    // Another clan: a join button only for a player without a clan or with a pending request.
    ASSERT_TRUE(clans()->setClanDetail(parse(R"({"id":8,"name":"Blue Wings"})"), Flag::viewedClan));
    // The player still belongs to the own clan here, so the other clan's card is built without a
    // join button.
    GDClanInfoNode* member = GDClanInfoNode::create(GDClanInfoNode::publicClanInfo,
                                                    clans()->getClanDetail(Flag::viewedClan), {});
    ASSERT_NE(member, nullptr);
    EXPECT_EQ(member->findButton(GDClanInfoNode::joinOrPendingTag), nullptr);
    // Leaving the own clan must not drop the viewed clan's detail, because the next card is built
    // from it.
    clans()->leaveClan();
    GDClanInfoNode* clanless = GDClanInfoNode::create(GDClanInfoNode::publicClanInfo,
                                                      clans()->getClanDetail(Flag::viewedClan), {});
    ASSERT_NE(clanless, nullptr);
    EXPECT_NE(clanless->findButton(GDClanInfoNode::joinOrPendingTag), nullptr);

    // With the detail removed there is nothing to show, and create returns null instead of a blank
    // card.
    clans()->removeClanDetail(Flag::viewedClan);
    EXPECT_EQ(GDClanInfoNode::create(GDClanInfoNode::publicClanInfo,
                                     clans()->getClanDetail(Flag::viewedClan), {}),
              nullptr);
}

}  // namespace
