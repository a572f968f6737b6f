// Creating, adding, ticking and removing many child nodes; the time should grow linearly.
#include <benchmark/benchmark.h>

#include "engine/base/autorelease_pool.h"
#include "engine/runtime/director.h"
#include "engine/scene/scene.h"

namespace {

// A node that does a little work every frame.
class TickingNode : public engine::Node {
  public:
    static TickingNode* create() {
        return engine::createRef(new TickingNode(), [](TickingNode* n) { return n->init(); });
    }
    void update(float dt) override { _elapsed += dt; }

  private:
    float _elapsed = 0;
};

void BM_CreateAddTickRemove(benchmark::State& state) {
    auto* director = engine::Director::getInstance();
    auto* scene = engine::Scene::create();
    director->runWithScene(scene);
    // This first frame runs before the measured loop, so whatever bringing the scene on stage
    // costs is not counted.
    director->mainLoop(1.0f / 60);
    const auto count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        auto* parent = engine::Node::create();
        scene->addChild(parent);
        for (int i = 0; i < count; ++i) {
            auto* child = TickingNode::create();
            child->setTag(i);
            child->scheduleUpdate();
            // The second argument cycles through 0 to 6, so the children do not arrive in
            // ascending order of it: child 7 brings 0 right after child 6 brought 6.
            parent->addChild(child, i % 7);
        }
        for (int frame = 0; frame < 10; ++frame) {
            director->mainLoop(1.0f / 60);
        }
        parent->removeAllChildren();
        parent->removeFromParent();
        // The drain stays inside the measured loop, so releasing pooled objects counts as part of
        // each iteration.
        engine::AutoreleasePool::getInstance()->drain();
    }
    // Complexity(benchmark::oN) below fits the times against this value, so it must be the child
    // count.
    state.SetComplexityN(state.range(0));
    engine::Director::destroyInstance();
}

BENCHMARK(BM_CreateAddTickRemove)->Arg(100)->Arg(1000)->Arg(10000)->Complexity(benchmark::oN);

}  // namespace
