// The pattern mini-game and the action choice popup on a classic fight that waits for the
// choice: tap grading and scoring, the bonus series, the consumable, the rage spree and the
// time-out of the action buttons.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/media/audio_engine.h"
#include "engine/testing/input_injector.h"
#include "engine/ui/bars.h"
#include "engine/ui/menu.h"
#include "fight_scene_test.h"
#include "game/core/screens/screen_openers.h"
#include "game/core/services/service_hooks.h"
#include "game/core/services/sound_manager.h"
#include "game/fight/pattern/pattern_action_popup.h"
#include "game/fight/pattern/select_action_popup.h"
#include "game/fight/pattern/tut_pattern_action_popup.h"

namespace {

using Galdora::FightAction;
using Galdora::PatternActionPopup;
using Galdora::SelectActionPopup;

// One doAction call with its arguments in order. An attack popup puts its result in attack and
// leaves defense at the neutral 1.0.
struct Choice {
    FightAction action;
    float attack;
    float defense;
};

// A fight that stays waiting for the choice and records the choices it gets.
class WaitingFightScene : public Galdora::FightScene {
  public:
    // The constructor is private, so scenes come from here. The result can be null, and callers
    // check it before they touch the fight.
    static WaitingFightScene* create(Galdora::GameType gameType) {
        return engine::createRef(new WaitingFightScene(), [&](WaitingFightScene* scene) {
            return scene->initWithFightId(gameType, 1);
        });
    }
    // Goes straight to LayerExtension and skips FightScene's own update, so the fight does not
    // move on by itself while a test runs frames.
    void update(float dt) override { LayerExtension::update(dt); }
    // Records the choice and does not call FightScene's doAction, so no blow is played out. That
    // lets a test put several popups on one fight and count the choices it got.
    void doAction(FightAction action, float attack, float defense) override {
        choices.push_back({action, attack, defense});
    }
    // The tests play the left side as the player: true goes with an attack popup, false with a
    // defence popup.
    void playerAttacks(bool on) { setLeftAttacks(on); }
    // Unlike doAction this still calls the base, so the orb is really added after its side is
    // noted.
    void addRageOrb(int amount, bool left, bool showNow) override {
        orbs.push_back(left);
        FightScene::addRageOrb(amount, left, showNow);
    }
    // In the order of the calls. Tests check the size as well as the content, because a popup has
    // to report its choice exactly once.
    std::vector<Choice> choices;
    std::vector<bool> orbs;  // the side of every rage orb added

  private:
    WaitingFightScene() = default;
};

// Three patterns that wait long before they move, so that a test can place the targets; a
// bonus list of one such pattern; limits 0.5 and 0.8 with radius 100; the scores
// [0, 0.5, 1, 1.5] on both sides.
constexpr const char* kConfig = R"({
    "p": "[[0, [0, 0], [10, 0], 0, 0, 100, 1], [0, [0, 0], [10, 0], 0, 0, 101, 1], [0, [0, 0], [10, 0], 0, 0, 102, 1]]",
    "bp": "[[0, [0, 0], [10, 0], 0, 0, 100, 1]]",
    "weaponPatternConfig": [0.5, 0.8, 0.3, 100],
    "attackPatternBonus": [0, 0.5, 1, 1.5],
    "defensePatternBonus": [0, 0.5, 1, 1.5],
    "rageOpponentAbility": 1,
    "rageTime": 2.7,
    "ragePercentage": 0.25})";

// Fixture for popups on a WaitingFightScene. The rules config is loaded before the scene is
// created, and the scene joins the tree before its popup; the tests that do not go through open()
// keep the same order by hand.
class PatternActionPopupTest : public fight_test::FightSceneTest {
  protected:
    void SetUp() override {
        FightSceneTest::SetUp();
        login(2);
        setFighters(
            fight_test::roosterJson(3000000001, 1, "[150, 20, 10, 20]",
                                    "[101, 0, 0, 211, 212, 301]"),
            fight_test::roosterJson(3000000002, 2, "[150, 18, 10, 20]", "[0, 0, 0, 211, 0, 0]"));
    }

