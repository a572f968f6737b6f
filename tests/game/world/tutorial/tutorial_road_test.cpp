#include <gtest/gtest.h>

#include <functional>

#include "engine/host/host_classes.h"
#include "engine/net/http_client.h"
#include "engine/net/scripted_http_transport.h"
#include "engine/runtime/director.h"
#include "engine/storage/file_utils.h"
#include "game/core/screens/screen_openers.h"
#include "game/roosters/arsenal/repair_panel.h"
#include "game/shop/purchase_button.h"
#include "game/world/campaign/campaign_scene.h"
#include "game/world/map/building_type.h"
#include "game/world/tutorial/hint_button.h"
#include "game/world/tutorial/tutorial_panel.h"
#include "game/world/tutorial/tutorial_steps.h"
#include "game/world/tutorial/tutorial_test.h"
#include "game/world/world_services.h"

namespace {

using Galdora::TutorialStepsTable;
using tutorial_test::TutorialTest;

// The tutorial on the real screens that start its steps, through their own hooks.
class TutorialRoadTest : public TutorialTest {
  protected:
    void SetUp() override {
        TutorialTest::SetUp();
        Galdora::WorldServices::install();
        // Requests of the screens wait for good.
        auto scripted = std::make_unique<engine::ScriptedHttpTransport>();
        scripted->setDefaultReply(engine::ScriptedHttpTransport::Reply::held());
        engine::HttpClient::getInstance()->setTransport(std::move(scripted));
    }
    void TearDown() override {
        engine::HttpClient::destroyInstance();
        TutorialTest::TearDown();
    }
    static bool buildingEnabled(const Galdora::MapScene* map, int type) {
        return map->getMapBackground()->getBuilding(type).enabled;
    }
};

// A screen that starts a step: how to reach it in the state it starts the step in, and the
// node the step lifts (none for a text step). Screens of later issues add their rows.
struct ScreenStep {
    Galdora::TutorialSteps step;
    const char* screen;
    std::function<void()> prepare;
    std::function<Galdora::LayerExtension*()> open;
    // The node the step lifts on the screen; none for a text step.
    std::function<engine::Node*(Galdora::LayerExtension* screen)> liftedNode;
};

TEST_F(TutorialRoadTest, EveryStepAScreenStartsFindsItsNode) {
    const auto map = [this]() -> Galdora::LayerExtension* { return openMap(); };
    const auto atStep = [this](Galdora::TutorialSteps step) {
        return [this, step] {
            giveRoosters();
            user()->setTutorialStep(step);
        };
    };
    const auto accountButton = [this](Galdora::LayerExtension*) {
        return tutorial()->getChildByName(TutorialStepsTable::kHaveAccountButtonName);
    };
    // The repair panel of an owned spear, in the tutorial, with the arsenal's catalogue and art.
    const auto repairPanel = [this]() -> Galdora::LayerExtension* {
        auto* files = engine::FileUtils::getInstance();
        for (const std::string& folder :
             {std::string("roosters/art"), testing_support::fixturePath("gallery/common"),
              testing_support::fixturePath("gallery/roosters"), std::string("roosters/arsenal")}) {
            files->addSearchPath(folder, true);
        }
        EXPECT_TRUE(shop()->initFromServer(roosterFixture("arsenal/base_info.json")));
        EXPECT_TRUE(inventory()->init(parse(R"({"inventories": [[201, 1, 20, 5, 0]]})")));
        user()->setTutorialStep(30);
        auto* panel = Galdora::RepairPanel::create(inventory()->getUserItem(201));
        if (panel) {
            screen->pushPopup(panel);
            frames.runFrames(40);
        }
        return panel;
    };
    // The campaign map during the tutorial, in a scene of its own.
    const auto campaignMap = [this]() -> Galdora::LayerExtension* {
        // The campaign's own options and server-API table, as its tests have them.
        auto* files = engine::FileUtils::getInstance();
        files->setSearchPaths({"world/campaign"});
        core_test::CoreTest::loadOptions("en");
        for (const char* folder : {"startup/common", "screens", "world"}) {
            files->addSearchPath(folder, true);
        }
        giveRoosters();
        user()->setTutorialStep(4);
        // A signed request for the campaign, which stays pending.
        user()->accessToken = "token-1";
        host->addAnswer(engine::PLATFORM_LINK_CLASS, "getGUID", std::string("guid-1"));
        engine::Scene* campaign = Galdora::CampaignScene::createScene(0);
        if (!campaign) {
            return nullptr;
        }
        engine::Director::getInstance()->pushScene(campaign);
        frames.runFrames(3);
        return dynamic_cast<Galdora::LayerExtension*>(campaign->getChildren().front());
    };
    const auto upgradeButton = [](Galdora::LayerExtension* screen) -> engine::Node* {
        return static_cast<Galdora::RepairPanel*>(screen)->getUpgradeButton();
    };
    const ScreenStep rows[] = {
        {1, "MapScene", [] {}, map, accountButton},
        {5, "CampaignScene", [] {}, campaignMap, nullptr},
        {26, "MapScene", atStep(25), map, nullptr},
        {31, "RepairPanel", [] {}, repairPanel, upgradeButton},
        {32, "MapScene", atStep(31), map, nullptr},
    };
    for (const ScreenStep& row : rows) {
        SCOPED_TRACE("step " + std::to_string(row.step));
        const Galdora::TutorialStepRow* data = TutorialStepsTable::find(row.step);
        ASSERT_NE(data, nullptr);
        EXPECT_STREQ(data->startedBy, row.screen);
        row.prepare();
        Galdora::LayerExtension* screen = row.open();
        ASSERT_NE(screen, nullptr);
        EXPECT_STREQ(screen->getTypeName(), row.screen);
        EXPECT_EQ(tutorial()->getParent(), screen);
        EXPECT_EQ(tutorial()->getTutorialStep(), row.step);
        EXPECT_TRUE(tutorial()->hasStep());
        if (row.liftedNode) {
            engine::Node* node = row.liftedNode(screen);
            ASSERT_NE(node, nullptr);
            EXPECT_EQ(node->getParent(), tutorial());
            EXPECT_TRUE(node->isVisible());
        }
        if (!data->texts.empty()) {
            EXPECT_EQ(tutorial()->getShownKey(), data->texts.front());
        }
        screen->removeFromParent();
        Galdora::TopBar::purge();
        if (engine::Director::getInstance()->getRunningScene() != scene) {
            engine::Director::getInstance()->popScene();
        }
        frames.tick();
    }
}

TEST_F(TutorialRoadTest, ANewPlayerTapsPastTheAccountButtonToTheBarracks) {
    Galdora::MapScene* map = openMap();
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(tutorial()->getTutorialStep(), 1);
    engine::Node* account = tutorial()->getChildByName(TutorialStepsTable::kHaveAccountButtonName);
    ASSERT_NE(account, nullptr);

    // The account button opens the migration code popup on the overlay; step 1 goes on.
    input.tap(account->convertToWorldSpace(engine::Vec2(10, 10)));
    EXPECT_EQ(opened, std::vector<std::string>{"migrationEnterCodePopup object MIGRATE_ACCOUNT"});
    EXPECT_EQ(tutorial()->getTutorialStep(), 1);

    // A tap elsewhere: step 2 and its two texts; the account button is gone.
    tapOverlay();
    frames.runSeconds(0.3f);
    EXPECT_EQ(tutorial()->getTutorialStep(), 2);
    EXPECT_EQ(tutorial()->getShownKey(), "TUT_STEP_TEXT_1");
    EXPECT_EQ(tutorial()->getChildByName(TutorialStepsTable::kHaveAccountButtonName), nullptr);
    EXPECT_FALSE(buildingEnabled(map, Galdora::BUILDING_BARRACKS));
    tapOverlay();
    EXPECT_EQ(tutorial()->getShownKey(), "TUT_STEP_TEXT_1_2");
    tapOverlay();

    EXPECT_NE(tutorial()->getParent(), map);
    EXPECT_TRUE(buildingEnabled(map, Galdora::BUILDING_BARRACKS));
    EXPECT_FALSE(buildingEnabled(map, Galdora::BUILDING_SHOP));
    EXPECT_EQ(trackedEvents(), std::vector<std::string>{"tutorial_1"});
}

// Screens of other subsystems reach the tutorial through their openers.
TEST_F(TutorialRoadTest, TheOpenersOfOtherScreensReachTheTutorial) {
    Galdora::ScreenOpeners& openers = Galdora::ScreenOpeners::get();
    openers.hintButton(screen, screen, 34, Galdora::HintBottomLeft);
    auto* hint = dynamic_cast<Galdora::HintButton*>(screen->getChildByTag(34));
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->getScreen(), screen);

