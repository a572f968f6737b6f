#pragma once

#include <string>
#include <vector>

#include "engine/runtime/director.h"
#include "engine/runtime/scheduler.h"
#include "engine/ui/button.h"
#include "game/core/services/analytics_wrapper.h"
#include "game/core/services/attribution_service.h"
#include "game/world/campaign/campaign_system.h"
#include "game/world/map/world_map_test.h"
#include "game/world/tutorial/tutorial_object.h"
#include "game/world/tutorial/tutorial_panel.h"
#include "game/world/tutorial/tutorial_system.h"

namespace tutorial_test {

// The town map's setting (tests/fixtures/game/world) with a plain full-screen screen on the
// running scene, and the tutorial's analytics events given tokens of their own names. The
// overlay, the older panel, the campaign's hint stage and the time scale are reset after each test.
class TutorialTest : public world_test::WorldMapTest {
  protected:
    void SetUp() override {
        WorldMapTest::SetUp();
        for (const char* name : {"tutorial_1", "tutorial_2", "tutorial_3", "tutorial_4"}) {
            Galdora::AnalyticsWrapper::eventTokenTable[name] = name;
        }
        ASSERT_NE(tutorial(), nullptr) << "the overlay's sheets and guide are in the fixtures";
        screen = Galdora::LayerExtension::create();
        scene->addChild(screen);
        frames.tick();
    }
    void TearDown() override {
        Galdora::TutorialSystem::destroyInstance();
        Galdora::TutorialPanel::purge();
        Galdora::CampaignSystem::destroyInstance();
        setTimeScale(1);
        closedNodes.clear();
        screen = nullptr;
        WorldMapTest::TearDown();
    }

    static Galdora::TutorialSystem* tutorial() { return Galdora::TutorialSystem::getInstance(); }
    static void setTimeScale(float scale) {
        engine::Director::getInstance()->getScheduler()->setTimeScale(scale);
    }
    static float visibleHeight() {
        return engine::Director::getInstance()->getVisibleSize().height;
    }

    // A button on the screen at position inside a holder node at (100, 50); its touch ends are
    // counted in `pressed`.
    engine::ui::Button* addButton(const engine::Vec2& position, int zOrder = 7) {
        if (!holder) {
            holder = engine::Node::create();
            holder->setPosition(100, 50);
            screen->addChild(holder);
        }
        auto* button = engine::ui::Button::create(Galdora::TutorialSystem::kHandFrame, "", "",
                                                  engine::ui::TextureResType::PLIST);
        EXPECT_NE(button, nullptr);
        button->setPosition(position);
        button->addTouchEventListener(
            [this](engine::Ref*, engine::ui::Widget::TouchEventType type) {
                if (type == engine::ui::Widget::TouchEventType::ENDED) {
                    ++pressed;
                }
            });
        holder->addChild(button, zOrder);
        return button;
    }

    // Starts the step (with nodes when given) and records its close in `closed`; the guide
    // settles.
    void start(Galdora::TutorialSteps step, const std::vector<engine::Node*>& nodes = {},
               bool withNodes = true) {
        ASSERT_NE(tutorial(), nullptr);
        const bool started =
            withNodes ? tutorial()->init(step, screen, nodes) : tutorial()->init(step, screen);
        ASSERT_TRUE(started);
        tutorial()->setTutorialCloseCallback(
            [this](Galdora::TutorialSteps closedStep, std::vector<Galdora::NodeObjects> nodes) {
                closed.push_back(closedStep);
                closedNodes = std::move(nodes);
            });
        frames.runSeconds(0.3f);
    }
    // A tap on the overlay away from the lifted nodes and the bubble.
    void tapOverlay() { input.tap(engine::Vec2(400, 150)); }
    bool overlayShown() const { return tutorial()->getParent() == screen; }
    static std::vector<std::string> trackedEvents() {
        std::vector<std::string> names;
        for (const auto& event : Galdora::AttributionService::getInstance()->getEvents()) {
            names.push_back(event.token);
        }
        return names;
    }

    Galdora::LayerExtension* screen = nullptr;
    engine::Node* holder = nullptr;
    int pressed = 0;
    std::vector<Galdora::TutorialSteps> closed;
    std::vector<Galdora::NodeObjects> closedNodes;
};

}  // namespace tutorial_test
