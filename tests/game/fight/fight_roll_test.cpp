/*
 * Checks the fight's chance wheel: how chances become bands, where the wheel comes to rest, and
 * when a roll finishes and leaves the scene. initial() describes the chances, roll() adds the
 * wheel to the running scene, and the frame driver then moves time forward, since a roll advances
 * only with the frames. Being finished and calling the finish callback are two separate moments,
 * so several tests run on for another second. The last tests cover the action icons and the popup
 * base class.
 */
#include "game/fight/roll/fight_roll.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/runtime/director.h"
#include "engine/runtime/gl_view.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "engine/scene/texture_cache.h"
#include "engine/testing/frame_driver.h"
#include "engine/ui/bars.h"
#include "fight_test.h"
#include "game/core/data/game_helpers.h"
#include "game/fight/roll/action_popup_base.h"
#include "game/fight/roll/fight_roll_ex.h"

namespace {

using Galdora::ActionPopupBase;
using Galdora::DrawChanceHolder;
using Galdora::FightAction;
using Galdora::FightRoll;

// Sets only the four initial chances; the holder's other members keep their defaults. A chance of
// 0 for a weapon or the consumable gives it no band.
DrawChanceHolder initial(int punch, int first, int second, int consumable) {
    DrawChanceHolder holder;
    holder.initialPunch = punch;
    holder.initialFirstWeapon = first;
    holder.initialSecondWeapon = second;
    holder.initialConsumable = consumable;
    return holder;
}

// A running scene on the design view, the fight sheet's frames and a rooster with the sword in
// slot 3 and the bomb in slot 5.
class FightRollTest : public fight_test::FightTest {
  protected:
    void SetUp() override {
        FightTest::SetUp();
        auto* view = engine::GLView::create("test");
        view->setFrameSize(1024, 576);
        view->setDesignResolutionSize(480, 320, engine::ResolutionPolicy::FIXED_WIDTH);
        engine::Director::getInstance()->setOpenGLView(view);
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        frames.tick();
        owner = rooster(1, 5, "[100, 10, 12, 10]", "[0, 0, 0, 211, 0, 303]");
    }
    void TearDown() override {
        // The fixture merely borrows the scene, so the pointer is cleared before the base class
        // tears down.
        scene = nullptr;
        engine::TextureCache::destroyInstance();
        FightTest::TearDown();
    }

    FightRoll* roll(FightAction action, const DrawChanceHolder& chances, bool attacking = true) {
        // The roll gets a plain pointer to the rooster; the fixture keeps ownership for the whole
        // test.
        FightRoll* made = FightRoll::create(action, chances, owner.get(), attacking);
        if (made != nullptr) {
            scene->addChild(made);
        }
        return made;
    }
    // The band progress timers of the wheel, topmost first.
    static std::vector<engine::ui::ProgressTimer*> bands(const FightRoll* made) {
        std::vector<engine::ui::ProgressTimer*> timers;
        for (engine::Node* child : made->getWheel()->getChildren()) {
            if (auto* timer = dynamic_cast<engine::ui::ProgressTimer*>(child)) {
                // Inserting at the front reverses the child order, so the last child comes first.
                // Children that are not progress timers are skipped.
                timers.insert(timers.begin(), timer);
            }
        }
        return timers;
    }

    engine::Scene* scene = nullptr;
    engine::FrameDriver frames;
    std::unique_ptr<Galdora::RoosterData> owner;
};

TEST_F(FightRollTest, BandsAndTheirAngles) {
    // Punch 1, first weapon 3, consumable 4 of 8: ends at 1/8, 4/8 and 8/8.
    struct Row {
        FightAction action;
        float target;
    };
    // A target is four full turns, 1440, plus the angle that brings the middle of the band under
    // the pivot. For the consumable the middle is (0.5 + 1) / 2 = 0.75, so 1440 + 360 x 0.25 =
    // 1530.
    const std::vector<Row> rows = {
        // 1440 + 360 x (1 - (0 + 0.125) / 2).
        {FightAction::Punch, 1777.5f},
        // 1440 + 360 x (1 - (0.125 + 0.5) / 2).
        {FightAction::FirstWeapon, 1687.5f},
        {FightAction::Consumable, 1530.0f},
        // No band: the wheel stays.
        {FightAction::SecondWeapon, 0.0f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.action));
        FightRoll* made = roll(row.action, initial(1, 3, 0, 4));
        ASSERT_NE(made, nullptr);
        // The list starts at 360 and gives up each band's share in turn: 360 - 45 = 315, 315 - 135
        // = 180, 180 - 180 = 0. It has one entry more than there are bands, and band i lies
        // between entries i + 1 and i.
        EXPECT_EQ(made->getBandAngles(), (std::vector<int>{360, 315, 180, 0}));
        EXPECT_EQ(made->getBandActions(),
                  (std::vector<FightAction>{FightAction::Punch, FightAction::FirstWeapon,
                                            FightAction::Consumable}));
        EXPECT_FLOAT_EQ(made->getTargetRotation(), row.target);
        const auto timers = bands(made);
        ASSERT_EQ(timers.size(), 3u);
        // Percentages are running totals, not shares: the weapon's timer fills 12.5 + 37.5 = 50.
        // Earlier bands therefore need the higher z-order, or the full last timer would cover
        // them.
        EXPECT_FLOAT_EQ(timers[0]->getPercentage(), 12.5f);
        EXPECT_EQ(timers[0]->getLocalZOrder(), 10);
        EXPECT_EQ(timers[0]->getColor(), engine::Color3B(255, 0, 0));
        EXPECT_FLOAT_EQ(timers[1]->getPercentage(), 50.0f);
        EXPECT_EQ(timers[1]->getLocalZOrder(), 9);
        EXPECT_EQ(timers[1]->getColor(), engine::Color3B(255, 255, 0));
        EXPECT_FLOAT_EQ(timers[2]->getPercentage(), 100.0f);
        // The order falls from 9 to 7, so the consumable's layer does not move up when the second
        // weapon has no band.
        EXPECT_EQ(timers[2]->getLocalZOrder(), 7);
        EXPECT_EQ(timers[2]->getColor(), engine::Color3B(0, 0, 255));
    }
}

