// The message box in its four forms (one button, yes-no, given keys, news with its picture) and
// the toast.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "game/core/data/game_helpers.h"
#include "game/core/ui/message_box_popup.h"
#include "game/core/ui/message_popup.h"
#include "game/core/ui/ui_kit_test.h"

namespace {

using engine::Size;
using engine::Vec2;
using Galdora::ButtonType;
using Galdora::LabelStyle;
using Galdora::MessageBoxPopup;
using Galdora::MessagePopup;
using Reply = engine::ScriptedHttpTransport::Reply;
using Type = engine::HttpRequest::Type;

// The address matches no reporter name, so a news box given it has to download its picture. The
// name mapping test also uses it as a name that must stay unchanged.
constexpr const char* kPictureUrl = "https://pictures.test/news/today.png";

// English labels: font size x 1.2 (x 0.8 more for styles 4 and 5), lines 1.2 x that high.
// Frames: Title_Header.png 120 x 20, BUTTON_N1.png 100 x 40, BUTTON_N2.png 90 x 36,
// CA_YesButton.png 60 x 30, CA_NoButton.png 50 x 28, SMP_Reporter3.png 80 x 130.
class MessageBoxTest : public ui_kit_test::UiKitTest {
  protected:
    // The text a node shows, without the label's padding.
    static std::string text(const engine::Node* node) {
        // Labels pad the string they show, so comparing it directly with a plain "Yes" would fail
        // without the trim.
        return Galdora::GameHelpers::trimBeginEnd(node->getDisplayText());
    }
    // The texts on a menu item.
    static std::string itemText(const engine::Node* item) {
        // Takes the first label found under the item and gives an empty string when there is none.
        // The news test relies on the empty result to show that its picture buttons have no
        // caption.
        const auto labels = engine::NodeQuery::findAllOf<Galdora::gdLabel>(item);
        return labels.empty() ? std::string() : text(labels[0]);
    }
    // Built from the box's own file name constant, so the tests look exactly where the box saves.
    // The name does not depend on the address the picture came from.
    static std::string pictureFile() {
        return engine::FileUtils::getInstance()->getWritablePath() + MessageBoxPopup::kPictureFile;
    }
    // These are the raw file bytes, not a decoded image. They serve both as the body of the
    // scripted reply and as the expected content of the saved file, so the box must store the
    // reply unchanged.
    static std::string fixturePicture() {
        return engine::FileUtils::getInstance()->getStringFromFile(
            testing_support::fixturePath("game/ui/news_picture.png"));
    }
    // The picture argument decides the form: an empty string gives a plain yes-no box, a reporter
    // name uses a frame that is already loaded, and a web address starts a download. Both buttons
    // default to None, which leaves the box with just its close button.
    MessageBoxPopup* news(const std::string& picture, const std::string& link = {},
                          ButtonType first = ButtonType::None,
                          ButtonType second = ButtonType::None) {
        return MessageBoxPopup::create("News", "Something happened", picture, link, {}, {}, first,
                                       second, {}, LabelStyle::FirstOutlineShadow);
    }
};

// Each row holds a finished box and the layout worked out by hand from the fixture's frame sizes.
// The loop pushes one box at a time, compares it with its row and removes it, so a change of one
// layout constant shows up in the rows that use it.
TEST_F(MessageBoxTest, EachFormSizesItsFrameFromItsTextsAndButtons) {
    struct Case {
        const char* form;
        // The boxes are created while the table is built, well before their turn in the loop. The
        // row's reference keeps a box alive until it is pushed and again after it has left its
        // parent.
        engine::RefPtr<MessageBoxPopup> box;
        // For "one button" the sum is 12.4 + 20 + 21.28 + 26 + 12 = 91.68, where 26 is the 40 high
        // button at scale 0.65. With no first button the term is the full 36 + 4, giving 98.768,
        // although that button is drawn at 0.65 as well.
        float height;
        // Menu items: x in the menu and text, the menu's y; none when empty.
        std::vector<std::pair<float, std::string>> items;
        // Half of the first shown button's scaled height plus 16: 40 x 0.65 / 2 = 13 for
        // BUTTON_N1.png and 36 x 0.65 / 2 = 11.7 for BUTTON_N2.png. The row without buttons has no
        // menu, so its 0 is not compared.
        float menuY;
        // The close button's position, and its parent: "content" or "frame"; none when empty.
        std::optional<Vec2> close;
        // The two parents go with different corner offsets: 11 and 10 in from the top right under
        // the content node, 11.37 and 10.17 under the frame. The z order differs too.
        std::string closeParent;
        // The message line in the height sum is this size times 1.2, so 14.4 gives 17.28 and 10.8
        // gives 12.96. SecondPlain shrinks the two-button form to 10.8 x 0.8 = 8.64 and turns its
        // text brown, while the one-button form keeps 14.4 and the light colour with the same
        // style.
        float messageFont;
        engine::Color4B messageColor;
    };
    const engine::Color4B light(255, 226, 188, 255);
    // Title 20 x 0.62 + 4 + 16, message line + 4, the buttons' term, 12.
    const Case cases[] = {
        {"one button",
         MessageBoxPopup::create("Saved", "Saved", {}, "Fine", {}, LabelStyle::SecondPlain),
         12.4f + 20 + (17.28f + 4) + 26 + 12,
         {{0, "Fine"}},
         13 + 16,
         Vec2(232 - 11, 91.68f - 10),
         "content",
         14.4f,
         light},
        {"yes-no",
         MessageBoxPopup::create("Sure?", "Sell it?", {}, {}, ButtonType::Positive,
                                 ButtonType::Negative, {}, LabelStyle::FirstOutlineShadow),
         12.4f + 20 + (12.96f + 4) + (26 + 4) + 12,
         {{-60, "Yes"}, {55, "No"}},
         13 + 16,
         std::nullopt,
         "",
         10.8f,
         light},
        {"no first button: the second counts unscaled",
         MessageBoxPopup::create("Sure?", "Sell it?", {}, {}, ButtonType::None,
                                 ButtonType::Negative, {}, LabelStyle::SecondPlain),
         12.4f + 20 + (10.368f + 4) + (36 + 4) + 12,
         {{0, "No"}},
         11.7f + 16,
         std::nullopt,
         "",
         8.64f,
         engine::Color4B(90, 55, 33, 255)},
        {"the types name the frames and texts",
         MessageBoxPopup::create("Sure?", "Sell it?", {}, {}, ButtonType::Negative,
                                 ButtonType::Positive, {}, LabelStyle::FirstOutlineShadow),
         12.4f + 20 + (12.96f + 4) + (23.4f + 4) + 12,
         {{-55, "No"}, {60, "Yes"}},
         11.7f + 16,
         std::nullopt,
         "",
         10.8f,
         light},
        {"no buttons",
         MessageBoxPopup::create("Note", "Sell it?", {}, {}, ButtonType::None, ButtonType::None, {},
                                 LabelStyle::FirstOutlineShadow),
         12.4f + 20 + (12.96f + 4) + 12,
         {},
         0,
         Vec2(232 - 11.37f, 61.36f - 10.17f),
         "frame",
         10.8f,
         light},
        {"given keys",
         MessageBoxPopup::create("Shop", "Sell it?", {}, {}, ButtonType::Positive,
                                 ButtonType::Negative, "BUY", "LATER", {},
                                 LabelStyle::FirstOutlineShadow),
         12.4f + 20 + (12.96f + 4) + (26 + 4) + 12,
         {{-60, "Buy"}, {55, "Later"}},
         13 + 16,
         std::nullopt,
         "",
         10.8f,
         light},
    };
    for (const Case& c : cases) {
        // The form's name is added to any failure below, since all rows run through the same
        // checks.
        SCOPED_TRACE(c.form);
        ASSERT_TRUE(c.box);
        MessageBoxPopup* box = c.box.get();
        root->pushPopup(box);
        engine::Scale9Sprite* frame = box->getFrame();
        EXPECT_FLOAT_EQ(frame->getContentSize().width, 232);
        EXPECT_NEAR(frame->getContentSize().height, c.height, 1e-3);
        // The content node must have the frame's size, because the close button of the one-button
        // form is placed in the content node by the frame's measurements.
        EXPECT_EQ(box->getContentNode()->getContentSize(), frame->getContentSize());
        // The centre of the 480 x 270 view.
        EXPECT_EQ(box->getContentNode()->getPosition(), Vec2(240, 135));
        const float h = frame->getContentSize().height;

        engine::Node* plate = box->getTitleLabel()->getParent();
        EXPECT_EQ(plate->getParent(), frame);
        // 116 is half of the 232 wide frame. The plate hangs from the frame's top edge, so it is
        // measured from the real height and not from the bottom.
        EXPECT_EQ(plate->getPosition(), Vec2(116, h - 4));
        Galdora::gdLabel* message = box->getMessageLabel();
        // The anchor is the middle of the top edge, so a longer message grows downwards from a
        // fixed line. That line lies 8 plus 0.64 of the 20 high title plate under the top, which
        // is 20.8 in all.
        EXPECT_EQ(message->getPosition(), Vec2(116, h - 8 - 20 * 0.64f));
        EXPECT_EQ(message->getAnchorPoint(), Vec2(0.5f, 1));
        EXPECT_EQ(message->getWidth(), 200);
        EXPECT_NEAR(message->getFontSize(), c.messageFont, 1e-4);
        EXPECT_EQ(message->getTextColor(), c.messageColor);

        engine::Node* menu = frame->getChildByName("menu");
        // A box without buttons must have no menu node at all, not an empty one. The check is
        // fatal because the lines below use the pointer.
        ASSERT_EQ(menu != nullptr, !c.items.empty());
        if (menu) {
            EXPECT_EQ(menu->getPosition().x, 116);
            EXPECT_NEAR(menu->getPosition().y, c.menuY, 1e-4);
            ASSERT_EQ(menu->getChildren().size(), c.items.size());
            for (size_t i = 0; i < c.items.size(); ++i) {
                engine::Node* item = menu->getChildren()[i];
                // With two buttons each one stands half its unscaled width plus 10 from the menu's
                // middle: 100 / 2 + 10 = 60 for the yes frame and 90 / 2 + 10 = 55 for the no
                // frame. Swapping the types therefore swaps the distances as well, and a lone
                // button stands at 0.
                EXPECT_FLOAT_EQ(item->getPositionX(), c.items[i].first) << i;
                EXPECT_EQ(itemText(item), c.items[i].second) << i;
                EXPECT_FLOAT_EQ(item->getScale(), 0.65f);
            }
        }
        engine::ui::Button* close = box->getCloseButton();
        // In these forms the close button appears for one button or none. A yes-no box has to be
        // answered through its items, so a close button there is a failure.
        ASSERT_EQ(close != nullptr, c.close.has_value());
        if (close) {
            EXPECT_NEAR(close->getPositionX(), c.close->x, 1e-3);
            EXPECT_NEAR(close->getPositionY(), c.close->y, 1e-3);
            EXPECT_EQ(close->getParent(), c.closeParent == "frame"
                                              ? static_cast<engine::Node*>(frame)
                                              : box->getContentNode());
            EXPECT_EQ(close->getLocalZOrder(), c.closeParent == "frame" ? 6 : 0);
            EXPECT_FLOAT_EQ(close->getScale(), 0.88f);
        }
        // The next row must find no earlier box on the root.
        box->removeFromParent();
    }
}

// The second button is tapped before the first, so the recorded order shows that each item reaches
// its own method and not merely that two calls came in.
TEST_F(MessageBoxTest, ButtonsCallTheirTargetWithTheItemAsSender) {
    struct Target {
        void yes(engine::Ref* sender) { calls.push_back({"yes", sender}); }
        void no(engine::Ref* sender) { calls.push_back({"no", sender}); }
        // The sender is stored as a bare pointer and serves for comparison by identity. The box
        // stays on the root throughout, so both items are still alive when they are compared.
        std::vector<std::pair<std::string, engine::Ref*>> calls;
    } target;
    MessageBoxPopup* box = MessageBoxPopup::create(
        "Sure?", "Sell it?", MessageBoxPopup::selector(&target, &Target::yes),
        MessageBoxPopup::selector(&target, &Target::no), ButtonType::Positive, ButtonType::Negative,
        {}, LabelStyle::FirstOutlineShadow);
    root->pushPopup(box);
    settle();
    input.tap(onScreen(box->getSecondItem()));
    input.tap(onScreen(box->getFirstItem()));
    ASSERT_EQ(target.calls.size(), 2u);
    EXPECT_EQ(target.calls[0],
              std::make_pair(std::string("no"), static_cast<engine::Ref*>(box->getSecondItem())));
    // The cast gives the pair the same type as the recorded one, which holds a Ref pointer.
    EXPECT_EQ(target.calls[1],
              std::make_pair(std::string("yes"), static_cast<engine::Ref*>(box->getFirstItem())));
    EXPECT_EQ(box->getParent(), root) << "the callers close the box themselves";
    // A null target gives an empty selector that tests false, where a bound call would have had no
    // object to run on.
    EXPECT_FALSE(MessageBoxPopup::selector<Target>(nullptr, &Target::yes));
}

TEST_F(MessageBoxTest, ClosingFadesTheBackdropQuicklyThenCallsBackOnce) {
    int closed = 0;
    // The reference is needed because the box leaves its parent during the test and is still asked
    // for its parent afterwards.
    engine::RefPtr<MessageBoxPopup> box = MessageBoxPopup::create(
        "Saved", "Saved", {}, "Fine", [&] { ++closed; }, LabelStyle::FirstOutlineShadow);
    root->pushPopup(box.get());
    // The backdrop must have reached full opacity first, otherwise finding 0 later would not prove
    // that it faded.
    frames.runSeconds(1.0f);
    engine::Sprite* blur = box->getBlurSprite();
    ASSERT_NE(blur, nullptr);
    ASSERT_EQ(blur->getOpacity(), 255);

    input.tap(onScreen(box->getCloseButton()));
    box->popThis();  // a second close while closing
    // This stops between the two stages of closing: the 0.1 s fade is over, but the box is still
    // on the root and the callback has not run. The next 0.3 s takes it past the removal, where
    // both change.
    frames.runSeconds(0.12f);
    EXPECT_EQ(blur->getOpacity(), 0) << "faded in 0.1 s";
    EXPECT_EQ(box->getParent(), root);
    EXPECT_EQ(closed, 0);
    frames.runSeconds(0.3f);
    EXPECT_EQ(box->getParent(), nullptr);
    // Two closes were asked for, the tap and the direct call, yet the callback must run a single
    // time.
    EXPECT_EQ(closed, 1);

    // A box that may not close stays, and does not call back.
    engine::RefPtr<MessageBoxPopup> locked = MessageBoxPopup::create(
        "Saved", "Saved", {}, "Fine", [&] { ++closed; }, LabelStyle::FirstOutlineShadow);
    root->pushPopup(locked.get());
    settle();
    // From here popThis has no effect, so even after 0.5 s, longer than a whole close takes, the
    // box is still in place.
    locked->setPopEnabled(false);
    locked->popThis();
    frames.runSeconds(0.5f);
    EXPECT_EQ(locked->getParent(), root);
    EXPECT_EQ(closed, 1);
    // Removed directly, not closed: no call back either.
    locked->pop();
    // The count is still the 1 left by the first box, so neither the refused close nor the direct
    // removal ran the second callback.
    EXPECT_EQ(closed, 1);
}

// A box hung straight on the scene must remove only itself when it closes. The scene keeps running
// and the root stays on it as its single child.
TEST_F(MessageBoxTest, ABoxAddedWithoutPushPopupClosesAloneNotItsScene) {
    engine::Scene* scene = director()->getRunningScene();
    auto* box = MessageBoxPopup::create("Saved", "Saved", {}, "Fine", {}, LabelStyle::FirstPlain);
    scene->addChild(box, 100);
    settle();
    box->popThis();
    frames.runSeconds(0.5f);
    EXPECT_EQ(director()->getRunningScene(), scene);
    EXPECT_EQ(root->getParent(), scene);
    EXPECT_EQ(scene->getChildrenCount(), 1u) << "only the box left";
}

// The box is 232 wide and centred on x 240, so it spans 124 to 356 and the tap at (10, 10) falls
// well outside. With the exit mode off, neither tap may close it.
TEST_F(MessageBoxTest, ATouchOutsideClosesUnlessTheExitModeIsOff) {
    for (const bool exitMode : {true, false}) {
        engine::RefPtr<MessageBoxPopup> box =
            MessageBoxPopup::create("Sure?", "Sell it?", {}, {}, ButtonType::Positive,
                                    ButtonType::Negative, {}, LabelStyle::FirstOutlineShadow);
        box->setPopupExitMode(exitMode);
        root->pushPopup(box.get());
        settle();
        input.tap(Vec2(240, 135));  // on the message
        input.tap(Vec2(10, 10));
        frames.runSeconds(0.4f);
        EXPECT_EQ(box->getParent() == nullptr, exitMode) << exitMode;
        // Takes away the box that stayed open with the exit mode off.
        box->removeFromParent();
    }
}

// The function rewrites its argument in place and returns whether it did. The bare name and the
// tested numbers 2 and 7 map; 1, 8, a second digit, a capital letter and the empty string do not.
TEST_F(MessageBoxTest, ReporterNamesMapToTheirFrames) {
    struct Case {
        const char* name;
        const char* mapped;  // null: left as it is
    };
    for (const Case& c :
         {Case{"reporter", "SMP_Reporter.png"}, Case{"reporter2", "SMP_Reporter2.png"},
          Case{"reporter7", "SMP_Reporter7.png"}, Case{"reporter1", nullptr},
          Case{"reporter8", nullptr}, Case{"reporter22", nullptr}, Case{"Reporter", nullptr},
          Case{"", nullptr}, Case{kPictureUrl, nullptr}}) {
        std::string name = c.name;
        EXPECT_EQ(MessageBoxPopup::checkNewsImageName(name), c.mapped != nullptr) << c.name;
        // On a false return the name must be untouched, because the box still needs it as a
        // download address.
        EXPECT_EQ(name, c.mapped ? c.mapped : c.name);
    }
}

TEST_F(MessageBoxTest, NewsWithAReporterLaysOutThePictureColumnWithoutDownloading) {
    MessageBoxPopup* box =
        news("reporter3", "https://news.test/1", ButtonType::Positive, ButtonType::Negative);
    ASSERT_NE(box, nullptr);
    root->pushPopup(box);
    // The reporter's frame is already in the cache, so there must be neither a request nor a
    // spinner.
    EXPECT_TRUE(http->sent().empty());
    EXPECT_EQ(box->getWaitSpinner(), nullptr);
    engine::Scale9Sprite* frame = box->getFrame();
    // Title line, 4 + 16, the picture (130 x 0.6) over the message + 4, the buttons + 4, the
    // "VIEW" button (40 x 0.65) + 4, 12.
    const float h = 17.28f + 20 + (78 + 4) + (30 + 4) + (26 + 4) + 12;
    EXPECT_EQ(frame->getContentSize().width, 352);
    // The sum is 17.28 + 20 + 82 + 34 + 30 + 12 = 195.28. The picture's 78 counts because it is
    // taller than the one line of message beside it.
    EXPECT_NEAR(frame->getContentSize().height, h, 1e-3);

    auto* picture = dynamic_cast<engine::Sprite*>(frame->getChildByName("picture"));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->getSpriteFrame(),
              engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("SMP_Reporter3.png"));
    EXPECT_FLOAT_EQ(picture->getScale(), 0.6f);
    EXPECT_EQ(picture->getAnchorPoint(), Vec2(0.5f, 0));
    EXPECT_EQ(picture->getPosition(), Vec2(68.05f, 14));

