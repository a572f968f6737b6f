/*
 * Drives the action classes frame by frame and checks what ran in each frame and where the node
 * ended up. Tests queue actions with runAction, then advance time only through Director::mainLoop,
 * directly or by framesLogged and frames, so all timing comes from the dt values passed in.
 * Callbacks append to the fixture's shared log, and its order is the evidence for most ordering
 * checks. The parameterized removal tests reuse the same fixture to take a node away while its own
 * action is stepping, then compare live object counts.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "action_test_fixture.h"
#include "engine/actions/action_ease.h"
#include "engine/actions/composite_actions.h"
#include "engine/actions/instant_actions.h"
#include "engine/actions/interval_actions.h"
#include "engine/base/ref_ptr.h"

namespace {

using namespace engine;
using actions_test::ActionFixture;

using Log = std::vector<std::string>;

// The using declaration makes the inherited log public, because the lambdas in the removal table
// are not members and reach it through a SequenceTest pointer.
class SequenceTest : public ActionFixture {
  public:
    using ActionFixture::log;

    // The entry is copied into the callback, since the action runs in a later frame, after the
    // caller's string may be gone. The callback also holds this, so it must not outlive the test.
    CallFunc* record(const std::string& entry) {
        return CallFunc::create([this, entry] { log.push_back(entry); });
    }

  protected:
    // Runs frames of dt and notes, per frame, what was logged in it.
    std::vector<Log> framesLogged(int count, float dt) {
        std::vector<Log> perFrame;
        for (int i = 0; i < count; ++i) {
            // Clearing first means an entry describes one frame only. It also discards whatever
            // was logged before the call, so check that beforehand.
            log.clear();
            director->mainLoop(dt);
            perFrame.push_back(log);
        }
        return perFrame;
    }
};

TEST_F(SequenceTest, CallbacksRunInOrderInTheFrameTheirTimeIsReached) {
    node->runAction(Sequence::create(record("start"), DelayTime::create(0.5f), record("delayed"),
                                     record("right after"), MoveBy::create(0.5f, {10, 0}),
                                     record("moved"), DelayTime::create(0.25f), record("end")));
    EXPECT_TRUE(log.empty()) << "nothing runs inside runAction";
    // The steps fall due at 0, 0.5, 1.0 and 1.25 s, while the frames end at 0.25, 0.5, 0.75, 1.0,
    // 1.25 and 1.5 s. The third frame therefore ends halfway through the move and logs nothing,
    // and the sixth shows that nothing runs after the end. Quarters are exact in binary floating
    // point, so no boundary is missed by rounding.
    const std::vector<Log> expected = {
        {"start"}, {"delayed", "right after"}, {}, {"moved"}, {"end"}, {}};
    EXPECT_EQ(framesLogged(6, 0.25f), expected);
    EXPECT_EQ(node->getPosition(), Vec2(10, 0));
}

TEST_F(SequenceTest, InstantActionsRunInTheFirstStepNotInsideRunAction) {
    node->runAction(Hide::create());
    node->runAction(Sequence::create(Place::create({7, 8}), record("placed")));
    // These three checks must come before the first frame, as they prove that runAction only
    // queued the actions.
    EXPECT_TRUE(node->isVisible());
    EXPECT_EQ(node->getPosition(), Vec2::ZERO);
    EXPECT_TRUE(log.empty());
    director->mainLoop(0.016f);
    EXPECT_FALSE(node->isVisible());
    EXPECT_EQ(node->getPosition(), Vec2(7, 8));
    EXPECT_EQ(log, Log{"placed"});
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(SequenceTest, ChainedMovesLandExactlyOnTheirSumAtAnyFrameLength) {
    const Vec2 step{0.1f, 0.7f};
    // Added step by step, as three chained moves would do it, because 3 * step may round
    // differently and the comparison below has no tolerance.
    const Vec2 sum = (step + step) + step;
    for (float dt : {1.0f / 60, 0.25f, 0.7f, 5.0f}) {
        Node* n = addNode();
        n->runAction(Sequence::create(MoveBy::create(0.3f, step), MoveBy::create(0.3f, step),
                                      MoveBy::create(0.3f, step)));
        // The moves take 0.9 s, which is about 54 frames at 1/60 s and a single frame at 5 s. The
        // cap of 100 turns an action that never ends into a failure instead of a hang.
        for (int i = 0; i < 100 && n->getNumberOfRunningActions() > 0; ++i) {
            director->mainLoop(dt);
        }
        EXPECT_EQ(n->getPosition(), sum) << "frame length " << dt;
    }
}

TEST_F(SequenceTest, AFrameLongerThanTheSequenceRunsEveryStepInOrder) {
    node->runAction(Sequence::create(record("a"), ScaleTo::create(0.2f, 3), record("b"),
                                     RotateBy::create(0.3f, 90), record("c")));
    // The sequence lasts 0.5 s, so this one frame has to finish both intervals and still run the
    // callbacks between them in order.
    director->mainLoop(2);
    EXPECT_EQ(log, (Log{"a", "b", "c"}));
    EXPECT_EQ(node->getScale(), 3);
    EXPECT_EQ(node->getRotation(), 90);
}

TEST_F(SequenceTest, SpawnRunsItsActionsTogetherAndEndsWithTheLongest) {
    node->runAction(Sequence::create(
        Spawn::create(record("instant"), MoveBy::create(0.5f, {10, 0}),
                      Sequence::create(DelayTime::create(0.25f), record("quarter"))),
        record("after spawn")));
    // The spawn lasts 0.5 s, as long as its move. The first frame reaches 0.25 s, which covers
    // both the instant callback and the inner delay; the second completes the move and only then
    // lets the outer sequence go on.
    const std::vector<Log> expected = {{"instant", "quarter"}, {"after spawn"}, {}};
    EXPECT_EQ(framesLogged(3, 0.25f), expected);
    EXPECT_EQ(node->getPosition(), Vec2(10, 0));
}

TEST_F(SequenceTest, RepeatRunsItsActionExactlyNTimes) {
    int calls = 0;
    node->runAction(Repeat::create(
        Sequence::create(CallFunc::create([&] { ++calls; }), DelayTime::create(0.25f)), 3));
    std::vector<int> perFrame;
    for (int i = 0; i < 5; ++i) {
        director->mainLoop(0.25f);
        perFrame.push_back(calls);
    }
    // Rounds start at 0, 0.25 and 0.5 s; the first frame reaches both 0 and 0.25.
    EXPECT_EQ(perFrame, (std::vector<int>{2, 3, 3, 3, 3}));

    // The label pulses twice.
    Node* label = addNode();
    // One pulse takes 0.2 s, so both take 0.4 s. After the 0.3 s frame the label is at the peak of
    // the second pulse, near 1.2, and the 0.1 s frame brings it back to 1.
    label->runAction(
        Repeat::create(Sequence::create(ScaleTo::create(0.1f, 1.2f), ScaleTo::create(0.1f, 1)), 2));
    // The counter stands at 3 from the rounds above, so two more calls in one frame make 5.
    label->runAction(Repeat::create(CallFunc::create([&] { ++calls; }), 2));
    director->mainLoop(0.3f);
    EXPECT_EQ(calls, 5) << "instant repeats all run in one step";
    EXPECT_NE(label->getScale(), 1);
    director->mainLoop(0.1f);
    EXPECT_EQ(label->getScale(), 1);
    EXPECT_EQ(label->getNumberOfRunningActions(), 0u);
}

struct ForeverCase {
    std::string name;
    float delay;
    float dt;
    // Running totals, not calls per frame. The length of the list also sets how many frames the
    // case runs.
    std::vector<int> countsPerFrame;
};

// Time left over when a round ends must carry into the next. With a 0.5 s round and 0.75 s frames,
// the frame ends at 0.75, 1.5, 2.25 and 3.0 s have passed 1, 3, 4 and 6 rounds. A round of no
// duration has no time to use up, so it is limited to one run per step; otherwise a single frame
// would never finish.
TEST_F(SequenceTest, RepeatForeverKeepsItsRhythmAndNeverEnds) {
    const ForeverCase cases[] = {
        {"FramesShorterThanARound", 0.5f, 0.25f, {0, 1, 1, 2, 2, 3}},
        {"FramesLongerThanARound", 0.5f, 0.75f, {1, 3, 4, 6}},
        {"RoundOfNoDurationOncePerStep", 0, 0.25f, {1, 2, 3}},
    };
    for (const auto& c : cases) {
        Node* n = addNode();
        int count = 0;
        n->runAction(RepeatForever::create(
            Sequence::create(DelayTime::create(c.delay), CallFunc::create([&count] { ++count; }))));
        std::vector<int> counts;
        for (size_t i = 0; i < c.countsPerFrame.size(); ++i) {
            director->mainLoop(c.dt);
            counts.push_back(count);
        }
        EXPECT_EQ(counts, c.countsPerFrame) << c.name;
        EXPECT_EQ(n->getNumberOfRunningActions(), 1u) << c.name;
        // The action never ends and its callback refers to count, which dies with this iteration,
        // so the node has to leave before the next case drives more frames.
        n->removeFromParent();
    }
}

TEST_F(SequenceTest, EasedBackAndForthSpinnerReturnsExactlyEachCycle) {
    node->runAction(
        RepeatForever::create(Sequence::create(EaseSineInOut::create(RotateBy::create(1, 180)),
                                               EaseSineInOut::create(RotateBy::create(1, -180)))));
    frames(1, 0.5f);
    // Halfway through a sine in-out ease the progress is one half, but it comes from trigonometry,
    // hence the tolerance. The ends of each turn are compared exactly.
    EXPECT_NEAR(node->getRotation(), 90, 1e-3f);
    frames(1, 0.5f);
    EXPECT_EQ(node->getRotation(), 180);
    frames(2, 0.5f);
    EXPECT_EQ(node->getRotation(), 0);
    // Forty frames of 0.25 s make 10 s, or five full cycles of 2 s, so any error gained per cycle
    // would show up here.
    frames(40, 0.25f);
    EXPECT_EQ(node->getRotation(), 0);

    Node* spinner = addNode();
    spinner->runAction(RepeatForever::create(RotateBy::create(1, -360)));
    frames(8, 0.25f);
    // Two turns in 2 s add up to -720: the angle is not wrapped into a single turn.
    EXPECT_EQ(spinner->getRotation(), -720);
}

TEST_F(SequenceTest, CompositeFactoriesRejectNullActions) {
    EXPECT_EQ(Sequence::create(MoveBy::create(1, {1, 0}), static_cast<MoveBy*>(nullptr)), nullptr);
    EXPECT_EQ(Spawn::create({nullptr}), nullptr);
    EXPECT_EQ(Repeat::create(nullptr, 2), nullptr);
    EXPECT_EQ(RepeatForever::create(nullptr), nullptr);
    // An empty list differs from a null entry: it gives a valid action that is finished after its
    // first step.
    Sequence* empty = Sequence::create(std::vector<FiniteTimeAction*>{});
    ASSERT_NE(empty, nullptr);
    node->runAction(empty);
    director->mainLoop(0.1f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(SequenceTest, InstantActionsChangeTheirTarget) {
    Node* shown = addNode();
    shown->setVisible(false);
    Node* toggled = addNode();
    // Hide followed by two toggles goes hidden, visible, hidden, so the node ends invisible only
    // if all three ran in order.
    node->runAction(
        Sequence::create(Hide::create(), ToggleVisibility::create(), ToggleVisibility::create()));
    shown->runAction(Show::create());
    toggled->runAction(ToggleVisibility::create());
    Node* seen = nullptr;
    node->runAction(CallFuncN::create([&](Node* target) { seen = target; }));
    director->mainLoop(0.1f);
    EXPECT_FALSE(node->isVisible());
    EXPECT_TRUE(shown->isVisible());
    EXPECT_FALSE(toggled->isVisible());
    EXPECT_EQ(seen, node);
}

// ---- removal while running ------------------------------------------------------------------

struct RemovalCase {
    // Becomes the last part of the test's name, so GoogleTest needs it to be unique and made of
    // letters, digits and underscores.
    std::string name;
    // A factory rather than a ready action, because the table is set up before any fixture exists.
    // The running test passes itself in, giving the callbacks their log.
    std::function<Action*(SequenceTest*)> make;
    Log expectedLog;
};

class RemovalTest : public SequenceTest, public ::testing::WithParamInterface<RemovalCase> {};

// The node is gone from the scene in the frame of the removal, nothing after a cleanup runs,
// and once the frame ends the node and its actions are freed (checked by ASan and the count).
TEST_P(RemovalTest, NodeRemovedByItsOwnActionIsDroppedSafely) {
    const RemovalCase& c = GetParam();
    director->mainLoop(0);
    // Taken right after a frame has ended and before the doomed node exists, so that it compares
    // like with like against the count after the last frame.
    const auto before = Ref::liveObjectCount();
    Node* doomed = addNode();
    doomed->runAction(c.make(this));
    // Long enough for each case, since the latest removal in the table is due at 0.1 s.
    director->mainLoop(0.25f);
    EXPECT_EQ(scene->getChildrenCount(), 1u) << "only the fixture's node is left";
    // Brings the total to 1.25 s, past the 0.5 s delay and the 1 s moves in the table, so an
    // action that survived its node would have logged by now.
    frames(4, 0.25f);
    EXPECT_EQ(log, c.expectedLog);
    EXPECT_EQ(Ref::liveObjectCount(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Actions, RemovalTest,
    ::testing::Values(
        RemovalCase{"RemoveSelfStopsTheRestOfTheSequence",
                    [](SequenceTest* t) {
                        return Sequence::create(t->record("before"), RemoveSelf::create(),
                                                t->record("after"), MoveBy::create(1, {5, 5}));
                    },
                    {"before"}},
        RemovalCase{"RemoveSelfWithoutCleanupLetsTheSequenceFinishItsStep",
                    [](SequenceTest* t) {
                        // Without cleanup the node's actions are not stopped, so the instant step
                        // that follows still runs in the same frame. The move then needs further
                        // frames, which a node outside the scene does not get.
                        return Sequence::create(RemoveSelf::create(false), t->record("after"),
                                                MoveBy::create(1, {5, 5}), t->record("never"));
                    },
                    {"after"}},
        RemovalCase{"RemoveSelfAfterAFadeInsideASpawn",
                    [](SequenceTest* t) {
                        // The removal happens in one branch but must also stop its sibling, whose
                        // entry would be due at 0.5 s.
                        return Spawn::create(
                            Sequence::create(FadeOut::create(0.1f), RemoveSelf::create(),
                                             t->record("after removal")),
                            Sequence::create(DelayTime::create(0.5f), t->record("late")));
                    },
                    {}},
        RemovalCase{"CallFuncNRemovingTheNodeInsideARepeat",
                    [](SequenceTest* t) {
                        // All three rounds are instant and would fit in one step, so a single
                        // "removing" shows that both the rest of the round and the later rounds
                        // were dropped.
                        return Repeat::create(Sequence::create(CallFuncN::create([t](Node* n) {
                                                                   t->log.push_back("removing");
                                                                   n->removeFromParent();
                                                               }),
                                                               t->record("after")),
                                              3);
                    },
                    {"removing"}},
        RemovalCase{"RemovalInsideAnEasedRepeatForever",
                    [](SequenceTest* t) {
                        // Here the removal has to be noticed through two wrappers, the ease and
                        // the endless repeat. The 0.25 s frame is longer than the 0.1 s round, so
                        // the repeat would otherwise begin another one.
                        return RepeatForever::create(EaseSineOut::create(Sequence::create(
                            DelayTime::create(0.1f), RemoveSelf::create(), t->record("after"))));
                    },
                    {}},
        RemovalCase{"StopAllActionsFromACallback",
                    [](SequenceTest* t) {
                        // The callback stops the very sequence that is calling it, then removes
                        // the node, and the next step must not run.
                        return Sequence::create(CallFuncN::create([t](Node* n) {
                                                    t->log.push_back("stopping");
                                                    n->stopAllActions();
                                                    n->removeFromParent();
                                                }),
                                                t->record("after"));
                    },
                    {"stopping"}}),
    [](const auto& info) { return info.param.name; });

TEST_F(SequenceTest, CallFuncDroppingTheLastReferenceKeepsTheNodeUntilTheFrameEnds) {
    RefPtr<Node> owner = Node::create();
    scene->addChild(owner.get());
    director->mainLoop(0);
    ASSERT_EQ(owner->getReferenceCount(), 2u) << "the parent and the owner";
    // Not counted as a reference, so it keeps nothing alive by itself.
    Node* raw = owner.get();
    raw->runAction(Sequence::create(CallFunc::create([&] {
                                        // Passing false leaves the actions in place, which is what
                                        // lets the second callback run. This line and the reset
                                        // drop the two references counted above.
                                        raw->removeFromParentAndCleanup(false);
                                        owner.reset();
                                    }),
                                    CallFuncN::create([this](Node* n) {
                                        // Writing to the node, not just logging, makes the
                                        // callback really use the object's memory after both
                                        // references are gone.
                                        n->setPosition(3, 3);
                                        log.push_back("still alive");
                                    })));
    director->mainLoop(0.1f);
    EXPECT_EQ(log, Log{"still alive"});
}

}  // namespace