TEST_F(FightRollTest, InitialPunchBand) {
    // -10 gives no punch band; any other value up to 0 a band of 1.
    FightRoll* none = roll(FightAction::FirstWeapon, initial(-10, 3, 0, 0));
    EXPECT_EQ(none->getBandActions(), std::vector<FightAction>{FightAction::FirstWeapon});
    // The punch counts as 1 beside the weapon's 3, so it takes a quarter of the wheel: 360 - 90 =
    // 270.
    FightRoll* one = roll(FightAction::FirstWeapon, initial(-3, 3, 0, 0));
    EXPECT_EQ(one->getBandAngles(), (std::vector<int>{360, 270, 0}));
}

TEST_F(FightRollTest, OneBandFinishesAtOnce) {
    FightRoll* made = roll(FightAction::Punch, initial(5, 0, 0, 0));
    // The roll leaves its parent when it is done. Without this extra reference it could be
    // destroyed before the checks below read it.
    const engine::RefPtr<FightRoll> keep(made);
    int finished = 0;
    // Counts the calls instead of setting a flag, so that a second call would show.
    made->setFinishCallback([&finished] { ++finished; });
    frames.tick();
    EXPECT_TRUE(made->isFinished());
    // The first tick marks the roll finished, but the callback follows later, within the next
    // second.
    EXPECT_EQ(finished, 0);
    frames.runSeconds(1.0f);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(made->getParent(), nullptr);
}

TEST_F(FightRollTest, ActionWithoutBandFinishesAtOnce) {
    FightRoll* made = roll(FightAction::SecondWeapon, initial(1, 3, 0, 4));
    frames.tick();
    EXPECT_TRUE(made->isFinished());
    // An action whose chance is 0 has nowhere to land, so the wheel does not turn at all.
    EXPECT_FLOAT_EQ(made->getWheel()->getRotation(), 0.0f);
}

TEST_F(FightRollTest, IconFollowsTheBandUnderThePivotAndLands) {
    FightRoll* made = roll(FightAction::FirstWeapon, initial(1, 3, 0, 4));
    const engine::RefPtr<FightRoll> keep(made);
    ASSERT_NE(made->getIcon(), nullptr);
    // Before any turn the punch band, 315 to 360 degrees, is under the pivot, although the roll is
    // going to land on the weapon.
    EXPECT_EQ(made->getShownAction(), FightAction::Punch);
    EXPECT_FLOAT_EQ(made->getIcon()->getScale(), 0.5f);
    bool done = false;
    made->setFinishCallback([&done] { done = true; });
    std::set<FightAction> shown;
    // The condition also collects the action shown at each check, which proves that the icon
    // passed through every band. The limit of 600 makes a roll that does not finish fail the test
    // instead of hanging it.
    ASSERT_TRUE(frames.runUntil(
        [&] {
            shown.insert(made->getShownAction());
            return made->isFinished();
        },
        600));
    EXPECT_EQ(shown, (std::set<FightAction>{FightAction::Punch, FightAction::FirstWeapon,
                                            FightAction::Consumable}));
    EXPECT_EQ(made->getShownAction(), FightAction::FirstWeapon);
    // The wheel stopped within the sword's band, 180 to 315 degrees.
    const int resting = static_cast<int>(made->getWheel()->getRotation()) % 360;
    EXPECT_GT(resting, 180);
    EXPECT_LE(resting, 315);
    // The sword's picture is its item icon.
    EXPECT_NE(made->getIcon()->getTexture(), nullptr);
    frames.runSeconds(1.0f);
    EXPECT_TRUE(done);
}