    Galdora::gdLabel* title = box->getTitleLabel();
    EXPECT_EQ(title->getParent(), frame);
    EXPECT_NEAR(title->getPositionY(), h - 30.16f, 1e-3);
    // The title shares its x with the picture and sits in the left column, straight on the frame
    // and without the plate of the other forms. The message and the menu share x 236 in the right
    // column.
    EXPECT_FLOAT_EQ(title->getPositionX(), 68.05f);
    EXPECT_EQ(title->getTextColor(), engine::Color4B(131, 38, 20, 255));
    Galdora::gdLabel* message = box->getMessageLabel();
    EXPECT_FLOAT_EQ(message->getPositionX(), 236);
    EXPECT_NEAR(message->getPositionY(), h - 8 - 17.28f * 0.64f, 1e-3);
    EXPECT_EQ(message->getTextColor(), engine::Color4B(42, 20, 0, 255));

    engine::Node* menu = frame->getChildByName("menu");
    // The menu stands above the "View" button: 26 is that button's scaled height, 16 its distance
    // from the bottom, 4 the gap and 15 half of the 30 high yes button, which gives 61.
    EXPECT_EQ(menu->getPosition(), Vec2(236, 26 + 16 + 4 + 15));
    // News buttons are drawn at full scale and follow the same spacing rule: 60 / 2 + 10 = 40 to
    // the left and 50 / 2 + 10 = 35 to the right.
    EXPECT_FLOAT_EQ(box->getFirstItem()->getPositionX(), -40);
    EXPECT_FLOAT_EQ(box->getSecondItem()->getPositionX(), 35);
    EXPECT_FLOAT_EQ(box->getFirstItem()->getScale(), 1);
    EXPECT_EQ(itemText(box->getFirstItem()), "") << "news buttons carry no text";
    engine::Node* view = frame->getChildByName("view");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getPosition(), Vec2(176, 13 + 16));
    EXPECT_EQ(itemText(view), "View");
    ASSERT_NE(box->getCloseButton(), nullptr) << "news always has the close button";
    EXPECT_NEAR(box->getCloseButton()->getPositionY(), h - 10.17f, 1e-3);

    settle();
    input.tap(onScreen(view));
    // The host records the call, so the test can read the address that was passed on.
    const auto opened = hostCalls("openURL");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(std::get<std::string>(opened[0].arguments.at(0)), "https://news.test/1");
}

