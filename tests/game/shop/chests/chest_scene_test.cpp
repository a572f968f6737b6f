#include "game/shop/chests/chest_scene.h"

#include <gtest/gtest.h>

#include "engine/scene/sprite_frame.h"
#include "engine/scene/sprite_frame_cache.h"
#include "game/shop/chests/chest_screens_test.h"

namespace {

using Galdora::ChestOpenConfirmPopup;
using Galdora::ChestScene;
using Galdora::ChestState;
using Galdora::ChestVisual;

constexpr int64_t kChestSceneNow = 1500000;  // the fixed clock of the setting
const engine::Color3B kLightBlue(133, 197, 233);
const engine::Color3B kChestSceneGreen(106, 239, 85);

class ChestSceneTest : public chest_test::ChestScreensTest {
  protected:
    static int popupCount(const engine::Node* screen) {
        return static_cast<int>(all<ChestOpenConfirmPopup>(screen).size());
    }
};

TEST_F(ChestSceneTest, ChestsFillTheSlotsInListOrderWhateverGapsTheListHas) {
    holdChests({chestJson(1, 1, 0), chestJson(2, 2, kChestSceneNow + 600), chestJson(3, 99, 0)});
    // An opened slot leaves a gap in the list; the screen closes it up.
    chests()->removeChestByListIndex(1);
    ASSERT_TRUE(chests()->addNewChest(parse(chestJson(4, 2, kChestSceneNow - 5))));
    ChestScene* screen = openChestScene();
    ASSERT_NE(screen, nullptr);

    const auto& slots = screen->getSlotPositions();
    std::vector<int> ids;
    std::vector<int> tags;
    for (const auto& slot : slots) {
        ids.push_back(slot.visual ? slot.visual->getChestId() : 0);
        tags.push_back(slot.visual ? slot.visual->getTag() : 0);
    }
    EXPECT_EQ(ids, (std::vector<int>{1, 3, 4, 0, 0, 0, 0, 0}));
    // Tags follow the list index: entry 0, 2 and the appended entry 8.
    EXPECT_EQ(tags, (std::vector<int>{74, 76, 82, 0, 0, 0, 0, 0}));
    EXPECT_EQ(screen->getFirstChestTag(), 74);
    // First row at y 218 from x 101, one slot width plus 6 apart; the second row a slot
    // height plus 1 lower.
    const engine::Size slot = engine::SpriteFrameCache::getInstance()
                                  ->getSpriteFrameByName(ChestScene::kSlotFrame)
                                  ->getOriginalSize();
    EXPECT_EQ(slots[0].position, engine::Vec2(101, 218));
    EXPECT_EQ(slots[1].position, engine::Vec2(101 + slot.width + 6, 218));
    EXPECT_EQ(slots[3].position, engine::Vec2(101 + 3 * (slot.width + 6), 218));
    EXPECT_EQ(slots[4].position, engine::Vec2(101, 218 - (slot.height + 1)));
    EXPECT_EQ(slots[7].position, engine::Vec2(101 + 3 * (slot.width + 6), 218 - (slot.height + 1)));
    EXPECT_EQ(slots[0].visual->getPosition(), slots[0].position);
    EXPECT_EQ(slots[2].visual->getPosition(), slots[2].position);
}

TEST_F(ChestSceneTest, EachStateShowsItsActionAndAChestOfUnknownTypeTheFallbackLook) {
    holdChests({chestJson(1, 1, 0), chestJson(2, 2, kChestSceneNow + 1800),
                chestJson(3, 99, kChestSceneNow - 1)});
    ChestScene* screen = openChestScene();
    ASSERT_NE(screen, nullptr);
    const auto& slots = screen->getSlotPositions();

    ChestVisual* locked = slots[0].visual;
    EXPECT_EQ(text(locked->getActionLabel()), "Start");
    EXPECT_EQ(colour(locked->getActionLabel()), kLightBlue);
    EXPECT_FALSE(locked->getTimerSprite()->isVisible());
    EXPECT_EQ(locked->getGemLabel(), nullptr);
    EXPECT_EQ(locked->getSkeleton()->getCurrent(0), nullptr);

    ChestVisual* opening = slots[1].visual;
    EXPECT_EQ(text(opening->getActionLabel()), "Open now");
    EXPECT_EQ(colour(opening->getActionLabel()), kChestSceneGreen);
    EXPECT_TRUE(opening->getTimerSprite()->isVisible());
    // 1800 s at 600 s a gem.
    EXPECT_EQ(text(opening->getGemLabel()), "3");
    EXPECT_EQ(opening->getSkeleton()->getCurrent(0)->getAnimationName(), "active");

    // Type 99 has no look of its own: drawn as the very common chest, and ready.
    ChestVisual* unknown = slots[2].visual;
    ASSERT_NE(unknown, nullptr);
    EXPECT_EQ(text(unknown->getNameLabel()), "Very common chest");
    EXPECT_EQ(text(unknown->getActionLabel()), "Ready!");
    EXPECT_EQ(unknown->getSkeleton()->getCurrent(0)->getAnimationName(), "ready");
}

TEST_F(ChestSceneTest, TheClockPassingTheBreakTimeFlipsTheVisualWithinOneTick) {
    holdChests({chestJson(1, 2, kChestSceneNow + 2)});
    ChestScene* screen = openChestScene();
    ASSERT_NE(screen, nullptr);
    ChestVisual* visual = screen->getSlotPositions()[0].visual;
    ASSERT_EQ(visual->getShownState(), ChestState::Opening);

    runSeconds(1);
    EXPECT_EQ(visual->getShownState(), ChestState::Opening);
    EXPECT_EQ(text(visual->getGemLabel()), "1");
    runSeconds(1);
    // The same visual, switched over without a rebuild.
    EXPECT_EQ(screen->getSlotPositions()[0].visual, visual);
    EXPECT_EQ(visual->getShownState(), ChestState::Ready);
    EXPECT_EQ(text(visual->getActionLabel()), "Ready!");
    EXPECT_EQ(visual->getGemLabel(), nullptr);
    EXPECT_FALSE(visual->getTimerSprite()->isVisible());
    EXPECT_EQ(visual->getSkeleton()->getCurrent(0)->getAnimationName(), "ready");
}

TEST_F(ChestSceneTest, TheGemNumberTurnsRedInTheSecondTheWalletFallsBelowIt) {
    holdChests({chestJson(1, 2, kChestSceneNow + 3000)});
    user()->gems = 5;
    ChestScene* screen = openChestScene();
    ASSERT_NE(screen, nullptr);
    ChestVisual* visual = screen->getSlotPositions()[0].visual;
    EXPECT_EQ(text(visual->getGemLabel()), "5");
    EXPECT_EQ(colour(visual->getGemLabel()), engine::Color3B::WHITE);
    user()->gems = 4;
    runSeconds(1);
    EXPECT_EQ(colour(visual->getGemLabel()), engine::Color3B::RED);
}

TEST_F(ChestSceneTest, AReadyChestOpensAtOnceTheOthersAskFirst) {
    holdChests({chestJson(1, 1, 0), chestJson(2, 2, kChestSceneNow - 1)});
    ChestScene* screen = openChestScene();
    ASSERT_NE(screen, nullptr);
    const auto& slots = screen->getSlotPositions();

    tap(slots[0].visual->getButton());
    EXPECT_EQ(popupCount(screen), 1);
    EXPECT_TRUE(http->sent().empty());
    all<ChestOpenConfirmPopup>(screen).front()->pop();
    // The background has slid in and the slots lie flat: the tap lands on the chest, not on
    // the resources bar across the screen's top.
    frames.runFrames(130);

    tap(screen->getSlotPositions()[1].visual->getButton());
    EXPECT_EQ(popupCount(screen), 0);
    EXPECT_EQ(sentRequests(), (std::vector<std::string>{
                                  R"(/game/chest {"chestId":2,"instant":false})"}));
}

TEST_F(ChestSceneTest, AfterTheOpeningTheSlotIsGoneAndTheChestsBehindMoveUp) {
    holdChests({chestJson(1, 1, 0), chestJson(2, 2, kChestSceneNow - 1), chestJson(3, 2, 0)});
    answerPost("/game/chest", R"({"msg": "OK", "data": {"cards": [[201, 2]]}})");
    ChestScene* screen = openChestScene();
    ASSERT_NE(screen, nullptr);
    tap(screen->getSlotPositions()[1].visual->getButton());
    frames.runFrames(3);
    auto* opening = first<Galdora::ChestOpeningPopup>();
    ASSERT_NE(opening, nullptr);
    // The slot empties when the popup is built, before any card shows.
    EXPECT_EQ(slotIds(), (std::vector<int>{1, 3, 0, 0, 0, 0, 0, 0}));

    Galdora::ChestOpeningPopup::setOpeningState(Galdora::ChestOpeningPopup::AllShown);
    opening->popThis();
    frames.runFrames(30);
    std::vector<int> shown;
    for (const auto& slot : screen->getSlotPositions()) {
        shown.push_back(slot.visual ? slot.visual->getChestId() : 0);
    }
    EXPECT_EQ(shown, (std::vector<int>{1, 3, 0, 0, 0, 0, 0, 0}));
}

TEST_F(ChestSceneTest, WithTheSlotsSwitchOffTheScreenIsNotBuilt) {
    rapidjson::Document reply = fixture("base_info_config.json");
    rapidjson::Value& versions = reply["config"]["gameAccessVersion"];
    // Switch 71 is entry 23 of the access list: a version above the client's turns it off.
    versions[23] = 99;
    ASSERT_TRUE(Galdora::GameConfigs::getInstance()->initFromServer(reply));
    EXPECT_EQ(ChestScene::createScene(), nullptr);
    Galdora::ScreenOpeners::get().chestScene();
    EXPECT_EQ(first<ChestScene>(), nullptr);
}

// The first-run road on the chest screen: step 17 on the first chest, 18 on the popup's
// button, the start reply refreshes the screen and step 20 points at the started chest, whose
// open-now popup then runs step 24.
TEST_F(ChestSceneTest, TheTutorialRoadRunsOnTheScreenAndThePopup) {
    holdChests({chestJson(1, 1, 0)});
    user()->tutorialStep = 17;
    ChestScene* screen = openChestScene();
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].step, 17);
    EXPECT_EQ(steps[0].node.get(), screen->getFirstChest());
    EXPECT_EQ(screen->getFirstChest()->getPosition(), ChestScene::getFirstSlotPos());

    tap(screen->getFirstChest()->getButton());
    ChestOpenConfirmPopup* popup = first<ChestOpenConfirmPopup>();
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps[1].step, 18);
    EXPECT_EQ(steps[1].node.get(), popup->getActionButton());
    EXPECT_EQ(popup->getLocalZOrder(), 100);

    answerPost("/game/chest/unlock",
               R"({"msg": "OK", "data": )" + std::to_string(kChestSceneNow + 60) + "}");
    tap(popup->getActionButton());
    frames.runFrames(3);
    EXPECT_EQ(chests()->getChestById(1)->state, ChestState::Opening);
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(steps[2].step, 20);
    // The started chest, drawn opening (the screen was refreshed by the reply).
    auto* started = dynamic_cast<ChestVisual*>(steps[2].node.get());
    ASSERT_NE(started, nullptr);
    EXPECT_EQ(started->getChestId(), 1);
    EXPECT_EQ(started->getShownState(), ChestState::Opening);

    frames.runFrames(30);
    tap(screen->getFirstChest()->getButton());
    ChestOpenConfirmPopup* openNow = first<ChestOpenConfirmPopup>();
    ASSERT_NE(openNow, nullptr);
    ASSERT_EQ(steps.size(), 4u);
    EXPECT_EQ(steps[3].step, 24);
    EXPECT_EQ(steps[3].node.get(), openNow->getActionButton());
}

}  // namespace
