// The online fight's pattern challenge on a running session, its targets placed by hand: what
// it hands the session (the action event queued for the other phone) and the turn flag.
#include "game/fight/online/fight_pattern_challenge.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "game/core/services/sound_manager.h"
#include "game/fight/online/fight_event.h"
#include "game/fight/online/fight_overlay.h"
#include "game/fight/online/online_screens_test.h"

namespace {

using Galdora::FightAbility;
using Galdora::FightAction;
using Galdora::FightEvent;
using Galdora::FightPatternChallenge;

// Three patterns that wait long before they move, so that a test can place the targets; a
// bonus list of one such pattern; limits 0.5 and 0.8 with radius 100; the scores
// [0, 0.5, 1, 1.5] on both sides.
constexpr const char* kFightPatternChallengeConfig = R"({
    "p": "[[0, [0, 0], [10, 0], 0, 0, 100, 1], [0, [0, 0], [10, 0], 0, 0, 101, 1], [0, [0, 0], [10, 0], 0, 0, 102, 1]]",
    "bp": "[[0, [0, 0], [10, 0], 0, 0, 100, 1]]",
    "weaponPatternConfig": [0.5, 0.8, 0.3, 100],
    "attackPatternBonus": [0, 0.5, 1, 1.5],
    "defensePatternBonus": [0, 0.5, 1, 1.5]})";

// The host's session with the local team attacking (race 1 with the sword, the axe and the
// potion against race 3).
class FightPatternChallengeTest : public fight_test::OnlineFightTest {
  protected:
    void SetUp() override {
        OnlineFightTest::SetUp();
        overlay.layer = Galdora::LayerExtension::create();
        scene->addChild(overlay.layer);
        // The interface is set before the session moves into the system; after that the test keeps
        // only the plain pointer, which the system owns.
        auto made = session();
        made->setUI(&overlay);
        system = std::make_unique<Galdora::FightSystem>(
            std::make_unique<fight_test::RecordingFightLink>());
        system->initiateFight(std::move(made), fight_test::RecordingFightLink::kLocalUserId);
        fight = system->getFight();
        ASSERT_TRUE(fight->startFight(true));
        // The tests rely on the first rooster attacking: its weapons decide the chances of the
        // roll.
        ASSERT_EQ(fight->getAttacker(), fight->getFighter(0, 0));
    }
    void TearDown() override {
        // The challenge was created with the session's plain pointer, so the fixture lets go of it
        // before the system that owns the session goes, and of both before the base fixture ends.
        held = nullptr;
        system.reset();
        OnlineFightTest::TearDown();
    }

    // The challenge of the action on the overlay in a turn that would pass, its targets
    // started by hand (no roll).
    FightPatternChallenge* open(FightAction action, bool defence = false,
                                const std::string& config = kFightPatternChallengeConfig) {
        // The rules must be loaded before create(), because the challenge takes its patterns,
        // limits and scores from them.
        EXPECT_TRUE(fight_test::loadFightRulesConfig(config));
        // Starting from true makes a later false proof that the challenge kept the turn.
        fight->setPassTurn(true);
        FightPatternChallenge* challenge =
            FightPatternChallenge::create(action, fight, defence, FightAbility::None, 7);
        if (challenge == nullptr) {
            return nullptr;
        }
        // A challenge leaves its parent once it has acted. This reference keeps it alive, so that
        // a test can still ask for its total, grades and parent.
        held = challenge;
        overlay.layer->pushPopup(challenge);
        // The roll goes before the first frame runs, so the call below and not the roll decides
        // when the targets start.
        overlay.layer->removeChildByName(FightPatternChallenge::kRollName);
        frames.tick();
        challenge->startTargetActions();
        frames.tick();
        return challenge;
    }
    // Puts the target of the tag at that distance to the right of the target point.
    static engine::Node* place(FightPatternChallenge* challenge, int tag, float distance) {
        // An unknown tag moves nothing and gives null. The offset is along x alone, so the
        // distance to the target point is exactly the number passed: with radius 100, 30 leaves a
        // share of 0.7, between the limits 0.5 and 0.8, and is graded good, while 5 leaves 0.95
        // and is perfect.
        engine::Node* target = challenge->getTarget(tag);
        if (target != nullptr) {
            target->setVisible(true);
            target->setPosition(challenge->getTargetCentre() + engine::Vec2(distance, 0));
        }
        return target;
    }
    // The action events the session queued for the other phone.
    std::vector<FightEvent> actionEvents() const {
        std::vector<FightEvent> events;
        for (const FightEvent& event : system->getOutbound()) {
            // Starting the fight can queue other events too, so the list is cut down to the
            // actions before it is counted.
            if (event.payloadType == FightEvent::Action) {
                events.push_back(event);
            }
        }
        return events;
    }