    // The popup of the action on a waiting fight, its targets started by hand (no roll).
    PatternActionPopup* open(FightAction action, bool defense = false,
                             const std::string& config = kConfig) {
        // EXPECT and not ASSERT, because a fatal assertion can only return from a void function. A
        // failure is therefore reported and the helper carries on; a missing fight is passed on as
        // null.
        EXPECT_TRUE(fight_test::loadFightRulesConfig(config));
        fight = WaitingFightScene::create(Galdora::GameType::Campaign);
        if (fight == nullptr) {
            return nullptr;
        }
        // The fight and the popup are told the side separately and have to agree: the popup gets
        // defense, the fight gets its opposite.
        fight->playerAttacks(!defense);
        // Past the tutorial's phases: the popup decides combos as the plain one does.
        fight->tutorialFightPhase = 7;
        scene->addChild(fight);
        PatternActionPopup* popup = PatternActionPopup::create(fight, defense, true);
        // Has to be set before createStand. Some actions, such as the consumable, make their
        // choice without a tap, and a popup leaves its parent when it has chosen; this reference
        // keeps the raw pointer usable for the calls below and for the caller.
        held = popup;
        fight->addChild(popup, 50);
        popup->createStand(true, action);
        // With the roll gone before the first frame, the start of the targets is in the hands of
        // startTargetActions below. The ticks on both sides of that call give the popup one frame
        // before the start and one after it.
        fight->removeChildByName(PatternActionPopup::kRollName);
        frames.tick();
        popup->startTargetActions();
        frames.tick();
        return popup;
    }
    // Puts the target of the tag at that distance to the right of the zone's centre.
    static engine::Node* place(PatternActionPopup* popup, int tag, float distance) {
        // Null when no target with this tag is out. Nothing is moved then, and the null goes back
        // to the caller.
        engine::Node* target = popup->getTarget(tag);
        if (target != nullptr) {
            // Only the distance matters for the grade. With the radius of 100 in kConfig, a
            // distance of 30 gives 1 - 30 / 100 = 0.7.
            target->setPosition(popup->getTargetCentre() + engine::Vec2(distance, 0));
        }
        return target;
    }

    // Not an owning pointer: the scene keeps the fight alive. After a test removes the fight from
    // the scene, it has to create the next one before using this again.
    WaitingFightScene* fight = nullptr;
    void TearDown() override {
        // Let go before the base cleans up, so that no popup is kept alive past the scene it
        // belonged to.
        held = nullptr;
        FightSceneTest::TearDown();
    }
    // The popup outlives its leaving, for the checks after it.
    engine::RefPtr<engine::Node> held;
    // Sends touches at screen positions through the input path, while a direct onTap call hands
    // the popup a target.
    engine::InputInjector input;
};

// The grade falls in a straight line from 1 at the centre to 0 at the radius and stays 0 beyond
// it: 150 would give -0.5 and grades 0. The limits 0.5 and 0.8 then split the grades, so 0.4 is
// bad, 0.7 good and 0.9 perfect.
TEST_F(PatternActionPopupTest, GradesFollowTheDistanceFromTheZoneCentre) {
    PatternActionPopup* popup = open(FightAction::FirstWeapon);
    ASSERT_NE(popup, nullptr);
    struct Row {
        float distance;
        float grade;
        PatternActionPopup::PatternQuality quality;
    };
    engine::Node* target = popup->getTarget(0);
    ASSERT_NE(target, nullptr);
    for (const Row& row :
         {Row{10, 0.9f, PatternActionPopup::Perfect}, Row{30, 0.7f, PatternActionPopup::Good},
          Row{60, 0.4f, PatternActionPopup::Bad}, Row{150, 0.0f, PatternActionPopup::Bad}}) {
        place(popup, 0, row.distance);
        const float grade = popup->getTargetGrade(target);
        EXPECT_NEAR(grade, row.grade, 1e-5) << row.distance;
        EXPECT_EQ(popup->determinePatternQuality(grade), row.quality) << row.distance;
    }
    target->setVisible(false);
    EXPECT_EQ(popup->getTargetGrade(target), 0) << "a hidden target grades 0";
    EXPECT_EQ(popup->getTargetGrade(nullptr), 0);
}

TEST_F(PatternActionPopupTest, TapsScoreTheSeriesAndTheFightGetsTheQuality) {
    PatternActionPopup* popup = open(FightAction::FirstWeapon);
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->getPatternList()->getPatternsCount(), 3);
    const engine::Vec2 screen = popup->getTargetCentre();
    // Taps land anywhere: the current target is graded where it is.
    place(popup, 0, 10);
    input.tap(screen);
    EXPECT_TRUE(popup->getBonusHolder()->isVisible()) << "all perfect so far";
    // Each tap grades one target and makes the next tag the current one, so a target is placed
    // just before its own tap.
    place(popup, 1, 30);
    input.tap(screen);
    EXPECT_FALSE(popup->getBonusHolder()->isVisible()) << "a good tap ends the bonus hope";
    place(popup, 2, 75);
    input.tap(screen);

    // Grades are kept as whole percents: distances 10, 30 and 75 at radius 100 give 90, 70 and 25.
    EXPECT_EQ(popup->getGrades(), (std::vector<int>{90, 70, 25}));
    ASSERT_EQ(fight->choices.size(), 1u);
    EXPECT_EQ(fight->choices[0].action, FightAction::FirstWeapon);
    // The mean of the scores over the three patterns: perfect 1, good 0.5 and bad 0 make 1.5, and
    // 1.5 / 3 = 0.5.
    EXPECT_FLOAT_EQ(fight->choices[0].attack, 1.5f / 3);
    EXPECT_FLOAT_EQ(fight->choices[0].defense, 1.0f);
    // Only the last tap, at 0.25, is under the lower limit of 0.5.
    EXPECT_EQ(fight->badAttackTaps, 1);
    EXPECT_TRUE(fight->getSwitchAttacker()) << "no combo without a perfect series";
    EXPECT_EQ(popup->getParent(), nullptr) << "the popup left";
    EXPECT_EQ(popup->getBonusPatternsStarted(), false);
}

