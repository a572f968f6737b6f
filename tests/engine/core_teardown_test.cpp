// Tearing down nodes that run actions and carry listeners: the work grows with the removed
// nodes' own entries, not with everything else the dispatcher and the action manager hold.
#include <gtest/gtest.h>

#include <vector>

#include "engine/actions/action_manager.h"
#include "engine/actions/composite_actions.h"
#include "engine/actions/instant_actions.h"
#include "engine/actions/interval_actions.h"
#include "engine/events/event_dispatcher.h"
#include "engine/events/event_listener.h"
#include "support/engine_fixture.h"

namespace {

using engine::Event;
using engine::EventListenerTouchOneByOne;
using engine::Node;
using engine::Touch;

class TeardownTest : public testing_support::EngineTest {
  protected:
    engine::EventDispatcher* dispatcher() { return director()->getEventDispatcher(); }
    engine::ActionManager* actions() { return director()->getActionManager(); }

    // `count` children of a new parent on stage, each running an action and carrying a touch
    // and a key listener.
    Node* busyParent(int count) {
        auto* parent = Node::create();
        scene->addChild(parent);
        for (int i = 0; i < count; ++i) {
            auto* child = Node::create();
            parent->addChild(child);
            child->runAction(engine::MoveBy::create(100, {1, 1}));
            auto* touch = EventListenerTouchOneByOne::create();
            touch->onTouchBegan = [](Touch*, Event*) { return true; };
            dispatcher()->addEventListenerWithSceneGraphPriority(touch, child);
            dispatcher()->addEventListenerWithSceneGraphPriority(
                engine::EventListenerKeyboard::create(), child);
        }
        return parent;
    }
};

TEST_F(TeardownTest, RemovalVisitsOnlyTheRemovedNodesEntries) {
    // What stays behind (a large screen that keeps running) must not be scanned.
    Node* staying = busyParent(3000);
    for (int i = 0; i < 3000; ++i) {
        dispatcher()->addCustomEventListener("tick", [](engine::EventCustom*) {});
    }
    const size_t staysListening = dispatcher()->getListenerCount();
    struct Visits {
        double listenersPerNode;
        double actionsPerNode;
    };
    std::vector<Visits> seen;
    for (int count : {500, 4000}) {
        Node* leaving = busyParent(count);
        frames.tick();
        const uint64_t listenerVisits = dispatcher()->getRemovalVisits();
        const uint64_t actionVisits = actions()->getRemovalVisits();
        leaving->removeFromParent();
        engine::AutoreleasePool::getInstance()->drain();
        seen.push_back({double(dispatcher()->getRemovalVisits() - listenerVisits) / count,
                        double(actions()->getRemovalVisits() - actionVisits) / count});
        EXPECT_EQ(dispatcher()->getListenerCount(), staysListening);
    }
    for (const Visits& v : seen) {
        // Two listeners and one action per node, each found through the node's own entry.
        EXPECT_LE(v.listenersPerNode, 6.0);
        EXPECT_LE(v.actionsPerNode, 2.0);
    }
    EXPECT_DOUBLE_EQ(seen[0].listenersPerNode, seen[1].listenersPerNode);
    EXPECT_DOUBLE_EQ(seen[0].actionsPerNode, seen[1].actionsPerNode);
    EXPECT_EQ(actions()->getNumberOfRunningActionsInTarget(staying->getChildren().front()), 1u);
}

TEST_F(TeardownTest, ListenersRemovedDuringATouchKeepTheIndexInStep) {
    Node* parent = busyParent(20);
    // The topmost child's listener tears the whole group down while the touch is dispatched.
    Node* top = parent->getChildren().back();
    auto* tearing = EventListenerTouchOneByOne::create();
    int began = 0;
    tearing->onTouchBegan = [&](Touch*, Event*) {
        ++began;
        parent->removeFromParent();
        return true;
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(tearing, top);
    const size_t before = dispatcher()->getListenerCount();
    input.tap({240, 160});
    EXPECT_EQ(began, 1);
    EXPECT_EQ(dispatcher()->getListenerCount(), before - 20 * 2 - 1);
    EXPECT_FALSE(tearing->isRegistered());
    // Listeners of new nodes (possibly at the freed addresses) are indexed afresh.
    engine::AutoreleasePool::getInstance()->drain();
    Node* next = busyParent(3);
    EXPECT_EQ(dispatcher()->getListenerCount(), before - 20 * 2 - 1 + 3 * 2);
    next->removeFromParent();
    EXPECT_EQ(dispatcher()->getListenerCount(), before - 20 * 2 - 1);
}

TEST_F(TeardownTest, AnActionRestartedOrMovedWhileActionsStepKeepsOneEntry) {
    auto* mover = Node::create();
    auto* other = Node::create();
    scene->addChild(mover);
    scene->addChild(other);
    engine::RefPtr<engine::Action> move = engine::MoveBy::create(1, {60, 0});
    mover->runAction(move.get());
    // Runs after `move` in the same steps: restarts it, later hands it to the other node.
    scene->runAction(engine::Sequence::create(
        engine::CallFunc::create([&] {
            mover->stopAction(move.get());
            mover->runAction(move.get());
        }),
        engine::DelayTime::create(0.6f), engine::CallFunc::create([&] {
            mover->stopAction(move.get());
            other->runAction(move.get());
        })));
    frames.tick(0.25f);
    EXPECT_EQ(mover->getNumberOfRunningActions(), 1u) << "one entry after the restart";
    const float restartedAt = mover->getPosition().x;
    frames.tick(0.25f);
    EXPECT_GT(mover->getPosition().x, restartedAt) << "the restarted action still steps";
    frames.runUntil([&] { return other->getNumberOfRunningActions() == 1; }, 10);
    EXPECT_EQ(mover->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(move->getTarget(), other);
    frames.runSeconds(1.1f);
    EXPECT_FLOAT_EQ(other->getPosition().x, 60) << "it ran to its end on the other node";
    EXPECT_EQ(other->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(scene->getNumberOfRunningActions(), 0u);
    // Running it again after its end is a new entry like any other.
    other->runAction(move.get());
    EXPECT_EQ(other->getNumberOfRunningActions(), 1u);
    other->removeFromParent();
    EXPECT_EQ(other->getNumberOfRunningActions(), 0u);
}

TEST_F(TeardownTest, ANodeOffStageHoldsItsActionsUntilItEnters) {
    engine::RefPtr<Node> node = Node::create();
    node->runAction(engine::MoveBy::create(1, {10, 0}));
    frames.tick(0.5f);
    EXPECT_FLOAT_EQ(node->getPosition().x, 0) << "paused while off stage";
    scene->addChild(node.get());
    frames.tick(0.5f);
    EXPECT_FLOAT_EQ(node->getPosition().x, 5);
    node->pause();
    frames.tick(0.25f);
    EXPECT_FLOAT_EQ(node->getPosition().x, 5);
    node->resume();
    frames.tick(0.25f);
    EXPECT_FLOAT_EQ(node->getPosition().x, 7.5f);
}

}  // namespace
