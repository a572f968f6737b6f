#include "game/world/raid/raid_fight_scene.h"

#include <rapidjson/document.h>

#include <string>
#include <vector>

#include "engine/base/ref_ptr.h"
#include "engine/media/skeleton_animation.h"
#include "engine/scene/label.h"
#include "engine/testing/input_injector.h"
#include "engine/testing/node_query.h"
#include "engine/ui/bars.h"
#include "game/core/data/core_hooks.h"
#include "game/fight/classic/fight_hud.h"
#include "game/fight/ending/game_ending_popup.h"
#include "game/fight/fight_scene_test.h"
#include "game/fight/pattern/pattern_action_popup.h"
#include "game/roosters/drawing/rooster_skeleton.h"
#include "game/roosters/shop_system.h"
#include "game/roosters/weapon_shop_item.h"
#include "game/shop/live_ops_system.h"
#include "game/world/raid/raid_system.h"

namespace {

using Galdora::FightAction;
using Galdora::FightScene;
using Galdora::GameType;
using Galdora::RaidFightScene;
using Galdora::RaidSystem;
using Reply = engine::ScriptedHttpTransport::Reply;

constexpr int kRaidFightSceneRaidId = 7;
constexpr int64_t kPlayerId = 3000000001;
constexpr const char* kGuardiansCommit = "/raid/guardian/commit";
constexpr const char* kFightCommit = "/raid/fight/commit";

// The player: 300 HP, two swords, whose hits outlast their blows (a raidFightSceneGuardian falls
// while it still plays its hit). A raidFightSceneGuardian of `hp` with a sword.
const std::string kRaidFightScenePlayer =
    fight_test::roosterJson(kPlayerId, 1, "[300, 20, 10, 20]", "[101, 102, 0, 211, 213, 0]");
std::string raidFightSceneGuardian(int64_t id, int hp, int strength = 5) {
    return fight_test::roosterJson(
        id, 2, "[" + std::to_string(hp) + ", " + std::to_string(strength) + ", 10, 20]",
        "[0, 0, 0, 211, 0, 0]");
}

// The members of a fight result that the ending popup reads.
constexpr const char* kResult =
    R"("roosterLevelInfo": [[5, 0, 0], [0, 0]], "walletChange": [0, 15, 0, 0, 0],)"
    R"( "wallet": [10, 515, 0, 0, 0], "score": [0, 0], "levelUp": [false, false])";

// Boss stages at kill levels 50, 80 and 200 with hit times 2, 3 and 4 seconds.
constexpr const char* kLimits = R"({"1": [50, 2], "2": [80, 3], "3": [200, 4]})";

// The raid fight on the fight fixtures with the raid's sheet and the boss skeleton of raid 1
// (tests/fixtures/game/fight/art/roosters/raid), the raid live event of kRaidFightSceneRaidId
// running, and a player of fight variety 1, so that every turn plays itself.
class RaidFightSceneTest : public fight_test::FightSceneTest {
  protected:
    void SetUp() override {
        FightSceneTest::SetUp();
        engine::FileUtils::getInstance()->addSearchPath("world/raid");
        auto* liveOps = Galdora::LiveOpsSystem::getInstance();
        ASSERT_TRUE(liveOps->setLiveOpsData(Galdora::LiveOpsType::Raid, kRaidFightSceneRaidId,
                                            kNow - 60, kNow + 3600));
        liveOps->oneSecondUpdate(1);
        Galdora::CoreHooks::get().showError = [this](const std::string& text) {
            errors.push_back(text);
        };
    }
    void TearDown() override {
        held = nullptr;
        Galdora::CoreHooks::reset();
        RaidSystem::destroyInstance();
        Galdora::LiveOpsSystem::destroyInstance();
        FightSceneTest::TearDown();
    }

    static RaidSystem* raid() { return RaidSystem::getInstance(); }

