/*
 * Checks a corner button that opens a step's hint on the shared tutorial overlay. The fixture
 * supplies the screen, the simulated taps and the overlay, so a tap on the button can be followed
 * through the hint's texts to its close. The button depends on the player's saved step: in the
 * middle of the tutorial it is still created, but it neither shows nor reacts.
 */
#include "game/world/tutorial/hint_button.h"

#include <gtest/gtest.h>

#include "game/world/tutorial/tutorial_test.h"

namespace {

using Galdora::HintButton;
using tutorial_test::TutorialTest;

TEST_F(TutorialTest, AHintButtonStandsInItsCornerAndOpensItsHint) {
    HintButton* left = HintButton::create(screen, screen, 42, Galdora::HintBottomLeft);
    HintButton* right = HintButton::create(screen, screen, 35, Galdora::HintBottomRight);
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    EXPECT_EQ(left->getParent(), screen);
    EXPECT_EQ(left->getLocalZOrder(), HintButton::kZOrder);
    EXPECT_EQ(left->getPosition(), engine::Vec2(2, 2));
    const engine::Size area = screen->getContentSize();
    EXPECT_EQ(right->getPosition(),
              engine::Vec2(area.width - 5 - right->getContentSize().width, 5));
    EXPECT_EQ(right->getStep(), 35);
    EXPECT_EQ(right->getScreen(), screen);

    const engine::Vec2 onRight = right->convertToWorldSpace(engine::Vec2(5, 5));
    input.tap(onRight);
    ASSERT_EQ(tutorial()->getParent(), screen);
    EXPECT_EQ(tutorial()->getTutorialStep(), 35);
    EXPECT_EQ(tutorial()->getShownKey(), "HINT_BARACKS_1");
    EXPECT_FALSE(Galdora::UserSystem::getInstance()->getIsTutorial());

    // The overlay covers the button: its taps walk the hint and close it.
    frames.runSeconds(0.3f);
    // The tap that opened the hint showed text 1, so tap 2 shows text 2 and tap 6 the last one;
    // the seventh tap closes.
    for (int tap = 2; tap <= 6; ++tap) {
        input.tap(onRight);
        EXPECT_EQ(tutorial()->getShownKey(), "HINT_BARACKS_" + std::to_string(tap));
    }
    input.tap(onRight);
    EXPECT_EQ(tutorial()->getParent(), nullptr);
}

TEST_F(TutorialTest, AHintButtonMadeDuringTheTutorialIsHiddenAndInert) {
    user()->setTutorialStep(3);
    HintButton* button = HintButton::create(screen, screen, 35, Galdora::HintBottomLeft);
    ASSERT_NE(button, nullptr) << "the screen that keeps one still builds";
    EXPECT_EQ(button->getParent(), screen);
    EXPECT_FALSE(button->isVisible());

    // Tapping the hidden button's place must neither open the overlay nor move the player off step
    // 3.
    input.tap(button->convertToWorldSpace(engine::Vec2(5, 5)));
    EXPECT_EQ(tutorial()->getParent(), nullptr);
    EXPECT_EQ(user()->tutorialStep, 3);
}

TEST_F(TutorialTest, AHintButtonNeedsAParent) {
    EXPECT_EQ(HintButton::create(nullptr, screen, 35, Galdora::HintBottomLeft), nullptr);
}

}  // namespace