TEST_F(PatternActionPopupTest, APerfectSeriesEarnsTheBonusAndACombo) {
    PatternActionPopup* popup = open(FightAction::FirstWeapon);
    ASSERT_NE(popup, nullptr);
    for (int tag = 0; tag < 3; ++tag) {
        EXPECT_EQ(popup->getBonusPatternsStarted(), false) << tag;
        // onTap is called with the target itself here, so no touch position is involved. Distance
        // 0 grades 1.0, a perfect hit.
        popup->onTap(place(popup, tag, 0));
    }
    EXPECT_TRUE(popup->getBonusPatternsStarted());
    EXPECT_FLOAT_EQ(popup->getBonusBar()->getPercentage(), 100);
    EXPECT_TRUE(fight->choices.empty()) << "the bonus target is still out";
    // Runs one frame of the bonus series before its target is placed. That target's tag is 3,
    // carrying on from the tags 0 to 2 of the normal series.
    frames.tick();
    popup->onTap(place(popup, 3, 0));

    ASSERT_EQ(fight->choices.size(), 1u);
    // 3 perfects and a bonus worth 1.5 x 3: 7.5 / 3, limited to 1.1.
    EXPECT_FLOAT_EQ(popup->getQualityTotal(), 7.5f);
    EXPECT_FLOAT_EQ(fight->choices[0].attack, 1.1f);
    EXPECT_FALSE(fight->getSwitchAttacker()) << "the same rooster attacks again";
    EXPECT_EQ(fight->getStatistics().perfectTargets, 4) << "the bonus target counts too";
}

// Only the player's attack patterns count their perfectly hit targets for the commit.
TEST_F(PatternActionPopupTest, PerfectTargetsCountInAttacksOnly) {
    // The same two taps on both sides: distance 0 is perfect and distance 30 is only good, so an
    // attack counts 1 and a defence 0.
    for (bool defense : {false, true}) {
        SCOPED_TRACE(defense ? "defence" : "attack");
        PatternActionPopup* popup = open(FightAction::FirstWeapon, defense);
        ASSERT_NE(popup, nullptr);
        popup->onTap(place(popup, 0, 0));
        popup->onTap(place(popup, 1, 30));
        EXPECT_EQ(fight->getStatistics().perfectTargets, defense ? 0 : 1);
        // The third target is still untapped, so this popup never chose and never left. Taking the
        // fight out removes both before the next round opens a new fight.
        fight->removeFromParent();
        frames.tick();
    }
}

TEST_F(PatternActionPopupTest, AnUntappedTargetIsGradedWhereItsPathEnds) {
    PatternActionPopup* popup = open(FightAction::SecondWeapon, false,
                                     R"({"p": "[[0, [120, -70], [300, 0], 0, 0, 0, 0.2]]", "bp": "",
                 "weaponPatternConfig": [0.5, 0.8, 0.3, 100],
                 "attackPatternBonus": [0, 0.5, 1, 1.5]})");
    ASSERT_NE(popup, nullptr);
    // Long enough for the short path to run out. Nothing is tapped, so the grade has to come from
    // the end of the path.
    frames.runSeconds(1);
    // The path starts and ends on the zone's centre: perfect; no bonus list, so the series
    // ends with what it earned.
    ASSERT_EQ(popup->getGrades().size(), 1u);
    ASSERT_EQ(fight->choices.size(), 1u);
    // One perfect target scores 1, and 1 / 1 pattern is 1.0.
    EXPECT_FLOAT_EQ(fight->choices[0].attack, 1.0f);
}

TEST_F(PatternActionPopupTest, ASeriesWithoutPatternsFinishesAtOnce) {
    // An empty default list, and a punch (which has no patterns of its own).
    PatternActionPopup* popup = open(FightAction::Punch, false,
                                     R"({"p": "", "bp": "not json",
                                         "weaponPatternConfig": [0.5, 0.8, 0.3, 100]})");
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getDefaultList(), nullptr);
    // Text that does not parse leaves the popup without a bonus list instead of making it fail.
    EXPECT_EQ(popup->getBonusList(), nullptr);
    // The choice was already made inside open(), with no tap and no frames run by the test.
    ASSERT_EQ(fight->choices.size(), 1u);
    EXPECT_EQ(fight->choices[0].action, FightAction::Punch);
    // With no patterns there is no mean to take, so the punch goes out at the neutral 1.0 and not
    // at 0.
    EXPECT_FLOAT_EQ(fight->choices[0].attack, 1.0f);
    EXPECT_TRUE(fight->getSwitchAttacker());
}

TEST_F(PatternActionPopupTest, TheConsumableActsAtOnce) {
    PatternActionPopup* popup = open(FightAction::Consumable);
    ASSERT_NE(popup, nullptr);
    // open() also calls startTargetActions after createStand. A size of 1 shows that this later
    // call did not make the consumable act a second time.
    ASSERT_EQ(fight->choices.size(), 1u);
    EXPECT_EQ(fight->choices[0].action, FightAction::Consumable);
    EXPECT_FLOAT_EQ(fight->choices[0].attack, 1.0f);
    EXPECT_FLOAT_EQ(fight->choices[0].defense, 1.0f);
    // kConfig does hold patterns, but the consumable puts none of them out.
    EXPECT_FALSE(popup->hasLiveTargets());
}

