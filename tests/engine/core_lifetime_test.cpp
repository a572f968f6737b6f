// Deferred deletion: nodes that remove themselves inside their own callbacks.
#include <gtest/gtest.h>

#include "engine/base/ref.h"
#include "engine/events/event_dispatcher.h"
#include "engine/events/event_listener.h"
#include "support/engine_fixture.h"

namespace {

using engine::Layer;
using engine::Ref;
using engine::Vec2;

// Counts its destruction so tests can see when it is freed.
class SelfRemovingLayer : public Layer {
  public:
    // The counter is borrowed and written in the destructor, so it has to outlive the layer.
    static SelfRemovingLayer* create(int* destroyed) {
        return engine::createRef(new SelfRemovingLayer(destroyed),
                                 [](SelfRemovingLayer* l) { return l->init(); });
    }
    ~SelfRemovingLayer() override { ++*_destroyed; }

    // Touches its own members after removing itself: must still be valid memory.
    void removeSelfAndKeepWorking() {
        // This can drop the parent's hold on the layer. The lines after it still write through
        // this object, which works only because the release is deferred to the end of the frame.
        removeFromParent();
        _callsAfterRemoval += 1;
        setTag(_callsAfterRemoval);
    }
    int callsAfterRemoval() const { return _callsAfterRemoval; }

  private:
    explicit SelfRemovingLayer(int* destroyed) : _destroyed(destroyed) {}
    int* _destroyed;
    int _callsAfterRemoval = 0;
};

class LifetimeTest : public testing_support::EngineTest {};

TEST_F(LifetimeTest, LayerRemovingItselfInItsTouchHandlerIsFreedAfterTheFrame) {
    int destroyed = 0;
    auto* layer = SelfRemovingLayer::create(&destroyed);
    scene->addChild(layer);
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [layer](engine::Touch*, engine::Event*) {
        layer->removeSelfAndKeepWorking();
        EXPECT_EQ(layer->callsAfterRemoval(), 1);
        return true;
    };
    // The listener is tied to the layer, so removing the layer takes the listener away as well.
    // That is why the touch end below reaches nobody.
    director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, layer);
    frames.tick();

    input.touchBegan(Vec2(10, 10));
    EXPECT_EQ(destroyed, 0) << "freed inside its own handler";
    input.touchEnded(Vec2(10, 10));  // its listener left with it: nobody is called
    frames.tick();
    EXPECT_EQ(destroyed, 1);
}

TEST_F(LifetimeTest, LayerRemovingItselfInATimerIsFreedAfterTheFrame) {
    int destroyed = 0;
    auto* layer = SelfRemovingLayer::create(&destroyed);
    scene->addChild(layer);
    int fired = 0;
    // No repeat count is given, so the timer would go on firing if removing its node did not end
    // it.
    layer->schedule(
        [layer, &fired](float) {
            ++fired;
            layer->removeSelfAndKeepWorking();
        },
        0.1f, "remove_me");
    // Five frames of 1/60 s make about 0.083 s, still short of the interval, so the layer has not
    // been removed yet.
    frames.runFrames(5);
    EXPECT_EQ(destroyed, 0);
    frames.tick();  // 6 frames of 1/60 s reach the 0.1 s interval
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(destroyed, 1);
    // Ten frames last about 0.167 s, longer than the interval, so a timer that had outlived its
    // node would have fired a second time.
    frames.runFrames(10);
    EXPECT_EQ(fired, 1) << "the timer went with its node";
}

TEST_F(LifetimeTest, ReplacedSceneAndItsChildrenAreFreed) {
    // Taken while the old scene is live. By the end one scene has gone and one has come, and the
    // layer was both created and freed in between, so the count must match exactly.
    const auto before = Ref::liveObjectCount();
    int destroyed = 0;
    scene->addChild(SelfRemovingLayer::create(&destroyed));
    director()->replaceScene(engine::Scene::create());
    // The fixture must not refer to the old scene any more once the next tick frees it.
    scene = nullptr;
    frames.tick();
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(Ref::liveObjectCount(), before) << "old scene, its layer, new scene in";
}

}  // namespace
