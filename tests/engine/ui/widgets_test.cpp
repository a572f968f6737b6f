// Buttons, bars, sliders, check boxes, menus, edit boxes and the platform views.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/actions/interval_actions.h"
#include "engine/scene/label.h"
#include "engine/scene/sprite.h"
#include "engine/scene/sprite_frame_cache.h"
#include "engine/testing/node_query.h"
#include "engine/ui/bars.h"
#include "engine/ui/button.h"
#include "engine/ui/edit_box.h"
#include "engine/ui/image_view.h"
#include "engine/ui/menu.h"
#include "engine/ui/web_view.h"
#include "support/engine_fixture.h"

namespace {

using engine::Size;
using engine::Vec2;
using namespace engine::ui;

// Creates each widget from frames registered in SetUp, changes it from code or through `input`,
// and checks its state, its size and the events it fires. The two sources of change are kept apart
// because some widgets report the user's actions and stay silent about setters. Listeners collect
// their events in local vectors, so a test can compare the whole sequence, including what must be
// missing from it. Factories are also given a frame name that was never registered, which has to
// yield null and not a blank widget.
class WidgetsTest : public testing_support::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Hides the inherited `frames` inside this method; the tests below use that one to run
        // time.
        auto* frames = engine::SpriteFrameCache::getInstance();
        // The sizes matter: widgets take them over, and the touch points and positions below are
        // worked out from them.
        frames->registerFrame("BUTTON_N1.png", Size(120, 40));
        frames->registerFrame("BUTTON_N3.png", Size(120, 40));
        frames->registerFrame("SS_DownloadBar.png", Size(300, 12));
        frames->registerFrame("bar.png", Size(200, 10));
        frames->registerFrame("ball.png", Size(20, 20));
        frames->registerFrame("box.png", Size(30, 30));
        frames->registerFrame("tick.png", Size(30, 30));
    }
};

TEST_F(WidgetsTest, ButtonFromFramesTakesItsSizeAndFailsOnAnUnknownFrame) {
    EXPECT_EQ(Button::create("missing.png", "", "", TextureResType::PLIST), nullptr);
    // One unknown picture is enough to fail the whole button, even when the normal one exists.
    EXPECT_EQ(Button::create("BUTTON_N1.png", "missing.png", "", TextureResType::PLIST), nullptr);
    auto* button = Button::create("BUTTON_N1.png", "", "BUTTON_N3.png", TextureResType::PLIST);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getContentSize(), Size(120, 40));
    button->setContentSize(Size(10, 10));  // the picture decides while scale nine is off
    EXPECT_EQ(button->getContentSize(), Size(120, 40));
    button->setScale9Enabled(true);
    button->setContentSize(Size(200, 50));
    EXPECT_EQ(button->getContentSize(), Size(200, 50));
    EXPECT_FALSE(button->loadTextureNormal("missing.png", TextureResType::PLIST));
    // A failed load leaves the earlier picture and its name in place.
    EXPECT_EQ(button->getNormalTextureName(), "BUTTON_N1.png");
}

TEST_F(WidgetsTest, ButtonLookFollowsEnabledBrightAndPress) {
    auto* button = Button::create("BUTTON_N1.png", "", "BUTTON_N3.png", TextureResType::PLIST);
    button->setPosition(240, 135);
    scene->addChild(button);
    int clicks = 0;
    button->addClickEventListener([&](engine::Ref*) { ++clicks; });

    input.touchBegan(Vec2(240, 135));
    EXPECT_STREQ(button->getLook(), "pressed");
    input.touchEnded(Vec2(240, 135));
    EXPECT_STREQ(button->getLook(), "normal");
    // Dimming selects the third picture given to create(), while touches still get through.
    button->setBright(false);
    EXPECT_STREQ(button->getLook(), "disabled");
    EXPECT_EQ(button->getRenderer()->getSpriteFrame()->getName(), "BUTTON_N3.png");
    input.tap(Vec2(240, 135));
    EXPECT_EQ(clicks, 2) << "a dim button still clicks";
    // Brightness is restored first, so the disabled look checked at the end comes from
    // setEnabled(false) alone.
    button->setBright(true);
    button->setEnabled(false);
    input.tap(Vec2(240, 135));
    EXPECT_EQ(clicks, 2) << "a disabled button does not";
    EXPECT_STREQ(button->getLook(), "disabled");
}