// An empty picture drops the whole news layout, not just the image: the width goes back to 232,
// the link is discarded along with its "View" button, and the yes button has its caption again.
TEST_F(MessageBoxTest, NewsWithoutAPictureIsAPlainYesNoBox) {
    MessageBoxPopup* box = news("", "https://news.test/1", ButtonType::Positive);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getFrame()->getContentSize().width, 232);
    EXPECT_EQ(box->getFrame()->getChildByName("view"), nullptr);
    EXPECT_EQ(box->getLink(), "");
    EXPECT_EQ(itemText(box->getFirstItem()), "Yes");
    EXPECT_EQ(box->getCloseButton(), nullptr);
    EXPECT_TRUE(http->sent().empty());
}

TEST_F(MessageBoxTest, ADownloadedPictureIsSavedShownAndGrowsTheBox) {
    http->reply(Type::GET, kPictureUrl, Reply::of(200, fixturePicture()));
    MessageBoxPopup* box = news(kPictureUrl);
    ASSERT_NE(box, nullptr);
    root->pushPopup(box);
    ASSERT_EQ(http->sent().size(), 1u);
    EXPECT_EQ(http->sent()[0].url, kPictureUrl);
    // The box lets go of its spinner when the reply arrives. This reference keeps the sprite alive
    // so that its missing parent can be checked at the end.
    engine::RefPtr<engine::Sprite> spinner = box->getWaitSpinner();
    ASSERT_TRUE(spinner);
    EXPECT_EQ(spinner->getParent(), box->getContentNode());
    EXPECT_EQ(spinner->getLocalZOrder(), 1);
    EXPECT_FLOAT_EQ(spinner->getScale(), 0.9f);
    // Checked before the reply is delivered, so the file found afterwards must come from this
    // download.
    EXPECT_FALSE(std::filesystem::exists(pictureFile()));

    deliver();
    EXPECT_EQ(engine::FileUtils::getInstance()->getStringFromFile(pictureFile()), fixturePicture());
    engine::Scale9Sprite* frame = box->getFrame();
    auto* picture = dynamic_cast<engine::Sprite*>(frame->getChildByName("picture"));
    ASSERT_NE(picture, nullptr);
    // The size of the fixture image, which shows that the saved picture was decoded and not
    // replaced by a ready-made frame.
    EXPECT_EQ(picture->getContentSize(), Size(100, 150));
    EXPECT_EQ(picture->getPosition(), Vec2(68.05f, 14));
    EXPECT_FLOAT_EQ(picture->getScale(), 0.6f);
    // 150 x 0.6 + 60 is taller than the text alone needed.
    EXPECT_EQ(frame->getContentSize(), Size(352, 150));
    EXPECT_EQ(box->getContentNode()->getContentSize(), Size(352, 150));
    // Everything measured from the top has to be placed again once the box grows. A label or
    // button left at its old height would no longer match the new top of 150.
    EXPECT_NEAR(box->getTitleLabel()->getPositionY(), 150 - 30.16f, 1e-3);
    EXPECT_NEAR(box->getMessageLabel()->getPositionY(), 150 - 8 - 17.28f * 0.64f, 1e-3);
    EXPECT_EQ(box->getCloseButton()->getPosition(), Vec2(352 - 11.37f, 150 - 10.17f));
    EXPECT_EQ(box->getWaitSpinner(), nullptr);
    EXPECT_EQ(spinner->getParent(), nullptr);
}

