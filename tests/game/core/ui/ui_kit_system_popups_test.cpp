// The maintenance, rating and forced-update popups.
#include <gtest/gtest.h>

#include <string>

#include "engine/scene/scale9_sprite.h"
#include "engine/ui/button.h"
#include "game/core/data/game_helpers.h"
#include "game/core/services/gd_label.h"
#include "game/core/ui/maintenance_popup.h"
#include "game/core/ui/rating_force_update_popup.h"
#include "game/core/ui/ui_kit_test.h"

namespace {

using engine::Size;
using engine::Vec2;
using Galdora::LayerExtension;
using Galdora::MaintenancePopup;
using Galdora::RatingForceUpdatePopup;

// Builds on the UI kit fixture, whose SetUp registers the picture frames, loads the English
// strings and fills the default configuration. The popups need all three before they are created:
// the pictures to be built at all, the strings for their texts and the configuration for the store
// page.
class SystemPopupTest : public ui_kit_test::UiKitTest {
  protected:
    // Reads entry 92 when called, so the tests compare with whatever page is configured instead of
    // repeating its text.
    std::string storePage() const {
        return Galdora::GameConfigs::getInstance()->getConfig(92).asString();
    }
    // The texts shown, without the label's padding.
    static std::string shown(const engine::Node* popup, std::string_view name) {
        // named() gives null when the node is absent or is not a gdLabel, and the result is used
        // at once, so the name must belong to a label in the popup.
        return Galdora::GameHelpers::trimBeginEnd(
            named<Galdora::gdLabel>(popup, name)->getString());
    }
};

TEST_F(SystemPopupTest, EachFaceSharesTheFramedLayoutWithItsOwnTexts) {
    struct Case {
        const char* face;
        engine::RefPtr<LayerExtension> popup;
        const char* title;
        const char* body;
        const char* button;
    };
    // All the popups are built before the first is pushed. The RefPtr keeps each one alive after
    // it leaves the root, so its parent can still be read at the end of the loop.
    const Case cases[] = {
        {"maintenance", MaintenancePopup::create(), "Maintenance",
         "The server is being looked after", "Ok"},
        {"rating", RatingForceUpdatePopup::create(true), "Rate us", "Do you like the game?",
         "Rate"},
        {"update", RatingForceUpdatePopup::create(false), "New version", "Please update the game",
         "Update"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.face);
        ASSERT_TRUE(c.popup);
        root->pushPopup(c.popup.get());
        settle();
        EXPECT_TRUE(c.popup->isBlurOn());
        EXPECT_EQ(onScreen(c.popup->getContentNode()), Vec2(240, 135)) << "the screen's middle";

        auto* frame = named<engine::Scale9Sprite>(c.popup.get(), "frame");
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->getContentSize(), Size(260, 110));
        EXPECT_EQ(frame->getParent(), c.popup->getContentNode());
        EXPECT_EQ(shown(c.popup.get(), "title"), c.title);
        // This is the position of the title's parent, not of the title: x 130 is half the frame's
        // width of 260, and y 108 lies just under its height of 110.
        EXPECT_EQ(named(c.popup.get(), "title")->getParent()->getPosition(), Vec2(130, 108));
        EXPECT_EQ(shown(c.popup.get(), "body"), c.body);
        EXPECT_EQ(named(c.popup.get(), "body")->getPosition(), Vec2(130, 60));
        EXPECT_EQ(named<engine::Label>(c.popup.get(), "body")->getWidth(), 220);

        auto* button = named<engine::ui::Button>(c.popup.get(), "button");
        EXPECT_EQ(button->getPosition(), Vec2(130, 27));
        EXPECT_FLOAT_EQ(button->getScale(), 0.8f);
        // The search takes the padded text, with one space on each side, such as " Ok " for the
        // maintenance face. shown() trims that padding for the title and the body.
        EXPECT_NE(engine::NodeQuery::findByText(button, std::string(" ") + c.button + " "),
                  nullptr);
        auto* close = named(c.popup.get(), "close");
        EXPECT_EQ(close->getParent(), frame);
        // The frame is the parent, so these are frame coordinates: 260 - 248.35 = 11.65 points
        // from the right edge and 110 - 99.48 = 10.52 from the top. onScreen() turns them into the
        // point to tap.
        EXPECT_EQ(close->getPosition(), Vec2(248.35f, 99.48f));
        EXPECT_EQ(close->getLocalZOrder(), 6);
        EXPECT_FLOAT_EQ(close->getScale(), 0.88f);

        input.tap(onScreen(close));
        frames.runSeconds(0.4f);
        EXPECT_EQ(c.popup->getParent(), nullptr) << "the close button closes every face";
    }
}