TEST_F(WidgetsTest, ButtonTitleSurvivesRemovingTheChildren) {
    auto* button = Button::create("BUTTON_N1.png", "", "", TextureResType::PLIST);
    button->setTitleText("OK");
    button->addChild(engine::Sprite::create());
    // Removes the sprite added above but must leave the title, which the button holds apart from
    // its ordinary children.
    button->removeAllChildren();
    EXPECT_EQ(button->getTitleText(), "OK");
    // The middle of the 120 x 40 picture.
    EXPECT_EQ(button->getTitleRenderer()->getPosition(), Vec2(60, 20));
    scene->addChild(button);
    // The search returns the button itself, not the node that draws its title, so a test can tap
    // what it finds.
    EXPECT_EQ(engine::NodeQuery::findByText(scene, "OK"), button);
    const std::string dump = engine::NodeQuery::dumpTree(scene);
    EXPECT_NE(dump.find("Button pos=(0,0) size=(120,40) touch=swallow look=normal "
                        "normal=BUTTON_N1.png title=OK"),
              std::string::npos)
        << dump;
}

TEST_F(WidgetsTest, BarsKeepTheirPercentWithinRange) {
    auto* bar = LoadingBar::create("SS_DownloadBar.png", TextureResType::PLIST);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getContentSize(), Size(300, 12));
    for (auto [given, shown] : {std::pair{110.f, 100.f}, {-5.f, 0.f}, {42.5f, 42.5f}}) {
        // Both ends are clamped, 110 to 100 and -5 to 0, and a fraction inside the range is kept.
        bar->setPercent(given);
        EXPECT_FLOAT_EQ(bar->getPercent(), shown) << given;
    }
    scene->addChild(bar);
    bar->setPercent(0);
    // The action starts from the percent of the moment, 0, and reaches 80 in one second. Halfway
    // it is near 40, with a tolerance of 1 for the frame steps; after 1.1 seconds it must be
    // exactly 80.
    bar->runAction(engine::ProgressTo::create(1.0f, 80));
    frames.runSeconds(0.5f);
    EXPECT_NEAR(bar->getPercent(), 40, 1);
    frames.runSeconds(0.6f);
    EXPECT_FLOAT_EQ(bar->getPercent(), 80);

    auto* timer = ProgressTimer::create(engine::Sprite::createWithSpriteFrameName("bar.png"));
    ASSERT_NE(timer, nullptr);
    timer->setType(ProgressTimer::Type::BAR);
    timer->setMidpoint(Vec2(1, 0));
    timer->setPercentage(250);
    EXPECT_FLOAT_EQ(timer->getPercentage(), 100);
    // A timer has nothing to draw without a sprite, so creation fails.
    EXPECT_EQ(ProgressTimer::create(nullptr), nullptr);
}