    // What the begin reply leaves: the raid model and the player's fight rooster.
    void beginRaid(const std::vector<std::string>& guardians, const std::string& points,
                   const std::string& limits = kLimits,
                   const std::string& player = kRaidFightScenePlayer) {
        std::string list;
        for (const std::string& record : guardians) {
            list += (list.empty() ? "" : ", ") + record;
        }
        ASSERT_TRUE(raid()->init(parse(R"({"opponentRoosters": [)" + list +
                                       R"(], "pointOpponentRoosters": )" + points +
                                       R"(, "limitLevels": )" + limits +
                                       R"(, "bossId": 1, "maxCombo": 3, "backgroundTypeId": 1})")));
        ASSERT_TRUE(roosters()->initPlayerRoostersData(parse(player)));
    }
    // The fight in a scene of its own pushed over the test's scene, so that a pop shows.
    RaidFightScene* pushFight() {
        engine::Scene* own = RaidFightScene::createScene(kFightId);
        if (!own) {
            return nullptr;
        }
        director()->pushScene(own);
        frames.tick();
        fight = dynamic_cast<RaidFightScene*>(own->getChildren().front());
        held = fight;
        return fight;
    }
    bool popped() const { return director()->getRunningScene() == scene; }
    void scriptGuardians(const std::string& data) {
        scriptCommit(kGuardiansCommit, Reply::of(200, R"({"msg": "OK", "data": )" + data + "}"));
    }
    // The bodies sent to the path, parsed.
    std::vector<rapidjson::Document> bodies(const std::string& path) const {
        std::vector<rapidjson::Document> found;
        for (const auto& request : sentTo(path)) {
            found.push_back(parse(request.body));
        }
        return found;
    }
    // Frames until the guardians' commit went out, keeping each new kill level on the way.
    bool fightGuardians() {
        return runUntil([&] {
            if (killLevels.empty() || killLevels.back() != raid()->getKillLevel()) {
                killLevels.push_back(raid()->getKillLevel());
            }
            return !sentTo(kGuardiansCommit).empty();
        });
    }
    Galdora::PatternActionPopup* ragePopup() const {
        auto popups = engine::NodeQuery::findAllOf<Galdora::PatternActionPopup>(fight);
        return popups.empty() ? nullptr : popups.front();
    }
    // The boss turn up to its rage spree, then `taps` taps on the rage zone.
    bool tapTheBoss(int taps) {
        if (!runUntil([&] {
                auto* popup = ragePopup();
                return popup && popup->isRageRunning();
            })) {
            return false;
        }
        Galdora::PatternActionPopup* popup = ragePopup();
        for (int i = 0; i < taps; ++i) {
            input.tap(popup->getTargetCentre());
            frames.tick();
        }
        return true;
    }