TEST_F(SystemPopupTest, TheUpdateButtonOpensTheStorePageOnEveryPressAndStaysOpen) {
    // With an empty page the comparison below could pass on two empty strings, so the test stops
    // here instead.
    ASSERT_FALSE(storePage().empty());
    auto* popup = RatingForceUpdatePopup::create(false);
    root->pushPopup(popup);
    settle();
    auto* button = named(popup, "button");
    for (int press = 1; press <= 3; ++press) {
        input.tap(onScreen(button));
        frames.runSeconds(0.5f);
        // hostCalls() clears the host's log after copying it, so each press must add exactly one
        // call. Without the clearing, the second press would find two.
        const auto calls = hostCalls("openURL");
        ASSERT_EQ(calls.size(), 1u) << "press " << press;
        EXPECT_EQ(std::get<std::string>(calls[0].arguments.at(0)), storePage());
        EXPECT_EQ(popup->getParent(), root);
    }
    input.tap(Vec2(10, 10));  // outside the frame
    frames.runSeconds(0.5f);
    EXPECT_EQ(popup->getParent(), root) << "only the close button closes it";
    EXPECT_TRUE(hostCalls("openReviewIntent").empty());
}

// The rating face hands over the same store page as the update face, but through openReviewIntent
// instead of openURL, and it also stays open after the press.
TEST_F(SystemPopupTest, TheRatingButtonAsksTheHostForTheReviewPage) {
    auto* popup = RatingForceUpdatePopup::create(true);
    EXPECT_TRUE(popup->isRating());
    root->pushPopup(popup);
    settle();
    input.tap(onScreen(named(popup, "button")));
    const auto calls = hostCalls("openReviewIntent");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(std::get<std::string>(calls[0].arguments.at(0)), storePage());
    EXPECT_EQ(popup->getParent(), root);
}

TEST_F(SystemPopupTest, TheMaintenancePopupClosesOnItsButtonAndOnATouchOutside) {
    for (const bool outside : {false, true}) {
        // Each way of closing needs a fresh popup, held by a RefPtr because its parent is read
        // after it has been taken off the root.
        engine::RefPtr<MaintenancePopup> popup = MaintenancePopup::create();
        root->pushPopup(popup.get());
        settle();
        input.tap(outside ? Vec2(10, 10) : onScreen(named(popup.get(), "button")));
        frames.runSeconds(0.4f);
        EXPECT_EQ(popup->getParent(), nullptr) << (outside ? "outside" : "button");
    }
    auto* popup = MaintenancePopup::create();
    root->pushPopup(popup);
    settle();
    input.tap(onScreen(named(popup, "body")));  // inside the frame, on no button
    frames.runSeconds(0.4f);
    EXPECT_EQ(popup->getParent(), root);
}

TEST_F(SystemPopupTest, AMissingPictureGivesNoPopup) {
    for (const char* frame :
         {"9Slice2.png", "Title_Header.png", "BUTTON_N1.png", "CloseBigIcon.png"}) {
        // Takes away one picture at a time, so a null result can only be put down to the frame
        // named in the message.
        engine::SpriteFrameCache::getInstance()->removeSpriteFrameByName(frame);
        EXPECT_EQ(MaintenancePopup::create(), nullptr) << frame;
        EXPECT_EQ(RatingForceUpdatePopup::create(false), nullptr) << frame;
        // Puts the frame back before the next round; otherwise later rounds would fail to build
        // because of this one. Its size may differ from the fixture's, since no layout is measured
        // here.
        engine::SpriteFrameCache::getInstance()->registerFrame(frame, Size(40, 40));
    }
}

}  // namespace