TEST_F(PatternActionPopupTest, ARaidRageCountsTapsBeyondTheDamageCap) {
    EXPECT_TRUE(fight_test::loadFightRulesConfig(kConfig));
    // The raid's own rage time: taps are counted and not limited by the cap.
    PatternActionPopup* popup = nullptr;
    {
        fight = WaitingFightScene::create(Galdora::GameType::Campaign);
        ASSERT_NE(fight, nullptr);
        fight->playerAttacks(true);
        // Has to be set before the popup is created and its stand built, which is why this test
        // does not use open(). The limit switches the spree to counting taps and takes the place
        // of the configured rageTime.
        fight->rageTimeLimit = 2;
        scene->addChild(fight);
        popup = PatternActionPopup::create(fight, false, true);
        held = popup;
        fight->addChild(popup, 50);
        popup->createStand(true, FightAction::Rage);
    }
    ASSERT_TRUE(popup->isRageRunning());
    EXPECT_TRUE(popup->getCountTaps());
    EXPECT_FLOAT_EQ(popup->getRageTimeLeft(), 2);
    ASSERT_GT(popup->getRageDamageCap(), 0);
    // A quarter of the cap, from ragePercentage 0.25, rounded up in whole numbers: a cap of 10
    // would give (10 + 3) / 4 = 3 for each tap.
    const int perTap = (popup->getRageDamageCap() + 3) / 4;
    // Six quarters are one and a half times the cap, so a spree held to the cap would stop
    // counting at the fourth tap. The touches land 30 points off the centre and still count.
    for (int i = 0; i < 6; ++i) {
        input.tap(popup->getTargetCentre() + engine::Vec2(30, 0));
    }
    input.tap(popup->getTargetCentre() + engine::Vec2(90, 0));
    EXPECT_EQ(popup->getRageTaps(), 6) << "a touch 90 points away is no rage tap";
    EXPECT_EQ(popup->getRageDamage(), 6 * perTap);
    // A little over the limit of 2 seconds, so the spree runs out and hands in its choice.
    frames.runSeconds(2.2f);
    ASSERT_EQ(fight->choices.size(), 1u);
    EXPECT_EQ(fight->choices[0].action, FightAction::Rage);
    EXPECT_FLOAT_EQ(fight->choices[0].attack, 6) << "the taps, not the damage";
}

TEST_F(PatternActionPopupTest, APlainRageStopsAtTheCapAndHandsOverTheDamage) {
    PatternActionPopup* popup = nullptr;
    EXPECT_TRUE(fight_test::loadFightRulesConfig(kConfig));
    fight = WaitingFightScene::create(Galdora::GameType::Campaign);
    ASSERT_NE(fight, nullptr);
    fight->playerAttacks(true);
    scene->addChild(fight);
    // Set before createStand, which starts the spree and lowers the music: 0.8 / 5 = 0.16.
    Galdora::SoundManager::setMusicVolume(80);
    popup = PatternActionPopup::create(fight, false, true);
    held = popup;
    fight->addChild(popup, 50);
    popup->createStand(true, FightAction::Rage);
    // The music drops to a fifth during the spree and comes back after it.
    EXPECT_FLOAT_EQ(engine::AudioEngine::getInstance()->getBackgroundMusicVolume(), 0.16f);
    EXPECT_FALSE(popup->getCountTaps());
    EXPECT_FLOAT_EQ(popup->getRageTimeLeft(), 2) << "configuration 127 in whole seconds";
    // More taps than the cap has room for. Each is worth a quarter of the cap rounded up, so the
    // fifth and later ones are not counted.
    for (int i = 0; i < 10; ++i) {
        input.tap(popup->getTargetCentre());
    }
    EXPECT_EQ(popup->getRageTaps(), 4) << "four taps of a quarter reach the cap";
    frames.runSeconds(2.2f);
    ASSERT_EQ(fight->choices.size(), 1u);
    // Without a raid limit the attack value is the damage itself, where the raid's spree hands
    // over the number of taps.
    EXPECT_FLOAT_EQ(fight->choices[0].attack, static_cast<float>(popup->getRageDamage()));
    EXPECT_FLOAT_EQ(engine::AudioEngine::getInstance()->getBackgroundMusicVolume(), 0.8f);
    // The stored setting still reads 80 after the spree, in step with the engine volume that came
    // back to 0.8.
    EXPECT_EQ(Galdora::SoundManager::_musicVolumePercent, 80);
}