    // Names for the general-purpose fields of an action event: the integers carry the action, its
    // type and the perfect flag, the floats the two multipliers.
    struct Emitted {
        int action;
        float attack;
        float defence;
        int type;
        int perfect;
    };
    // Reads the queue anew at each call, so the same helper serves for "not yet" and for "now". No
    // action gives nullopt; more than one fails the test wherever it is called.
    std::optional<Emitted> emitted() const {
        const std::vector<FightEvent> events = actionEvents();
        EXPECT_LE(events.size(), 1u) << "one action per challenge";
        if (events.empty()) {
            return std::nullopt;
        }
        const FightEvent& e = events.front();
        return Emitted{e.paramInt, e.paramFloat, e.paramFloat2, e.paramInt2, e.paramInt3};
    }

    fight_test::RecordingOverlay overlay;
    std::unique_ptr<Galdora::FightSystem> system;
    Galdora::FightSession* fight = nullptr;
    engine::RefPtr<engine::Node> held;
};

TEST_F(FightPatternChallengeTest, AllPerfectWithThePerfectBonusTargetKeepsTheTurn) {
    FightPatternChallenge* challenge = open(FightAction::FirstWeapon);
    ASSERT_NE(challenge, nullptr);
    ASSERT_EQ(challenge->getPatternList()->getPatternsCount(), 3);
    const engine::Vec2 anywhere(10, 10);
    for (int tag = 0; tag < 3; ++tag) {
        place(challenge, tag, 5);
        // The tap is at a fixed spot and not on the target. What is graded is how far the current
        // target is from the target point.
        input.tap(anywhere);
    }
    EXPECT_TRUE(challenge->getBonusPatternsStarted());
    EXPECT_FALSE(emitted()) << "the bonus target is still out";
    // The bonus target takes the tag after the last regular one, so with tags 0 to 2 in use it is
    // 3.
    place(challenge, 3, 0);
    input.tap(anywhere);

    // 3 perfects of 1 and the bonus of 1.5 x 3: 7.5 / 3, at most 1.1.
    EXPECT_FLOAT_EQ(challenge->getTotal(), 7.5f);
    ASSERT_TRUE(emitted());
    EXPECT_EQ(emitted()->action, 1);
    // The limit applies to what is sent, not to the sum: getTotal() stays 7.5, 7.5 / 3 gives 2.5,
    // and 1.1 goes out.
    EXPECT_FLOAT_EQ(emitted()->attack, 1.1f);
    EXPECT_FLOAT_EQ(emitted()->defence, 1.0f);
    EXPECT_EQ(emitted()->type, static_cast<int>(Galdora::FightActionType::Execute));
    EXPECT_FALSE(fight->getPassTurn()) << "a perfect weapon attack keeps the turn";
    // A perfect grade is shown as 0, and the bonus target is shown like the three before it.
    EXPECT_EQ(overlay.feedback, (std::vector<int>{0, 0, 0, 0}));
    // Above the defending fighter.
    EXPECT_EQ(overlay.feedbackPositions[0],
              fight->getDefender()->getPosition() + engine::Vec2(0, 160));
    EXPECT_EQ(challenge->getParent(), nullptr) << "the challenge left";
}

TEST_F(FightPatternChallengeTest, OneGoodGradeShowsNoBonusAndEndsTheSeries) {
    struct Row {
        bool defence;
        FightAction action;
        bool passTurnAfter;
    };
    // A good grade in defence keeps the turn for the attacker (not with a punch); in attack it
    // hands it over.
    for (const Row& row :
         {Row{false, FightAction::FirstWeapon, true}, Row{true, FightAction::FirstWeapon, false},
          Row{true, FightAction::Punch, true}}) {
        SCOPED_TRACE(row.defence);
        // Each row gets a new session, because emitted() accepts one action and the turn flag must
        // not carry over from the row before.
        system->initiateFight(session(), fight_test::RecordingFightLink::kLocalUserId);
        fight = system->getFight();
        // The session was handed over without an interface, so it is set here, before the fight
        // starts.
        fight->setUI(&overlay);
        ASSERT_TRUE(fight->startFight(true));
        FightPatternChallenge* challenge = open(row.action, row.defence);
        ASSERT_NE(challenge, nullptr);
        for (const float distance : {5.0f, 30.0f, 0.0f}) {
            // getCurrentTarget() moves on with each grade, so the three distances go to three
            // targets: perfect, good, perfect.
            challenge->onTap(place(challenge, challenge->getCurrentTarget(), distance));
        }
        // One good grade among the three is enough to lose the bonus, so the action goes out right
        // after the third target.
        EXPECT_FALSE(challenge->getBonusPatternsStarted());
        EXPECT_FALSE(challenge->getBonusHolder().holder->isVisible());
        ASSERT_TRUE(emitted());
        // 1 + 0.5 + 1 over 3.
        const float multiplier = 2.5f / 3;
        EXPECT_EQ(emitted()->action, static_cast<int>(row.action));
        // 2.5 / 3 is about 0.83 and goes to the side that was graded; the other side stays at 1,
        // which changes nothing in a product.
        EXPECT_FLOAT_EQ(emitted()->attack, row.defence ? 1.0f : multiplier);
        EXPECT_FLOAT_EQ(emitted()->defence, row.defence ? multiplier : 1.0f);
        EXPECT_EQ(emitted()->type, row.defence ? 1 : 2);
        EXPECT_EQ(emitted()->perfect, 0);
        // open() set the flag to true, so the weapon defence is the one row in which the challenge
        // clears it.
        EXPECT_EQ(fight->getPassTurn(), row.passTurnAfter);
    }
}