    RaidFightScene* fight = nullptr;
    // The fight outlives a pop, for the checks after it.
    engine::RefPtr<RaidFightScene> held;
    std::vector<int> killLevels;
    std::vector<std::string> errors;
    engine::InputInjector input;
};

// Three weak guardians: each beaten one adds its points to the kill bar and ticks the stage
// markers it passed; the last one sends the guardians' result; status 3 brings the boss in with
// "timeSec" as the rage turn's limit, and the taps of that one rage spree are the damage.
TEST_F(RaidFightSceneTest, ThreeGuardiansThenTheBossTurnWhoseTapsAreTheDamage) {
    beginRaid({raidFightSceneGuardian(11, 1), raidFightSceneGuardian(12, 1),
               raidFightSceneGuardian(13, 1)},
              "[20, 30, 40]");
    scriptGuardians(R"({"raidId": 7, "status": 3, "timeSec": 2})");
    scriptCommit(kFightCommit,
                 Reply::of(200, std::string(R"({"msg": "OK", "data": {)") + kResult + "}}"));
    ASSERT_NE(pushFight(), nullptr);
    EXPECT_FLOAT_EQ(fight->getKillBar()->getPercentage(), 0);
    ASSERT_NE(fight->getThresholdMarker(0), nullptr);
    ASSERT_NE(fight->getThresholdMarker(1), nullptr);
    // The markers sit at their stage's share of the bar.
    const float barWidth = fight->getKillBar()->getContentSize().width;
    EXPECT_FLOAT_EQ(fight->getThresholdMarker(0)->getPosition().x, 50 * barWidth / 100);
    EXPECT_FLOAT_EQ(fight->getThresholdMarker(1)->getPosition().x, 80 * barWidth / 100);

    ASSERT_TRUE(fightGuardians());
    EXPECT_EQ(killLevels, (std::vector<int>{0, 20, 50, 90}));
    for (int marker : {0, 1}) {
        EXPECT_TRUE(fight->getThresholdMarker(marker)->getChildren().front()->isVisible())
            << "marker " << marker;
    }
    const auto guardians = bodies(kGuardiansCommit);
    ASSERT_EQ(guardians.size(), 1u);
    EXPECT_EQ(guardians[0]["raidId"].GetInt(), kRaidFightSceneRaidId);
    EXPECT_EQ(guardians[0]["roosterId"].GetInt64(), kPlayerId);
    EXPECT_EQ(guardians[0]["guardianLevel"].GetInt(), 2);
    EXPECT_EQ(guardians[0]["point"].GetInt(), 90);
    EXPECT_EQ(guardians[0]["fightId"].GetInt64(), kFightId);
    frames.runSeconds(1);
    EXPECT_FLOAT_EQ(fight->getKillBar()->getPercentage(), 90);

    ASSERT_TRUE(tapTheBoss(6));
    // Every tap's damage label on the boss reads 1.
    std::vector<std::string> labels;
    for (engine::Node* child : fight->getChildren()) {
        if (auto* label = dynamic_cast<engine::Label*>(child)) {
            labels.push_back(label->getString());
        }
    }
    EXPECT_EQ(labels, std::vector<std::string>(6, " 1 "));
    EXPECT_TRUE(fight->isBossPhase());
    EXPECT_TRUE(fight->getBoss()->isVisible());
    EXPECT_FALSE(fight->getSkeleton(false)->isVisible()) << "the last guardian made way";
    EXPECT_FLOAT_EQ(fight->rageTimeLimit, 2);
    EXPECT_TRUE(ragePopup()->getCountTaps());
    ASSERT_TRUE(runUntil([&] { return !sentTo(kFightCommit).empty(); }));
    const auto commit = bodies(kFightCommit);
    ASSERT_EQ(commit.size(), 1u);
    EXPECT_EQ(commit[0]["damage"].GetInt(), 6);
    EXPECT_EQ(commit[0]["raidId"].GetInt(), kRaidFightSceneRaidId);
    EXPECT_EQ(commit[0]["roosterId"].GetInt64(), kPlayerId);
    EXPECT_EQ(fight->getDamage(), 6);

    // The boss stomps, the ending popup comes with the raid's row.
    ASSERT_TRUE(runUntil([&] { return fight->getState() == FightScene::EndingShown; }));
    EXPECT_TRUE(fight->isBossEnding());
    EXPECT_FALSE(engine::NodeQuery::findAllOf<Galdora::GameEndingPopup>(fight).empty());
    EXPECT_TRUE(errors.empty());
}

// The player falls to the second raidFightSceneGuardian after the first one brought the kill bar to
// the first stage: the ankh revives him (whatever his consumable slot held), the guardians are
// committed although one remains, and the boss turn follows.
TEST_F(RaidFightSceneTest, FallingAfterTheFirstStageRevivesIntoTheBossTurn) {
    const std::string player =
        fight_test::roosterJson(kPlayerId, 1, "[40, 20, 10, 20]", "[101, 102, 0, 211, 212, 303]");
    beginRaid({raidFightSceneGuardian(11, 1), raidFightSceneGuardian(12, 5000, 60),
               raidFightSceneGuardian(13, 1)},
              "[60, 30, 40]", kLimits, player);
    scriptGuardians(R"({"raidId": 7, "status": 3, "timeSec": 1})");
    scriptCommit(kFightCommit,
                 Reply::of(200, std::string(R"({"msg": "OK", "data": {)") + kResult + "}}"));
    ASSERT_NE(pushFight(), nullptr);
    ASSERT_TRUE(runUntil([&] { return fight->getState() == FightScene::Reviving; }));
    EXPECT_TRUE(fight->isAnkhForBoss());
    EXPECT_EQ(fight->getLeftRooster()->getAllocatedItem(Galdora::RoosterItemSlot::Consumable),
              nullptr);
    ASSERT_TRUE(fightGuardians());
    const auto guardians = bodies(kGuardiansCommit);
    ASSERT_EQ(guardians.size(), 1u);
    EXPECT_EQ(guardians[0]["guardianLevel"].GetInt(), 1);
    EXPECT_EQ(guardians[0]["point"].GetInt(), 60);
    EXPECT_GT(fight->getLeftSide().hp, 0) << "revived";

    ASSERT_TRUE(tapTheBoss(2));
    EXPECT_TRUE(fight->isBossPhase());
    EXPECT_EQ(raid()->getGuardianIndex(), 2) << "the third guardian never came";
    ASSERT_TRUE(runUntil([&] { return fight->getState() == FightScene::EndingShown; }));
    const auto commit = bodies(kFightCommit);
    ASSERT_EQ(commit.size(), 1u);
    EXPECT_EQ(commit[0]["damage"].GetInt(), 2);
}

// Falling before the kill bar reaches the first stage ends the raid fight: the guardians'
// result goes with the current level and points, and the lost ending follows.
TEST_F(RaidFightSceneTest, FallingBeforeTheFirstStageCommitsAndLoses) {
    beginRaid({raidFightSceneGuardian(11, 1), raidFightSceneGuardian(12, 5000, 60)}, "[10, 30]");
    scriptGuardians(std::string(R"({"raidId": 7, "status": 2, )") + kResult + "}");
    ASSERT_NE(pushFight(), nullptr);
    ASSERT_TRUE(fightGuardians());
    const auto guardians = bodies(kGuardiansCommit);
    ASSERT_EQ(guardians.size(), 1u);
    EXPECT_EQ(guardians[0]["guardianLevel"].GetInt(), 1);
    EXPECT_EQ(guardians[0]["point"].GetInt(), 10);
    EXPECT_FALSE(guardians[0]["winner"].GetBool());
    ASSERT_TRUE(runUntil([&] { return fight->getState() == FightScene::EndingShown; }));
    EXPECT_FALSE(fight->isBossPhase());
    EXPECT_FALSE(engine::NodeQuery::findAllOf<Galdora::GameEndingPopup>(fight).empty());
    EXPECT_TRUE(sentTo(kFightCommit).empty());
}

// Replies to the guardians' commit that the fight cannot go on from return to the screen
// below; status 2 after the last raidFightSceneGuardian ends the fight as won instead of waiting
// for ever.
TEST_F(RaidFightSceneTest, GuardianCommitRepliesThatEndOrLeaveTheFight) {
    const struct {
        const char* what;
        const char* data;
        bool popped;
    } cases[] = {
        {"another raid", R"({"raidId": 8, "status": 3, "timeSec": 2})", true},
        {"no raid id", R"({"status": 3, "timeSec": 2})", true},
        {"unknown status", R"({"raidId": 7, "status": 5})", true},
        {"no status", R"({"raidId": 7})", true},
        {"boss without time", R"({"raidId": 7, "status": 3, "timeSec": 0})", true},
        {"the fight is over", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RaidSystem::destroyInstance();
        beginRaid({raidFightSceneGuardian(11, 1)}, "[20]");
        scriptGuardians(*c.data ? std::string(c.data)
                                : std::string(R"({"raidId": 7, "status": 2, )") + kResult + "}");
        ASSERT_NE(pushFight(), nullptr);
        ASSERT_TRUE(
            runUntil([&] { return popped() || fight->getState() == FightScene::EndingShown; }));
        EXPECT_EQ(popped(), c.popped);
        if (!popped()) {
            director()->popScene();
            frames.tick();
        }
    }
}

// A commit that keeps failing is sent again up to the retry limit, then the fight leaves.
TEST_F(RaidFightSceneTest, AFailingGuardiansCommitIsRetriedThenTheFightLeaves) {
    beginRaid({raidFightSceneGuardian(11, 1)}, "[20]");
    scriptCommit(kGuardiansCommit, Reply::of(500));
    ASSERT_NE(pushFight(), nullptr);
    ASSERT_TRUE(runUntil([&] { return popped(); }));
    EXPECT_EQ(sentTo(kGuardiansCommit).size(), size_t{FightScene::kCommitRetryLimit});
}

// The draw tables for a raidFightSceneGuardian: weapon weights grow with agility, the punch leaves
// the initial draw, the raidFightSceneGuardian never draws its consumable, and the player's healing
// potion counts only below half HP.
TEST_F(RaidFightSceneTest, DrawTablesForAGuardian) {
    const std::string player =
        fight_test::roosterJson(kPlayerId, 1, "[300, 20, 10, 40]", "[101, 102, 0, 211, 212, 301]");
    beginRaid({fight_test::roosterJson(11, 2, "[100, 5, 10, 0]", "[0, 0, 0, 211, 0, 303]")}, "[20]",
              kLimits, player);
    ASSERT_NE(pushFight(), nullptr);
    fight->setState(FightScene::EndingShown);
    const auto& own = fight->getLeftSide().chances;
    const auto& theirs = fight->getRightSide().chances;
    EXPECT_EQ(own.initialPunch, -10);
    EXPECT_EQ(theirs.initialPunch, -10);
    EXPECT_EQ(theirs.initialConsumable, -10);
    EXPECT_GT(theirs.consumable, 0) << "the bomb keeps its current weight";
    EXPECT_EQ(own.consumable, 0) << "a potion at full HP";
    const auto* sword = shop()->getItemById<Galdora::WeaponShopItem>(211);
    ASSERT_NE(sword, nullptr);
    EXPECT_EQ(own.initialFirstWeapon, static_cast<int>(1.2 * sword->getDrawChance()))
        << "agility 40";

    fight->getLeftSide().hp = 149;
    fight->resetPlayersChanceState(fight->getRightRooster());
    EXPECT_GT(fight->getLeftSide().chances.consumable, 0) << "a potion below half HP";
    EXPECT_EQ(fight->getLeftSide().hp, 149) << "the player keeps his HP";
}

// The automatic choice outside the pattern varieties draws over the initial chances.
TEST(RaidFightSceneDrawTest, TheWeightedDrawOverTheInitialChances) {
    const struct {
        int punch, first, second, consumable;
        int roll;
        FightAction expected;
    } cases[] = {
        {-10, 30, 20, 0, 29, FightAction::FirstWeapon},
        {-10, 30, 20, 0, 30, FightAction::SecondWeapon},
        {-10, 30, 20, 10, 50, FightAction::Consumable},
        // The raidFightSceneGuardian's consumable at -10 takes its share off the second weapon's
        // band.
        {-10, 30, 20, -10, 39, FightAction::SecondWeapon},
        // A punch share of 0 or less counts 1 and goes with the first weapon.
        {0, 30, 20, 0, 30, FightAction::FirstWeapon},
        {-10, 1, 0, 0, 0, FightAction::Punch},
    };
    for (const auto& c : cases) {
        Galdora::DrawChanceHolder chances;
        chances.initialPunch = c.punch;
        chances.initialFirstWeapon = c.first;
        chances.initialSecondWeapon = c.second;
        chances.initialConsumable = c.consumable;
        engine::ScriptedRandomSource random;
        random.push(c.roll);
        EXPECT_EQ(RaidFightScene::drawAction(chances, random), c.expected)
            << c.punch << " " << c.first << " " << c.second << " " << c.consumable << " roll "
            << c.roll;
    }
}

}  // namespace
