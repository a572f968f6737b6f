// Move patterns: the text format, the sorted list and the timed movement a pattern gives a
// target at each speed level.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <string>
#include <vector>

#include "engine/actions/action.h"
#include "engine/scene/node.h"
#include "game/fight/pattern/weapon_pattern_data.h"
#include "support/engine_fixture.h"

namespace {

using Galdora::PatternData;
using Galdora::WeaponPatternData;

// Pattern points are offsets from the centre of this size, (240, 160), which the expected
// positions below have added in.
const engine::Size kVisible(480, 320);

// Reads one pattern from JSON text. A text that fails still returns the pattern object, so a
// caller that cares passes ok.
PatternData parse(const std::string& text, bool* ok = nullptr) {
    rapidjson::Document document;
    document.Parse(text.c_str());
    PatternData pattern;
    const bool read = pattern.initFromJson(document, kVisible);
    if (ok != nullptr) {
        *ok = read;
    }
    return pattern;
}

TEST(PatternDataTest, LineReadsWithCentreOffsetMirrorAndDefaultReturn) {
    bool ok = false;
    const PatternData line = parse("[0, [0, 0], [100, 0], 0, 0, 0.5, 1.0]", &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(line.kind, PatternData::Line);
    EXPECT_EQ(line.startPoint, engine::Vec2(240, 160));
    EXPECT_EQ(line.endPoint, engine::Vec2(340, 160));
    EXPECT_EQ(line.mirroredStart, engine::Vec2(240, 160));
    // Mirroring negates the x offset and keeps y: the end offset of 100 gives 240 - 100 = 140.
    EXPECT_EQ(line.mirroredEnd, engine::Vec2(140, 160));
    EXPECT_FLOAT_EQ(line.delay, 0.5f);
    EXPECT_FLOAT_EQ(line.duration, 1.0f);
    EXPECT_TRUE(line.returns) << "a missing eighth element means the target returns";

    // A curve has two control points between its end point and its easings. Here the easings are 1
    // and 6, the delay is 0, the duration is 2 and the last element turns the return off.
    const PatternData curve =
        parse("[1, [0, 10], [50, 10], [10, 40], [40, -40], 1, 6, 0, 2, false]", &ok);
    ASSERT_TRUE(ok);
    // Offset (10, 40) from the centre: 240 + 10 and 160 + 40.
    EXPECT_EQ(curve.controlPoint1, engine::Vec2(250, 200));
    // Offset (40, -40) mirrored: x is 240 - 40 = 200, y stays 160 - 40 = 120.
    EXPECT_EQ(curve.mirroredControl2, engine::Vec2(200, 120));
    EXPECT_EQ(curve.outEase, Galdora::EaseType::ExponentialOut);
    EXPECT_EQ(curve.backEase, Galdora::EaseType::SineInOut);
    EXPECT_FALSE(curve.returns);
}

// One wrong element fails the whole pattern; nothing is converted, clamped or filled in, except
// the missing return flag tested above.
TEST(PatternDataTest, MalformedElementsFail) {
    for (const char* text : {
             "[3, [0, 0], [1, 0], 0, 0, 0, 1]",          // unknown kind
             "[0, [0, 0], [1, 0], 0, 0, 0, \"1\"]",      // duration as a string
             "[0, [0, 0], [1, 0], 0, 0, 0]",             // duration missing
             "[0, [0], [1, 0], 0, 0, 0, 1]",             // a point with one number
             "[0, [1e300, 0], [1, 0], 0, 0, 0, 1]",      // a point beyond the float range
             "[0, [0, 0], [1, 0], 0, 0, 0, -1e39]",      // a duration beyond it
             "[0, [0, 0], [1, 0], 9, 0, 0, 1]",          // no such easing
             "[0, [0, 0], [1, 0], 0, 0, 0, 1, 1]",       // returns not a boolean
             "[1, [0, 0], [1, 0], [2, 2], 0, 0, 0, 1]",  // a curve with one control point
             "{\"kind\": 0}",
             "[]",
         }) {
        // Starts as true so that only a read that reports failure passes the check.
        bool ok = true;
        parse(text, &ok);
        EXPECT_FALSE(ok) << text;
    }
}

// A container is more lenient than a line or curve: a child that fails is skipped and the
// container still reads. Containers may nest.
TEST(PatternDataTest, ContainerKeepsTheChildrenThatRead) {
    bool ok = false;
    const PatternData container = parse(
        "[2, [[0, [0, 0], [1, 0], 0, 0, 0, 1], [7], [2, [[0, [0, 0], [2, 0], 0, 0, 0, 1]]]]]", &ok);
    ASSERT_TRUE(ok);
    ASSERT_EQ(container.children.size(), 2u) << "the bad child is left out";
    EXPECT_EQ(container.children[1].kind, PatternData::Container);
    EXPECT_EQ(container.children[1].children.size(), 1u);
    // A container has no duration of its own; its time comes from the children it plays.
    EXPECT_FLOAT_EQ(container.duration, 0);
}

// The first argument picks the side: false is the attacking one, whose targets get faster with the
// level, true the defending one, whose targets get slower. The defending rows fit 0.05 a level: 1
// + 3 * 0.05 = 1.15 and 1 + 10 * 0.05 = 1.5. A level below zero counts as 0.
TEST(PatternDataTest, AdjustedDurationBySideAndSpeedLevel) {
    const PatternData line = parse("[0, [0, 0], [100, 0], 0, 0, 0, 1.0]");
    struct Row {
        int level;
        float attacking;
        float defending;
    };
    for (const Row& row :
         {Row{0, 1.0f, 1.0f}, Row{3, 0.4f, 1.15f}, Row{10, 0.2f, 1.5f}, Row{-2, 1.0f, 1.0f}}) {
        EXPECT_NEAR(line.getAdjustedDuration(false, row.level), row.attacking, 1e-5) << row.level;
        EXPECT_NEAR(line.getAdjustedDuration(true, row.level), row.defending, 1e-5) << row.level;
    }
}

TEST(WeaponPatternDataTest, ListDropsBadElementsAndSortsByDelayPlusDuration) {
    WeaponPatternData list;
    // The elements that read have delay plus duration 2.0, 0.5 and 1.0 in this order; the element
    // of unknown kind and the one with a text duration are dropped.
    ASSERT_TRUE(list.initFromJson(
        "[[0, [0, 0], [1, 0], 0, 0, 1.0, 1.0], [3], [0, [0, 0], [2, 0], 0, 0, 0.25, 0.25],"
        " [0, [0, 0], [3, 0], 0, 0, 0, \"x\"], [0, [0, 0], [4, 0], 0, 0, 0.5, 0.5]]"));
    ASSERT_EQ(list.getPatternsCount(), 3);
    std::vector<float> sums;
    for (int i = 0; i < 3; ++i) {
        sums.push_back(list.getPattern(i)->delay + list.getPattern(i)->duration);
    }
    // Exact comparison works because these sums are exact in binary floating point.
    EXPECT_EQ(sums, (std::vector<float>{0.5f, 1.0f, 2.0f}));
    // The index just past the end gives null from both getters instead of reading outside the
    // list.
    EXPECT_EQ(list.getPattern(3), nullptr);
    EXPECT_EQ(list.getAction({}, {}, 3, false, 0), nullptr);

    // The same list is read again while it still holds three patterns, to show that nothing of
    // them survives a failure.
    EXPECT_FALSE(list.initFromJson("not json"));
    EXPECT_EQ(list.getPatternsCount(), 0) << "a failed read empties the list";
    EXPECT_FALSE(list.initFromJson("{\"p\": 1}"));
    // Valid JSON whose elements all fail counts as a failed read, so a successful read has at
    // least one pattern.
    EXPECT_FALSE(list.initFromJson("[[9]]")) << "no pattern left";
}

// The movement run on a node, frame by frame.
class PatternMovementTest : public testing_support::EngineTest {
  protected:
    // Starts the pattern on a new node of the scene. The callbacks keep the raw calls pointer, so
    // the vector has to live until the action is over or the node is removed.
    engine::Node* runPattern(const PatternData& pattern, bool mirrored, int level,
                             std::vector<std::string>* calls) {
        engine::Node* node = engine::Node::create();
        scene->addChild(node);
        node->runAction(pattern.getAction([calls](engine::Node*) { calls->push_back("start"); },
                                          [calls](engine::Node*) { calls->push_back("end"); },
                                          mirrored, level));
        return node;
    }
};

// A returning target spends half of its adjusted duration on the way out and half on the way back.
// At level 3 that is 0.4 / 2 = 0.2 for the attacking side and 1.15 / 2 = 0.575 for the mirrored,
// defending side.
TEST_F(PatternMovementTest, LegsEndAtTheirPointsAtEachSpeedLevel) {
    const PatternData line = parse("[0, [0, 0], [100, 0], 0, 0, 0.5, 1.0]");
    struct Row {
        bool mirrored;
        int level;
        float leg;
        engine::Vec2 end;
    };
    for (const Row& row : {Row{false, 0, 0.5f, {340, 160}}, Row{false, 3, 0.2f, {340, 160}},
                           Row{false, 10, 0.1f, {340, 160}}, Row{true, 0, 0.5f, {140, 160}},
                           Row{true, 3, 0.575f, {140, 160}}, Row{true, 10, 0.75f, {140, 160}}}) {
        std::vector<std::string> calls;
        engine::Node* node = runPattern(line, row.mirrored, row.level, &calls);
        // The frame that starts the actions, then the delay and the outbound leg.
        frames.tick(0);
        // The delay stays 0.5 at each level; the speed level changes the legs alone.
        frames.tick(0.5f);
        EXPECT_EQ(node->getPosition(), engine::Vec2(240, 160)) << row.level;
        frames.tick(row.leg);
        EXPECT_NEAR(node->getPosition().x, row.end.x, 0.01) << row.mirrored << row.level;
        // The end callback waits for the return leg, not for the arrival at the end point.
        EXPECT_TRUE(calls == std::vector<std::string>{"start"});
        frames.tick(row.leg);
        // A frame of no length lets the end callback, which follows the last leg, run.
        frames.tick(0);
        EXPECT_NEAR(node->getPosition().x, 240, 0.01) << "back at the start";
        EXPECT_EQ(calls, (std::vector<std::string>{"start", "end"}));
        // Removes the node before this row's calls vector goes out of scope, since its action
        // holds a pointer to it.
        node->removeFromParent();
    }
}

// Without a return the outbound leg still takes half the duration, here 0.5 of 1, and the end
// callback follows at once. The end point is (240 + 100, 160 + 50) = (340, 210).
TEST_F(PatternMovementTest, CurveWithoutReturnEndsAtItsEndPoint) {
    const PatternData curve =
        parse("[1, [0, 0], [100, 50], [20, 80], [80, 80], 0, 0, 0, 1, false]");
    std::vector<std::string> calls;
    engine::Node* node = runPattern(curve, false, 0, &calls);
    frames.tick(0);
    frames.tick(0.5f);
    frames.tick(0);
    EXPECT_NEAR(node->getPosition().x, 340, 0.01);
    EXPECT_NEAR(node->getPosition().y, 210, 0.01);
    EXPECT_EQ(calls, (std::vector<std::string>{"start", "end"}));
    // Time enough for a return leg, had there been one.
    frames.tick(1.0f);
    EXPECT_NEAR(node->getPosition().x, 340, 0.01) << "no return leg";
}

// Both lines have duration 1 and no return, so each takes 0.5 and the container takes 1 in all.
// The start and end callbacks run once for the whole container and not once for each child.
TEST_F(PatternMovementTest, ContainerPlaysItsChildrenInOrder) {
    const PatternData container = parse(
        "[2, [[0, [0, 0], [100, 0], 0, 0, 0, 1, false], [0, [0, 50], [0, 100], 0, 0, 0, 1, "
        "false]]]");
    std::vector<std::string> calls;
    engine::Node* node = runPattern(container, false, 0, &calls);
    frames.tick(0);
    frames.tick(0.25f);
    EXPECT_NEAR(node->getPosition().x, 290, 0.01) << "half way along the first line";
    // Completes the first line's 0.5 exactly, so the target has already jumped to the second
    // line's start, 160 + 50 = 210.
    frames.tick(0.25f);
    EXPECT_EQ(node->getPosition(), engine::Vec2(240, 210)) << "the second starts at its start";
    frames.tick(0.5f);
    EXPECT_NEAR(node->getPosition().y, 260, 0.01);
    EXPECT_EQ(calls, (std::vector<std::string>{"start", "end"}));
}

}  // namespace