TEST_F(FightRollTest, RageRollNeverFinishesByItself) {
    FightRoll* made = roll(FightAction::Rage, initial(1, 3, 0, 4), false);
    ASSERT_NE(made, nullptr);
    // The chances passed in are ignored for a rage roll: no bands are made, and the angle list
    // keeps just its starting 360.
    EXPECT_TRUE(made->getBandActions().empty());
    EXPECT_EQ(made->getBandAngles(), std::vector<int>{360});
    EXPECT_FALSE(made->getPivot()->isVisible());
    EXPECT_EQ(made->getShownAction(), FightAction::Rage);
    EXPECT_FLOAT_EQ(made->getIcon()->getScale(), 1.0f);
    // A roll without a callback stays in the scene anyway, so one is set here to show that the
    // rage roll stays for its own reason.
    made->setFinishCallback([] {});
    frames.runSeconds(3.0f);
    EXPECT_FALSE(made->isFinished());
    EXPECT_EQ(made->getParent(), scene);
}

TEST_F(FightRollTest, FinishWithoutCallbackStays) {
    FightRoll* made = roll(FightAction::Punch, initial(5, 0, 0, 0));
    made->finish();
    // Leaving the scene is tied to the callback: even an explicit finish() keeps the roll in place
    // when none is set.
    EXPECT_EQ(made->getParent(), scene);
}

TEST_F(FightRollTest, ExtendedRollKeepsItsAbility) {
    auto* made =
        Galdora::FightRollEx::create(FightAction::Consumable, initial(1, 3, 0, 4), owner.get(),
                                     true, Galdora::FightAbility::LockWeapons);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->getAbility(), Galdora::FightAbility::LockWeapons);
    // The same chances and action as the consumable row of BandsAndTheirAngles, so the extended
    // roll must reach the same target.
    EXPECT_FLOAT_EQ(made->getTargetRotation(), 1530.0f);
}

TEST_F(FightRollTest, ActionIcons) {
    // Has to come before the icons are requested, because those for punch, shield and rage are
    // sprite frames, while the item icons are textures.
    Galdora::GameHelpers::addLocalizedSpriteFrames("FightScene");
    struct Row {
        FightAction action;
        bool frame;
        bool picture;
    };
    const std::vector<Row> rows = {
        {FightAction::Punch, true, false},         {FightAction::FirstWeapon, false, true},
        {FightAction::SecondWeapon, false, false}, {FightAction::NoItem, false, false},
        {FightAction::Shield, true, false},        {FightAction::Consumable, false, true},
        {FightAction::Rage, true, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.action));
        engine::Sprite* icon = ActionPopupBase::getActionIcon(owner.get(), row.action);
        // A row with neither flag expects no icon: NoItem has none, and the rooster's second
        // weapon slot is empty.
        EXPECT_EQ(icon != nullptr, row.frame || row.picture);
        if (icon != nullptr) {
            EXPECT_EQ(icon->getSpriteFrame() != nullptr, row.frame);
            EXPECT_EQ(icon->getTexture() != nullptr, row.picture);
        }
    }
    EXPECT_EQ(ActionPopupBase::getActionIcon(nullptr, FightAction::FirstWeapon), nullptr);
}

// Gives the base class a factory and nothing else: create() runs initWithScene() on the new popup
// with the given scene and variety.
class TestActionPopup : public ActionPopupBase {
  public:
    static TestActionPopup* create(Galdora::FightScene* scene, int variety) {
        return engine::createRef(new TestActionPopup(), [&](TestActionPopup* popup) {
            return popup->initWithScene(scene, variety);
        });
    }
};

TEST_F(FightRollTest, ActionPopupKeepsItsSceneAndClaimsNoTouches) {
    // Never dereferenced: the popup only keeps the pointer.
    int stand_in = 0;
    // Any address that is not null will do, since it is used only for the comparison below.
    auto* scenePointer = reinterpret_cast<Galdora::FightScene*>(&stand_in);
    TestActionPopup* popup = TestActionPopup::create(scenePointer, 3);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getFightScene(), scenePointer);
    EXPECT_EQ(popup->getFightVariety(), 3);
    EXPECT_EQ(popup->getTouchMode(), Galdora::LayerExtension::ClaimNoTouches);
    TestActionPopup* alone = TestActionPopup::create(nullptr, 3);
    // Without a scene the popup is still created, but the variety passed in, 3, is not taken over
    // and reads as 0.
    EXPECT_EQ(alone->getFightVariety(), 0);
}

}  // namespace
