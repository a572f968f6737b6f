// Touch handling of widgets alone, in scroll views and under popups.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/ui/layout.h"
#include "engine/ui/list_view.h"
#include "engine/ui/scroll_view.h"
#include "support/engine_fixture.h"

namespace {

using engine::Size;
using engine::Vec2;
using engine::ui::Layout;
using engine::ui::ListView;
using engine::ui::ScrollView;
using engine::ui::Widget;

// Sends touches to logging buttons and compares the log with the exact events expected.
// makeButton() wires a widget to the shared `log`, where entries read "name:event"; tests place it
// on the scene or in a scroll view or list, touch it through `input`, and clear the log between
// steps. Widgets are anchored at their centre, so a position is also the point to tap.
// ScrollClickTest reuses the same helper for a table of drag distances.
class WidgetTouchTest : public testing_support::EngineTest {
  protected:
    // A touchable 100 x 40 widget logging its events under `name`.
    Widget* makeButton(const std::string& name) {
        auto* w = Widget::create();
        w->setContentSize(Size(100, 40));
        w->setTouchEnabled(true);
        // `name` is captured by copy because the widget keeps the listener after makeButton() has
        // returned.
        w->addTouchEventListener([this, name](engine::Ref*, Widget::TouchEventType type) {
            // Indexed by the enumerator's value, so the order must match that of TouchEventType; a
            // reordered enum would log wrong names.
            static const char* kNames[] = {"began", "moved", "ended", "canceled"};
            log.push_back(name + ":" + kNames[static_cast<int>(type)]);
        });
        // Logged apart from "ended", which lets a test see that the click follows it.
        w->addClickEventListener([this, name](engine::Ref*) { log.push_back(name + ":click"); });
        return w;
    }
    std::vector<std::string> log;
};

TEST_F(WidgetTouchTest, EndInsideClicksEndOutsideCancels) {
    Widget* button = makeButton("b");
    button->setPosition(100, 100);  // centred: spans (50..150, 80..120)
    scene->addChild(button);

    input.tap(Vec2(100, 100));
    EXPECT_EQ(log, (std::vector<std::string>{"b:began", "b:ended", "b:click"}));

    log.clear();
    input.touchBegan(Vec2(100, 100));
    // x 200 is past the right edge at 150. The button still gets the move, having claimed the
    // touch, but drops its highlight.
    input.touchMoved(Vec2(200, 100));
    EXPECT_FALSE(button->isHighlighted());
    input.touchEnded(Vec2(200, 100));
    EXPECT_EQ(log, (std::vector<std::string>{"b:began", "b:moved", "b:canceled"}));

    log.clear();
    input.tap(Vec2(10, 10));
    EXPECT_TRUE(log.empty()) << "a touch outside is not claimed";
}

// A finger held on a button while a scene covers it is lost to the button: once the scene is
// popped, a new touch that slides onto the button and ends there is no click.
TEST_F(WidgetTouchTest, TouchHeldWhileASceneIsPushedNeverClicksAfterThePop) {
    Widget* button = makeButton("b");
    button->setPosition(100, 100);
    scene->addChild(button);
    input.touchBegan(Vec2(100, 100));
    director()->pushScene(engine::Scene::create());
    // Gives the director a frame to carry out the push, so the finger lifts while the other scene
    // is running.
    frames.tick();
    input.touchEnded(Vec2(100, 100));
    director()->popScene();
    frames.tick();
    // Drops what the first touch logged; the count below is about the second touch alone.
    log.clear();
    input.touchBegan(Vec2(300, 300));
    input.touchMoved(Vec2(100, 100));
    input.touchEnded(Vec2(100, 100));
    // The message is evaluated only when the check fails, and then the log holds at least one
    // click.
    EXPECT_EQ(std::count(log.begin(), log.end(), "b:click"), 0) << log.back();
}

TEST_F(WidgetTouchTest, DisabledGetsNothingDimStillClicks) {
    Widget* button = makeButton("b");
    button->setPosition(100, 100);
    scene->addChild(button);
    button->setEnabled(false);
    input.tap(Vec2(100, 100));
    EXPECT_TRUE(log.empty());

    button->setEnabled(true);
    // Changes the look but not the touch handling, unlike setEnabled(false) above.
    button->setBright(false);
    input.tap(Vec2(100, 100));
    EXPECT_EQ(log.back(), "b:click");
}

TEST_F(WidgetTouchTest, ZoomOnPressScalesWhilePressed) {
    Widget* button = makeButton("b");
    button->setPosition(100, 100);
    button->setPressedActionEnabled(true);
    button->setZoomScale(-0.05f);
    scene->addChild(button);
    input.touchBegan(Vec2(100, 100));
    // The zoom is added to the scale of 1: 1 - 0.05 = 0.95. Press and release both apply at once,
    // with no frames run.
    EXPECT_FLOAT_EQ(button->getScale(), 0.95f);
    input.touchEnded(Vec2(100, 100));
    EXPECT_FLOAT_EQ(button->getScale(), 1.0f);
}

// The pair is the drag distance in points and whether a click is expected.
class ScrollClickTest : public WidgetTouchTest,
                        public ::testing::WithParamInterface<std::pair<float, bool>> {};

TEST_P(ScrollClickTest, ButtonInScrollViewClicksOnlyUnderTheDragThreshold) {
    const auto [distance, clicks] = GetParam();
    auto* scroll = ScrollView::create();
    scroll->setContentSize(Size(200, 200));
    scroll->setInnerContainerSize(Size(200, 600));
    scene->addChild(scroll);
    Widget* button = makeButton("b");
    button->setPosition(100, 500);  // in the top part of the content, in view at the start
    scroll->addChild(button);
    // The content starts at y 200 - 600 = -400, so the button's centre at 500 shows at 100, the
    // middle of the view.
    const Vec2 start = button->convertToWorldSpaceAR(Vec2::ZERO);
    const float before = scroll->getInnerContainerPosition().y;

    input.drag(start, start + Vec2(0, distance));
    EXPECT_EQ(!log.empty() && log.back() == "b:click", clicks) << log.back();
    if (!clicks) {
        EXPECT_EQ(log.back(), "b:canceled");
        // The content follows the full distance, with the threshold not subtracted: a drag of 60
        // takes it from -400 to -340.
        EXPECT_NEAR(scroll->getInnerContainerPosition().y - before, distance, 1e-3);
    }
}

// 9.9 and 10.5 bracket the threshold from both sides; 0 is a plain tap and 60 a clear scroll.
INSTANTIATE_TEST_SUITE_P(Distances, ScrollClickTest,
                         ::testing::Values(std::pair{0.0f, true}, std::pair{6.0f, true},
                                           std::pair{9.9f, true}, std::pair{10.5f, false},
                                           std::pair{60.0f, false}));

TEST_F(WidgetTouchTest, ScrollOutsideItsViewDoesNotReachHiddenButtons) {
    auto* scroll = ScrollView::create();
    scroll->setContentSize(Size(200, 200));
    scroll->setInnerContainerSize(Size(200, 600));
    scene->addChild(scroll);
    Widget* below = makeButton("below");
    below->setPosition(100, 100);  // content y 100: below the view while the top is shown
    scroll->addChild(below);
    // The button's centre lies at 100 - 400 = -300, far below the view's 0..200.
    input.tap(below->convertToWorldSpaceAR(Vec2::ZERO));
    EXPECT_TRUE(log.empty()) << "clipped away";
}

TEST_F(WidgetTouchTest, SwallowingPopupOverAListBlocksIt) {
    auto* list = ListView::create();
    list->setContentSize(Size(200, 200));
    scene->addChild(list);
    Widget* row = makeButton("row");
    list->pushBackCustomItem(row);

    auto* popup = Layout::create();
    popup->setContentSize(Size(480, 270));
    // No listener is attached: being touchable is enough for the popup to swallow the tap, and its
    // order of 100 puts it above the list.
    popup->setTouchEnabled(true);
    scene->addChild(popup, 100);
    const Vec2 rowCentre = row->convertToWorldSpaceAR(Vec2::ZERO);
    input.tap(rowCentre);
    EXPECT_TRUE(log.empty());

    popup->removeFromParent();
    // The control: the same point reaches the row once the popup is gone, so nothing else was
    // blocking it.
    input.tap(rowCentre);
    EXPECT_EQ(log.back(), "row:click");
}

TEST_F(WidgetTouchTest, WidgetRemovingItselfOnClickIsSafe) {
    Widget* button = makeButton("b");
    button->setPosition(100, 100);
    scene->addChild(button);
    // Takes the button out of the tree while its own click is still being delivered.
    button->addClickEventListener([button](engine::Ref*) { button->removeFromParent(); });
    input.tap(Vec2(100, 100));
    frames.tick();
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

}  // namespace
