// Scene stack, life-cycle callbacks and the persistent overlay node.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/engine_fixture.h"

namespace {

using engine::Node;
using engine::Scene;

// All logging scenes write to one shared log, so the order of callbacks between different scenes
// can be compared, not just the order within one scene.
class SceneTest : public testing_support::EngineTest {
  protected:
    // A scene that logs "<name>:<callback>".
    Scene* loggingScene(const std::string& name) {
        auto* s = Scene::create();
        s->setName(name);
        // The name is captured by value because the callbacks run in later frames, when the
        // caller's string may be gone.
        s->setOnEnterCallback([this, name] { log.push_back(name + ":enter"); });
        s->setOnEnterTransitionDidFinishCallback([this, name] { log.push_back(name + ":ready"); });
        s->setOnExitTransitionDidStartCallback([this, name] { log.push_back(name + ":leaving"); });
        s->setOnExitCallback([this, name] { log.push_back(name + ":exit"); });
        return s;
    }
    std::vector<std::string> log;
};

// Each change is followed by a tick because it takes effect at the end of a frame. The log shows
// that the leaving scene finishes both of its callbacks before the next one gets its first.
TEST_F(SceneTest, ReplacePushPopDeliverCallbacksInOrder) {
    Scene* a = loggingScene("a");
    director()->replaceScene(a);
    frames.tick();
    EXPECT_EQ(director()->getRunningScene(), a);

    // A pushed-over scene gets the full leaving and exit pair but stays on the stack, so the pop
    // can bring the same object back and let it enter a second time.
    director()->pushScene(loggingScene("b"));
    frames.tick();
    director()->popScene();
    frames.tick();
    EXPECT_EQ(director()->getRunningScene(), a);
    director()->replaceScene(loggingScene("c"));
    frames.tick();

    EXPECT_EQ(log, (std::vector<std::string>{"a:enter", "a:ready",  // replace
                                             "a:leaving", "a:exit", "b:enter", "b:ready",  // push
                                             "b:leaving", "b:exit", "a:enter", "a:ready",  // pop
                                             "a:leaving", "a:exit", "c:enter", "c:ready"}));
}

TEST_F(SceneTest, PopToRootLeavesOnlyTheFirstScene) {
    Scene* root = scene;
    director()->pushScene(loggingScene("b"));
    // Both pushes fall within one frame, so only the scene on top when the frame ends gets to
    // enter. The one below it sits on the stack without a single callback.
    director()->pushScene(loggingScene("c"));
    frames.tick();
    EXPECT_EQ(log, (std::vector<std::string>{"c:enter", "c:ready"})) << "b never ran";
    director()->popToRootScene();
    frames.tick();
    EXPECT_EQ(director()->getRunningScene(), root);
    // Root, b and c were stacked. Going back to the root drops two of the three and leaves a size
    // of 1.
    EXPECT_EQ(director()->getSceneStackSize(), 1u);
    director()->popScene();  // the root stays
    frames.tick();
    EXPECT_EQ(director()->getRunningScene(), root);
}

TEST_F(SceneTest, WorkAfterTheLeavingScenesRunsBeforeTheNextSceneEnters) {
    // With no scene change waiting, the work runs inside this call, so the log is checked without
    // a tick.
    director()->runWhenScenesHaveLeft([this] { log.push_back("at once"); });
    EXPECT_EQ(log, (std::vector<std::string>{"at once"})) << "no change pending";
    log.clear();

    // The extra reference keeps b usable after it has left the stack, because the queued work asks
    // it whether it is still running.
    engine::RefPtr<Scene> b = loggingScene("b");
    director()->pushScene(b.get());
    frames.tick();
    // Throws away b's own enter and ready entries, so the final comparison covers only the way
    // from b to c.
    log.clear();
    director()->popToRootScene();
    director()->replaceScene(loggingScene("c"));
    // The log must show this entry after b's exit and before c's enter. Asking b as well proves
    // that its running flag is already off by then, not just that its callback was called.
    director()->runWhenScenesHaveLeft(
        [this, b] { log.push_back(b->isRunning() ? "work, b still running" : "work"); });
    EXPECT_TRUE(log.empty()) << "waits for the scene change at the end of the frame";
    frames.tick();
    EXPECT_EQ(log, (std::vector<std::string>{"b:leaving", "b:exit", "work", "c:enter", "c:ready"}));
}

TEST_F(SceneTest, ChildAddedToARunningParentEntersAtOnce) {
    auto* child = Node::create();
    std::vector<std::string> got;
    child->setOnEnterCallback([&] { got.push_back("enter"); });
    child->setOnEnterTransitionDidFinishCallback([&] { got.push_back("ready"); });
    // The parent is already running, so both callbacks arrive inside this call and no tick is
    // needed before the check.
    scene->addChild(child);
    EXPECT_EQ(got, (std::vector<std::string>{"enter", "ready"}));
    EXPECT_TRUE(child->isRunning());
}

TEST_F(SceneTest, OverlayNodeSurvivesSceneChangesAndIsTickedEveryFrame) {
    auto* overlay = Node::create();
    int ticks = 0;
    std::vector<std::string> got;
    overlay->setOnEnterCallback([&] { got.push_back("enter"); });
    overlay->setOnEnterTransitionDidFinishCallback([&] { got.push_back("ready"); });
    overlay->schedule([&](float) { ++ticks; }, "tick");
    // The overlay gets its callbacks here, although it is never a child of any scene.
    director()->setNotificationNode(overlay);
    EXPECT_EQ(got, (std::vector<std::string>{"enter", "ready"}));
    director()->replaceScene(Scene::create());
    frames.runFrames(2);
    director()->pushScene(Scene::create());
    frames.runFrames(2);
    // Two frames after the replace and two after the push make four, so the frames in which the
    // scenes change count too.
    EXPECT_EQ(ticks, 4);
    EXPECT_EQ(director()->getNotificationNode(), overlay);
    EXPECT_TRUE(overlay->isRunning());
}

// The visible width stays at 480 and the height follows the frame's shape: 480 x 576 / 1024 = 270,
// 480 x 640 / 960 = 320 and 480 x 1080 / 2400 = 216.
TEST_F(SceneTest, FixedWidthPolicyDerivesVisibleSizeFromTheFrame) {
    struct Case {
        float frameW, frameH, visibleW, visibleH;
    };
    for (const Case& c :
         {Case{1024, 576, 480, 270}, Case{960, 640, 480, 320}, Case{2400, 1080, 480, 216}}) {
        director()->getOpenGLView()->setFrameSize(c.frameW, c.frameH);
        EXPECT_FLOAT_EQ(director()->getVisibleSize().width, c.visibleW);
        EXPECT_FLOAT_EQ(director()->getVisibleSize().height, c.visibleH);
    }
}

// By z the children first stand as b, a, c, d. Moving b to z 0 puts it behind a and c, which were
// there before it, and d stays last with z 5, hence "acbd".
TEST_F(SceneTest, ChildrenAreOrderedByZThenArrival) {
    auto* parent = Node::create();
    auto make = [&](const char* name, int z) {
        auto* n = Node::create();
        parent->addChild(n, z, name);
        return n;
    };
    make("a", 0);
    Node* b = make("b", -1);
    make("c", 0);
    make("d", 5);
    parent->reorderChild(b, 0);  // a reorder counts as a new arrival
    std::string order;
    for (Node* n : parent->getChildren()) {
        order += n->getName();
    }
    EXPECT_EQ(order, "acbd");
    EXPECT_EQ(parent->getChildByName("d")->getLocalZOrder(), 5);
    parent->removeChildByName("c");
    EXPECT_EQ(parent->getChildByName("c"), nullptr);
}

// The child's centre sits at parent (10, 10) and the corner is (10, 5) away from it. A clockwise
// quarter turn makes that offset (5, -10), giving (15, 0). The parent's scale and position then
// give 100 + 2 x 15 = 130 and 50 + 0 = 50.
TEST_F(SceneTest, WorldAndNodeSpaceConvertBothWays) {
    auto* parent = Node::create();
    parent->setPosition(100, 50);
    parent->setScale(2);
    auto* child = Node::create();
    child->setContentSize({20, 10});
    child->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
    child->setPosition(10, 10);
    child->setRotation(90);  // clockwise
    parent->addChild(child);
    scene->addChild(parent);

    // The child's top-right corner (20, 10) rotated clockwise about its centre lands at
    // parent (15, 0), world (130, 50).
    engine::Vec2 world = child->convertToWorldSpace({20, 10});
    EXPECT_TRUE(world.fuzzyEquals({130, 50})) << world.x << "," << world.y;
    // Rotation brings in rounding, so the way back is compared with a tolerance.
    EXPECT_TRUE(child->convertToNodeSpace(world).fuzzyEquals({20, 10}));
    // The box is in the parent's space, so the parent's scale of 2 does not show. The quarter turn
    // swaps width and height: 10 x 20 around (10, 10) starts at (5, 0).
    engine::Rect box = child->getBoundingBox();
    EXPECT_TRUE(box.origin.fuzzyEquals({5, 0}) && box.size.fuzzyEquals({10, 20}));
}

}  // namespace

namespace {

// Protected children are kept in a list of their own, which neither the child count nor
// removeAllChildren touches, yet they enter and leave the stage with their owner.
TEST_F(SceneTest, ProtectedChildrenLiveWithTheNodeButSurviveRemoveAllChildren) {
    auto* owner = engine::Node::create();
    auto* title = engine::Node::create();
    owner->addProtectedChild(title, 1);
    owner->addChild(engine::Node::create());
    scene->addChild(owner);
    EXPECT_TRUE(title->isRunning());
    owner->removeAllChildren();
    EXPECT_EQ(owner->getChildrenCount(), 0u);
    ASSERT_EQ(owner->getProtectedChildren().size(), 1u);
    EXPECT_EQ(title->getParent(), owner);
    owner->removeFromParent();
    // No frame runs after the removal, so the deferred release has not freed the nodes and the
    // title can still be asked.
    EXPECT_FALSE(title->isRunning());
}

}  // namespace