    // The repair panel's step, its button lifted; closing it now calls the screen back.
    user()->setTutorialStep(30);
    engine::ui::Button* repair = addButton(engine::Vec2(30, 40));
    openers.tutorialStep(screen, 31, repair);
    EXPECT_EQ(tutorial()->getTutorialStep(), 31);
    EXPECT_EQ(tutorial()->getShownKey(), "TUT_FIRST_CREATE_ROOSTER");
    EXPECT_EQ(repair->getParent(), tutorial());
    tutorial()->setTutorialCloseCallback(
        [this](Galdora::TutorialSteps step, std::vector<Galdora::NodeObjects>) {
            closed.push_back(step);
        });
    openers.closeTutorialNow();
    EXPECT_EQ(closed, std::vector<Galdora::TutorialSteps>{31});
    EXPECT_FALSE(overlayShown());

    // A first-visit explanation that the next tap closes.
    openers.tutorialPanel(screen, "TUT_REPAIR_FIRST");
    Galdora::TutorialPanel* panel = Galdora::TutorialPanel::getInstance();
    ASSERT_EQ(panel->getParent(), screen);
    EXPECT_EQ(panel->getTextKey(), "TUT_REPAIR_FIRST");
    EXPECT_EQ(panel->getLocalZOrder(), Galdora::TutorialPanel::kZOrder);
    frames.runSeconds(0.3f);
    tapOverlay();
    frames.runSeconds(0.3f);
    EXPECT_EQ(panel->getParent(), nullptr);
}