TEST_F(PatternActionPopupTest, TheRageOpponentNeverTapsWithAChanceBelowOne) {
    // The two ends of the setting: at 0 the opponent must not tap at all, and at 1 it taps in each
    // frame, so neither round depends on luck.
    for (const char* chance : {"0", "1"}) {
        EXPECT_TRUE(fight_test::loadFightRulesConfig(std::string(R"({"rageOpponentAbility": )") +
                                                     chance + R"(, "rageTime": 1})"));
        fight = WaitingFightScene::create(Galdora::GameType::Campaign);
        ASSERT_NE(fight, nullptr);
        // The opponent is the raging side, so the popup is a defence one and its taps come from
        // the popup itself; the test sends none.
        fight->playerAttacks(false);
        scene->addChild(fight);
        PatternActionPopup* popup = PatternActionPopup::create(fight, true, true);
        held = popup;
        fight->addChild(popup, 50);
        popup->createStand(true, FightAction::Rage);
        frames.runFrames(3);
        // Turned into a std::string first, because comparing two const char pointers would compare
        // addresses and not the text.
        if (std::string(chance) == "0") {
            EXPECT_EQ(popup->getRageTaps(), 0);
        } else {
            EXPECT_GT(popup->getRageTaps(), 0) << "a chance of 1 in 1 taps every frame";
        }
        // Past the configured rageTime of 1 second. The spree ends with one choice even when there
        // was not a single tap.
        frames.runSeconds(1.2f);
        EXPECT_EQ(fight->choices.size(), 1u) << chance;
        fight->removeFromParent();
    }
}

// The action buttons.
class SelectActionPopupTest : public PatternActionPopupTest {
  protected:
    // Replaces the fighters from SetUp. This has to come before the fight is created, so that its
    // left side starts with the given equipment. Returns null when the fight could not be created.
    SelectActionPopup* openButtons(const std::string& equipment) {
        setFighters(
            fight_test::roosterJson(3000000001, 1, "[150, 20, 10, 20]", equipment),
            fight_test::roosterJson(3000000002, 2, "[150, 18, 10, 20]", "[0, 0, 0, 211, 0, 0]"));
        fight = WaitingFightScene::create(Galdora::GameType::Campaign);
        if (fight == nullptr) {
            return nullptr;
        }
        fight->playerAttacks(true);
        scene->addChild(fight);
        SelectActionPopup* popup = SelectActionPopup::create(fight);
        held = popup;
        fight->addChild(popup);
        return popup;
    }
    // A missing button also counts as not enabled, so the test below checks the number of children
    // as well.
    static bool enabled(SelectActionPopup* popup, FightAction action) {
        auto* button = popup->getButton(action);
        return button != nullptr && button->isEnabled();
    }
};

TEST_F(SelectActionPopupTest, ButtonsFollowTheLoadoutAndTheCooldowns) {
    SelectActionPopup* bare = openButtons("[0, 0, 0, 0, 0, 0]");
    ASSERT_NE(bare, nullptr);
    // An empty loadout still gets all five buttons; those without equipment are disabled, not left
    // out.
    EXPECT_EQ(bare->getMenu()->getChildrenCount(), 5u);
    EXPECT_TRUE(enabled(bare, FightAction::Punch));
    // The shield is ready exactly when its cooldown has filled up to the maximum. Comparing the
    // two sides keeps the test free of what a new fight starts with.
    EXPECT_TRUE(
        enabled(bare, FightAction::Shield) ==
        (fight->getCurrentPlayerDefenseCooldown() == fight->getCurrentPlayerDefenseMaxCooldown()));
    EXPECT_FALSE(enabled(bare, FightAction::FirstWeapon)) << "no weapon in the slot";
    EXPECT_FALSE(enabled(bare, FightAction::SecondWeapon));
    EXPECT_FALSE(enabled(bare, FightAction::Consumable));
    // The first and last buttons sit at the same height, 90 to either side of the middle.
    EXPECT_EQ(bare->getButton(FightAction::Punch)->getPosition(), engine::Vec2(-90, 24));
    EXPECT_EQ(bare->getButton(FightAction::Consumable)->getPosition(), engine::Vec2(90, 24));
    fight->removeFromParent();

    // A sword still recharging, and a bomb.
    SelectActionPopup* armed = openButtons("[101, 0, 0, 211, 0, 303]");
    ASSERT_NE(armed, nullptr);
    // One of four turns recharged, so the cooldown circle has to stand at 1 / 4 = 25 percent.
    fight->getLeftSide().firstWeapon.current = 1;
    fight->getLeftSide().firstWeapon.maximum = 4;
    // This popup was built before the cooldown was changed, so a new one is created to show the
    // recharging weapon.
    armed->removeFromParent();
    SelectActionPopup* recharging = SelectActionPopup::create(fight);
    fight->addChild(recharging);
    EXPECT_FALSE(enabled(recharging, FightAction::FirstWeapon));
    ASSERT_NE(recharging->getWeaponCooldownCircle(), nullptr);
    EXPECT_FLOAT_EQ(recharging->getWeaponCooldownCircle()->getPercentage(), 25);
    EXPECT_TRUE(enabled(recharging, FightAction::Consumable));
    EXPECT_TRUE(enabled(recharging, FightAction::Punch));
}

