// The framed panel popup: its frame, the header of every PopupType, the underline and the
// close button.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "engine/media/audio_engine.h"
#include "game/core/data/game_helpers.h"
#include "game/core/ui/popup_panel.h"
#include "game/core/services/sound_manager.h"
#include "game/core/ui/ui_kit_test.h"

namespace {

using engine::Size;
using engine::Vec2;
using Galdora::PopupPanel;
using Galdora::PopupType;

// The smallest derived panel: the base's initialiser and nothing else.
class BarePanel : public PopupPanel {
  public:
    using PopupPanel::fitContentToView;
    // The type is a plain int so that tables can list the values directly. When the initialiser
    // returns false the result is null, which the missing picture test relies on.
    static BarePanel* create(int type, const Size& size = Size::ZERO, bool playSound = false,
                             bool alternativeFrame = false) {
        return engine::createRef(new BarePanel(), [&](BarePanel* panel) {
            return panel->init(static_cast<PopupType>(type), size, playSound, alternativeFrame);
        });
    }
};

// 9SliceMainCadr.png is 340 x 210, 9Slice2.png 120 x 80, SP_Light.png 200 x 40.
class PopupPanelTest : public ui_kit_test::UiKitTest {};

// The table runs through types 0 to 15. Every type shares the frame, the content node and the
// close button; the header, its icons, its z order and the underline vary by row.
TEST_F(PopupPanelTest, EveryTypeHasItsHeaderAndUnderline) {
    struct Case {
        int type;
        // Null and the empty string differ here: type 15 has a header with an empty title, while
        // type 13 has no header at all.
        const char* title;  // null: no header
        const char* icon;   // null: none
        bool above;
        bool underline;
    };
    const Case cases[] = {
        {0, nullptr, nullptr, false, true},
        {1, "Inbox", "SP_Mail.png", false, true},
        {2, "Friends", "SP_Friends.png", true, true},
        {3, "Treasury", "SP_Treasury.png", false, true},
        {4, "Quests", "Sp_QuestHeader.png", true, false},
        {5, "Clan", nullptr, true, false},
        {6, "WAR LOG", nullptr, true, false},
        {7, "Join a clan", nullptr, true, true},
        {8, "Search", nullptr, true, true},
        {9, "New clan", nullptr, true, false},
        {10, "EDIT CLAN", nullptr, true, false},
        {11, nullptr, nullptr, false, false},
        {12, "Training", nullptr, false, false},
        {13, nullptr, nullptr, false, false},
        {14, "Donated cards", nullptr, true, false},
        {15, "", nullptr, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        BarePanel* panel = BarePanel::create(c.type);
        ASSERT_NE(panel, nullptr);
        engine::Scale9Sprite* frame = panel->getFrame();
        EXPECT_EQ(frame->getContentSize(), Size(340, 210));
        EXPECT_EQ(panel->getFrameSize(), Size(340, 210));
        EXPECT_EQ(panel->getContentNode()->getContentSize(), Size(340, 210));
        // The panel sits 21.5 below the middle of the 480 x 270 view, so its centre is at y 113.5
        // and its lower edge at 113.5 - 105 = 8.5.
        EXPECT_EQ(panel->getContentNode()->getPosition(), Vec2(240, 135 - 21.5f));
        EXPECT_EQ(frame->getPosition(), Vec2(170, 105));

        engine::Node* light = frame->getChildByName("light");
        EXPECT_EQ(light != nullptr, c.title != nullptr);
        EXPECT_EQ(panel->getTitleLabel() != nullptr, c.title != nullptr);
        if (light) {
            // The header's light is centred on the 340 wide frame, 20 above its top edge at 210.
            EXPECT_EQ(light->getPosition(), Vec2(170, 230));
            EXPECT_EQ(light->getLocalZOrder(), c.above ? 61 : 0);
            EXPECT_EQ(Galdora::GameHelpers::trimBeginEnd(panel->getTitleLabel()->getString()),
                      c.title);
            engine::Node* plate = panel->getTitleLabel()->getParent();
            EXPECT_EQ(plate->getParent(), light);
            EXPECT_EQ(plate->getPosition(), Vec2(100, 2));
            EXPECT_EQ(panel->getTitleLabel()->getContentSize(), plate->getContentSize());
            // The icons are told apart from the light's other children by their sprite frame. The
            // test reads them in child order, so the left one must be added first.
            std::vector<engine::Sprite*> icons;
            for (engine::Node* child : light->getChildren()) {
                auto* sprite = dynamic_cast<engine::Sprite*>(child);
                if (sprite && c.icon &&
                    sprite->getSpriteFrame() ==
                        engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(c.icon)) {
                    icons.push_back(sprite);
                }
            }
            ASSERT_EQ(icons.size(), c.icon ? 2u : 0u);
            if (c.icon) {
                // The pair mirrors around the middle of the 200 wide light: 34 from the left edge
                // and 200 - 34 = 166. The left one is flipped.
                EXPECT_EQ(icons[0]->getPosition(), Vec2(34, 14));
                EXPECT_TRUE(icons[0]->isFlippedX());
                EXPECT_EQ(icons[1]->getPosition(), Vec2(166, 14));
                EXPECT_FALSE(icons[1]->isFlippedX());
            }
        }
        engine::Node* underline = frame->getChildByName("underline");
        EXPECT_EQ(underline != nullptr, c.underline);
        if (underline) {
            // 42 is the panel's line offset, which the time test checks through getLineYOffset;
            // with the further 12 the line lies at y 156.
            EXPECT_EQ(underline->getPosition(), Vec2(170, 210 - 42 - 12));
            EXPECT_EQ(underline->getLocalZOrder(), 6);
        }
        engine::ui::Button* close = panel->getCloseButton();
        EXPECT_EQ(close->getParent(), frame);
        EXPECT_EQ(close->getPosition(), Vec2(325.39f, 198.4f));
        EXPECT_EQ(close->getLocalZOrder(), 6);
        EXPECT_FLOAT_EQ(close->getScale(), 0.88f);
    }
}

// The close button's place is scaled by the given size over the natural size of the chosen frame,
// each axis on its own. At 300 wide with no height, x becomes 325.39 x 300 / 340 = 287.11 and y
// stays 198.4. The alternative frame is naturally 120 x 80, so 240 x 160 doubles both.
TEST_F(PopupPanelTest, AGivenSizeSizesTheFrameAndMovesTheCloseButtonWithIt) {
    struct Case {
        Size size;
        bool alternative;
        Size frame;
        Vec2 close;
    };
    const Case cases[] = {
        // The gym's training panel.
        {{282.65f, 207.65f},
         false,
         {282.65f, 207.65f},
         {325.39f * 282.65f / 340, 198.4f * 207.65f / 210}},
        // No height: the natural one.
        {{300, 0}, false, {300, 210}, {325.39f * 300 / 340, 198.4f}},
        // A width of 1 or less keeps the natural size and the corner.
        {{1, 100}, false, {340, 210}, {325.39f, 198.4f}},
        {{0, 0}, true, {120, 80}, {325.39f, 198.4f}},
        {{240, 160}, true, {240, 160}, {325.39f * 2, 198.4f * 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size.width << " x " << c.size.height);
        BarePanel* panel = BarePanel::create(12, c.size, false, c.alternative);
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->getFrameSize(), c.frame);
        EXPECT_EQ(panel->getContentNode()->getContentSize(), c.frame);
        EXPECT_NEAR(panel->getCloseButton()->getPositionX(), c.close.x, 1e-3);
        EXPECT_NEAR(panel->getCloseButton()->getPositionY(), c.close.y, 1e-3);
    }
}

TEST_F(PopupPanelTest, ItOpensWithItsSoundAndClosesOnTheCloseButtonOrOutside) {
    Galdora::SoundManager::setSoundVolume(100);
    const auto sounds = [] {
        // The audio engine records its calls as text. Matching just the start leaves out the
        // arguments after the path, so they may change without breaking the count.
        const auto& calls = engine::AudioEngine::getInstance()->getCalls();
        return std::count_if(calls.begin(), calls.end(), [](const std::string& call) {
            return call.starts_with("playEffect(sfx/NewUI/NU_OpenButtonSFX.ogg");
        });
    };
    engine::RefPtr<BarePanel> silent = BarePanel::create(2);
    // The default is to play nothing, and this panel must leave the count at 0 before the two
    // audible ones add theirs.
    EXPECT_EQ(sounds(), 0);
    for (const bool outside : {false, true}) {
        engine::RefPtr<BarePanel> panel = BarePanel::create(2, Size::ZERO, true);
        root->pushPopup(panel.get());
        settle();
        EXPECT_TRUE(panel->isBlurOn());
        // The frame covers x 70 to 410 and y 8.5 to 218.5, so this tap is inside and must not
        // close the panel, while (20, 260) in the second round is outside.
        input.tap(Vec2(240, 110));  // inside the frame
        frames.runSeconds(0.4f);
        EXPECT_EQ(panel->getParent(), root);
        input.tap(outside ? Vec2(20, 260) : onScreen(panel->getCloseButton()));
        frames.runSeconds(0.4f);
        EXPECT_EQ(panel->getParent(), nullptr) << (outside ? "outside" : "close button");
    }
    EXPECT_EQ(sounds(), 2);
}

// The lowest and highest world y of the nodes under node.
void worldExtent(const engine::Node* node, float& low, float& high) {
    // The bounds are widened, not reset, so the caller has to start with low very high and high
    // very low. The starting node itself is not measured, just what lies under it.
    for (const engine::Node* child : node->getChildren()) {
        const Size size = child->getContentSize();
        // Two opposite corners are enough for nodes that are moved, scaled or flipped, but not for
        // rotated ones. Taking the minimum and maximum of both keeps flipped nodes right.
        for (const Vec2& corner : {Vec2::ZERO, Vec2(size.width, size.height)}) {
            const float y = child->convertToWorldSpace(corner).y;
            low = std::min(low, y);
            high = std::max(high, y);
        }
        worldExtent(child, low, high);
    }
}

TEST_F(PopupPanelTest, APanelReachingPastTheEdgeShrinksAndMovesToShowAllOfIt) {
    // The frame (340 x 210) stands 21.5 under the centre of the 480 x 270 view, from y 8.5;
    // a node hangs under it at y, as the gym's train row does.
    struct Case {
        float y;
        bool shrinks;
    };
    const Vec2 visible = Vec2(engine::Director::getInstance()->getVisibleSize().width,
                              engine::Director::getInstance()->getVisibleSize().height);
    // At -40 the node reaches 31.5 below the view, but from there to the frame's top is 210 + 40 =
    // 250, which fits in 270, so moving is enough. At -80 the span is 290 and the content has to
    // shrink.
    for (const Case& c : {Case{0, false}, Case{-40, false}, Case{-80, true}}) {
        engine::RefPtr<BarePanel> panel = BarePanel::create(13);
        ASSERT_NE(panel, nullptr);
        auto* below = engine::Node::create();
        below->setContentSize(Size(50, 30));
        below->setPosition(0, c.y);
        panel->getContentNode()->addChild(below);
        // Read before fitting, so the case that already fits can show that its content did not
        // move.
        const Vec2 place = panel->getContentNode()->getPosition();
        // Called after the extra node is added, since fitting has to take the node's reach into
        // account.
        panel->fitContentToView();
        root->pushPopup(panel.get());
        settle();
        EXPECT_EQ(panel->getContentScale() < 1, c.shrinks) << c.y;
        // The reported scale has to be the one really set on the content node.
        EXPECT_FLOAT_EQ(panel->getContentNode()->getScale(), panel->getContentScale()) << c.y;
        float low = 1e9f;
        float high = -1e9f;
        worldExtent(panel->getContentNode(), low, high);
        EXPECT_GE(low, 0) << c.y;
        EXPECT_LE(high, visible.y) << c.y;
        if (c.y == 0) {
            EXPECT_EQ(panel->getContentNode()->getPosition(), place) << "a panel that fits stays";
        }
        panel->pop();
        settle();
    }
}

// Each picture is paired with a type that needs it: 13 has just the frame and close button, 12
// adds the header, 1 the mail icon and 0 the underline. A missing piece must make creation fail as
// a whole.
TEST_F(PopupPanelTest, AMissingPictureGivesNoPanel) {
    struct Case {
        const char* frame;
        int type;
    };
    for (const Case& c :
         {Case{"9SliceMainCadr.png", 13}, Case{"SP_Light.png", 12}, Case{"Title_Header.png", 12},
          Case{"SP_Mail.png", 1}, Case{"Header_UnderLine.png", 0}, Case{"CloseBigIcon.png", 13}}) {
        auto* cache = engine::SpriteFrameCache::getInstance();
        cache->removeSpriteFrameByName(c.frame);
        EXPECT_EQ(BarePanel::create(c.type), nullptr) << c.frame;
        // Registered again so that the next case fails through its own picture. The 20 x 20 size
        // does not matter, because no layout is compared here.
        cache->registerFrame(c.frame, Size(20, 20));
    }
    // The mail icon is only needed by the inbox.
    engine::SpriteFrameCache::getInstance()->removeSpriteFrameByName("SP_Mail.png");
    // Type 5 has a header without icons, so it can still be created.
    EXPECT_NE(BarePanel::create(5), nullptr);
}

// Fractions are cut off, not rounded: 59.99 shows 59 seconds. Hours do not wrap at a day, so 90061
// = 25 x 3600 + 60 + 1 shows 25:01:01.
TEST_F(PopupPanelTest, TimeToStringShowsHoursMinutesAndSeconds) {
    struct Case {
        float seconds;
        const char* text;
    };
    for (const Case& c : {Case{3725.5f, "01:02:05"}, Case{0, "00:00:00"}, Case{59.99f, "00:00:59"},
                          Case{90061, "25:01:01"}}) {
        EXPECT_EQ(PopupPanel::timeToString(c.seconds), c.text) << c.seconds;
    }
    EXPECT_FLOAT_EQ(PopupPanel::getLineYOffset(), 42);
}

// A panel with a header, icons and a given size is drawn for a person to look at; the test only
// requires a file that is not empty.
TEST_F(PopupPanelTest, SavesASnapshotToLookAt) {
    BarePanel* panel = BarePanel::create(2, Size(300, 180));
    ASSERT_NE(panel, nullptr);
    root->pushPopup(panel);
    settle();
    const std::filesystem::path path = saveSnapshot("popup_panel.png");
    EXPECT_GT(std::filesystem::file_size(path), 0u);
}

}  // namespace
