/*
 * Parses small JSON texts into fight steps and checks what init accepts. The seven integers are
 * mandatory and must be JSON numbers, while the flags may be missing or of the wrong type and then
 * read as false. Each case starts from a new step, so no value carries over from an earlier parse.
 */
#include "game/fight/rules/fight_step.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/data/core_test.h"

namespace {

using Galdora::FightStep;

// Holds the members without braces, so a test can append flags before closing the object.
const std::string kIntegers = R"("Action": 2, "AggressorId": 7, "AggressorItemId": 211,
    "TotalDamage": 18, "PlayerHp": 82, "OpponentHp": 40, "AnimationCycle": 3)";

class FightStepTest : public core_test::CoreTest {};

TEST_F(FightStepTest, ReadsEveryMember) {
    FightStep step;
    ASSERT_TRUE(step.init(
        parse("{" + kIntegers + R"(, "IsCritical": true, "IsRevived": false, "IsDodge": true})")));
    EXPECT_EQ(step.action, 2);
    EXPECT_EQ(step.aggressorId, 7);
    EXPECT_EQ(step.aggressorItemId, 211);
    EXPECT_EQ(step.totalDamage, 18);
    EXPECT_EQ(step.playerHp, 82);
    EXPECT_EQ(step.opponentHp, 40);
    EXPECT_EQ(step.animationCycle, 3);
    EXPECT_TRUE(step.isCritical);
    EXPECT_FALSE(step.isRevived);
    EXPECT_TRUE(step.isDodge);
}

TEST_F(FightStepTest, AFlagIsTrueOnlyForTheJsonLiteralTrue) {
    const std::vector<std::pair<std::string, bool>> flags = {
        {"true", true}, {"1", false}, {R"("true")", false}, {"false", false}, {"null", false}};
    // A wrongly typed flag doesn't fail the step: 1 and "true" both give a successful init with
    // isCritical false. IsRevived is absent throughout and stays false.
    for (const auto& [value, expected] : flags) {
        FightStep step;
        ASSERT_TRUE(step.init(parse("{" + kIntegers + R"(, "IsCritical": )" + value + "}")))
            << value;
        EXPECT_EQ(step.isCritical, expected) << value;
        EXPECT_FALSE(step.isRevived) << value;
    }
}

TEST_F(FightStepTest, AStepWithoutAllItsIntegersIsRejectedAndKeepsItsDefaults) {
    const std::vector<std::string> steps = {
        "[]",
        R"({"Action": 2})",
        R"({"Action": 2, "AggressorId": 7, "AggressorItemId": 211, "TotalDamage": 18,
            "PlayerHp": 82, "OpponentHp": 40})",
        R"({"Action": "2", "AggressorId": 7, "AggressorItemId": 211, "TotalDamage": 18,
            "PlayerHp": 82, "OpponentHp": 40, "AnimationCycle": 3})",
    };
    // The third text lacks just AnimationCycle, yet action must still be 0, not the 2 it supplies:
    // a rejected step is not left partly filled.
    for (const std::string& json : steps) {
        FightStep step;
        EXPECT_FALSE(step.init(parse(json))) << json;
        EXPECT_EQ(step.action, 0) << json;
        // The default here is -1, unlike the zeros of the other two.
        EXPECT_EQ(step.aggressorItemId, -1) << json;
        EXPECT_EQ(step.playerHp, 0) << json;
    }
}

}  // namespace
