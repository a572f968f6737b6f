// Removing many nodes from the running scene that run actions and carry touch and key
// listeners, against removing as many plain nodes: the cost per node must stay within a small
// factor of the plain nodes' at any count, so teardown grows linearly.
#include <string>

#include "engine/actions/action_manager.h"
#include "engine/actions/interval_actions.h"
#include "engine/base/autorelease_pool.h"
#include "engine/events/event_dispatcher.h"
#include "engine/events/event_listener.h"
#include "engine/runtime/director.h"
#include "engine/scene/scene.h"
#include "support/bench_harness.h"

namespace {

engine::Director* director() {
    return engine::Director::getInstance();
}

// A parent of `count` children on stage; busy children run an action and carry a touch and a
// key listener.
engine::Node* addParent(engine::Scene* scene, int count, bool busy) {
    auto* parent = engine::Node::create();
    scene->addChild(parent);
    auto* dispatcher = director()->getEventDispatcher();
    for (int i = 0; i < count; ++i) {
        auto* child = engine::Node::create();
        parent->addChild(child, i % 7);
        if (busy) {
            child->runAction(engine::MoveBy::create(100, {1, 1}));
            auto* touch = engine::EventListenerTouchOneByOne::create();
            touch->onTouchBegan = [](engine::Touch*, engine::Event*) { return false; };
            dispatcher->addEventListenerWithSceneGraphPriority(touch, child);
            dispatcher->addEventListenerWithSceneGraphPriority(
                engine::EventListenerKeyboard::create(), child);
        }
    }
    return parent;
}

// One round: builds the nodes (not timed), runs a frame, times their removal and freeing.
double teardown(engine::Scene* scene, int count, bool busy) {
    auto* dispatcher = director()->getEventDispatcher();
    const size_t listenersBefore = dispatcher->getListenerCount();
    engine::Node* parent = addParent(scene, count, busy);
    director()->mainLoop(1.0f / 60);
    bench::check(dispatcher->getListenerCount() == listenersBefore + (busy ? 2u * count : 0u),
                 "every listener registered");
    bench::check(parent->getChildrenCount() == size_t(count), "every node added");
    const double ms = bench::timeMs([&] {
        parent->removeFromParent();
        engine::AutoreleasePool::getInstance()->drain();
    });
    bench::check(dispatcher->getListenerCount() == listenersBefore, "every listener removed");
    director()->mainLoop(1.0f / 60);
    return ms;
}

}  // namespace

int main() {
    return bench::run([] {
        auto* scene = engine::Scene::create();
        director()->runWithScene(scene);
        director()->mainLoop(1.0f / 60);
        for (int count : {1000, 20000}) {
            const int rounds = count > 5000 ? 21 : 31;
            const auto result = bench::paired(
                2, rounds, [&] { return teardown(scene, count, true); },
                [&] { return teardown(scene, count, false); });
            bench::row(
                "removing " + std::to_string(count) + " nodes that run actions and carry listeners",
                result.project, "the same number of plain nodes", result.floor, 3.0);
        }
        engine::Director::destroyInstance();
        engine::AutoreleasePool::getInstance()->drain();
    });
}
