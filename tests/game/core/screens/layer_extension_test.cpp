// The screen framework: the popup and overlay stack, opening and closing, the back key, touch
// modes, the blurred or dimmed backdrop and the empty-list box.
#include "game/core/screens/layer_extension.h"

#include <gtest/gtest.h>
#include <rapidjson/pointer.h>

#include <string>
#include <vector>

#include "engine/scene/label.h"
#include "engine/scene/scale9_sprite.h"
#include "engine/testing/node_query.h"
#include "engine/ui/list_view.h"
#include "game/core/screens/screen_test.h"

namespace {

using Galdora::GameConfigs;
using Galdora::LayerExtension;
using screen_test::RecordingScreen;
using screen_test::Reply;
using screen_test::Type;

// The popups here are owned by the node they are pushed onto, so a raw pointer holds only while
// the popup is in the tree. Tests that look at a popup after it has closed keep it in a RefPtr.
class LayerExtensionTest : public screen_test::ScreenTest {
  protected:
    // A popup with a 100 x 60 content node in the middle of the screen, pushed onto the root.
    RecordingScreen* pushPanelPopup(bool animated = true) {
        auto* popup = RecordingScreen::create();
        auto* panel = engine::Node::create();
        // Centred on (240, 135) with a size of 100 x 60, the panel covers x 190 to 290 and y 105
        // to 165. The taps in the touch tests rely on these edges.
        panel->setContentSize(engine::Size(100, 60));
        panel->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
        panel->setPosition(240, 135);
        popup->addChild(panel);
        popup->setContentNode(panel);
        // Both switches are set before the push, because pushing is what starts the opening: an
        // animated popup is already Opening, with its panel at scale 0, when pushPopup returns.
        popup->setOpenAnimation(animated);
        popup->setCloseAnimation(animated);
        root->pushPopup(popup);
        return popup;
    }
    // A server configuration whose blur switch (68) is closed.
    void closeBlurSwitch() {
        rapidjson::Document document = fixture("base_info_config.json");
        rapidjson::Value versions(rapidjson::kArrayType);
        for (int i = 0; i <= 40; ++i) {
            // The list starts at switch 48, so switch 68 is entry 68 - 48 = 20 of the 41. That
            // entry gets 999 and the others 0; the last assertion of this helper checks that this
            // makes the switch read false.
            versions.PushBack(i == LayerExtension::kBlurConfig - 48 ? 999 : 0,
                              document.GetAllocator());
        }
        // Set creates missing parents on the path and moves the array into the document, which
        // leaves `versions` null, so it can't be read after this line.
        rapidjson::Pointer("/config/gameAccessVersion").Set(document, versions);
        // A failing ASSERT returns from this helper only, not from the test that called it, and it
        // compiles only because the helper returns void.
        ASSERT_TRUE(GameConfigs::getInstance()->initFromServer(document));
        ASSERT_FALSE(GameConfigs::getInstance()->getConfigQuietly(68).asBool());
    }
};

// --- Stack -----------------------------------------------------------------------------------

TEST_F(LayerExtensionTest, PopupsAndOverlaysStackAtTheirZOrders) {
    auto* popup = RecordingScreen::create();
    auto* overlay = RecordingScreen::create();
    root->pushPopup(popup);
    root->pushOverlay(overlay);
    EXPECT_EQ(popup->getLayerKind(), LayerExtension::Popup);
    EXPECT_EQ(popup->getLocalZOrder(), LayerExtension::kPopupZOrder);
    EXPECT_EQ(overlay->getLayerKind(), LayerExtension::Overlay);
    EXPECT_EQ(overlay->getLocalZOrder(), LayerExtension::kOverlayZOrder);
    EXPECT_EQ(root->getLayerKind(), LayerExtension::SceneRoot);
    // The overlay comes first although it was pushed second: the order follows the z orders, and
    // the overlay has the lower one.
    EXPECT_EQ(root->getChildren(), (std::vector<engine::Node*>{overlay, popup}));
}

TEST_F(LayerExtensionTest, APopupOpensByScalingItsPanelIn) {
    RecordingScreen* popup = pushPanelPopup();
    engine::Node* panel = popup->getContentNode();
    EXPECT_EQ(popup->getOpenState(), LayerExtension::Opening);
    EXPECT_FLOAT_EQ(panel->getScale(), 0);
    frames.runSeconds(0.2f);
    EXPECT_GT(panel->getScale(), 0.5f) << "exponential ease-out is past half way early";
    EXPECT_EQ(popup->getOpenState(), LayerExtension::Opening);
    // Together with the first run this makes 0.45 s, past the end of the animation. The checks at
    // 0.2 s still fall inside it, so changing its length may mean moving both times.
    frames.runSeconds(0.25f);
    EXPECT_FLOAT_EQ(panel->getScale(), 1);
    EXPECT_EQ(popup->getOpenState(), LayerExtension::Open);
}

TEST_F(LayerExtensionTest, AColourScreenOpensAtOnceAndMakesNoBlur) {
    auto* popup = RecordingScreen::create(engine::Color4B(0, 0, 0, 120));
    ASSERT_TRUE(popup);
    auto* panel = engine::Node::create();
    popup->addChild(panel);
    popup->setContentNode(panel);
    // Blur is asked for before the push and still yields no sprite, even after a second of frames.
    // The screen's own colour serves as the backdrop and keeps its alpha of 120.
    popup->setBlur(true);
    root->pushPopup(popup);
    EXPECT_EQ(popup->getOpenState(), LayerExtension::Open);
    EXPECT_FLOAT_EQ(panel->getScale(), 1);
    frames.runSeconds(1);
    EXPECT_FALSE(popup->getBlurSprite());
    EXPECT_EQ(popup->getFillColor(), engine::Color4B(0, 0, 0, 120));
}

TEST_F(LayerExtensionTest, APopupClosingTwiceClosesOnce) {
    for (const bool animated : {true, false}) {
        SCOPED_TRACE(animated ? "animated" : "instant");
        root->refreshes = 0;
        // The RefPtr keeps the popup alive once its parent lets go of it, so the checks after its
        // removal still read a valid object.
        engine::RefPtr<RecordingScreen> popup = pushPanelPopup(animated);
        frames.runSeconds(0.5f);
        popup->popThis();
        popup->popThis();
        EXPECT_EQ(popup->getOpenState(), LayerExtension::Closing);
        EXPECT_EQ(popup->getParent(), root) << "never removed inside popThis";
        // Closing with animation takes between 0.2 s and 0.4 s: the popup is still attached after
        // this run and gone after the next one. The instant popup needs no such middle check.
        frames.runSeconds(animated ? 0.2f : 0.0f);
        if (animated) {
            EXPECT_EQ(popup->getParent(), root);
        }
        frames.runSeconds(0.2f);
        EXPECT_EQ(popup->getParent(), nullptr);
        EXPECT_EQ(root->refreshes, 1);
        // The popup has no parent any more. A further popThis must neither fail nor make the root
        // refresh a second time.
        popup->popThis();
        frames.runSeconds(0.5f);
        EXPECT_EQ(root->refreshes, 1);
    }
}

TEST_F(LayerExtensionTest, PopThisDoesNothingWhilePopIsOff) {
    RecordingScreen* popup = pushPanelPopup();
    popup->setPopEnabled(false);
    // This call comes while the popup is still opening. It must not disturb the animation either,
    // so the state ends at Open rather than staying at Opening.
    popup->popThis();
    frames.runSeconds(1);
    EXPECT_EQ(popup->getParent(), root);
    EXPECT_EQ(popup->getOpenState(), LayerExtension::Open);
}

// --- Back key --------------------------------------------------------------------------------

TEST_F(LayerExtensionTest, TheBackKeyClosesTheTopmostScreenThatIsNotAnOverlay) {
    engine::RefPtr<RecordingScreen> popup = pushPanelPopup(false);
    auto* overlay = RecordingScreen::create();
    popup->pushOverlay(overlay);
    frames.tick();

    // The overlay lets the key pass; the popup closes, the root does not see the key.
    input.backKey();
    EXPECT_EQ(overlay->backKeys, 0);
    EXPECT_EQ(popup->backKeys, 1);
    EXPECT_EQ(root->backKeys, 0);
    // The key only starts the closing; the popup leaves the tree in a later frame, hence the tick
    // before its parent is checked.
    frames.tick();
    EXPECT_EQ(popup->getParent(), nullptr);

    // With the popup gone the root answers.
    input.backKey();
    EXPECT_EQ(root->backKeys, 1);
    EXPECT_EQ(root->getOpenState(), LayerExtension::Closing);
}

TEST_F(LayerExtensionTest, TheBackKeyWaitsForAPendingRequest) {
    engine::RefPtr<RecordingScreen> popup = pushPanelPopup(false);
    // A held reply leaves the request pending until answerHeld is called, however many frames run
    // in between.
    script(Type::POST, "/shop/buy", Reply::held());
    popup->sendRequest("item_buy", parse("{}"), false);
    input.backKey();
    frames.runSeconds(0.5f);
    // RecordingScreen counts the key before it calls the base handler. A count of 1 therefore
    // means that the key arrived, not that the popup began to close.
    EXPECT_EQ(popup->backKeys, 1);
    EXPECT_EQ(root->backKeys, 0) << "the key stops at the waiting popup";
    EXPECT_EQ(popup->getParent(), root);

    // The answer reaches the popup only in the frames that deliver() runs. Without them the
    // request would still be pending and the second key would be swallowed like the first.
    http->answerHeld(0, Reply::of(200, R"({"msg":"OK"})"));
    deliver();
    input.backKey();
    frames.tick();
    EXPECT_EQ(popup->backKeys, 2);
    EXPECT_EQ(root->getChildrenCount(), 0u);
}

TEST_F(LayerExtensionTest, OtherKeysDoNothing) {
    RecordingScreen* popup = pushPanelPopup(false);
    input.keyReleased(engine::EventKeyboard::KeyCode::KEY_ENTER);
    // Pressing the back key is not enough by itself, and releasing some other key does not count
    // either.
    input.keyPressed(engine::EventKeyboard::KeyCode::KEY_BACK);
    frames.tick();
    EXPECT_EQ(popup->backKeys, 0);
    EXPECT_EQ(popup->getOpenState(), LayerExtension::Open);
}

// --- Touches ---------------------------------------------------------------------------------

TEST_F(LayerExtensionTest, OutsideTouchesInEachTouchMode) {
    struct Case {
        int touchMode;
        bool closeOnOutside;
        engine::Vec2 point;
        bool popupClaims;
        bool rootSees;
        bool closes;
    };
    const engine::Vec2 inside(250, 140);
    const engine::Vec2 outside(20, 20);
    // The close flag matters only for touches the popup claims: in ClaimContentTouches mode an
    // outside touch falls through to the root and closes nothing. An unknown mode such as 7
    // behaves like ClaimNoTouches.
    const Case cases[] = {
        {LayerExtension::ClaimAllTouches, true, outside, true, false, true},
        {LayerExtension::ClaimAllTouches, true, inside, true, false, false},
        {LayerExtension::ClaimAllTouches, false, outside, true, false, false},
        {LayerExtension::ClaimContentTouches, true, inside, true, false, false},
        {LayerExtension::ClaimContentTouches, true, outside, false, true, false},
        {LayerExtension::ClaimNoTouches, true, inside, false, true, false},
        {7, true, outside, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.touchMode << " outside flag "
                                        << c.closeOnOutside << " at " << c.point.x);
        root->touches = 0;
        engine::RefPtr<RecordingScreen> popup = pushPanelPopup(false);
        popup->setTouchMode(c.touchMode);
        popup->setCloseOnOutsideTouch(c.closeOnOutside);
        input.tap(c.point);
        EXPECT_EQ(popup->touches, c.popupClaims ? 1 : 0);
        EXPECT_EQ(root->touches, c.rootSees ? 1 : 0);
        EXPECT_EQ(popup->getOpenState() == LayerExtension::Closing, c.closes);
        // Only the first row closes its popup, so each one is taken out by hand. One left behind
        // would sit between the next row's popup and the root and could claim a touch meant for
        // the root.
        popup->removeFromParent();
        frames.tick();
    }
}

TEST_F(LayerExtensionTest, TheContentNodeIsHitInTheScreensSpace) {
    // A screen moved off the origin still tests the panel where it is drawn.
    RecordingScreen* popup = pushPanelPopup(false);
    popup->setPosition(100, 0);
    popup->setCloseOnOutsideTouch(true);
    // With the screen moved by 100 the panel covers x 290 to 390, so 340 hits it. The second tap
    // at 240 would hit only if the screen's offset were ignored; it counts as outside and closes
    // the popup.
    input.tap({340, 135});
    EXPECT_EQ(popup->getOpenState(), LayerExtension::Open);
    input.tap({240, 135});
    EXPECT_EQ(popup->getOpenState(), LayerExtension::Closing);
}

// --- Backdrop --------------------------------------------------------------------------------

TEST_F(LayerExtensionTest, TheBlurIsMadeOnceTheOpenAnimationEnds) {
    auto* popup = RecordingScreen::create();
    auto* panel = engine::Sprite::create();
    // The name makes the panel easy to spot: were the popup drawn into the capture, the list of
    // drawn nodes would hold "Sprite:panel" as well.
    panel->setName("panel");
    panel->setContentSize(engine::Size(100, 60));
    popup->addChild(panel);
    popup->setContentNode(panel);
    popup->setBlur(true);
    root->setName("below");
    root->pushPopup(popup);
    EXPECT_EQ(popup->getFillColor().a, 0) << "the blur switch is on: no dimming";
    // The two runs bracket the end of the opening: no sprite at 0.3 s, one at 0.45 s. The opacity
    // check below also needs the second run to stop before the fade-in is over.
    frames.runSeconds(0.3f);
    EXPECT_FALSE(popup->getBlurSprite());
    frames.runSeconds(0.15f);

    engine::Sprite* blur = popup->getBlurSprite();
    ASSERT_TRUE(blur);
    EXPECT_EQ(blur->getParent(), popup);
    EXPECT_EQ(blur->getLocalZOrder(), LayerExtension::kBlurZOrder);
    // OpenGL render targets come out upside down when shown as a sprite. Two targets are used in
    // turn, so the capture sprite and the blur sprite each flip once.
    EXPECT_TRUE(blur->isFlippedY());
    EXPECT_EQ(blur->getPosition(), engine::Vec2(240, 135));
    EXPECT_FLOAT_EQ(blur->getScale(), 1);
    EXPECT_LT(blur->getOpacity(), 255) << "fades in";
    // The popup is absent from the capture, so this makes sure it was not left hidden once the
    // capture was taken.
    EXPECT_TRUE(popup->isVisible());

    for (engine::RenderTexture* target : {popup->getCaptureTarget(), popup->getBlurTarget()}) {
        ASSERT_TRUE(target);
        // The size is that of the visible area, not of the 480 x 320 design: a 1024 x 576 frame at
        // a fixed width of 480 gives a height of 576 * 480 / 1024 = 270.
        EXPECT_EQ(target->getTexture()->getPixelsWide(), 480);
        EXPECT_EQ(target->getTexture()->getPixelsHigh(), 270);
        EXPECT_EQ(target->getPixelFormat(), engine::PixelFormat::RGBA4444);
        EXPECT_EQ(target->getDepthStencilFormat(), engine::DepthStencilFormat::D24S8);
        EXPECT_TRUE(target->isKeepMatrix());
        ASSERT_EQ(target->getPasses().size(), 1u);
        EXPECT_EQ(target->getPasses()[0].clearColor, engine::Color4F(0, 0, 0, 1));
    }
    // The capture shows the screen below without the popup itself.
    std::vector<std::string> names;
    for (const auto& drawn : popup->getCaptureTarget()->getPasses()[0].drawn) {
        names.push_back(drawn.typeName + ":" + drawn.name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Scene:", "LayerExtension:below"}));

    engine::Sprite* capture = popup->getCaptureSprite();
    ASSERT_TRUE(capture);
    EXPECT_TRUE(capture->isFlippedY());
    engine::GLProgramState* state = capture->getGLProgramState();
    ASSERT_TRUE(state);
    // Vertex data reaches a shader by attribute number, so the program has to be linked with
    // exactly these locations for the sprite's positions and texture coordinates to arrive.
    EXPECT_EQ(state->getGLProgram()->getAttribLocation("a_position"), 0);
    EXPECT_EQ(state->getGLProgram()->getAttribLocation("a_texCoord"), 2);
    EXPECT_TRUE(state->getGLProgram()->isLinked());
    ASSERT_TRUE(state->getUniform("u_resolution"));
    // std::get throws when the stored type differs, so these lines check the types too: the radius
    // and the sample number must be set as floats, not as ints.
    EXPECT_EQ(std::get<engine::Vec2>(*state->getUniform("u_resolution")), engine::Vec2(480, 270));
    EXPECT_EQ(std::get<float>(*state->getUniform("u_blurRadius")), 8.0f);
    EXPECT_EQ(std::get<float>(*state->getUniform("u_sampleNum")), 8.0f);
    const auto& blurPass = popup->getBlurTarget()->getPasses()[0].drawn;
    ASSERT_FALSE(blurPass.empty());
    EXPECT_EQ(blurPass[0].typeName, "Sprite");

    frames.runSeconds(0.5f);
    EXPECT_EQ(blur->getOpacity(), 255);

    // Closing fades the blur out.
    popup->popThis();
    frames.runSeconds(0.25f);
    EXPECT_LT(blur->getOpacity(), 255);
}

TEST_F(LayerExtensionTest, BlurringAgainReplacesTheBackdrop) {
    RecordingScreen* popup = pushPanelPopup();
    popup->setBlur(true);
    frames.runSeconds(0.5f);
    popup->blurNow();
    // Counting the nodes at the blur's z order finds a stale sprite that getBlurSprite would not
    // reveal, since that returns just one.
    EXPECT_EQ(engine::NodeQuery::findAll(popup,
                                         [](const engine::Node* n) {
                                             return n->getLocalZOrder() ==
                                                    LayerExtension::kBlurZOrder;
                                         })
                  .size(),
              1u);
    // With blur off, blurNow still removes the old sprite but makes no new one. The child count
    // shows that it left the tree and was not merely forgotten.
    popup->setBlur(false);
    popup->blurNow();
    EXPECT_FALSE(popup->getBlurSprite());
    EXPECT_EQ(popup->getChildrenCount(), 1u) << "only the panel is left";
}

TEST_F(LayerExtensionTest, WithTheBlurSwitchClosedTheBackdropIsDimmed) {
    // The switch has to be closed before setBlur, which picks between blur and dimming at once:
    // the fill colour is checked right after it, with no frame in between.
    closeBlurSwitch();
    RecordingScreen* popup = pushPanelPopup();
    popup->setBlur(true);
    EXPECT_EQ(popup->getFillColor(), engine::Color4B(0, 0, 0, 190));
    frames.runSeconds(1);
    EXPECT_FALSE(popup->getBlurSprite());
    popup->blurNow();
    EXPECT_FALSE(popup->getBlurSprite());
    EXPECT_FALSE(popup->getCaptureTarget());
    EXPECT_TRUE(errors.empty()) << "reading the blur switch shows no access error";
}

// --- Empty list ------------------------------------------------------------------------------

TEST_F(LayerExtensionTest, TheEmptyListBoxFillsAListViewOnceWhenAskedTo) {
    auto* list = engine::ui::ListView::create();
    list->setContentSize(engine::Size(300, 200));
    root->addChild(list);
    list->pushBackCustomItem(engine::ui::Widget::create());
    list->pushBackCustomItem(engine::ui::Widget::create());

    EXPECT_FALSE(root->setEmptyLayoutToListView(nullptr, false));
    // The two plain items are replaced by the box. The flag does not protect ordinary items; it
    // matters only when the box is already there.
    ASSERT_TRUE(root->setEmptyLayoutToListView(list, true));
    ASSERT_EQ(list->getItems().size(), 1u);
    engine::ui::Widget* item = list->getItems()[0];
    EXPECT_EQ(item->getTag(), LayerExtension::kEmptyListItemTag);
    EXPECT_EQ(item->getContentSize(), engine::Size(200, 60));
    EXPECT_EQ(item->getAnchorPoint(), engine::Vec2::ANCHOR_MIDDLE);
    auto* container = dynamic_cast<engine::Scale9Sprite*>(item->getChildren().at(0));
    ASSERT_TRUE(container);
    EXPECT_EQ(container->getPosition(), engine::Vec2(100, 30));
    auto labels = engine::NodeQuery::findAllOf<engine::Label>(container);
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_NE(labels[0]->getString().find("Nothing here yet"), std::string::npos);
    EXPECT_EQ(labels[0]->getPosition(), engine::Vec2(100, 30));
    EXPECT_EQ(labels[0]->getTextColor(), engine::Color4B::WHITE);

    // The list now holds the box and one plain item. With the flag true the call finds the box,
    // returns false and leaves both; with false it clears the list and builds a new box, leaving
    // one item.
    list->pushBackCustomItem(engine::ui::Widget::create());
    EXPECT_FALSE(root->setEmptyLayoutToListView(list, true));
    EXPECT_EQ(list->getItems().size(), 2u) << "left unchanged";
    EXPECT_TRUE(root->setEmptyLayoutToListView(list, false));
    ASSERT_EQ(list->getItems().size(), 1u);
    EXPECT_EQ(list->getItems()[0]->getTag(), LayerExtension::kEmptyListItemTag);
}

TEST_F(LayerExtensionTest, TheEmptyListBoxNeedsItsFrame) {
    // With no search path the box's frame image can't be found, and the call must fail before it
    // adds an item. SetUp sets the paths anew for each test.
    engine::FileUtils::getInstance()->setSearchPaths({});
    auto* list = engine::ui::ListView::create();
    root->addChild(list);
    EXPECT_FALSE(root->setEmptyLayoutToListView(list, false));
    EXPECT_TRUE(list->getItems().empty());
}

}  // namespace