// The chest screens' steps: the step's lifted node goes home before the screen hears of the
// end, and the change callback runs once when a reply asks for it.
TEST_F(TutorialRoadTest, AStepWithNodesPutsThemBackAndTheChangeCallbackRunsOnce) {
    Galdora::ScreenOpeners& openers = Galdora::ScreenOpeners::get();
    engine::ui::Button* chest = addButton(engine::Vec2(30, 40));
    engine::Node* home = chest->getParent();
    bool nodeHomeAtClose = false;
    openers.tutorialStepWithNodes(screen, 17, {chest},
                                  [this, chest, home, &nodeHomeAtClose](int step) {
                                      closed.push_back(step);
                                      nodeHomeAtClose = chest->getParent() == home;
                                  });
    int changes = 0;
    openers.tutorialOnChange([&changes] { ++changes; });
    EXPECT_EQ(tutorial()->getTutorialStep(), 17);
    EXPECT_EQ(chest->getParent(), tutorial());

    openers.closeTutorialNow();
    EXPECT_EQ(closed, std::vector<Galdora::TutorialSteps>{17});
    EXPECT_TRUE(nodeHomeAtClose);
    EXPECT_EQ(chest->getPosition(), engine::Vec2(30, 40));

    // A later step keeps the change callback set before; it runs once.
    openers.tutorialStepWithNodes(screen, 18, {}, nullptr);
    openers.tutorialChanged();
    openers.tutorialChanged();
    EXPECT_EQ(changes, 1);
}

}  // namespace
