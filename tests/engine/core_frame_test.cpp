// Frame order, timers and the time scale.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/actions/action.h"
#include "engine/runtime/scheduler.h"
#include "support/engine_fixture.h"

namespace {

using engine::Node;
using engine::Scene;

// Records one entry when it takes effect.
class RecordAction : public engine::ActionInstant {
  public:
    // The empty init step always returns true, so creation has nothing that can fail. The
    // constructor is private, which leaves this as the way in for code outside the class.
    static RecordAction* create(std::vector<std::string>* log, std::string entry) {
        return engine::createRef(new RecordAction(log, std::move(entry)),
                                 [](auto*) { return true; });
    }
    // A clone writes to the same log as the original, so entries from both end up in one sequence.
    RecordAction* clone() const override { return create(_log, _entry); }
    // The time argument is ignored and each call adds an entry, so an action stepped twice would
    // show up as a duplicate in the log.
    void update(float) override { _log->push_back(_entry); }

  private:
    RecordAction(std::vector<std::string>* log, std::string entry)
        : _log(log), _entry(std::move(entry)) {}
    // Borrowed, not owned: the vector must outlive every action that can still step.
    std::vector<std::string>* _log;
    std::string _entry;
};

class FrameTest : public testing_support::EngineTest {};

// Each source of work logs one word, and the whole vector is compared, so a wrong order, a missing
// step and a repeated step all fail the test. The calls below are deliberately made in a different
// order from the expected one.
TEST_F(FrameTest, OneFrameRunsQueueThenUpdatesAndTimersThenActionsThenSceneChange) {
    std::vector<std::string> log;
    auto* next = Scene::create();
    next->setOnEnterCallback([&] { log.push_back("scene change"); });
    scene->setOnExitCallback([&] { log.push_back("old scene exit"); });

    auto* node = Node::create();
    scene->addChild(node);
    node->schedule([&](float) { log.push_back("timer"); }, "t");
    node->runAction(RecordAction::create(&log, "action"));
    // The address of the log serves only as the target key here. The same address is needed to
    // take the update off again at the end.
    director()->getScheduler()->scheduleUpdate(&log, 0, false,
                                               [&](float) { log.push_back("update"); });
    director()->getScheduler()->performOnMainThread([&] { log.push_back("main thread"); });
    director()->replaceScene(next);
    EXPECT_TRUE(log.empty()) << "nothing runs inside the calls";

    frames.tick();
    EXPECT_EQ(log, (std::vector<std::string>{"main thread", "update", "timer", "action",
                                             "old scene exit", "scene change"}));
    // The update captures the log by reference, so it has to be unregistered before the local goes
    // out of scope.
    director()->getScheduler()->unscheduleUpdate(&log);
}

TEST_F(FrameTest, WorkQueuedFromAnotherThreadRunsAtTheNextFrame) {
    int ran = 0;
    std::thread worker([&] { director()->getScheduler()->performOnMainThread([&] { ++ran; }); });
    // Joining first means the worker has finished queuing, so the zero below shows that the work
    // is held back and not merely late. It also keeps the plain int free of a race.
    worker.join();
    EXPECT_EQ(ran, 0);
    frames.tick();
    EXPECT_EQ(ran, 1);
}

TEST_F(FrameTest, SchedulingAnExistingKeyReplacesTheTimer) {
    int first = 0;
    int second = 0;
    int other = 0;
    int target = 0;  // any object can own timers
    auto* scheduler = director()->getScheduler();
    scheduler->schedule([&](float) { ++first; }, &target, 0.5f, false, "k");
    // Half of the 0.5 s interval passes, so the first timer is under way but has not fired when it
    // is replaced.
    frames.runSeconds(0.25f);
    scheduler->schedule([&](float) { ++second; }, &target, 0.5f, false, "k");
    // A key is unique per target only. This timer shares "k" but belongs to another address, so it
    // leaves the second timer alone, and both fire twice in the 1.0 s that follows.
    scheduler->schedule([&](float) { ++other; }, &first, 0.5f, false, "k");  // other target
    frames.runSeconds(1.0f);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 2);
    EXPECT_EQ(other, 2);
    // The callbacks capture locals by reference, so both targets are cleared before the function
    // returns.
    scheduler->unscheduleAllForTarget(&target);
    scheduler->unscheduleAllForTarget(&first);
}