TEST_F(SelectActionPopupTest, AButtonActsOnceAndWaitingPunches) {
    SelectActionPopup* popup = openButtons("[0, 0, 0, 0, 0, 0]");
    ASSERT_NE(popup, nullptr);
    EXPECT_FLOAT_EQ(popup->getTimeLimit(), 5);
    popup->actionSlotButtonCallback(popup->getButton(FightAction::Shield));
    // The popup left with the first choice and only held keeps it alive. The second press has to
    // be ignored, or the fight would get two actions in one turn.
    popup->actionSlotButtonCallback(popup->getButton(FightAction::Punch));
    ASSERT_EQ(fight->choices.size(), 1u);
    EXPECT_EQ(fight->choices[0].action, FightAction::Shield);
    EXPECT_EQ(popup->getParent(), nullptr);

    SelectActionPopup* waiting = SelectActionPopup::create(fight);
    held = waiting;
    fight->addChild(waiting);
    // Half of the 5 second limit. The bar is allowed 2 percent either way because time passes in
    // whole frames.
    frames.runSeconds(2.5f);
    EXPECT_NEAR(waiting->getTimeBar()->getPercent(), 50, 2);
    EXPECT_EQ(fight->choices.size(), 1u);
    // Brings the wait to 5.1 seconds, just over the limit, and the popup then punches for the
    // player at 1.0.
    frames.runSeconds(2.6f);
    ASSERT_EQ(fight->choices.size(), 2u);
    EXPECT_EQ(fight->choices[1].action, FightAction::Punch);
    EXPECT_FLOAT_EQ(fight->choices[1].attack, 1.0f);
    EXPECT_EQ(waiting->getParent(), nullptr);
}

// The fight tutorial's bubbles, on a stand-in for the older tutorial panel: it holds the open
// bubble's text and close function as the real panel does, and forgets the function when closed.
class SelectActionTutorialTest : public SelectActionPopupTest {
  protected:
    void SetUp() override {
        SelectActionPopupTest::SetUp();
        Galdora::ScreenOpeners& openers = Galdora::ScreenOpeners::get();
        openers.tutorialPanelWithCallback.set(
            [this](Galdora::LayerExtension* screen, std::string key, std::function<void()> cb) {
                panelScreen = screen;
                panelKey = key;
                panelClose = std::move(cb);
            });
        // Clears both the key and the function, so an empty panelKey means that no bubble is open.
        openers.closeTutorialPanel.set([this] {
            panelKey.clear();
            panelClose = nullptr;
        });
        openers.tutorialPanelState.set([this](int state) { panelState = state; });
    }
    void TearDown() override {
        // The function comes from a popup, so it is dropped before the base cleans up the scene.
        panelClose = nullptr;
        Galdora::ScreenOpeners::reset();
        SelectActionPopupTest::TearDown();
    }
    // A tap on the bubble: the panel calls its close function.
    void tapBubble() {
        ASSERT_TRUE(panelClose) << panelKey;
        // Called through a copy: closing can clear panelClose or put the next bubble's function in
        // it, which would destroy the function while it runs.
        auto close = panelClose;
        close();
    }
    // A new popup rests at step 3, the end of the chain. Setting the step to 0 and calling
    // tutorCallback opens the first bubble.
    SelectActionPopup* startChain() {
        SelectActionPopup* popup = openButtons("[0, 0, 0, 0, 0, 0]");
        if (popup != nullptr) {
            EXPECT_EQ(popup->getTutorStep(), 3) << "the game never starts the chain";
            popup->setTutorStep(0);
            popup->tutorCallback();
        }
        return popup;
    }

    // Only compared with the popup, never used to reach it.
    Galdora::LayerExtension* panelScreen = nullptr;
    std::string panelKey;
    std::function<void()> panelClose;
    // Stays -1 until the popup reports a state, so a test can tell that nothing was sent yet.
    int panelState = -1;
};

TEST_F(SelectActionTutorialTest, TheChainShowsTheSpheresAddsTheOrbsThenTheBlowUp) {
    SelectActionPopup* popup = startChain();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(panelKey, "TUT_FIGHT_SPHERES");
    EXPECT_EQ(panelScreen, popup);
    EXPECT_FALSE(popup->getButtonsEnabled());
    // The callback is called directly, past the disabled button, so the popup itself has to refuse
    // the choice.
    popup->actionSlotButtonCallback(popup->getButton(FightAction::Punch));
    EXPECT_TRUE(fight->choices.empty()) << "the buttons wait for the bubble";

    tapBubble();
    EXPECT_EQ(fight->orbs, (std::vector<bool>{true, false})) << "one orb for each side";
    EXPECT_EQ(popup->getTutorStep(), 1);
    // 0.9 s is just short of the 1 s wait and the 0.2 s below goes past it, which pins the delay
    // from both sides.
    frames.runSeconds(0.9f);
    EXPECT_NE(panelKey, "TUT_BLOW_UP_FIGHT") << "the chain goes on after 1 s";

    frames.runSeconds(0.2f);
    EXPECT_EQ(panelKey, "TUT_BLOW_UP_FIGHT");
    EXPECT_EQ(popup->getTutorStep(), 3);
    EXPECT_TRUE(popup->getButtonsEnabled());
    EXPECT_EQ(panelState, -1);

    tapBubble();
    EXPECT_EQ(panelState, 5);
    EXPECT_TRUE(panelKey.empty()) << "the last step closes the bubble too";
    // Still the two orbs from the first bubble: closing the second one adds none.
    EXPECT_EQ(fight->orbs.size(), 2u);
    popup->actionSlotButtonCallback(popup->getButton(FightAction::Punch));
    ASSERT_EQ(fight->choices.size(), 1u);
    EXPECT_EQ(fight->choices[0].action, FightAction::Punch);
}

