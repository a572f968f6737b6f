/*
 * Runs the engine's actions on nodes in a live scene, frame by frame with fixed steps, and
 * compares the nodes' states with values worked out by hand. Two parameterised suites carry the
 * bulk: one checks each interval action at its half and at its end, the other plays an action
 * followed by its reverse. Single tests then cover what a table cannot show, such as actions that
 * overlap, are stopped midway or run under a changed time scale. The easing curves are tested
 * last, as plain functions without a scene. The steps are mostly binary fractions such as 0.25 s,
 * so that the elapsed times add up without rounding.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "action_test_fixture.h"
#include "engine/actions/action_ease.h"
#include "engine/actions/composite_actions.h"
#include "engine/actions/instant_actions.h"
#include "engine/actions/interval_actions.h"
#include "engine/actions/progress_target.h"
#include "engine/base/ref_ptr.h"
#include "engine/runtime/scheduler.h"

namespace {

using namespace engine;
using actions_test::ActionFixture;
using actions_test::expectState;
using actions_test::NodeState;

// Like the helpers below, this sets one aspect and leaves the rest of NodeState at its defaults. A
// table row thus also states that the action leaves the other aspects alone.
NodeState at(Vec2 position) {
    NodeState s;
    s.position = position;
    return s;
}
NodeState scaled(float x, float y) {
    NodeState s;
    s.scaleX = x;
    s.scaleY = y;
    return s;
}
NodeState rotated(float degrees) {
    NodeState s;
    s.rotation = degrees;
    return s;
}
NodeState tilted(Vec3 degrees) {
    NodeState s;
    s.rotation3D = degrees;
    return s;
}
NodeState faded(uint8_t opacity) {
    NodeState s;
    s.opacity = opacity;
    return s;
}
NodeState tinted(Color3B color) {
    NodeState s;
    s.color = color;
    return s;
}

// Every case lasts 1 s; it is run in frames of 0.25 s on one node, and its clone on another.
struct IntervalCase {
    // Becomes part of the test's name through the generator at the end of the table, so it must be
    // unique there and consist of letters, digits and underscores, as GoogleTest demands.
    std::string name;
    // A factory and not a finished action: the table is filled when the tests are registered,
    // before a fixture exists, while the action has to be made inside the running test.
    std::function<ActionInterval*()> make;
    NodeState start;
    // The state after two frames of 0.25 s, compared with a tolerance of 1e-3.
    NodeState half;
    // The state after four frames, compared with no tolerance at all.
    NodeState end;
};

class IntervalActionTest : public ActionFixture,
                           public ::testing::WithParamInterface<IntervalCase> {};

TEST_P(IntervalActionTest, ReachesHalfwayValueThenExactEndState) {
    const IntervalCase& c = GetParam();
    // The twin gets the same start state but runs the clone, which shows that a clone carries all
    // parameters and shares no progress with its original.
    Node* twin = addNode();
    c.start.applyTo(node);
    c.start.applyTo(twin);
    ActionInterval* action = c.make();
    ASSERT_NE(action, nullptr);
    node->runAction(action);
    // The clone is taken after the original was handed to its node, so it must not take over
    // anything tied to that node.
    twin->runAction(action->clone());

    frames(2, 0.25f);
    expectState(NodeState::of(node), c.half, 1e-3f, "halfway");
    frames(2, 0.25f);
    // With a tolerance of 0, an action must land on its end value itself and not on a sum of steps
    // that comes close to it.
    expectState(NodeState::of(node), c.end, 0, "end");
    expectState(NodeState::of(twin), c.end, 0, "clone at the end");
    // A finished action must also be gone from its node within the frame that ended it.
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(twin->getNumberOfRunningActions(), 0u);
}

// Some halves need a word. RotateTo from 350 to 10 degrees turns by +20, so it passes 360 and must
// then end as 10, not as 370. ScaleBy multiplies the scale it finds: 2 by 3 ends at 6 and stands
// at 4 halfway. RepeatScales doubles every 0.25 s, giving 4 after two rounds and 16 after four.
// Fades between 0 and 255 expect 128 in both directions, the rounded 127.5.
INSTANTIATE_TEST_SUITE_P(
    Actions, IntervalActionTest,
    ::testing::
        Values(
            IntervalCase{"MoveTo",
                         [] {
                             return MoveTo::create(1, {30, 40});
                         },
                         at({10, 10}), at({20, 25}), at({30, 40})},
            IntervalCase{"MoveToFromAFractionalStart",
                         [] {
                             // None of these decimals is exact in binary, so start plus difference
                             // may miss the target by a rounding step. The end must still equal
                             // {0.3, 0.7} exactly.
                             return MoveTo::create(1, {0.3f, 0.7f});
                         },
                         at({0.1f, 0.2f}), at({0.2f, 0.45f}), at({0.3f, 0.7f})},
            IntervalCase{"MoveBy",
                         [] {
                             return MoveBy::create(1, {20, -10});
                         },
                         at({10, 10}), at({20, 5}), at({30, 0})},
            IntervalCase{"JumpBy",
                         [] {
                             // A single hop peaks at half time, so y is the full height of 10
                             // while x has covered half of 40.
                             return JumpBy::create(1, {40, 0}, 10, 1);
                         },
                         at({0, 0}), at({20, 10}), at({40, 0})},
            IntervalCase{"JumpToTwoHops",
                         [] {
                             // With two hops the half falls on the landing between them. The hop
                             // height of 8 adds nothing there, and y is just half of the way to
                             // 20.
                             return JumpTo::create(1, {50, 20}, 8, 2);
                         },
                         at({10, 0}), at({30, 10}), at({50, 20})},
            IntervalCase{"BezierBy",
                         [] {
                             // At half time the cubic weighs its points 1/8, 3/8, 3/8 and 1/8. The
                             // offset is x = 3/8 * 40 + 1/8 * 40 = 20 and y = 3/8 * 40 + 3/8 * 40
                             // = 30, which from {10, 0} gives {30, 30}.
                             return BezierBy::create(1, {{0, 40}, {40, 40}, {40, 0}});
                         },
                         at({10, 0}), at({30, 30}), at({50, 0})},
            IntervalCase{"BezierTo",
                         [] {
                             // The same curve as in the row above with its points given as
                             // absolute positions, so the states are the same.
                             return BezierTo::create(1, {{10, 40}, {50, 40}, {50, 0}});
                         },
                         at({10, 0}), at({30, 30}), at({50, 0})},
            IntervalCase{"ScaleToUniform", [] { return ScaleTo::create(1, 3); }, scaled(1, 1),
                         scaled(2, 2), scaled(3, 3)},
            IntervalCase{"ScaleToXY", [] { return ScaleTo::create(1, 2, 0); }, scaled(1, 1),
                         scaled(1.5f, 0.5f), scaled(2, 0)},
            IntervalCase{"ScaleByFromCurrentScale", [] { return ScaleBy::create(1, 3, 0.5f); },
                         scaled(2, 2), scaled(4, 1.5f), scaled(6, 1)},
            IntervalCase{"RotateToTakesTheShortWay", [] { return RotateTo::create(1, 10); },
                         rotated(350), rotated(360), rotated(10)},
            IntervalCase{"RotateToBackwards", [] { return RotateTo::create(1, -2); }, rotated(2),
                         rotated(0), rotated(-2)},
            IntervalCase{"RotateBy", [] { return RotateBy::create(1, -360); }, rotated(30),
                         rotated(-150), rotated(-330)},
            IntervalCase{"RotateTo3DFlattensATilt",
                         [] {
                             return RotateTo3D::create(1, {0, 0, 0});
                         },
                         tilted({30, 0, 0}), tilted({15, 0, 0}), tilted({0, 0, 0})},
            IntervalCase{"RotateBy3D",
                         [] {
                             return RotateBy3D::create(1, {10, -20, 40});
                         },
                         tilted({0, 0, 0}), tilted({5, -10, 20}), tilted({10, -20, 40})},
            IntervalCase{"FadeIn", [] { return FadeIn::create(1); }, faded(0), faded(128),
                         faded(255)},
            IntervalCase{"FadeOut", [] { return FadeOut::create(1); }, faded(255), faded(128),
                         faded(0)},
            IntervalCase{"FadeTo", [] { return FadeTo::create(1, 55); }, faded(255), faded(155),
                         faded(55)},
            IntervalCase{"TintTo", [] { return TintTo::create(1, 0, 100, 255); },
                         tinted(Color3B::WHITE), tinted({128, 178, 255}), tinted({0, 100, 255})},
            IntervalCase{"DelayTimeChangesNothing", [] { return DelayTime::create(1); }, at({5, 5}),
                         at({5, 5}), at({5, 5})},
            IntervalCase{
                "SequenceOfMoves",
                [] {
                    // The change from the first move to the second falls exactly on the halfway
                    // check: the first must be complete and the second must not have added
                    // anything yet.
                    return Sequence::create(MoveBy::create(0.5f, {10, 0}),
                                            MoveBy::create(0.5f, {0, 10}));
                },
                at({0, 0}), at({10, 0}), at({10, 10})},
            IntervalCase{"SpawnMovesAndFades",
                         [] {
                             // The fade is over at half time while the move goes on, so the
                             // opacity must be 0 there and stay 0 until the longer action ends.
                             return Spawn::create(MoveBy::create(1, {8, 0}), FadeOut::create(0.5f));
                         },
                         at({0, 0}),
                         [] {
                             // This state differs from the default in two aspects, which no helper
                             // offers, so a lambda called on the spot builds it.
                             NodeState s = at({4, 0});
                             s.opacity = 0;
                             return s;
                         }(),
                         [] {
                             NodeState s = at({8, 0});
                             s.opacity = 0;
                             return s;
                         }()},
            IntervalCase{"RepeatScales",
                         [] { return Repeat::create(ScaleBy::create(0.25f, 2), 4); }, scaled(1, 1),
                         scaled(4, 4), scaled(16, 16)},
            IntervalCase{"EasedScale",
                         [] { return EaseExponentialOut::create(ScaleTo::create(1, 1)); },
                         scaled(0, 0), scaled(0.96875f, 0.96875f), scaled(1, 1)},
            IntervalCase{"BackOutOvershootsThenLands",
                         [] { return EaseBackOut::create(ScaleTo::create(1, 1)); }, scaled(0, 0),
                         scaled(1.0876975f, 1.0876975f), scaled(1, 1)}),
    [](const auto& info) { return info.param.name; });

// Each action then its reverse, in one sequence: the node is back where it started.
struct ReverseCase {
    std::string name;
    // Returns a FiniteTimeAction, the wider type that reverse() is called on here, so that
    // sequences, spawns and repeats fit in the table too.
    std::function<FiniteTimeAction*()> make;
    NodeState start;
};

class ReverseActionTest : public ActionFixture,
                          public ::testing::WithParamInterface<ReverseCase> {};

TEST_P(ReverseActionTest, ActionThenReverseReturnsToStart) {
    const ReverseCase& c = GetParam();
    c.start.applyTo(node);
    FiniteTimeAction* action = c.make();
    // The reverse is taken before the action has run, so it must follow from the parameters alone
    // and not from a start state seen on a node.
    FiniteTimeAction* back = action->reverse();
    ASSERT_NE(back, nullptr);
    node->runAction(Sequence::create(action, back));
    // Eight frames of 0.3 s make 2.4 s, enough for the longest pair in the table, which takes 1 s
    // each way. The steps do not divide the durations, so the change to the reverse falls inside a
    // frame and the time left over must be carried on.
    frames(8, 0.3f);
    // A small tolerance is needed here, since going forth and back adds and subtracts rounded
    // values.
    expectState(NodeState::of(node), c.start, 1e-4f, c.name);
}

INSTANTIATE_TEST_SUITE_P(
    Actions, ReverseActionTest,
    ::testing::Values(
        ReverseCase{"MoveBy",
                    [] {
                        return MoveBy::create(1, {30, -7});
                    },
                    at({3, 4})},
        ReverseCase{"JumpBy",
                    [] {
                        return JumpBy::create(1, {30, 5}, 12, 3);
                    },
                    at({3, 4})},
        ReverseCase{"BezierBy",
                    [] {
                        // The control points lie on both sides of the start and the curve ends at
                        // an offset of {3, -20}, so a reverse that only negated the end point
                        // would not be told apart here: what is checked is the return to {3, 4}.
                        return BezierBy::create(1, {{-5, 5}, {8, -15}, {3, -20}});
                    },
                    at({3, 4})},
        ReverseCase{"ScaleBy", [] { return ScaleBy::create(1, 2, 4); }, scaled(1.5f, 0.5f)},
        ReverseCase{"RotateBy", [] { return RotateBy::create(1, 180); }, rotated(-45)},
        ReverseCase{"RotateBy3D",
                    [] {
                        return RotateBy3D::create(1, {30, 0, -15});
                    },
                    tilted({1, 2, 3})},
        ReverseCase{"FadeOut", [] { return FadeOut::create(1); }, faded(255)},
        ReverseCase{"Hide",
                    [] { return Sequence::create(Hide::create(), DelayTime::create(0.5f)); },
                    NodeState{}},
        ReverseCase{"SequenceOfDifferentKinds",
                    [] {
                        return Sequence::create(MoveBy::create(0.5f, {10, 0}),
                                                RotateBy::create(0.3f, 90),
                                                ScaleBy::create(0.2f, 2));
                    },
                    at({1, 1})},
        ReverseCase{
            "SpawnOfDifferentLengths",
            [] {
                // The rotation is finished after 0.3 s and the move after 1 s. The reverse has to
                // undo both although their lengths differ.
                return Spawn::create(MoveBy::create(1, {10, 0}), RotateBy::create(0.3f, 90));
            },
            at({1, 1})},
        ReverseCase{"EasedMove",
                    [] {
                        return EaseBackIn::create(MoveBy::create(1, {50, 0}));
                    },
                    at({0, 0})},
        ReverseCase{"Repeat",
                    [] {
                        // Three rounds lead to {9, 3}, and the reverse must repeat just as often
                        // to get back to {0, 0}.
                        return Repeat::create(MoveBy::create(0.2f, {3, 1}), 3);
                    },
                    at({0, 0})}),
    [](const auto& info) { return info.param.name; });

TEST_F(ActionFixture, ActionsWithoutANaturalReverseHaveNone) {
    // An action that names only its target cannot know the way back, since the start is not part
    // of it. Scaling by 0 has no inverse factor. A composite is only as reversible as its parts:
    // one MoveTo inside a sequence, an ease or an endless repeat makes the whole answer null. The
    // RefPtr holds each action while the loop below uses it.
    const std::vector<std::pair<std::string, RefPtr<Action>>> cases = {
        {"MoveTo", MoveTo::create(1, {1, 1})},
        {"ScaleTo", ScaleTo::create(1, 2)},
        {"RotateTo", RotateTo::create(1, 90)},
        {"FadeTo", FadeTo::create(1, 10)},
        {"TintTo", TintTo::create(1, Color3B::RED)},
        {"ScaleByZero", ScaleBy::create(1, 0)},
        {"RemoveSelf", RemoveSelf::create()},
        {"Place", Place::create({1, 1})},
        {"SequenceWithAMoveTo",
         Sequence::create(MoveBy::create(1, {1, 0}), MoveTo::create(1, {0, 0}))},
        {"EasedMoveTo", EaseSineIn::create(MoveTo::create(1, {1, 1}))},
        {"RepeatForeverOfAMoveTo", RepeatForever::create(MoveTo::create(1, {1, 1}))},
    };
    for (const auto& [name, action] : cases) {
        EXPECT_EQ(action->reverse(), nullptr) << name;
    }
}

// The reverse of an eased action passes, at time s, through the state of the original at 1 - s.
TEST_F(ActionFixture, ReversedEaseMirrorsTheOriginalInTime) {
    auto* forward = EaseIn::create(MoveBy::create(1, {100, 0}), 2);
    Node* twin = addNode();
    // The reverse moves by -100, so the twin starts at the far end and both travel over the same
    // stretch.
    twin->setPosition(100, 0);
    node->runAction(forward);
    twin->runAction(forward->reverse());
    frames(1, 0.25f);
    const float forwardAtQuarter = node->getPositionX();
    frames(2, 0.25f);
    // After 0.25 s the original stands at 0.25² * 100 = 6.25. After 0.75 s the twin has covered 1
    // - 0.0625 = 0.9375 of its way back, and 100 - 93.75 is 6.25 again.
    EXPECT_NEAR(twin->getPositionX(), forwardAtQuarter, 1e-4f);
    EXPECT_NEAR(forwardAtQuarter, 6.25f, 1e-4f);
}

TEST_F(ActionFixture, TwoActionsOnOneNodeBothApply) {
    node->runAction(MoveBy::create(1, {100, 0}));
    node->runAction(MoveBy::create(0.5f, {0, 50}));
    node->runAction(ScaleTo::create(1, 2));
    frames(1, 0.25f);
    // After 0.25 s the first move has given 25 of its 100 in x and the second, at half of its 0.5
    // s, 25 of its 50 in y. Neither may overwrite the other's share.
    EXPECT_EQ(node->getPosition(), Vec2(25, 25));
    frames(3, 0.25f);
    EXPECT_EQ(node->getPosition(), Vec2(100, 50));
    EXPECT_EQ(node->getScale(), 2);
}

TEST_F(ActionFixture, ASecondMoveToStartsFromWhereTheNodeStandsAndWins) {
    node->runAction(MoveTo::create(1, {100, 0}));
    frames(2, 0.25f);
    ASSERT_EQ(node->getPosition(), Vec2(50, 0));
    // The first move still has 0.5 s to go when the second starts from {50, 0}. From here on its
    // pull towards x = 100 must not show in the final position.
    node->runAction(MoveTo::create(1, {50, 100}));
    frames(1, 0.25f);
    EXPECT_NEAR(node->getPositionY(), 25, 1e-4f) << "the second movement applies at once";
    frames(3, 0.25f);
    EXPECT_EQ(node->getPosition(), Vec2(50, 100));
}

TEST_F(ActionFixture, StoppingMidwayLeavesTheNodeWhereItWas) {
    std::vector<std::string> calls;
    // The returned pointer is kept, because stopAction() below has to end this one action and
    // leave the fade running.
    Action* move = node->runAction(Sequence::create(
        MoveTo::create(1, {100, 0}), CallFunc::create([&] { calls.push_back("end"); })));
    node->runAction(FadeOut::create(1));
    frames(2, 0.25f);
    node->stopAction(move);
    frames(2, 0.25f);
    EXPECT_EQ(node->getPosition(), Vec2(50, 0));
    EXPECT_EQ(node->getOpacity(), 0) << "the other action ran on";
    node->runAction(RotateBy::create(1, 90));
    frames(1, 0.5f);
    node->stopAllActions();
    frames(4, 0.5f);
    EXPECT_EQ(node->getRotation(), 45);
    // Stopping the sequence must drop the rest of it as well: the callback after the move may not
    // run, neither at the stop nor in the frames that follow.
    EXPECT_TRUE(calls.empty());
}

TEST_F(ActionFixture, ShakeStaysWithinStrengthRepeatsAndEndsAtStart) {
    Node* twin = addNode();
    node->setPosition(40, 60);
    twin->setPosition(40, 60);
    Shake* shake = Shake::create(0.4f, 10);
    node->runAction(shake);
    twin->runAction(shake->clone());
    bool moved = false;
    // Seven frames of 0.05 s reach 0.35 s, so every check in the loop falls within the 0.4 s of
    // the shake. The two frames after the loop carry it past its end.
    for (int i = 0; i < 7; ++i) {
        director->mainLoop(0.05f);
        const Vec2 offset = node->getPosition() - Vec2(40, 60);
        EXPECT_LE(std::abs(offset.x), 10) << "frame " << i;
        EXPECT_LE(std::abs(offset.y), 10) << "frame " << i;
        EXPECT_EQ(node->getPosition(), twin->getPosition()) << "same seed, same offsets";
        // Without this flag, a shake that never moves the node would pass all the checks on the
        // limits.
        moved = moved || offset != Vec2::ZERO;
    }
    EXPECT_TRUE(moved);
    frames(2, 0.05f);
    EXPECT_EQ(node->getPosition(), Vec2(40, 60));
}

// The shake ends at 0.5 s, in the middle of the move. It must take away only its own offset then:
// putting the node back to where the shake began would lose half of the way.
TEST_F(ActionFixture, ShakeDuringAMoveEndsOnTheMovesEnd) {
    node->runAction(MoveBy::create(1, {64, 32}));
    node->runAction(Shake::create(0.5f, 10, 7));
    frames(8, 0.125f);
    EXPECT_NEAR(node->getPositionX(), 64, 1e-4f);
    EXPECT_NEAR(node->getPositionY(), 32, 1e-4f);
}

TEST_F(ActionFixture, BlinkAlternatesAndRestoresVisibility) {
    node->runAction(Blink::create(1, 2));
    std::string seen;
    for (int i = 0; i < 8; ++i) {
        director->mainLoop(0.125f);
        seen += node->isVisible() ? 'V' : '-';
    }
    // Two blinks in 1 s make slots of 0.5 s, hidden in the first half and visible from the middle
    // on. The frame at 0.5 s already opens the second slot and is hidden. The one at 1 s is
    // visible because the end restores the node.
    EXPECT_EQ(seen, "-VV--VVV");

    node->runAction(Blink::create(1, 1));
    frames(1, 0.125f);
    // Makes sure that the stop below meets a hidden node, without which the last check would prove
    // nothing.
    ASSERT_FALSE(node->isVisible());
    node->stopAllActions();
    EXPECT_TRUE(node->isVisible()) << "a stopped blink leaves the node as it found it";
}

// The smallest node that is also a ProgressTarget: it stores the percentage and draws nothing.
class FakeBar : public Node, public ProgressTarget {
  public:
    static FakeBar* create() {
        return createRef(new FakeBar(), [](FakeBar* b) { return b->init(); });
    }
    void setPercentage(float percentage) override { _percentage = percentage; }
    float getPercentage() const override { return _percentage; }

  private:
    // Not 0, so that the test can tell an action that starts from the current value from one that
    // brings its own start.
    float _percentage = 20;
};

TEST_F(ActionFixture, ProgressActionsDriveAProgressTargetAndIgnoreOtherNodes) {
    FakeBar* to = FakeBar::create();
    FakeBar* fromTo = FakeBar::create();
    scene->addChild(to);
    scene->addChild(fromTo);
    to->runAction(ProgressTo::create(1, 100));
    fromTo->runAction(ProgressFromTo::create(1, 0, 50));
    // A plain node is no ProgressTarget. The action must run on it without effect, which the last
    // check of the test confirms.
    node->runAction(ProgressTo::create(1, 100));
    frames(2, 0.25f);
    // ProgressTo starts from the bar's own 20, so half of the way to 100 is 60. ProgressFromTo
    // ignores the 20 and is halfway between 0 and 50.
    EXPECT_FLOAT_EQ(to->getPercentage(), 60);
    EXPECT_FLOAT_EQ(fromTo->getPercentage(), 25);
    frames(2, 0.25f);
    EXPECT_EQ(to->getPercentage(), 100);
    EXPECT_EQ(fromTo->getPercentage(), 50);
    expectState(NodeState::of(node), NodeState{}, 0, "a plain node");
}

struct TimeScaleCase {
    float scale;
    // The number of frames of 0.25 s each that are run before the position is compared.
    int frames;
    Vec2 expected;
};

TEST_F(ActionFixture, TimeScaleSpeedsUpAndFreezesActions) {
    // The scaled time is scale * frames * 0.25 s, and the move covers 100 in 1 s: scale 4 is done
    // after one frame, while scale 0.5 has reached 0.25 s and x = 25 after two.
    const TimeScaleCase cases[] = {
        {0, 10, {0, 0}},
        {1, 2, {50, 0}},
        {4, 1, {100, 0}},
        {0.5f, 2, {25, 0}},
    };
    for (const auto& c : cases) {
        Node* n = addNode();
        director->getScheduler()->setTimeScale(c.scale);
        n->runAction(MoveTo::create(1, {100, 0}));
        frames(c.frames, 0.25f);
        EXPECT_EQ(n->getPosition(), c.expected) << "time scale " << c.scale;
        // Some of these moves are unfinished, so the node leaves the scene before the next case
        // changes the scheduler's scale for everything.
        n->removeFromParent();
    }
    director->getScheduler()->setTimeScale(0);
    node->runAction(Sequence::create(DelayTime::create(0.1f),
                                     CallFunc::create([this] { log.push_back("late"); })));
    // Five seconds pass outside, far more than the delay of 0.1 s, yet none of that time may reach
    // the action or be made up for later.
    frames(5, 1);
    EXPECT_TRUE(log.empty()) << "no callback runs while time is frozen";
    director->getScheduler()->setTimeScale(1);
    // One frame of exactly the delay's length has to finish it and also run the callback that
    // follows.
    frames(1, 0.1f);
    EXPECT_EQ(log, std::vector<std::string>{"late"});
}

// ---- easing curves --------------------------------------------------------------------------

struct CurveCase {
    EaseCurve curve;
    // The rate for In, Out and InOut and the period for the elastic curves; the other rows pass 0.
    float parameter;
    // Worked out from each formula at 0.5: In with rate 2 gives 0.5² = 0.25, ExponentialIn gives 2
    // to the power of -5 = 0.03125, and SineIn gives 1 - cos(45°) = 0.2929. Back and elastic
    // curves may leave the range from 0 to 1 on the way.
    float atHalf;
};

TEST(EaseCurveTest, EndsAreExactAndReversedCurvesMirrorInTime) {
    const CurveCase cases[] = {
        {EaseCurve::In, 2, 0.25f},
        {EaseCurve::Out, 2, 0.75f},
        {EaseCurve::InOut, 3, 0.5f},
        {EaseCurve::ExponentialIn, 0, 0.03125f},
        {EaseCurve::ExponentialOut, 0, 0.96875f},
        {EaseCurve::ExponentialInOut, 0, 0.5f},
        {EaseCurve::SineIn, 0, 0.29289322f},
        {EaseCurve::SineOut, 0, 0.70710678f},
        {EaseCurve::SineInOut, 0, 0.5f},
        {EaseCurve::BackIn, 0, -0.0876975f},
        {EaseCurve::BackOut, 0, 1.0876975f},
        {EaseCurve::BackInOut, 0, 0.5f},
        {EaseCurve::BounceIn, 0, 0.234375f},
        {EaseCurve::BounceOut, 0, 0.765625f},
        {EaseCurve::BounceInOut, 0, 0.5f},
        {EaseCurve::ElasticIn, 0.3f, -0.015625f},
        {EaseCurve::ElasticOut, 0.3f, 1.015625f},
        {EaseCurve::ElasticInOut, 0.3f, 0.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.curve));
        // Both ends are compared exactly, since an eased action can only land on its exact end
        // state if its curve returns exactly 1 there.
        EXPECT_EQ(applyEaseCurve(c.curve, 0, c.parameter), 0);
        EXPECT_EQ(applyEaseCurve(c.curve, 1, c.parameter), 1);
        EXPECT_NEAR(applyEaseCurve(c.curve, 0.5f, c.parameter), c.atHalf, 1e-5f);
        const EaseCurve reversed = reversedEaseCurve(c.curve);
        for (float t : {0.1f, 0.3f, 0.62f, 0.9f}) {
            // Playing a curve backwards in time means reversed(t) = 1 - curve(1 - t). For In with
            // rate 2 at t = 0.1 that is 1 - 0.9² = 0.19. The sample points avoid 0.5, where a
            // symmetric curve would hide a mistake.
            EXPECT_NEAR(applyEaseCurve(reversed, t, c.parameter),
                        1 - applyEaseCurve(c.curve, 1 - t, c.parameter), 1e-5f)
                << "t = " << t;
        }
    }
}

TEST_F(ActionFixture, EaseFactoriesRejectMissingActionsAndBadParameters) {
    // A factory that is given nothing to wrap, a rate of 0 or a negative period answers with null,
    // so callers have to check the result before they run it.
    EXPECT_EQ(EaseSineOut::create(nullptr), nullptr);
    EXPECT_EQ(EaseIn::create(MoveBy::create(1, {1, 1}), 0), nullptr);
    EXPECT_EQ(EaseElasticOut::create(MoveBy::create(1, {1, 1}), -1), nullptr);
    EaseElasticOut* withDefault = EaseElasticOut::create(MoveBy::create(2, {1, 1}));
    ASSERT_NE(withDefault, nullptr);
    EXPECT_FLOAT_EQ(withDefault->getParameter(), 0.3f);
    // The wrapper has no duration of its own to set and must report the 2 s of the action inside
    // it.
    EXPECT_EQ(withDefault->getDuration(), 2);
}

}  // namespace
