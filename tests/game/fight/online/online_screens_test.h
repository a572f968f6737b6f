#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/runtime/director.h"
#include "engine/runtime/gl_view.h"
#include "engine/runtime/random.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "engine/scene/sprite_frame.h"
#include "engine/scene/texture_cache.h"
#include "engine/testing/frame_driver.h"
#include "engine/testing/input_injector.h"
#include "game/fight/fight_rules_config.h"
#include "game/fight/fight_test.h"
#include "game/fight/online/fight_link.h"
#include "game/fight/online/fight_move_selector.h"
#include "game/fight/online/fight_overlay.h"
#include "game/fight/online/fight_session.h"
#include "game/fight/online/fight_system.h"
#include "game/fight/online/fighter.h"

namespace fight_test {

// A phone's link that keeps what it sends; the socket counts as registered.
class RecordingFightLink : public Galdora::FightLink {
  public:
    static constexpr int64_t kLocalUserId = 4200000000123;

    int64_t getLocalUserId() const override { return kLocalUserId; }
    bool isSocketRegistered() const override { return true; }
    void emit(const std::string& event, const std::string& text) override {
        emitted.emplace_back(event, text);
    }
    void listen(Listener listener) override { _listener = std::move(listener); }
    void stopListening() override { _listener = nullptr; }
    bool isListening() const override { return static_cast<bool>(_listener); }

    std::vector<std::pair<std::string, std::string>> emitted;

  private:
    Listener _listener;
};

// An overlay that records the feedback; it builds the real move selector when asked to, and
// no challenge.
class RecordingOverlay : public Galdora::FightOverlay {
  public:
    Galdora::LayerExtension* getOverlayLayer() override { return layer; }
    void updateActiveTeamsAndFighters(const std::map<int, int>&) override {}
    void updateComboPresentation(int, bool) override {}
    void showTimeoutProcess(bool) override {}
    void setRopeVisible(bool, std::function<void()>) override {}
    bool isRopeVisible() const override { return false; }
    void showDamageLabel(const engine::Vec2&, int, int) override {}
    void showFeedback(const engine::Vec2& position, int type) override {
        feedback.push_back(type);
        feedbackPositions.push_back(position);
    }
    void setWeaponRemoveAbility(int, Galdora::Race, int) override {}
    void setWeaponLockAbility(int, Galdora::Race, bool) override {}
    void playHealAnimations(int) override {}
    void playDamageAnimations(int) override {}
    Galdora::LayerExtension* createMoveSelector(Galdora::FightSession& fight) override {
        return buildSelectors ? Galdora::FightMoveSelector::create(&fight) : nullptr;
    }
    Galdora::LayerExtension* createPatternChallenge(Galdora::FightAction, Galdora::FightSession&,
                                                    bool, Galdora::FightAbility, int) override {
        return nullptr;
    }

    Galdora::LayerExtension* layer = nullptr;
    bool buildSelectors = false;
    std::vector<int> feedback;
    std::vector<engine::Vec2> feedbackPositions;
};

// The fight catalogue world (see FightTest) on a 480 x 320 design view with a running scene,
// the fight rules' server values (seven backgrounds) and the online fight's art
// (tests/fixtures/game/fight: RFightScene, the ability and rope skeletons; the race icons of
// game/shop's ShopScene), with the rooster skeletons of the four races loaded for the
// fighters' drawings. Game-rule draws come from a scripted source.
class OnlineFightTest : public FightTest {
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
        auto* files = engine::FileUtils::getInstance();
        files->addSearchPath("shop");
        // The fighters' drawings.
        files->addSearchPath("roosters/art");
        ASSERT_TRUE(roosters()->init());
        for (Galdora::Race race = 1; race <= 4; ++race) {
            ASSERT_TRUE(roosters()->loadSkeletonData(race)) << race;
        }
        ASSERT_TRUE(loadFightRulesConfig());
        auto source = std::make_unique<engine::ScriptedRandomSource>();
        random = source.get();
        engine::Random::setSource(std::move(source));
    }
    void TearDown() override {
        engine::Random::setSource(nullptr);
        scene = nullptr;
        input = engine::InputInjector();
        engine::TextureCache::destroyInstance();
        FightTest::TearDown();
    }

    // A fighter of the race with 100 HP, strength 10 and the equipment of slots 0 to 5.
    static std::unique_ptr<Galdora::Fighter> fighter(int race, const std::string& equipment,
                                                     int64_t id, int team = 0, bool local = true) {
        auto made = std::make_unique<Galdora::Fighter>();
        EXPECT_TRUE(made->init(rooster(race, 5, "[100, 10, 10, 10]", equipment, id), team, local));
        return made;
    }
    // A fight of the local team (race 1 with the sword, the axe and the potion; race 2 with the
    // sword) against races 3 and 4 (unarmed), every rooster at 100 HP.
    static std::unique_ptr<Galdora::FightSession> session(int64_t fightId = 77) {
        auto fight = std::make_unique<Galdora::FightSession>();
        EXPECT_TRUE(fight->init(Galdora::GameType::Online, fightId));
        fight->addFighter(fighter(1, "[0, 0, 0, 211, 212, 301]", 3000000001, 0, true));
        fight->addFighter(fighter(2, "[0, 0, 0, 211, 0, 0]", 3000000002, 0, true));
        fight->addFighter(fighter(3, "[]", 4000000001, 1, false));
        fight->addFighter(fighter(4, "[]", 4000000002, 1, false));
        return fight;
    }
    // The frame a sprite shows; empty for anything else.
    static std::string frameOf(const engine::Node* node) {
        const auto* sprite = dynamic_cast<const engine::Sprite*>(node);
        return sprite && sprite->getSpriteFrame() ? sprite->getSpriteFrame()->getName() : "";
    }

    engine::Scene* scene = nullptr;
    engine::FrameDriver frames;
    engine::InputInjector input;
    engine::ScriptedRandomSource* random = nullptr;
};

}  // namespace fight_test
