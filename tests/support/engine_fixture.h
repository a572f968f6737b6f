#pragma once

#include <gtest/gtest.h>

#include "engine/base/autorelease_pool.h"
#include "engine/runtime/director.h"
#include "engine/runtime/gl_view.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite_frame_cache.h"
#include "engine/scene/texture_cache.h"
#include "engine/testing/frame_driver.h"
#include "engine/testing/input_injector.h"

namespace testing_support {

// A director with a 480 x 270 view (1024 x 576 frame, fixed width) and a running scene; torn
// down after each test so no state leaks between tests.
class EngineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        auto* view = engine::GLView::create("test");
        view->setFrameSize(1024, 576);
        view->setDesignResolutionSize(480, 320, engine::ResolutionPolicy::FIXED_WIDTH);
        director()->setOpenGLView(view);
        scene = engine::Scene::create();
        director()->runWithScene(scene);
        frames.tick();
    }
    void TearDown() override {
        scene = nullptr;
        input = engine::InputInjector();  // drops touches still down
        engine::SpriteFrameCache::destroyInstance();
        engine::TextureCache::destroyInstance();
        engine::Director::destroyInstance();
        engine::AutoreleasePool::getInstance()->drain();
    }
    static engine::Director* director() { return engine::Director::getInstance(); }

    engine::Scene* scene = nullptr;
    engine::FrameDriver frames;
    engine::InputInjector input;
};

}  // namespace testing_support