TEST_F(SelectActionTutorialTest, APopupThatLeavesTakesItsBubbleAndItsCloseAlong) {
    // The time bar punches while the spheres' bubble is up.
    SelectActionPopup* waiting = startChain();
    ASSERT_NE(waiting, nullptr);
    ASSERT_TRUE(panelClose);
    // The 5 second limit runs on while the bubble has the buttons disabled, so the popup punches
    // and leaves with its bubble still open.
    frames.runSeconds(5.1f);
    ASSERT_EQ(fight->choices.size(), 1u);
    EXPECT_EQ(waiting->getParent(), nullptr);
    EXPECT_FALSE(panelClose) << "the panel no longer calls the popup";
    EXPECT_TRUE(panelKey.empty());
    fight->removeFromParent();

    // Leaving between the orbs and the blow-up bubble: the bubble never opens.
    SelectActionPopup* between = startChain();
    ASSERT_NE(between, nullptr);
    tapBubble();
    // The wait of 1 s for the second bubble is under way here. Running 1.5 s afterwards shows that
    // it ended with the popup.
    between->removeFromParent();
    frames.runSeconds(1.5f);
    EXPECT_FALSE(panelClose);
    EXPECT_TRUE(panelKey.empty()) << panelKey;
    // The step stays where the first bubble left it, because the delayed step never ran.
    EXPECT_EQ(between->getTutorStep(), 1);
}

}  // namespace

namespace {

using Galdora::TutPatternActionPopup;

// The first tutorial fight's script, with a recording tutorial: every step it starts stays open
// until the test closes it.
class TutPatternActionPopupTest : public PatternActionPopupTest {
  protected:
    void SetUp() override {
        PatternActionPopupTest::SetUp();
        login(4);
        // The hand's sheet.
        engine::FileUtils::getInstance()->addSearchPath(testing_support::fixturePath("game/world"),
                                                        true);
        Galdora::ServiceHooks& hooks = Galdora::ServiceHooks::get();
        // Returning true tells the popup that the step is showing. It then waits until the test
        // calls the stored close callback through closeStep.
        hooks.startTutorialStep = [this](int step, Galdora::LayerExtension*,
                                         const std::vector<engine::Node*>&) {
            steps.push_back(step);
            return true;
        };
        hooks.setTutorialCloseCallback = [this](Galdora::ServiceHooks::TutorialCloseCallback cb) {
            close = std::move(cb);
        };
        ASSERT_TRUE(fight_test::loadFightRulesConfig(kConfig));
        // One fight serves all popups of a test, because the script's phase is kept in the fight
        // and passes from one popup to the next. That is why these tests use next() and not
        // open(), which makes a new fight and sets phase 7.
        fight = WaitingFightScene::create(Galdora::GameType::Campaign);
        ASSERT_NE(fight, nullptr);
        scene->addChild(fight);
    }
    void TearDown() override {
        close = nullptr;
        // The hooks capture this fixture and have to be gone before it is.
        Galdora::ServiceHooks::reset();
        PatternActionPopupTest::TearDown();
    }
    // Puts the next popup of the script on the shared fight. No action is passed in: the popup
    // picks its own, the first weapon in the opening attack and a punch in the first defence.
    TutPatternActionPopup* next(bool defense) {
        fight->playerAttacks(!defense);
        TutPatternActionPopup* popup = TutPatternActionPopup::create(fight, defense);
        held = popup;
        fight->addChild(popup, 50);
        fight->removeChildByName(PatternActionPopup::kRollName);
        frames.tick();
        // In a phase that opens with a text this shows the step and puts no targets out; they
        // start when the step is closed.
        popup->startTargetActions();
        frames.tick();
        return popup;
    }
    void closeStep(int step) {
        ASSERT_TRUE(close) << step;
        // A copy, since the popup may store another close callback while this one runs.
        auto callback = close;
        callback(step, {});
        frames.tick();
    }
    // Taps every target but the last on the zone's centre; the last waits far off.
    void tapUpToLast(PatternActionPopup* popup) {
        // At 90 of the radius 100 the grade is 0.1, so a tap now comes too early for the script.
        place(popup, 2, 90);
        for (int tag = 0; tag < 2; ++tag) {
            place(popup, tag, 0);
            input.tap(popup->getTargetCentre());
        }
    }

