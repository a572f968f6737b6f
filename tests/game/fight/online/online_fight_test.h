#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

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
#include "game/fight/online/fighter.h"

namespace fight_test {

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
                                                     int64_t id, int team = 0,
                                                     bool local = true) {
        auto made = std::make_unique<Galdora::Fighter>();
        EXPECT_TRUE(made->init(rooster(race, 5, "[100, 10, 10, 10]", equipment, id), team, local));
        return made;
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