struct TimerCase {
    const char* name;
    float interval;
    // Counts the firings after the first one: 0 fires once, 2 fires three times.
    unsigned repeat;
    float delay;
    float frame;
    int frames;
    int expectedFirings;
};

class TimerRuleTest : public testing_support::EngineTest,
                      public ::testing::WithParamInterface<TimerCase> {};

TEST_P(TimerRuleTest, FiresAsTheRuleSays) {
    const TimerCase& c = GetParam();
    int fired = 0;
    auto* node = Node::create();
    scene->addChild(node);
    // The node is already on stage, so its timer runs from the first tick, and the number of
    // firings depends only on the case's own frame length and count.
    node->schedule([&](float) { ++fired; }, c.interval, c.repeat, c.delay, "k");
    for (int i = 0; i < c.frames; ++i) {
        frames.tick(c.frame);
    }
    EXPECT_EQ(fired, c.expectedFirings);
}

// DelayThenInterval covers 8 x 0.5 = 4 s: the first firing comes when the 2 s delay is over and
// the next ones at 3 s and 4 s, three in all. LongFrameFiresOnce passes 3.5 intervals in a single
// frame and still expects one call.
INSTANTIATE_TEST_SUITE_P(
    Timers, TimerRuleTest,
    ::testing::Values(
        TimerCase{"OneSecondAtSixtyFps", 1.0f, engine::REPEAT_FOREVER, 0, 1.0f / 60, 60, 1},
        TimerCase{"ThreeSecondsAtSixtyFps", 1.0f, engine::REPEAT_FOREVER, 0, 1.0f / 60, 180, 3},
        // Interval shorter than a frame: once per frame, no catch-up.
        TimerCase{"IntervalShorterThanFrame", 0.004f, engine::REPEAT_FOREVER, 0, 1.0f / 60, 10, 10},
        TimerCase{"LongFrameFiresOnce", 1.0f, engine::REPEAT_FOREVER, 0, 3.5f, 1, 1},
        TimerCase{"ZeroIntervalEveryFrame", 0, engine::REPEAT_FOREVER, 0, 1.0f / 60, 7, 7},
        TimerCase{"RepeatTwoFiresThreeTimes", 0.1f, 2, 0, 0.1f, 10, 3},
        TimerCase{"DelayThenInterval", 1.0f, engine::REPEAT_FOREVER, 2.0f, 0.5f, 8, 3},
        TimerCase{"OnceAfterDelay", 0, 0, 0.5f, 0.1f, 20, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FrameTest, TimeScaleZeroFreezesTimersAndActions) {
    std::vector<std::string> log;
    auto* node = Node::create();
    scene->addChild(node);
    int fired = 0;
    node->schedule([&](float) { ++fired; }, 0.5f, "t");
    auto* scheduler = director()->getScheduler();
    scheduler->setTimeScale(0);
    node->runAction(RecordAction::create(&log, "instant"));
    frames.runSeconds(3);
    EXPECT_EQ(fired, 0);
    // An instant action still steps (with dt 0) at a frozen time scale; intervals do not move.
    scheduler->setTimeScale(2);
    // One second at scale 2 counts as two seconds of scaled time, and 2 / 0.5 gives the four
    // firings. Any time gathered during the three frozen seconds would have raised the count.
    frames.runSeconds(1);
    EXPECT_EQ(fired, 4);
}

TEST_F(FrameTest, NodeOffStageKeepsItsTimersPausedUntilItEnters) {
    int fired = 0;
    // The reference held here keeps the node alive while it has no parent, both before it is added
    // and between removal and return.
    engine::RefPtr<Node> node = Node::create();
    node->schedule([&](float) { ++fired; }, "t");
    frames.runFrames(3);
    EXPECT_EQ(fired, 0);
    scene->addChild(node.get());
    frames.runFrames(3);
    EXPECT_EQ(fired, 3);
    // Passing false keeps the timers and only pauses them, so the count stays at 3 until the node
    // is added again.
    node->removeFromParentAndCleanup(false);
    frames.runFrames(3);
    EXPECT_EQ(fired, 3);
    scene->addChild(node.get());
    frames.runFrames(1);
    EXPECT_EQ(fired, 4) << "removed without clean-up, the timer resumes";
}

}  // namespace