    // Grows through the whole test, so each check lists all steps shown so far and would also
    // catch a repeated one.
    std::vector<int> steps;
    Galdora::ServiceHooks::TutorialCloseCallback close;
};

TEST_F(TutPatternActionPopupTest, TheScriptWalksThePhasesAndItsSteps) {
    // Phase 1, the first attack: an early tap on the last target shows step 11 first.
    TutPatternActionPopup* attack = next(false);
    EXPECT_EQ(attack->getPopupPhase(), 1);
    EXPECT_EQ(attack->getAction(), FightAction::FirstWeapon);
    tapUpToLast(attack);
    // The script holds this tap back: step 11 opens, time stops and no choice reaches the fight
    // until the text is closed.
    input.tap(attack->getTargetCentre());
    EXPECT_EQ(steps, (std::vector<int>{11}));
    EXPECT_EQ(timeScale(), 0);
    EXPECT_TRUE(fight->choices.empty());
    closeStep(11);
    ASSERT_EQ(fight->choices.size(), 1u) << "the early tap is graded after the text";
    // The phase moved on in the fight, where the next popup picks it up.
    EXPECT_EQ(fight->tutorialFightPhase, 2);

    // Phase 2, the first defence: step 12 before the targets move, time frozen until it closes.
    TutPatternActionPopup* defense = next(true);
    EXPECT_EQ(defense->getAction(), FightAction::Punch);
    EXPECT_EQ(steps, (std::vector<int>{11, 12}));
    EXPECT_FALSE(defense->hasLiveTargets());
    // Frames go by with the text open, and time has to stay frozen through all of them.
    frames.runFrames(5);
    EXPECT_EQ(timeScale(), 0);
    closeStep(12);
    EXPECT_EQ(defense->getPopupPhase(), 3);
    ASSERT_TRUE(defense->hasLiveTargets());
    tapUpToLast(defense);
    input.tap(defense->getTargetCentre());
    EXPECT_EQ(steps, (std::vector<int>{11, 12, 13}));
    closeStep(13);
    ASSERT_EQ(fight->choices.size(), 2u);

    // Phase 4: step 9, then phase 5 takes only a perfect tap on the last target.
    TutPatternActionPopup* perfect = next(false);
    EXPECT_EQ(steps, (std::vector<int>{11, 12, 13, 9}));
    closeStep(9);
    EXPECT_EQ(perfect->getPopupPhase(), 5);
    tapUpToLast(perfect);
    // Distance 30 grades 0.7 and is refused, while 5 below grades 0.95 and is taken. The refused
    // tap leaves the target out for another try.
    place(perfect, 2, 30);
    input.tap(perfect->getTargetCentre());
    EXPECT_EQ(fight->choices.size(), 2u) << "a tap at grade 0.7 is ignored";
    place(perfect, 2, 5);
    input.tap(perfect->getTargetCentre());
    EXPECT_EQ(perfect->getGrades().size(), 3u) << "a tap at grade 0.95 is graded at once";
    // The perfect series earned its bonus target.
    frames.tick();
    place(perfect, 3, 0);
    input.tap(perfect->getTargetCentre());
    ASSERT_EQ(fight->choices.size(), 3u);

    // Phase 6: step 10 ends the script.
    TutPatternActionPopup* combo = next(false);
    EXPECT_EQ(steps, (std::vector<int>{11, 12, 13, 9, 10}));
    closeStep(10);
    EXPECT_EQ(fight->tutorialFightPhase, 7);
    EXPECT_EQ(combo->getPopupPhase(), 7);
    ASSERT_TRUE(combo->hasLiveTargets());
    // Close enough to slow time during the script, as the next test shows, so a time scale of 1
    // proves that the script is over.
    place(combo, 0, 5);
    frames.runFrames(3);
    EXPECT_EQ(timeScale(), 1) << "no slow motion after the script";
    // The hand may never have been created in this phase; either no hand or a hidden one is right.
    EXPECT_FALSE(combo->getHand() != nullptr && combo->getHand()->isVisible());
}

TEST_F(TutPatternActionPopupTest, APerfectTargetSlowsTimeAndShowsTheHand) {
    // Skips the opening attack, so that next(true) starts at the first defence and its step 12.
    fight->tutorialFightPhase = 2;
    // Phase 3 of the defence after its text.
    TutPatternActionPopup* defense = next(true);
    closeStep(12);
    place(defense, 0, 30);
    frames.tick();
    EXPECT_LT(timeScale(), 1) << "a good grade slows time";
    place(defense, 0, 5);
    frames.tick();
    EXPECT_FLOAT_EQ(timeScale(), 0.1f);
    ASSERT_NE(defense->getHand(), nullptr);
    EXPECT_TRUE(defense->getHand()->isVisible());
    // The target stays at the same spot, so the scale goes on falling from 0.1 frame by frame.
    frames.runFrames(30);
    EXPECT_LT(timeScale(), 0.01f) << "all but frozen on the perfect spot";
    // The grade drops to 0.1 here, and one frame is enough to bring back full speed and hide the
    // hand.
    place(defense, 0, 90);
    frames.tick();
    EXPECT_EQ(timeScale(), 1);
    EXPECT_FALSE(defense->getHand()->isVisible());
}

}  // namespace