TEST_F(WidgetsTest, SliderReportsPercentChangesFromTheFingerOnly) {
    auto* slider = Slider::create();
    ASSERT_TRUE(slider->loadBarTexture("bar.png", TextureResType::PLIST));
    ASSERT_TRUE(slider->loadSlidBallTextures("ball.png", "", "", TextureResType::PLIST));
    EXPECT_FALSE(slider->loadProgressBarTexture("missing.png", TextureResType::PLIST));
    slider->setMaxPercent(1000);
    slider->setPosition(240, 100);  // spans x 140..340
    scene->addChild(slider);
    std::vector<int> seen;
    slider->addEventListener([&](engine::Ref*, Slider::EventType type) {
        // Other event types are left out, so the list holds percent changes alone.
        if (type == Slider::EventType::ON_PERCENTAGE_CHANGED) {
            seen.push_back(slider->getPercent());
        }
    });
    // Capped at the maximum of 1000. This is also where the slider stands when the finger comes
    // down.
    slider->setPercent(2000);
    EXPECT_EQ(slider->getPercent(), 1000);
    EXPECT_TRUE(seen.empty()) << "setting from code fires nothing";
    // The press itself already moves the value: (190 - 140) / 200 of 1000 is 250.
    input.touchBegan(Vec2(190, 100));
    input.touchMoved(Vec2(240, 100));
    // Far beyond the right end at 340, so the value stops at 1000. Lifting the finger at the same
    // point changes nothing and adds no fourth entry.
    input.touchMoved(Vec2(500, 100));
    input.touchEnded(Vec2(500, 100));
    EXPECT_EQ(seen, (std::vector<int>{250, 500, 1000}));
}

TEST_F(WidgetsTest, CheckBoxTogglesOnClick) {
    EXPECT_EQ(CheckBox::create("missing.png", "tick.png", TextureResType::PLIST), nullptr);
    auto* box = CheckBox::create("box.png", "tick.png", TextureResType::PLIST);
    box->setPosition(100, 100);
    scene->addChild(box);
    std::vector<CheckBox::EventType> events;
    box->addEventListener([&](engine::Ref*, CheckBox::EventType t) { events.push_back(t); });
    // The box starts unselected, so the first tap selects it and the second clears it.
    input.tap(Vec2(100, 100));
    input.tap(Vec2(100, 100));
    EXPECT_EQ(events, (std::vector<CheckBox::EventType>{CheckBox::EventType::SELECTED,
                                                        CheckBox::EventType::UNSELECTED}));
}

TEST_F(WidgetsTest, MenuActivatesTheItemUnderTheTouchWhenItEndsOnIt) {
    std::vector<int> activated;
    // The callbacks refer to the local `activated`, so the items must not fire after this test
    // ends. The sender's tag tells which item ran.
    auto make = [&](int tag) {
        auto* item = MenuItemImage::create("BUTTON_N1.png", "BUTTON_N3.png", [&](engine::Ref* s) {
            activated.push_back(static_cast<engine::Node*>(s)->getTag());
        });
        item->setTag(tag);
        return item;
    };
    MenuItemImage* first = make(1);
    MenuItemImage* second = make(2);
    auto* menu = Menu::create(first, second);
    menu->alignItemsVertically(10);  // items centred on the screen, 40 high, 10 apart
    scene->addChild(menu);
    // Two items of 40 with a gap of 10 have centres 50 apart, 25 either side of the middle at 135.
    // The first item is the upper one.
    const Vec2 firstCentre(240, 135 + 25);
    const Vec2 secondCentre(240, 135 - 25);

    input.touchBegan(firstCentre);
    EXPECT_TRUE(first->isSelected());
    EXPECT_TRUE(first->getSelectedImage()->isVisible());
    input.touchEnded(firstCentre);
    input.touchBegan(firstCentre);
    // The selection moves with the finger, so the item under the release is activated and not the
    // one first pressed.
    input.touchMoved(secondCentre);  // slides onto the other item
    input.touchEnded(secondCentre);
    input.touchBegan(firstCentre);
    input.touchEnded(Vec2(10, 10));  // off every item
    second->setEnabled(false);
    input.tap(secondCentre);
    // Four gestures and two entries: the tap on the first gives 1 and the slide gives 2, while the
    // release off the items and the tap on the disabled one give none.
    EXPECT_EQ(activated, (std::vector<int>{1, 2}));
    EXPECT_EQ(MenuItemImage::create("missing.png", "", nullptr), nullptr);
}