TEST_F(FightPatternChallengeTest, AllMissesGiveTheLowestMultiplierAndAnUntouchedTargetMisses) {
    // A negative score table: the multiplier stops at 0.
    FightPatternChallenge* challenge = open(FightAction::SecondWeapon, false,
                                            R"({"p": "[[0, [0, 0], [10, 0], 0, 0, 100, 1]]",
        "weaponPatternConfig": [0.5, 0.8, 0.3, 100], "attackPatternBonus": [-2, 0.5, 1, 1.5]})");
    ASSERT_NE(challenge, nullptr);
    // The target reached the end of its path far from the point: graded where it is.
    place(challenge, 0, 150);
    challenge->onTap(challenge->getTarget(0));
    // Grades and feedback count in opposite directions: a miss is grade 0 but is shown as 2, while
    // a perfect one is shown as 0.
    EXPECT_EQ(challenge->getGrades(), (std::vector<int>{0}));
    ASSERT_TRUE(emitted());
    // Grade 0 takes the first score, -2. Over one target that is -2 / 1, which is raised to 0 so
    // that an attack can't heal.
    EXPECT_FLOAT_EQ(emitted()->attack, 0.0f);
    EXPECT_EQ(overlay.feedback, (std::vector<int>{2}));
    EXPECT_TRUE(fight->getPassTurn());
}

TEST_F(FightPatternChallengeTest, ConsumableActsAtOnceWithoutTargets) {
    // The volume is static and outlives a test, so it gets a known value before the challenge
    // opens.
    Galdora::SoundManager::_musicVolumePercent = 80;
    FightPatternChallenge* challenge = open(FightAction::Consumable);
    ASSERT_NE(challenge, nullptr);
    EXPECT_EQ(challenge->getTarget(0), nullptr);
    // No tap was made: the action is already queued when open() returns, and it must not wait for
    // a target.
    ASSERT_TRUE(emitted());
    EXPECT_EQ(emitted()->action, 5);
    EXPECT_FLOAT_EQ(emitted()->attack, 1.0f);
    EXPECT_FLOAT_EQ(emitted()->defence, 1.0f);
    EXPECT_EQ(emitted()->perfect, 0);
    // A consumable has no grade that could keep the turn, so the flag stays as open() set it.
    EXPECT_TRUE(fight->getPassTurn());
    EXPECT_EQ(Galdora::SoundManager::_musicVolumePercent, 80);
    EXPECT_EQ(challenge->getParent(), nullptr);
}

TEST_F(FightPatternChallengeTest, WithoutPatternsTheSeriesCountsAsAPlainActionAtOnce) {
    // An empty default list and a bonus list that does not read: no target can come.
    for (const FightAction action : {FightAction::Punch, FightAction::FirstWeapon}) {
        SCOPED_TRACE(static_cast<int>(action));
        // A new session per action, so that the action of the first pass is not counted in the
        // second.
        system->initiateFight(session(), fight_test::RecordingFightLink::kLocalUserId);
        fight = system->getFight();
        fight->setUI(&overlay);
        ASSERT_TRUE(fight->startFight(true));
        FightPatternChallenge* challenge = open(action, false, R"({"p": "", "bp": "not json",
                 "weaponPatternConfig": [0.5, 0.8, 0.3, 100],
                 "attackPatternBonus": [0, 0.5, 1, 1.5]})");
        ASSERT_NE(challenge, nullptr);
        EXPECT_EQ(challenge->getPatternList(), nullptr);
        ASSERT_TRUE(emitted()) << "the fight never waits for targets that cannot come";
        EXPECT_EQ(emitted()->action, static_cast<int>(action));
        // With no grades there is nothing to average. Both multipliers go out as 1, so the action
        // counts in full and not as a row of misses.
        EXPECT_FLOAT_EQ(emitted()->attack, 1.0f);
        EXPECT_FLOAT_EQ(emitted()->defence, 1.0f);
        EXPECT_TRUE(fight->getPassTurn()) << "nothing graded keeps no turn";
        EXPECT_TRUE(overlay.feedback.empty());
    }
}

