#include "fight_scene_test.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/media/skeleton_animation.h"
#include "engine/testing/node_query.h"
#include "game/core/data/core_hooks.h"
#include "game/core/data/game_helpers.h"
#include "game/core/services/service_hooks.h"
#include "game/fight/rules/fight_rules.h"
#include "game/roosters/drawing/rooster_skeleton.h"

namespace fight_test {
namespace {

using Galdora::FightAction;
using Galdora::FightHUD;
using Galdora::FightScene;
using Galdora::GameType;

// The player: 150 HP, helmet and vest, sword and axe. The opponent: 140 HP, greaves and a
// sword. Both of race 1 with agility 20.
const std::string kFightScenePlayer =
    roosterJson(3000000001, 1, "[150, 20, 10, 20]", "[101, 102, 0, 211, 212, 0]");
const std::string kFightSceneOpponent =
    roosterJson(3000000077, 2, "[140, 18, 10, 20]", "[103, 0, 0, 211, 0, 0]");

std::string text(const rapidjson::Value& value) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    value.Accept(writer);
    return buffer.GetString();
}

const char* actionName(FightAction action) {
    static const char* const names[] = {"punch",  "weapon 1",   "weapon 2", "no item",
                                        "shield", "consumable", "rage"};
    const auto index = static_cast<size_t>(action);
    return index < std::size(names) ? names[index] : "?";
}

class FightSceneFlowTest : public FightSceneTest {
  protected:
    void SetUp() override {
        FightSceneTest::SetUp();
        Galdora::CoreHooks::get().showError = [this](const std::string& message) {
            shownErrors.push_back(message);
        };
        Galdora::ScreenOpenerLog::setRecorder(
            [this](const Galdora::ScreenOpenerCall& call) { openerCalls.push_back(call); });
        Galdora::ScreenOpeners::get().gameEndingPopup.set([this](Galdora::LayerExtension*,
                                                                 const rapidjson::Value& data,
                                                                 bool won, GameType type) {
            endings.push_back({text(data), won, type});
        });
    }
    void TearDown() override {
        Galdora::ScreenOpenerLog::setRecorder({});
        Galdora::ServiceHooks::reset();
        FightSceneTest::TearDown();
    }

    // The fight in a scene of its own pushed over the test's scene, so that a pop shows.
    RecordingFightScene* pushFight(GameType type = GameType::Campaign) {
        RecordingFightScene* fight = RecordingFightScene::create(type, kFightId);
        if (fight == nullptr) {
            return nullptr;
        }
        engine::Scene* own = engine::Scene::create();
        own->addChild(fight);
        director()->pushScene(own);
        frames.tick();
        return fight;
    }
    bool popped() const { return director()->getRunningScene() == scene; }
    // A fight entered whose turns stand still, for looking at its parts.
    RecordingFightScene* stillFight(GameType type = GameType::Campaign) {
        RecordingFightScene* fight = startFight(type);
        if (fight != nullptr) {
            fight->setState(FightScene::EndingShown);
        }
        return fight;
    }
    static bool ended(const RecordingFightScene* fight) {
        return fight->getState() == FightScene::Won || fight->getState() == FightScene::Lost;
    }