// Writes each callback to one log, so a test can check the order of different kinds of event as
// well as their number.
class Typing : public EditBoxDelegate {
  public:
    void editBoxEditingDidBegin(EditBox*) override { log.push_back("began"); }
    void editBoxEditingDidEnd(EditBox*) override { log.push_back("ended"); }
    void editBoxTextChanged(EditBox*, const std::string& text) override {
        log.push_back("changed:" + text);
    }
    void editBoxReturn(EditBox*) override { log.push_back("return"); }
    std::vector<std::string> log;
};

TEST_F(WidgetsTest, EditBoxCapsTypedTextAndSetTextFiresNothing) {
    Typing delegate;
    auto* box = EditBox::create(Size(200, 30));
    box->setDelegate(&delegate);
    box->setMaxLength(4);
    box->setPosition(240, 135);
    scene->addChild(box);

    // Longer than the limit on purpose, but what is checked is that a change from code calls no
    // delegate method.
    box->setText("from code, longer than four");
    EXPECT_TRUE(delegate.log.empty());
    // Opens the box for editing, which is the "began" entry.
    input.tap(Vec2(240, 135));
    // Typing replaces the whole text and does not append. In UTF-8 these letters take two bytes
    // each, so the four kept are eight bytes long; a cap on bytes would leave two.
    box->typeText("سلام دنیا");  // Persian: capped at four characters, not bytes
    box->typeText("سلام دنیا");  // the same text again changes nothing
    // Ending the edit reports twice, first "ended" and then "return".
    box->endEditing();
    EXPECT_EQ(delegate.log, (std::vector<std::string>{"began", "changed:سلام", "ended", "return"}));

    box->setEnabled(false);
    // A disabled box ignores typing and keeps the earlier text.
    box->typeText("x");
    EXPECT_EQ(box->getText(), "سلام");
}

TEST_F(WidgetsTest, WebViewAndVideoPlayerReportWhatTheTestFires) {
    auto* web = WebView::create();
    std::vector<std::string> log;
    web->setOnDidFinishLoading(
        [&](WebView*, const std::string& url) { log.push_back("ok " + url); });
    web->setOnDidFailLoading(
        [&](WebView*, const std::string& url) { log.push_back("bad " + url); });
    web->loadURL("https://example.org/news");
    // Loading finishes or fails when the test says so, and the callback is given the address or
    // file name requested last.
    web->finishLoading();
    web->loadFile("help.html");
    web->failLoading();
    EXPECT_EQ(log, (std::vector<std::string>{"ok https://example.org/news", "bad help.html"}));

    auto* video = VideoPlayer::create();
    std::vector<VideoPlayer::EventType> events;
    video->addEventListener([&](engine::Ref*, VideoPlayer::EventType t) { events.push_back(t); });
    // Without a file this fires no event; otherwise the list below would start with a second
    // PLAYING.
    video->play();  // nothing to play yet
    video->setFileName("intro.mp4");
    video->play();
    video->completePlayback();
    EXPECT_EQ(events, (std::vector<VideoPlayer::EventType>{VideoPlayer::EventType::PLAYING,
                                                           VideoPlayer::EventType::COMPLETED}));
    EXPECT_FALSE(video->isPlaying());
}

TEST_F(WidgetsTest, ImageAndTextWidgetsTakeTheirContentSizes) {
    EXPECT_EQ(ImageView::create("missing.png", TextureResType::PLIST), nullptr);
    auto* image = ImageView::create("box.png", TextureResType::PLIST);
    EXPECT_EQ(image->getContentSize(), Size(30, 30));
    // As wide as the text lays out, one line of 1.2 x the size high.
    auto* text = Text::create("abcd", "", 10);
    // The expected size comes from a separate layout of the same text and format, so the test does
    // not depend on the font's letter widths.
    EXPECT_EQ(text->getContentSize(), engine::TextLayout("abcd", engine::TextFormat{10}).size());
    EXPECT_FLOAT_EQ(text->getContentSize().height, 12);
    // The widget measures itself again as soon as the text changes, with no frame in between.
    text->setString("ab");
    EXPECT_EQ(text->getContentSize(), engine::TextLayout("ab", engine::TextFormat{10}).size());
}

}  // namespace