TEST_F(FightPatternChallengeTest, APerfectSeriesWithoutABonusListEndsWithWhatItEarned) {
    FightPatternChallenge* challenge = open(FightAction::FirstWeapon, true,
                                            R"({"p": "[[0, [0, 0], [10, 0], 0, 0, 100, 1]]",
        "bp": "", "weaponPatternConfig": [0.5, 0.8, 0.3, 100],
        "defensePatternBonus": [0, 0.5, 0.9, 1.5]})");
    ASSERT_NE(challenge, nullptr);
    // The only target is perfect and takes the third defence score: 0.9 / 1 is below the limit of
    // 1.1 and goes out unchanged.
    challenge->onTap(place(challenge, 0, 0));
    ASSERT_TRUE(emitted());
    EXPECT_FLOAT_EQ(emitted()->defence, 0.9f);
    EXPECT_EQ(emitted()->type, 1);
    EXPECT_EQ(emitted()->perfect, 1) << "a perfect defence";
    // This is the reverse of an attack, where a perfect series keeps the turn, and of a merely
    // good weapon defence, which clears the flag.
    EXPECT_TRUE(fight->getPassTurn()) << "a perfect defence hands the turn over";
}

TEST_F(FightPatternChallengeTest, RageEndsAfterTheRageTimeAsAPlainAction) {
    Galdora::SoundManager::_musicVolumePercent = 80;
    FightPatternChallenge* challenge = open(FightAction::Rage, false, R"({"rageTime": 2.6})");
    ASSERT_NE(challenge, nullptr);
    EXPECT_TRUE(challenge->getRage());
    // 80 x 0.2 = 16: the share is taken from the volume the player had set, which has to come back
    // at the end.
    EXPECT_EQ(Galdora::SoundManager::_musicVolumePercent, 16) << "the music at 20 %";
    input.tap(challenge->getTargetCentre());
    frames.runSeconds(1.5f);
    EXPECT_FALSE(emitted()) << "taps do nothing; the rage runs its whole seconds";
    // About 2.5 s have now passed, still less than the configured 2.6. The action can only be
    // there because the time is cut to 2 whole seconds.
    frames.runSeconds(1);
    ASSERT_TRUE(emitted());
    EXPECT_EQ(emitted()->action, 6);
    EXPECT_FLOAT_EQ(emitted()->attack, 1.0f);
    EXPECT_FLOAT_EQ(emitted()->defence, 1.0f);
    EXPECT_EQ(Galdora::SoundManager::_musicVolumePercent, 80);
}

TEST_F(FightPatternChallengeTest, RollShowsTheAttackersChancesWithoutTheExcludedWeapon) {
    ASSERT_TRUE(fight_test::loadFightRulesConfig(kFightPatternChallengeConfig));
    // The last argument is the removed weapon: 2 takes out the axe, while the 7 in the other calls
    // takes out nothing.
    FightPatternChallenge* open = FightPatternChallenge::create(FightAction::FirstWeapon, fight,
                                                                false, FightAbility::None, 2);
    ASSERT_NE(open, nullptr);
    held = open;
    const Galdora::DrawChanceHolder chances = open->getDrawChanceHolder();
    // The sword's and the potion's own chances; the axe was removed.
    EXPECT_EQ(chances.initialFirstWeapon, 30);
    EXPECT_EQ(chances.initialSecondWeapon, 0);
    EXPECT_GT(chances.initialConsumable, 0);
    EXPECT_EQ(chances.punch, 0);

    FightPatternChallenge* locked = FightPatternChallenge::create(FightAction::Punch, fight, false,
                                                                  FightAbility::LockWeapons, 7);
    ASSERT_NE(locked, nullptr);
    // The first challenge is let go here. Its chances were copied into a local value, so the
    // checks above don't depend on it.
    held = locked;
    const Galdora::DrawChanceHolder lockedChances = locked->getDrawChanceHolder();
    // The lock gives the punch all 360 and leaves nothing for the weapons or the potion, although
    // no weapon was removed.
    EXPECT_EQ(lockedChances.initialPunch, 360);
    EXPECT_EQ(lockedChances.initialFirstWeapon + lockedChances.initialSecondWeapon +
                  lockedChances.initialConsumable,
              0);
}

}  // namespace