// The 404 reply carries a good picture, so the status alone must reject it. The page, the cut file
// and the empty body arrive with 200 and must be rejected by their content.
TEST_F(MessageBoxTest, AFailedOrUndecodableDownloadLeavesNoPicture) {
    struct Case {
        const char* what;
        Reply reply;
    };
    const Case cases[] = {
        {"not found", Reply::of(404, fixturePicture())},
        {"no answer", Reply::failure("refused")},
        {"not a picture", Reply::of(200, "<html>moved</html>")},
        {"a cut picture", Reply::of(200, fixturePicture().substr(0, 20))},
        {"empty", Reply::of(200, "")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        http->reply(Type::GET, kPictureUrl, c.reply);
        MessageBoxPopup* box = news(kPictureUrl);
        root->pushPopup(box);
        // Taken before the reply is delivered, so the later comparison shows that a failed
        // download does not resize the box.
        const float height = box->getFrame()->getContentSize().height;
        deliver();
        // Even a reply with status 200 must leave no file behind when its bytes do not decode.
        EXPECT_FALSE(std::filesystem::exists(pictureFile()));
        EXPECT_EQ(box->getFrame()->getChildByName("picture"), nullptr);
        EXPECT_EQ(box->getWaitSpinner(), nullptr);
        EXPECT_EQ(box->getFrame()->getContentSize().height, height);
        EXPECT_EQ(box->getParent(), root);
        box->removeFromParent();
    }
}

// The reply is held back until the box has closed. When it comes, the box must still be able to
// save and lay out its picture, although nobody can see it.
TEST_F(MessageBoxTest, APendingDownloadKeepsTheBoxAliveUntilItsReply) {
    http->reply(Type::GET, kPictureUrl, Reply::held());
    MessageBoxPopup* box = news(kPictureUrl);
    root->pushPopup(box);
    settle();
    box->popThis();
    frames.runSeconds(0.4f);
    ASSERT_EQ(box->getParent(), nullptr) << "closed, held only by its download";
    ASSERT_EQ(http->heldCount(), 1u);
    const engine::RefPtr<MessageBoxPopup> kept(box);  // alive here only through the download
    // The test's own reference has to be taken before this answer, because the download gives up
    // its hold once the reply is handled and the box is read again below.
    http->answerHeld(0, Reply::of(200, fixturePicture()));
    deliver();
    EXPECT_TRUE(std::filesystem::exists(pictureFile()));
    EXPECT_NE(kept->getFrame()->getChildByName("picture"), nullptr);
    EXPECT_EQ(engine::HttpClient::getInstance()->getPendingCount(), 0u);
}

// The pictures are for a person to look at; the test itself only checks that the files are not
// empty.
TEST_F(MessageBoxTest, SavesSnapshotsToLookAt) {
    MessageBoxPopup* box = MessageBoxPopup::create(
        "Sell the sword?", "You will get 120 gold for it. The sword cannot be bought back.", {}, {},
        ButtonType::Positive, ButtonType::Negative, {}, LabelStyle::FirstOutlineShadow);
    root->pushPopup(box);
    settle();
    EXPECT_GT(std::filesystem::file_size(saveSnapshot("message_box.png")), 0u);
    // Removed so that the second picture shows the news box alone.
    box->removeFromParent();
    root->pushPopup(news("reporter3", "https://news.test/1", ButtonType::Positive));
    settle();
    EXPECT_GT(std::filesystem::file_size(saveSnapshot("message_box_news.png")), 0u);
}

// --- Toasts ----------------------------------------------------------------------------------

class ToastTest : public ui_kit_test::UiKitTest {
  protected:
    void SetUp() override {
        UiKitTest::SetUp();
        // The count is static and decides how far the next toast drops. A value left by another
        // test would shift the expected positions, so it is cleared both before and after.
        MessagePopup::messagesCount = 0;
    }
    void TearDown() override {
        MessagePopup::messagesCount = 0;
        UiKitTest::TearDown();
    }
    MessagePopup* show(const std::string& text, bool isError = false) {
        // An empty text gives no toast, so null is passed on to the caller without touching the
        // scene.
        MessagePopup* toast = MessagePopup::create(text, isError);
        if (toast) {
            scene->addChild(toast, 100);
        }
        return toast;
    }
};

TEST_F(ToastTest, ToastsInARowStackLowerAndTheSixthWrapsAround) {
    std::vector<engine::RefPtr<MessagePopup>> toasts;
    for (int i = 0; i < 6; ++i) {
        toasts.emplace_back(show("Message " + std::to_string(i)));
    }
    frames.runSeconds(0.5f);
    // Each toast drops 35 further than the one before, from 60 up to 200. The sixth starts again
    // at 60, and the count restarts with it at 1.
    const float drops[] = {60, 95, 130, 165, 200, 60};
    for (size_t i = 0; i < toasts.size(); ++i) {
        EXPECT_FLOAT_EQ(toasts[i]->getDrop(), drops[i]) << i;
        // A toast starts 40 above the top of the 270 high view and moves down by its drop, so the
        // first one rests at 310 - 60 = 250.
        EXPECT_NEAR(toasts[i]->getBackground()->getPositionY(), 270 + 40 - drops[i], 1e-3) << i;
        EXPECT_FLOAT_EQ(toasts[i]->getBackground()->getPositionX(), 240);
    }
    EXPECT_EQ(MessagePopup::messagesCount, 1);
    frames.runSeconds(3.0f);
    EXPECT_EQ(toasts[0]->getParent(), scene) << "still showing";
    frames.runSeconds(0.6f);
    for (const auto& toast : toasts) {
        EXPECT_EQ(toast->getParent(), nullptr);
        EXPECT_EQ(toast->getBackground(), nullptr);
    }
    // Six toasts leave, but the wrap had put the count at 1. The first removal brings it to 0 and
    // the others must not take it further.
    EXPECT_EQ(MessagePopup::messagesCount, 0) << "never below 0";
}

TEST_F(ToastTest, TappingAToastSendsItBackUpAtOnce) {
    engine::RefPtr<MessagePopup> toast = show("Tap me");
    engine::RefPtr<MessagePopup> other = show("Keep me");
    frames.runSeconds(0.5f);
    EXPECT_EQ(MessagePopup::messagesCount, 2);
    // The second toast rests at 310 - 95 = 215. Its background is 56 high, so it reaches up to 243
    // and this tap at 250 meets the first toast alone.
    input.tap(Vec2(240, 250));  // the first toast, 60 below its start
    EXPECT_EQ(root->touches, 0) << "claimed by the toast";
    input.tap(Vec2(240, 250));  // on its way out: no second removal
    // A toast that is already leaving no longer claims touches, so the tap passes through to the
    // root. A second removal would also have lowered the count twice, and below it must be 1.
    EXPECT_EQ(root->touches, 1);
    frames.runSeconds(0.5f);
    EXPECT_EQ(toast->getParent(), nullptr);
    EXPECT_EQ(MessagePopup::messagesCount, 1);
    EXPECT_EQ(other->getParent(), scene);

    input.tap(Vec2(20, 20));  // away from every toast
    EXPECT_EQ(root->touches, 2);
}

TEST_F(ToastTest, ErrorsAreRedAndEmptyTextShowsNothing) {
    struct Case {
        bool isError;
        engine::Color4B color;
    };
    for (const Case& c :
         {Case{true, engine::Color4B(255, 0, 0, 255)}, Case{false, engine::Color4B::WHITE}}) {
        MessagePopup* toast = show("Careful", c.isError);
        auto labels = engine::NodeQuery::findAllOf<Galdora::gdLabel>(toast);
        ASSERT_EQ(labels.size(), 1u);
        EXPECT_EQ(labels[0]->getTextColor(), c.color);
        EXPECT_EQ(labels[0]->getDimensions(), Size(260, 50));
        EXPECT_EQ(labels[0]->getHorizontalAlignment(), engine::TextHAlignment::LEFT);
        EXPECT_EQ(labels[0]->getPosition(), Vec2(140, 28)) << "the middle of the background";
    }
    EXPECT_EQ(show(""), nullptr);
    // The two visible toasts were counted and the refused empty one was not.
    EXPECT_EQ(MessagePopup::messagesCount, 2);
    const Galdora::MessageData data("Saved", Galdora::MESSAGE_TYPE_INFO);
    EXPECT_EQ(data.text, "Saved");
    EXPECT_EQ(data.type, Galdora::MESSAGE_TYPE_INFO);
}

}  // namespace