    struct Ending {
        std::string data;
        bool won = false;
        GameType type = GameType::Arena;
    };
    std::vector<Ending> endings;
    std::vector<std::string> shownErrors;
    std::vector<Galdora::ScreenOpenerCall> openerCalls;
};

// --- The whole fight -----------------------------------------------------------------------

// A fight of variety 1 from fixed seeds: every action takes at most its damage off the
// defender (never below 0) and nothing off the attacker, the attacker changes after each action,
// the last action leaves one side at 0 HP, and the commit reports exactly what the fight did.
TEST_F(FightSceneFlowTest, AutomaticFightLogsItsTurnsAndCommitsWhatHappened) {
    setFighters(kFightScenePlayer, kFightSceneOpponent);
    scriptCommit(kCampCommit, engine::ScriptedHttpTransport::Reply::of(
                                  200, R"({"msg": "OK", "data": {"gold": 12}})"));
    RecordingFightScene* fight = pushFight();
    ASSERT_NE(fight, nullptr);
    ASSERT_TRUE(runUntil([&] { return fight->getState() == FightScene::EndingShown; }));

    std::ostringstream log;
    int leftHp = 150;
    int rightHp = 140;
    std::map<int, int> leftUses;
    for (size_t i = 0; i < fight->turns.size(); ++i) {
        const Turn& turn = fight->turns[i];
        log << (turn.left ? "player  " : "opponent") << " " << actionName(turn.action) << " "
            << turn.damage << " -> " << turn.leftHp << "/" << turn.rightHp << "\n";
        // The damage is shared out over the impacts in whole points, never more than it is.
        const int before = turn.left ? rightHp : leftHp;
        const int after = turn.left ? turn.rightHp : turn.leftHp;
        EXPECT_LE(before - after, turn.damage) << "turn " << i;
        EXPECT_TRUE(turn.damage == 0 ? after == before : after < before || after == 0)
            << "turn " << i;
        EXPECT_EQ(turn.left ? turn.leftHp : turn.rightHp, turn.left ? leftHp : rightHp)
            << "turn " << i;
        leftHp = turn.leftHp;
        rightHp = turn.rightHp;
        if (i > 0) {
            EXPECT_NE(turn.left, fight->turns[i - 1].left) << "turn " << i;
        }
        if (turn.left &&
            (turn.action == FightAction::FirstWeapon || turn.action == FightAction::SecondWeapon)) {
            ++leftUses[static_cast<int>(turn.action)];
        }
    }
    std::cout << log.str();
    ASSERT_GE(fight->turns.size(), 2u);
    EXPECT_TRUE(leftHp == 0 || rightHp == 0);
    const bool won = rightHp == 0;

    const auto sent = sentTo(kCampCommit);
    ASSERT_EQ(sent.size(), 1u);
    std::cout << sent[0].body << "\n";
    // The fixed seeds' fight, whole; the checks below tie it to the turn log.
    EXPECT_EQ(sent[0].body,
              R"({"playerItems":[[101,1],[102,1],[0,0],[211,18],[212,13],[0,0]],)"
              R"("opponentItems":[[103,1],[0,0],[0,0],[211,30],[0,0],[0,0]],)"
              R"("fightId":9000000000123,"winner":true,"roosterId":3000000001,)"
              R"("robotRoosterId":3000000077,"fightInfo":[1,1,29,0,0,0,0],"BackgroundType":3,)"
              R"("FightVariety":1,"PlayerRemainingHp":8})");
    const rapidjson::Document body = parse(sent[0].body);
    EXPECT_EQ(text(body["playerItems"]), "[[101,1],[102,1],[0,0],[211," +
                                             std::to_string(leftUses[1]) + "],[212," +
                                             std::to_string(leftUses[2]) + "],[0,0]]");
    EXPECT_EQ(body["fightId"].GetInt64(), kFightId);
    EXPECT_EQ(body["winner"].GetBool(), won);
    EXPECT_EQ(body["roosterId"].GetInt64(), 3000000001);
    EXPECT_EQ(body["robotRoosterId"].GetInt64(), 3000000077);
    EXPECT_EQ(body["BackgroundType"].GetInt(), fight->getBackgroundNumber());
    EXPECT_EQ(body["FightVariety"].GetInt(), 1);
    EXPECT_EQ(body["PlayerRemainingHp"].GetInt(), leftHp);
    EXPECT_EQ(body["fightInfo"].Size(), 7u);
    EXPECT_FALSE(body.HasMember("weaponUsage"));
    EXPECT_FALSE(body.HasMember("dungeonId"));

    ASSERT_EQ(endings.size(), 1u);
    EXPECT_EQ(endings[0].data, R"({"gold":12})");
    EXPECT_EQ(endings[0].won, won);
    EXPECT_EQ(endings[0].type, GameType::Campaign);
    EXPECT_EQ(fight->getHUD()->getHp(true), leftHp);
    EXPECT_EQ(fight->getHUD()->getHp(false), rightHp);
}

// Automatic fights of every variety end, whatever the roosters carry and whether the catalogue
// has a rage weapon: bare roosters (as the campaign's robots are) must not raise their shields
// for ever, and a full rage bar without a rage weapon must not ask for the rage attack for ever.
TEST_F(FightSceneFlowTest, AutomaticFightsOfEveryVarietyEnd) {
    struct Equipment {
        const char* name;
        const char* player;
        const char* opponent;
    };
    const Equipment equipment[] = {
        {"bare against armed", "[0, 0, 0, 0, 0, 0]", "[103, 0, 0, 211, 212, 0]"},
        {"armed against bare", "[101, 0, 0, 211, 212, 0]", "[0, 0, 0, 0, 0, 0]"},
        {"both bare", "[0, 0, 0, 0, 0, 0]", "[0, 0, 0, 0, 0, 0]"},
        {"weapons only", "[0, 0, 0, 211, 0, 0]", "[0, 0, 0, 0, 212, 0]"},
        {"consumables only", "[0, 0, 0, 0, 0, 301]", "[0, 0, 0, 0, 0, 303]"},
    };
    rapidjson::Document withoutRage = fixture("fight/base_info.json");
    rapidjson::Value& weapons = withoutRage["data"]["weapons"];
    for (auto it = weapons.Begin(); it != weapons.End(); ++it) {
        if ((*it)["id"].GetInt() == 202) {
            weapons.Erase(it);
            break;
        }
    }
    // Fights of a few hundred turns at most; a fight that never ends runs far beyond this.
    constexpr int kMaxTurns = 400;
    engine::FrameDriver coarse(0.05f);
    for (bool rageItem : {true, false}) {
        if (!rageItem) {
            ASSERT_TRUE(shop()->initFromServer(withoutRage));
            ASSERT_EQ(Galdora::FightRules::getRageItem(), nullptr);
        }
        for (int variety = 0; variety <= 4; ++variety) {
            for (const Equipment& items : equipment) {
                for (int seed = 1; seed <= 4; ++seed) {
                    SCOPED_TRACE(std::string(items.name) + ", variety " + std::to_string(variety) +
                                 ", seed " + std::to_string(seed) +
                                 (rageItem ? "" : ", no rage weapon"));
                    login(variety);
                    engine::Random::seed(static_cast<uint32_t>(seed));
                    engine::Random::seedLrand48(seed);
                    setFighters(roosterJson(3000000001, 1, "[60, 20, 10, 20]", items.player),
                                roosterJson(3000000077, 2, "[60, 18, 10, 20]", items.opponent));
                    RecordingFightScene* fight = startFight();
                    ASSERT_NE(fight, nullptr);
                    fight->automaticFight();
                    ASSERT_TRUE(coarse.runUntil(
                        [&] { return ended(fight) || fight->getTurnCount() > kMaxTurns; },
                        kMaxTurns * 200));
                    EXPECT_TRUE(ended(fight)) << fight->getTurnCount() << " turns";
                    const int leftHp = fight->getLeftSide().hp;
                    const int rightHp = fight->getRightSide().hp;
                    EXPECT_TRUE((leftHp == 0) != (rightHp == 0)) << leftHp << "/" << rightHp;
                    EXPECT_EQ(fight->getState() == FightScene::Won, rightHp == 0);
                    fight->removeFromParent();
                    coarse.tick();
                }
            }
        }
    }
}

// A commit reply without "data" still ends the fight in its ending, with empty rewards (one
// with a number that reads as infinity is the next test's).
TEST_F(FightSceneFlowTest, ReplyWithoutUsableDataStillOpensTheEnding) {
    for (const char* reply : {R"({"msg": "OK"})"}) {
        SCOPED_TRACE(reply);
        endings.clear();
        setFighters(kFightScenePlayer, kFightSceneOpponent);
        scriptCommit(kCampCommit, engine::ScriptedHttpTransport::Reply::of(200, reply));
        RecordingFightScene* fight = pushFight();
        ASSERT_NE(fight, nullptr);
        ASSERT_TRUE(runUntil([&] { return fight->getState() == FightScene::EndingShown; }));
        ASSERT_EQ(endings.size(), 1u);
        EXPECT_EQ(endings[0].data, "{}");
        EXPECT_FALSE(popped());
        director()->popScene();
        ASSERT_TRUE(runUntil([&] { return popped(); }));
    }
}

// A reply number that reads as infinity, which JSON text cannot hold, still reaches the ending
// with the rest of the rewards.
TEST_F(FightSceneFlowTest, ReplyWithAnInfiniteNumberStillOpensTheEnding) {
    std::vector<std::pair<int, bool>> shown;  // gold, and whether the huge number came as infinity
    Galdora::ScreenOpeners::get().gameEndingPopup.set(
        [&](Galdora::LayerExtension*, const rapidjson::Value& data, bool, GameType) {
            shown.emplace_back(
                data["gold"].GetInt(),
                data["experience"].IsDouble() && std::isinf(data["experience"].GetDouble()));
        });
    setFighters(kFightScenePlayer, kFightSceneOpponent);
    scriptCommit(kCampCommit,
                 engine::ScriptedHttpTransport::Reply::of(
                     200, R"({"msg": "OK", "data": {"gold": 7, "experience": 2e308}})"));
    RecordingFightScene* fight = pushFight();
    ASSERT_NE(fight, nullptr);
    ASSERT_TRUE(runUntil([&] { return fight->getState() == FightScene::EndingShown; }));
    EXPECT_EQ(shown, (std::vector<std::pair<int, bool>>{{7, true}}));
    EXPECT_FALSE(popped());
}

// An ending popup that cannot be built (unset, or throwing on the reply) pops the fight.
TEST_F(FightSceneFlowTest, EndingThatCannotBeBuiltPopsTheFight) {
    for (bool throws : {false, true}) {
        SCOPED_TRACE(throws ? "throws" : "unset");
        if (throws) {
            Galdora::ScreenOpeners::get().gameEndingPopup.set(
                [](Galdora::LayerExtension*, const rapidjson::Value&, bool, GameType) {
                    throw std::runtime_error("bad reply");
                });
        } else {
            Galdora::ScreenOpeners::get().gameEndingPopup.set({});
        }
        setFighters(kFightScenePlayer, kFightSceneOpponent);
        scriptCommit(kCampCommit, engine::ScriptedHttpTransport::Reply::of(
                                      200, R"({"msg": "OK", "data": {"gold": 1}})"));
        RecordingFightScene* fight = pushFight();
        ASSERT_NE(fight, nullptr);
        ASSERT_TRUE(runUntil([&] { return popped(); }));
    }
}

// Four failed commits are each sent again with the same body (the log closes once); the fifth
// failure leaves the fight with a message and no ending.
TEST_F(FightSceneFlowTest, FailedCommitIsResentFourTimesThenTheFightLeaves) {
    login(2);  // a pattern variety: the body carries the whole log
    setFighters(kFightScenePlayer, kFightSceneOpponent);
    scriptCommit(kCampCommit, engine::ScriptedHttpTransport::Reply::of(500));
    RecordingFightScene* fight = pushFight();
    ASSERT_NE(fight, nullptr);
    ASSERT_TRUE(runUntil([&] { return popped(); }));
    frames.runFrames(10);

    const auto sent = sentTo(kCampCommit);
    ASSERT_EQ(sent.size(), 5u);
    for (const auto& request : sent) {
        EXPECT_EQ(request.body, sent[0].body);
    }
    const rapidjson::Document body = parse(sent[0].body);
    ASSERT_TRUE(body.HasMember("weaponUsage"));
    // The five closing steps of the log, once.
    EXPECT_EQ(body["weaponUsage"].Size(), 5u);
    EXPECT_TRUE(endings.empty());
    ASSERT_FALSE(shownErrors.empty());
    EXPECT_EQ(shownErrors.back(),
              Galdora::GameHelpers::getLocalString(FightScene::kCommitFailedKey));
}

// A clan commit refused by the server (cause 5) leaves at once, without resending.
TEST_F(FightSceneFlowTest, RefusedClanCommitLeavesAtOnce) {
    setFighters(kFightScenePlayer, kFightSceneOpponent);
    const std::string clanCommit = "/gdfight/clan/commit";
    scriptCommit(clanCommit, engine::ScriptedHttpTransport::Reply::of(200, R"({"msg": "NOPE"})"));
    RecordingFightScene* fight = pushFight(GameType::Clan);
    ASSERT_NE(fight, nullptr);
    ASSERT_TRUE(runUntil([&] { return popped(); }));
    EXPECT_EQ(sentTo(clanCommit).size(), 1u);
    EXPECT_TRUE(endings.empty());
}

// A rooster whose base HP is 0 (a server record without stats) fights and loses at once.
TEST_F(FightSceneFlowTest, RoosterWithoutHpFightsWithoutACrash) {
    setFighters(roosterJson(3000000001, 1, "[]", "[0, 0, 0, 211, 0, 0]"), kFightSceneOpponent);
    scriptCommit(kCampCommit,
                 engine::ScriptedHttpTransport::Reply::of(200, R"({"msg": "OK", "data": {}})"));
    RecordingFightScene* fight = pushFight();
    ASSERT_NE(fight, nullptr);
    ASSERT_TRUE(runUntil([&] { return fight->getState() == FightScene::EndingShown; }));
    EXPECT_FALSE(parse(sentTo(kCampCommit).at(0).body)["winner"].GetBool());
    EXPECT_EQ(fight->getHUD()->getHpBarPercent(true), 0);
    EXPECT_EQ(fight->getHUD()->getLowHealthMask(true)->getOpacity(), 0);
}

// Kinds without a commit of their own end with empty rewards; a replay ends by leaving.
TEST_F(FightSceneFlowTest, KindsWithoutCommitEndWithoutRequest) {
    struct Case {
        GameType type;
        bool ending;
    };
    for (const Case c : {Case{GameType::Friend, true}, Case{GameType::Replay, false}}) {
        SCOPED_TRACE(static_cast<int>(c.type));
        endings.clear();
        setFighters(kFightScenePlayer, kFightSceneOpponent);
        // Held: a replay pops itself at the end.
        const engine::RefPtr<RecordingFightScene> fight(pushFight(c.type));
        ASSERT_TRUE(fight);
        EXPECT_EQ(fight->getAutomatic(), c.type == GameType::Replay);
        ASSERT_TRUE(runUntil([&] { return fight->getState() == FightScene::EndingShown; }));
        EXPECT_EQ(endings.size(), c.ending ? 1u : 0u);
        frames.tick();
        EXPECT_EQ(popped(), !c.ending);
        if (!popped()) {
            fight->pop();
            frames.tick();
        }
    }
    EXPECT_TRUE(http->sent().empty());
}

// --- Start of the fight ----------------------------------------------------------------------

// The player's items wear by one use at the start: all of them, a dungeon's consumables only,
// nothing in pattern training.
TEST_F(FightSceneFlowTest, ItemsWearByOneUseAtTheStart) {
    struct Case {
        GameType type;
        int helmet;
        int sword;
        int bomb;
    };
    const Case cases[] = {{GameType::Campaign, 4, 2, 0},
                          {GameType::Dungeon, 5, 3, 0},
                          {GameType::PatternTraining, 5, 3, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        ASSERT_TRUE(inventory()->init(parse(
            R"({"inventories": [[101, 1, 5, 0, 0], [211, 1, 3, 0, 0], [303, 1, 1, 0, 0]]})")));
        setFighters(roosterJson(3000000001, 1, "[150, 20, 10, 20]", "[101, 0, 0, 211, 0, 303]"),
                    kFightSceneOpponent);
        ASSERT_NE(startFight(c.type), nullptr);
        EXPECT_EQ(inventory()->getInvetoryItemData(101)->getRemainingUses(), c.helmet);
        EXPECT_EQ(inventory()->getInvetoryItemData(211)->getRemainingUses(), c.sword);
        EXPECT_EQ(inventory()->getInvetoryItemData(303)->getRemainingUses(), c.bomb);
    }
}

TEST_F(FightSceneFlowTest, MissingFightRoosterMakesNoFight) {
    ASSERT_TRUE(roosters()->initPlayerRoostersData(parse(kFightScenePlayer)));
    EXPECT_EQ(RecordingFightScene::create(GameType::Campaign, kFightId), nullptr);
    engine::Scene* empty = FightScene::createScene(GameType::Campaign, kFightId);
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->getChildren().empty());
}

// During the tutorial time stands still from entering until the tutorial step closes.
TEST_F(FightSceneFlowTest, TutorialFreezesTimeUntilItsStepCloses) {
    user()->setTutorialStep(7);
    std::vector<int> started;
    Galdora::ServiceHooks::TutorialCloseCallback close;
    auto& hooks = Galdora::ServiceHooks::get();
    hooks.startTutorialStep = [&](int step, Galdora::LayerExtension*,
                                  const std::vector<engine::Node*>&) {
        started.push_back(step);
        return true;
    };
    hooks.setTutorialCloseCallback = [&](Galdora::ServiceHooks::TutorialCloseCallback callback) {
        close = std::move(callback);
    };
    setFighters(kFightScenePlayer, kFightSceneOpponent);
    RecordingFightScene* fight = pushFight();
    ASSERT_NE(fight, nullptr);
    frames.runFrames(120);
    EXPECT_EQ(started, std::vector<int>{7});
    EXPECT_EQ(timeScale(), 0);
    EXPECT_TRUE(fight->turns.empty());
    EXPECT_FALSE(fight->getLeftAttacks())
        << "the right side is drawn so that the player acts first";

    ASSERT_TRUE(close);
    close(7, {});
    EXPECT_EQ(timeScale(), 1);
    ASSERT_TRUE(runUntil([&] { return !fight->turns.empty(); }));
    EXPECT_TRUE(fight->turns[0].left);
}

// Without a tutorial step to close, the tutorial fight does not stay frozen.
TEST_F(FightSceneFlowTest, TutorialStepThatDoesNotStartLeavesTimeRunning) {
    user()->setTutorialStep(7);
    setFighters(kFightScenePlayer, kFightSceneOpponent);
    ASSERT_NE(pushFight(), nullptr);
    EXPECT_EQ(timeScale(), 1);
}

// --- Actions ---------------------------------------------------------------------------------

// Variety 0 in manual play: the player's choice comes from the action popup.
class ManualFightTest : public FightSceneFlowTest {
  protected:
    void SetUp() override {
        FightSceneFlowTest::SetUp();
        login(0);
        Galdora::ScreenOpeners::get().selectActionPopup.set([this](FightScene*) { ++asked; });
    }
    // Runs until the player is asked for an action, at most 20 s.
    bool untilPlayerAsked(RecordingFightScene* fight) {
        const int before = asked;
        return runUntil(
            [&] { return asked > before && fight->getState() == FightScene::WaitingForAction; },
            60 * 20);
    }
    int asked = 0;
};

// A raised shield makes the next action against that side a dodge with 0 damage and lowers it.
TEST_F(ManualFightTest, ShieldTurnsTheNextActionIntoADodge) {
    setFighters(kFightScenePlayer, kFightSceneOpponent);
    RecordingFightScene* fight = pushFight();
    ASSERT_NE(fight, nullptr);
    ASSERT_TRUE(untilPlayerAsked(fight));
    const int hp = fight->getLeftSide().hp;
    fight->doAction(FightAction::Shield, 1, 1);
    EXPECT_TRUE(fight->getLeftSide().shieldUp);
    ASSERT_TRUE(untilPlayerAsked(fight));
    ASSERT_GE(fight->turns.size(), 2u);
    const Turn& opponent = fight->turns.back();
    EXPECT_FALSE(opponent.left);
    EXPECT_EQ(opponent.damage, 0);
    EXPECT_EQ(fight->getLeftSide().hp, hp);
    EXPECT_FALSE(fight->getLeftSide().shieldUp);
}

// A consumable does not end the turn: the same rooster acts again, with a combo of 1.
TEST_F(ManualFightTest, ConsumableKeepsTheTurn) {
    setFighters(roosterJson(3000000001, 1, "[150, 20, 10, 20]", "[101, 0, 0, 211, 0, 303]"),
                kFightSceneOpponent);
    RecordingFightScene* fight = pushFight();
    ASSERT_NE(fight, nullptr);
    ASSERT_TRUE(untilPlayerAsked(fight));
    const size_t before = fight->turns.size();
    fight->doAction(FightAction::Consumable, 1, 1);
    ASSERT_TRUE(untilPlayerAsked(fight));
    ASSERT_EQ(fight->turns.size(), before + 1);
    EXPECT_TRUE(fight->turns.back().left);
    EXPECT_EQ(fight->getComboCount(), 1);
    EXPECT_TRUE(fight->getComboSprite()->isVisible());
    EXPECT_EQ(
        roosters()->getPlayerRoosterData()->getAllocatedItem(Galdora::RoosterItemSlot::Consumable),
        nullptr);
}

// Outside the awaited state an action does nothing.
TEST_F(ManualFightTest, ActionOutsideItsStateIsIgnored) {
    setFighters(kFightScenePlayer, kFightSceneOpponent);
    RecordingFightScene* fight = pushFight();
    ASSERT_NE(fight, nullptr);
    ASSERT_TRUE(untilPlayerAsked(fight));
    fight->doAction(FightAction::Punch, 1, 1);
    const int state = fight->getState();
    fight->doAction(FightAction::Punch, 1, 1);
    EXPECT_EQ(fight->getState(), state);
}

// The ankh revives the defender to its share of the total HP instead of ending the fight.
TEST_F(ManualFightTest, AnkhRevivesTheDefender) {
    setFighters(kFightScenePlayer,
                roosterJson(3000000077, 2, "[10, 18, 10, 20]", "[0, 0, 0, 0, 0, 302]"));
    RecordingFightScene* fight = pushFight();
    ASSERT_NE(fight, nullptr);
    ASSERT_TRUE(untilPlayerAsked(fight));
    fight->doAction(FightAction::FirstWeapon, 1, 1);
    ASSERT_TRUE(runUntil([&] { return fight->getState() == FightScene::Reviving; }, 600));
    ASSERT_TRUE(runUntil([&] { return fight->getState() != FightScene::Reviving; }, 600));
    EXPECT_EQ(fight->getRightSide().hp, 3);  // 0.35 of 10
    EXPECT_EQ(roosters()->getOpponentRoosterData()->getAllocatedItem(
                  Galdora::RoosterItemSlot::Consumable),
              nullptr);
    EXPECT_FALSE(ended(fight));
}

// --- Speed and play mode ---------------------------------------------------------------------

// Fast speed works only in automatic play; manual play always returns to normal time.
TEST_F(FightSceneFlowTest, FastSpeedOnlyInAutomaticPlay) {
    login(0);
    setFighters(kFightScenePlayer, kFightSceneOpponent);
    RecordingFightScene* fight = startFight();
    ASSERT_NE(fight, nullptr);
    FightHUD* hud = fight->getHUD();
    EXPECT_EQ(hud->getPlayMode(), FightHUD::kManual);

    fight->fastSpeedFight();
    EXPECT_EQ(timeScale(), 1);
    hud->onSpeedButton();
    EXPECT_EQ(timeScale(), 1);
    EXPECT_EQ(hud->getPlayMode(), FightHUD::kManual);

    hud->onModeButton();
    EXPECT_TRUE(fight->getAutomatic());
    hud->onSpeedButton();
    EXPECT_EQ(hud->getPlayMode(), FightHUD::kAutomaticFast);
    EXPECT_EQ(timeScale(), 4);
    hud->onSpeedButton();
    EXPECT_EQ(timeScale(), 1);
    hud->onSpeedButton();
    EXPECT_EQ(timeScale(), 4);
    hud->onModeButton();
    EXPECT_FALSE(fight->getAutomatic());
    EXPECT_FALSE(fight->getFastSpeed());
    EXPECT_EQ(timeScale(), 1);

    // After the fight the buttons do nothing.
    hud->onModeButton();
    hud->fightFinished();
    hud->onSpeedButton();
    hud->onModeButton();
    EXPECT_EQ(hud->getPlayMode(), FightHUD::kAutomatic);
    EXPECT_EQ(timeScale(), 1);
}

// The buttons shown by play mode, fight variety and kind.
TEST_F(FightSceneFlowTest, HudButtonsFollowModeVarietyAndKind) {
    struct Case {
        int variety;
        GameType type;
        bool menu;
        int mode;
        const char* shown;  // AUTO_FIGHT, FAST_SPEED, NORMAL_SPEED, MANUAL_FIGHT as 0/1
    };
    const Case cases[] = {
        {0, GameType::Campaign, true, FightHUD::kManual, "1000"},
        {1, GameType::Campaign, true, FightHUD::kAutomatic, "0100"},
        {2, GameType::Campaign, true, FightHUD::kManual, "1000"},
        {3, GameType::Campaign, false, FightHUD::kManual, "1000"},
        {4, GameType::Campaign, false, FightHUD::kManual, "1000"},
        {0, GameType::Replay, true, FightHUD::kAutomatic, "0100"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("variety " + std::to_string(c.variety) + " type " +
                     std::to_string(static_cast<int>(c.type)));
        login(c.variety);
        setFighters(kFightScenePlayer, kFightSceneOpponent);
        RecordingFightScene* fight = startFight(c.type);
        ASSERT_NE(fight, nullptr);
        FightHUD* hud = fight->getHUD();
        EXPECT_EQ(hud->getMenu()->isVisible(), c.menu);
        EXPECT_EQ(hud->getPlayMode(), c.mode);
        std::string shown;
        for (const char* name : {"AUTO_FIGHT", "FAST_SPEED", "NORMAL_SPEED", "MANUAL_FIGHT"}) {
            shown += hud->getButton(name)->isVisible() ? '1' : '0';
        }
        EXPECT_EQ(shown, c.shown);
        EXPECT_FALSE(hud->getButton("EXIT")->isVisible());
        fight->removeFromParent();
    }
}

// --- HUD -------------------------------------------------------------------------------------

class FightHudTest : public FightSceneFlowTest {
  protected:
    void SetUp() override {
        FightSceneFlowTest::SetUp();
        setFighters(kFightScenePlayer, kFightSceneOpponent);
        fight = stillFight();
        ASSERT_NE(fight, nullptr);
        hud = fight->getHUD();
    }
    RecordingFightScene* fight = nullptr;
    FightHUD* hud = nullptr;
};

TEST_F(FightHudTest, HpBarsAndDamageBarFade) {
    struct Case {
        int hp;
        float percent;
    };
    for (const Case c : {Case{150, 100}, Case{75, 50}, Case{7, 5}, Case{1, 5}, Case{0, 0}}) {
        SCOPED_TRACE(c.hp);
        hud->decreaseHP(c.hp, 140);
        frames.tick();
        EXPECT_FLOAT_EQ(hud->getHpBarPercent(true), c.percent);
    }
    hud->decreaseHP(150, 140);
    hud->decreaseHP(60, 140);
    frames.tick();
    EXPECT_FLOAT_EQ(hud->getDamageBarPercent(true), 100);
    const engine::Node* label = engine::NodeQuery::findByText(hud, " R1 (60/150) ");
    EXPECT_NE(label, nullptr);
    EXPECT_EQ(hud->getLowHealthMask(true)->getOpacity(), 155);
    EXPECT_EQ(hud->getLowHealthMask(false)->getOpacity(), 155);
    frames.runSeconds(1);
    hud->decreaseHP(150, 140);
    frames.tick();
    EXPECT_EQ(hud->getLowHealthMask(true)->getOpacity(), 0);
}

// Rage of 24 makes two orbs: the counter rises at once, the bar when they land.
TEST_F(FightHudTest, RageOrbsFillTheBarWhenTheyLand) {
    hud->addRageOrb(24, true);
    EXPECT_EQ(hud->getRage(true), 24);
    frames.tick();
    EXPECT_EQ(engine::NodeQuery::findAllOf<engine::SkeletonAnimation>(hud).size(), 2u);
    EXPECT_FLOAT_EQ(hud->getRageFill(true), 0);
    frames.runSeconds(1.6f);
    EXPECT_FLOAT_EQ(hud->getRageFill(true), 24);
    EXPECT_TRUE(engine::NodeQuery::findAllOf<engine::SkeletonAnimation>(hud).empty());
    EXPECT_FALSE(hud->getCanUseRage(true));
    hud->addRageOrb(76, true);
    EXPECT_TRUE(hud->getCanUseRage(true));
    hud->resetRage(true);
    EXPECT_EQ(hud->getRage(true), 0);
    EXPECT_FLOAT_EQ(hud->getRageFill(true), 0);

    // A raid boss can rage at once.
    hud->raidSetBossRage();
    EXPECT_TRUE(hud->getCanUseRage(false));
    hud->raidDisableRageHUD();
    EXPECT_FALSE(hud->getLeftRageBarBg()->isVisible());
}

// --- Presentation ----------------------------------------------------------------------------

TEST_F(FightSceneFlowTest, BackgroundByConfigurationAndKind) {
    struct Case {
        int maximum;
        GameType type;
        int raidBackground;
        int expected;  // 0: any of 1..maximum
    };
    const Case cases[] = {
        {1, GameType::Campaign, 0, 1}, {7, GameType::PatternTraining, 0, 1},
        {7, GameType::Raid, 6, 6},     {7, GameType::Raid, 9, 0},
        {7, GameType::Campaign, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.maximum) + " " + std::to_string(static_cast<int>(c.type)) +
                     " " + std::to_string(c.raidBackground));
        loadConfig({{"fightMaxBackgrounds", c.maximum}});
        Galdora::ServiceHooks::get().raidBackgroundNumber = [c] { return c.raidBackground; };
        setFighters(kFightScenePlayer, kFightSceneOpponent);
        RecordingFightScene* fight = startFight(c.type);
        ASSERT_NE(fight, nullptr);
        const int number = fight->getBackgroundNumber();
        if (c.expected != 0) {
            EXPECT_EQ(number, c.expected);
        } else {
            EXPECT_GE(number, 1);
            EXPECT_LE(number, c.maximum);
        }
        EXPECT_EQ(fight->getMusicPath(), "music/bgm_" + std::to_string(number) + ".mp3");
        ASSERT_NE(fight->getBackground(), nullptr);
        // Backgrounds 1, 2 and 5 have a far layer behind the main one.
        const bool far = number == 1 || number == 2 || number == 5;
        const auto& layers = fight->getCameraNode()->getChildren();
        EXPECT_EQ(
            std::count_if(layers.begin(), layers.end(),
                          [](const engine::Node* layer) { return layer->getLocalZOrder() == -10; }),
            far ? 1 : 0);
        fight->removeFromParent();
    }
}

TEST_F(FightSceneFlowTest, FeedbackAndDamageLabels) {
    login(0);
    setFighters(kFightScenePlayer, kFightSceneOpponent);
    RecordingFightScene* fight = stillFight();
    ASSERT_NE(fight, nullptr);
    const engine::Size visible = director()->getVisibleSize();

    fight->showFeedback(FightScene::FeedbackType::Critical);
    fight->showFeedback(static_cast<FightScene::FeedbackType>(7));
    const engine::Node* critical =
        engine::NodeQuery::findFirst(fight, [](const engine::Node* node) {
            const auto* sprite = dynamic_cast<const engine::Sprite*>(node);
            return sprite != nullptr && sprite->getSpriteFrame() != nullptr &&
                   sprite->getSpriteFrame()->getName() == "FIGHTSCENE_Critical.png";
        });
    ASSERT_NE(critical, nullptr);
    EXPECT_EQ(critical->getPosition(), engine::Vec2(visible.width / 2, visible.height / 2));

    fight->showDamageLabel(engine::Vec2(100, 100), 37, false);
    frames.runSeconds(0.85f);
    EXPECT_NE(engine::NodeQuery::findByText(fight, " 37 "), nullptr);
    frames.runSeconds(0.1f);
    EXPECT_EQ(engine::NodeQuery::findByText(fight, " 37 "), nullptr);
}

// The camera node tilts towards a side and comes back; unfocusing a resting camera keeps it.
TEST_F(FightSceneFlowTest, FocusMovesTheCameraAndBack) {
    login(0);
    setFighters(kFightScenePlayer, kFightSceneOpponent);
    RecordingFightScene* fight = stillFight();
    ASSERT_NE(fight, nullptr);
    engine::Node* camera = fight->getCameraNode();
    const engine::Vec2 middle = camera->getPosition();
    fight->unFocus();
    frames.runSeconds(0.6f);
    EXPECT_EQ(camera->getRotation(), 0);
    EXPECT_EQ(camera->getScale(), 1);
    EXPECT_EQ(camera->getPosition(), middle);

    fight->focusOnRooster(true);
    frames.runSeconds(0.6f);
    EXPECT_FLOAT_EQ(camera->getRotation(), 5);
    EXPECT_FLOAT_EQ(camera->getScale(), 1.3f);
    EXPECT_FLOAT_EQ(camera->getPosition().x, middle.x + 50);
    fight->unFocus();
    frames.runSeconds(0.6f);
    EXPECT_FLOAT_EQ(camera->getRotation(), 0);
    EXPECT_FLOAT_EQ(camera->getPosition().x, middle.x);

    fight->toggleGrayLayer(true);
    EXPECT_TRUE(fight->getDimmingLayer()->isVisible());
    fight->toggleGrayLayer(false);
    EXPECT_FALSE(fight->getDimmingLayer()->isVisible());
}

// The first rage focus of a tutorial fight pauses it for the rage tutorial; once that closed,
// focusing only moves the camera.
TEST_F(FightSceneFlowTest, RageTutorialPausesTheFightOnce) {
    user()->setTutorialStep(7);
    std::vector<int> started;
    std::vector<size_t> nodeCounts;
    Galdora::ServiceHooks::TutorialCloseCallback close;
    auto& hooks = Galdora::ServiceHooks::get();
    hooks.startTutorialStep = [&](int step, Galdora::LayerExtension*,
                                  const std::vector<engine::Node*>& nodes) {
        started.push_back(step);
        nodeCounts.push_back(nodes.size());
        return true;
    };
    hooks.setTutorialCloseCallback = [&](Galdora::ServiceHooks::TutorialCloseCallback callback) {
        close = std::move(callback);
    };
    setFighters(kFightScenePlayer, kFightSceneOpponent);
    RecordingFightScene* fight = startFight();
    ASSERT_NE(fight, nullptr);
    close(7, {});

    fight->focusOnRooster(false);
    EXPECT_TRUE(director()->isPaused());
    EXPECT_EQ(timeScale(), 0);
    EXPECT_TRUE(fight->getRageTutorialShown());
    close(8, {fight->getHUD()->getLeftRageBarBg()});
    EXPECT_FALSE(director()->isPaused());
    EXPECT_EQ(timeScale(), 1);
    EXPECT_TRUE(fight->getRageTutorialFinished());

    fight->focusOnRooster(false);
    EXPECT_FALSE(director()->isPaused());
    EXPECT_EQ(started, (std::vector<int>{7, 8}));
    EXPECT_EQ(nodeCounts, (std::vector<size_t>{0, 1}));
}

}  // namespace
}  // namespace fight_test
