/*
 * Draws small node trees into images in memory and checks single pixels or counts of pixels that
 * differ from the background. The simpler tests hang nodes under a bare root and render a fixed
 * square of the world; helpers convert between world points, whose y grows upward, and image rows,
 * which grow downward. The screen tests use a running scene and also write PNG files, which are
 * decoded again with cairo. Sprite frames must be registered before a node asks for them by name,
 * and the singletons are destroyed after each test so that nothing registered carries over.
 */
#include <cairo.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <limits>
#include <string>
#include <vector>

#include "engine/base/autorelease_pool.h"
#include "engine/media/skeleton_animation.h"
#include "engine/media/skeleton_atlas.h"
#include "engine/render/snapshot_renderer.h"
#include "engine/runtime/director.h"
#include "engine/scene/clipping_node.h"
#include "engine/scene/draw_node.h"
#include "engine/scene/label.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "engine/scene/sprite_frame_cache.h"
#include "engine/storage/file_utils.h"
#include "engine/ui/bars.h"
#include "engine/ui/button.h"
#include "engine/ui/edit_box.h"
#include "engine/ui/layout.h"
#include "engine/ui/list_view.h"
#include "support/engine_fixture.h"
#include "support/temp_dir.h"

namespace {

using engine::ClippingNode;
using engine::Color4B;
using engine::Color4F;
using engine::DrawNode;
using engine::Label;
using engine::LayerColor;
using engine::Node;
using engine::Rect;
using engine::Size;
using engine::SnapshotImage;
using engine::SnapshotRenderer;
using engine::Sprite;
using engine::SpriteFrameCache;
using engine::TextHAlignment;
using engine::TextVAlignment;
using engine::Vec2;
namespace ui = engine::ui;

constexpr Color4B kRed{255, 0, 0, 255};
constexpr Color4B kBackground = SnapshotRenderer::kDefaultBackground;
constexpr float kScale = 2;
// Tests draw the world square (0, 0) - (200, 200) into 400 x 400 pixels.
const Rect kArea(0, 0, 200, 200);

void resetSingletons() {
    // The singletons go first and the pool is drained last, because the counted objects they let
    // go of are only queued for deletion until then.
    engine::Director::destroyInstance();
    SpriteFrameCache::destroyInstance();
    engine::FileUtils::destroyInstance();
    engine::AutoreleasePool::getInstance()->drain();
}

// The image pixel showing a world point of kArea; world y runs up, image rows down.
Color4B pixelAt(const SnapshotImage& image, const Vec2& world) {
    // World (105, 108) gives column 105 * 2 = 210 and row (200 - 108) * 2 = 184. Nothing is
    // clamped: a point needs x from 0 to below 200 and y above 0 up to 200, since y = 0 would give
    // row 400, one past the last.
    return image.getPixel(static_cast<int>(world.x * kScale),
                          static_cast<int>((kArea.size.height - world.y) * kScale));
}

// Pixels that differ from the background, over a world rectangle of kArea (or outside it).
int inkInside(const SnapshotImage& image, const Rect& world, bool outside = false) {
    int count = 0;
    for (int y = 0; y < image.getHeight(); ++y) {
        for (int x = 0; x < image.getWidth(); ++x) {
            // The centre of the pixel is tested, not its corner: pixel (0, 0) stands for world
            // (0.25, 199.75), so the edges of a rectangle on whole units never run through a
            // tested point.
            const Vec2 point((x + 0.5f) / kScale, kArea.size.height - (y + 0.5f) / kScale);
            if (world.containsPoint(point) != outside && image.getPixel(x, y) != kBackground) {
                ++count;
            }
        }
    }
    return count;
}

Rect inset(const Rect& r, float by) {
    // A negative `by` grows the rectangle: on a box 120 wide, 1 leaves 118 and -1 gives 122.
    // Callers use the first to leave out a node's outline and the second to allow for it.
    return {r.origin.x + by, r.origin.y + by, r.size.width - 2 * by, r.size.height - 2 * by};
}

// The bounding rectangle of ink in a world rectangle, in world units.
Rect inkBounds(const SnapshotImage& image, const Rect& world) {
    // Starting from infinities, the first inked pixel sets all four bounds. Without any ink the
    // width comes out as minus infinity, so callers must check that it is positive before using
    // the result. The bounds run between pixel centres, which makes them half a unit smaller than
    // the ink itself.
    float minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    for (int y = 0; y < image.getHeight(); ++y) {
        for (int x = 0; x < image.getWidth(); ++x) {
            const Vec2 p((x + 0.5f) / kScale, kArea.size.height - (y + 0.5f) / kScale);
            if (world.containsPoint(p) && image.getPixel(x, y) != kBackground) {
                minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
                minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
            }
        }
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

LayerColor* redSquare(float x, float y, float size) {
    auto* layer = LayerColor::create(kRed, size, size);
    layer->setPosition(x, y);
    return layer;
}

// Renders whatever a test hangs under `root` straight to an image, with no running scene or frame
// loop. Tests that loop over cases empty `root` before each one.
class SnapshotTest : public ::testing::Test {
  protected:
    // The root is not retained. It stays alive because a created node is held by the autorelease
    // pool until a drain, and here that comes only in TearDown(); draining the pool within a test
    // would leave `root` dangling.
    void SetUp() override { root = Node::create(); }
    void TearDown() override { resetSingletons(); }

    SnapshotImage render() const { return SnapshotRenderer(kArea, kScale).renderToImage(root); }

    Node* root = nullptr;
};

TEST_F(SnapshotTest, TransformsPlaceTheContentBox) {
    struct Case {
        const char* label;
        std::function<Node*()> build;
        // A point that must be red, and below it one that must stay background. The second often
        // lies where the shape would be if the transform were ignored or done about another point.
        Vec2 filled;
        Vec2 empty;
    };
    const std::vector<Case> cases = {
        {"a layer's position is its bottom-left corner",
         [] {
             auto* layer = LayerColor::create(kRed, 40, 10);
             layer->setPosition(100, 100);
             return layer;
         },
         {105, 108},
         {105, 112}},
        {"rotation turns clockwise about the anchor",
         [] {
             auto* layer = LayerColor::create(kRed, 40, 10);
             // The layer spans 100..140 by 100..110; a quarter turn about its centre makes it
             // 115..125 by 85..125. So (120, 122) becomes red and (135, 105), red before the turn,
             // becomes clear.
             layer->setPosition(100, 100);  // turns about (120, 105)
             layer->setRotation(90);
             return layer;
         },
         {120, 122},
         {135, 105}},
        {"scale grows about the anchor",
         [] {
             auto* layer = redSquare(100, 100, 20);
             // The centre is (110, 110) and the side doubles to 40. Growth from the corner would
             // cover 100..140 instead, leaving (92, 128) clear and painting (132, 110).
             layer->setScale(2);  // covers 90..130
             return layer;
         },
         {92, 128},
         {132, 110}},
        {"the anchor point sits at the position",
         [] {
             auto* layer = redSquare(100, 100, 20);
             // Layers ignore the anchor when placed, so this must be switched off first. With the
             // top-right corner at (100, 100) the square covers 80..100, and (105, 105) stays
             // clear.
             layer->setIgnoreAnchorPointForPosition(false);
             layer->setAnchorPoint(Vec2::ANCHOR_TOP_RIGHT);
             return layer;
         },
         {85, 85},
         {105, 105}},
        {"a parent's transform carries its children",
         [] {
             auto* parent = Node::create();
             parent->setPosition(50, 50);
             parent->setScale(2);
             // Offset and size are both doubled: from 50 + 2 * 10 = 70 up to 50 + 2 * 20 = 90.
             // Without the scale the square would cover 60..70 and paint (65, 65).
             parent->addChild(redSquare(10, 10, 10));  // covers 70..90
             return parent;
         },
         {88, 72},
         {65, 65}},
        {"draw-node shapes are drawn in node space",
         [] {
             auto* shapes = DrawNode::create();
             shapes->setPosition(100, 100);
             shapes->drawSolidRect(Vec2(0, 0), Vec2(20, 10), Color4F(1, 0, 0, 1));
             return shapes;
         },
         {110, 105},
         {125, 105}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        root->removeAllChildren();
        root->addChild(c.build());
        const SnapshotImage image = render();
        EXPECT_EQ(pixelAt(image, c.filled), kRed);
        EXPECT_EQ(pixelAt(image, c.empty), kBackground);
    }
}

TEST_F(SnapshotTest, FillsFollowTheNodesState) {
    struct Case {
        const char* label;
        std::function<Node*()> build;
        Vec2 point;
        std::function<bool(const Color4B&)> expected;
    };
    auto isRed = [](const Color4B& c) { return c == kRed; };
    auto isBackground = [](const Color4B& c) { return c == kBackground; };
    auto layout = [](ui::Layout::BackGroundColorType type) {
        auto* l = ui::Layout::create();
        l->setContentSize(Size(100, 100));
        l->setPosition(Vec2(50, 50));
        l->setBackGroundColorType(type);
        l->setBackGroundColor(engine::Color3B::RED);
        return l;
    };
    // Bars span (20, 20) - (180, 60) and are a quarter full.
    auto place = [](Node* bar) {
        // With this anchor the position is the lower-left corner. A quarter of the 160 units is
        // 40, so a bar filling from the left covers 20..60 and one filling from the right
        // 140..180.
        bar->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
        bar->setPosition(Vec2(20, 20));
        bar->setContentSize(Size(160, 40));
        return bar;
    };
    auto loadingBar = [&](ui::LoadingBar::Direction direction) {
        auto* bar = ui::LoadingBar::create();
        bar->setDirection(direction);
        bar->setPercent(25);
        return place(bar);
    };
    auto slider = [&] {
        auto* bar = ui::Slider::create();
        // The share is value over maximum: 50 of 200 is a quarter, 20..60. Were the maximum taken
        // as 100, the bar would reach 100 and the point at 70 would be filled.
        bar->setMaxPercent(200);
        bar->setPercent(50);
        return place(bar);
    };
    auto timer = [&](ui::ProgressTimer::Type type) {
        auto* bar = ui::ProgressTimer::create(Sprite::createWithSpriteFrameName("bar.png"));
        bar->setType(type);
        // A bar grows from its left edge, and the change rate (1, 0) lets it grow in width only. A
        // radial timer turns about its centre, (100, 40) here; a quarter clockwise from the top
        // fills the upper right, so (130, 45) is filled and (70, 45) is not.
        bar->setMidpoint(type == ui::ProgressTimer::Type::BAR ? Vec2(0, 0) : Vec2(0.5f, 0.5f));
        bar->setBarChangeRate(Vec2(1, 0));
        bar->setPercentage(25);
        return place(bar);
    };
    SpriteFrameCache::getInstance()->registerFrame("bar.png", Size(160, 40));
    using Direction = ui::LoadingBar::Direction;
    using TimerType = ui::ProgressTimer::Type;
    const std::vector<Case> cases = {
        {"layer colour", [] { return redSquare(50, 50, 100); }, {100, 100}, isRed},
        {"solid layout background",
         [&] { return layout(ui::Layout::BackGroundColorType::SOLID); },
         {100, 100},
         isRed},
        {"layout without background",
         [&] { return layout(ui::Layout::BackGroundColorType::NONE); },
         {100, 100},
         isBackground},
        {"bar full up to its percent",
         [&] { return loadingBar(Direction::LEFT); },
         {40, 30},
         std::not_fn(isBackground)},
        {"bar empty beyond its percent",
         [&] { return loadingBar(Direction::LEFT); },
         {100, 30},
         isBackground},
        {"right-to-left bar",
         [&] { return loadingBar(Direction::RIGHT); },
         {160, 30},
         std::not_fn(isBackground)},
        {"right-to-left bar empty on the left",
         [&] { return loadingBar(Direction::RIGHT); },
         {40, 30},
         isBackground},
        {"slider full up to its share of the maximum", slider, {50, 30}, std::not_fn(isBackground)},
        {"slider empty beyond it", slider, {70, 30}, isBackground},
        {"progress bar",
         [&] { return timer(TimerType::BAR); },
         {40, 30},
         std::not_fn(isBackground)},
        {"progress bar beyond its percent",
         [&] { return timer(TimerType::BAR); },
         {100, 30},
         isBackground},
        {"radial progress sweeps clockwise from the top",
         [&] { return timer(TimerType::RADIAL); },
         {130, 45},
         std::not_fn(isBackground)},
        {"radial progress not yet at the top left",
         [&] { return timer(TimerType::RADIAL); },
         {70, 45},
         isBackground},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        root->removeAllChildren();
        root->addChild(c.build());
        EXPECT_TRUE(c.expected(pixelAt(render(), c.point)));
    }
}

TEST_F(SnapshotTest, VisibilityAndOpacityDecideWhatShows) {
    struct Case {
        const char* label;
        std::function<void(Node* parent, LayerColor* square)> setup;
        // The allowed range of the red channel; -1 means that nothing at all may show. At opacity
        // 128 the square itself gives 128 of red, so the range 136 to 143 leaves 8 to 15 for the
        // background showing through.
        int minRed;
        int maxRed;
    };
    const std::vector<Case> cases = {
        {"opaque", [](Node*, LayerColor*) {}, 255, 255},
        {"hidden node", [](Node*, LayerColor* s) { s->setVisible(false); }, -1, -1},
        {"hidden parent hides its children", [](Node* p, LayerColor*) { p->setVisible(false); }, -1,
         -1},
        {"half opacity blends with what is below", [](Node*, LayerColor* s) { s->setOpacity(128); },
         136, 143},
        {"transparent parent passing its opacity down",
         [](Node* p, LayerColor*) {
             p->setCascadeOpacityEnabled(true);
             p->setOpacity(0);
         },
         -1, -1},
        {"transparent parent keeping its opacity to itself",
         [](Node* p, LayerColor*) { p->setOpacity(0); }, 255, 255},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        root->removeAllChildren();
        auto* parent = Node::create();
        auto* square = redSquare(50, 50, 100);
        parent->addChild(square);
        root->addChild(parent);
        c.setup(parent, square);
        const SnapshotImage image = render();
        const Color4B pixel = pixelAt(image, {100, 100});
        if (c.minRed < 0) {
            EXPECT_EQ(pixel, kBackground);
            EXPECT_EQ(inkInside(image, kArea), 0);
        } else {
            EXPECT_GE(pixel.r, c.minRed);
            EXPECT_LE(pixel.r, c.maxRed);
        }
    }
}

TEST_F(SnapshotTest, ClippingCutsChildrenToTheClipper) {
    // The clipper covers (50, 50) - (100, 100); its red child (75, 75) - (175, 175) reaches
    // out of it.
    struct Case {
        const char* label;
        std::function<Node*()> build;
        bool inside;
        bool outside;
    };
    auto layout = [](bool clipping) {
        auto* l = ui::Layout::create();
        l->setContentSize(Size(50, 50));
        l->setPosition(Vec2(50, 50));
        l->setClippingEnabled(clipping);
        return l;
    };
    auto clipper = [](bool withStencil, bool inverted) {
        Node* stencil = nullptr;
        if (withStencil) {
            stencil = Node::create();
            // The stencil draws nothing; its content box alone is the shape to clip to.
            stencil->setContentSize(Size(50, 50));
        }
        auto* c = ClippingNode::create(stencil);
        c->setPosition(50, 50);
        c->setInverted(inverted);
        return c;
    };
    const std::vector<Case> cases = {
        {"clipping layout", [&] { return layout(true); }, true, false},
        {"layout without clipping", [&] { return layout(false); }, true, true},
        {"clipping node", [&] { return clipper(true, false); }, true, false},
        {"inverted clipping node", [&] { return clipper(true, true); }, false, true},
        {"clipping node without stencil", [&] { return clipper(false, false); }, false, false},
        {"scroll view clips by default",
         [] {
             auto* view = ui::ScrollView::create();
             view->setContentSize(Size(50, 50));
             view->setPosition(Vec2(50, 50));
             return view;
         },
         true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        root->removeAllChildren();
        Node* parent = c.build();
        // The position is in the parent's space, which starts at (50, 50). The point (90, 90) lies
        // in both clipper and child, (150, 150) in the child only; the inverted clip swaps which
        // of them is red.
        parent->addChild(redSquare(25, 25, 100));
        root->addChild(parent);
        const SnapshotImage image = render();
        EXPECT_EQ(pixelAt(image, {90, 90}) == kRed, c.inside);
        EXPECT_EQ(pixelAt(image, {150, 150}) == kRed, c.outside);
    }
}

TEST_F(SnapshotTest, TextIsWrittenInsideItsBox) {
    SpriteFrameCache::getInstance()->registerFrame("hero_idle.png", Size(60, 40));
    struct Case {
        const char* label;
        std::function<Node*()> build;
    };
    auto editBox = [](const std::string& text, const std::string& placeholder) {
        auto* box = ui::EditBox::create(Size(120, 30));
        box->setPosition(Vec2(100, 100));
        box->setText(text);
        box->setPlaceHolder(placeholder);
        return box;
    };
    const std::vector<Case> cases = {
        {"label",
         [] {
             auto* label = Label::createWithSystemFont("Hello", "", 20);
             label->setPosition(100, 100);
             return label;
         }},
        {"sprite frame name",
         [] {
             auto* sprite = Sprite::createWithSpriteFrameName("hero_idle.png");
             sprite->setPosition(100, 100);
             return sprite;
         }},
        {"edit box text", [&] { return editBox("player one", ""); }},
        {"edit box placeholder", [&] { return editBox("", "Your name"); }},
        {"broken UTF-8",
         [&] {
             // The first two bad bytes never occur in UTF-8, and the last one begins a sequence
             // that is cut short. The literal is split because \xfe followed by "cd" would be read
             // as one longer hex escape. The box must still show text.
             return editBox(
                 "ab\xff\xfe"
                 "cd\xc3",
                 "");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        root->removeAllChildren();
        Node* node = c.build();
        root->addChild(node);
        const SnapshotImage image = render();
        ASSERT_FALSE(image.isEmpty());
        const Rect box = node->getBoundingBox();
        // Inside the outline only text can differ from the background.
        EXPECT_GT(inkInside(image, inset(box, 1)), 10);
        EXPECT_EQ(inkInside(image, inset(box, -1), true), 0);
    }
}

// Pixels that differ between two images of the same size, over a world rectangle of kArea.
int differingInside(const SnapshotImage& a, const SnapshotImage& b, const Rect& world) {
    int count = 0;
    for (int y = 0; y < a.getHeight(); ++y) {
        for (int x = 0; x < a.getWidth(); ++x) {
            const Vec2 point((x + 0.5f) / kScale, kArea.size.height - (y + 0.5f) / kScale);
            count += world.containsPoint(point) && a.getPixel(x, y) != b.getPixel(x, y);
        }
    }
    return count;
}

TEST_F(SnapshotTest, PictureNamesShowOnlyWhereTheyFitAndNeverOverAnother) {
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    frames->registerFrame("a_rather_long_picture_name.png", Size(20, 6));
    frames->registerFrame("first.png", Size(80, 40));
    frames->registerFrame("second.png", Size(80, 40));
    auto sprite = [](const char* frame) {
        auto* node = Sprite::createWithSpriteFrameName(frame);
        node->setPosition(100, 100);
        return node;
    };

    Node* small = sprite("a_rather_long_picture_name.png");
    root->addChild(small);
    EXPECT_EQ(inkInside(render(), inset(small->getBoundingBox(), 1)), 0)
        << "a name wider than its box is left out, not squeezed";

    root->removeAllChildren();
    Node* first = sprite("first.png");
    root->addChild(first);
    const SnapshotImage alone = render();
    EXPECT_GT(inkInside(alone, inset(first->getBoundingBox(), 1)), 10);
    // Same size and same place as the first, so its name would land on the first one's. The
    // comparison leaves out the outermost unit, where outlines are drawn.
    root->addChild(sprite("second.png"));
    EXPECT_EQ(differingInside(alone, render(), inset(first->getBoundingBox(), 1)), 0)
        << "the second name would print over the first";
}

// A skeleton of three bones: one slot on each, the last empty in the setup pose.
engine::SkeletonAnimation* threeSlotSkeleton() {
    // The atlas has to exist first, because the skeleton data is parsed against it. Slot colours
    // are written as RRGGBBAA: ff0000ff is opaque red, and 00ff0000 is green with alpha 0.
    const auto atlas = engine::SkeletonAtlas::parse("body\nhead\nwing\n");
    const auto data = engine::SkeletonData::parse(R"({
        "bones": [{"name": "root"}, {"name": "head", "parent": "root", "x": 0, "y": 60},
                  {"name": "wing", "parent": "root", "x": -60, "y": 0}],
        "slots": [{"name": "body", "bone": "root", "attachment": "body", "color": "ff0000ff"},
                  {"name": "head", "bone": "head", "attachment": "head", "color": "00ff0000"},
                  {"name": "wing", "bone": "wing"}],
        "skins": {"default": {"body": ["body"], "head": ["head"], "wing": ["wing"]}},
        "animations": {}})",
                                                  *atlas);
    return data ? engine::SkeletonAnimation::createWithData(data) : nullptr;
}

TEST_F(SnapshotTest, SkeletonSlotsShowAsTintedBoxesAtTheirBones) {
    auto* skeleton = threeSlotSkeleton();
    ASSERT_NE(skeleton, nullptr);
    // Bone offsets add to this position: the root bone is at (100, 100), the head at (100, 160)
    // and the wing at (40, 100). The rectangles below are centred on the last two.
    skeleton->setPosition(100, 100);
    root->addChild(skeleton);
    const SnapshotImage image = render();

    // The body slot, tinted red, at the root bone.
    int reddish = 0;
    // Half-unit steps visit 40 x 16 = 640 pixels around the bone. Red must lead the other channels
    // by more than 40, which accepts a blended tint and not pure red alone.
    for (float x = 90; x < 110; x += 0.5f) {
        for (float y = 96; y < 104; y += 0.5f) {
            const Color4B p = pixelAt(image, Vec2(x, y));
            reddish += p.r > p.g + 40 && p.r > p.b + 40;
        }
    }
    EXPECT_GT(reddish, 20) << "the box takes the slot's colour";
    // The head slot is see-through (alpha 0) and the wing slot shows nothing.
    EXPECT_EQ(inkInside(image, Rect(85, 150, 30, 20)), 0);
    EXPECT_EQ(inkInside(image, Rect(25, 90, 30, 20)), 0);

    // Shown with an attachment, the wing gets its box at its own bone.
    ASSERT_TRUE(skeleton->setAttachment("wing", "wing"));
    EXPECT_GT(inkInside(render(), Rect(25, 90, 30, 20)), 10);
}

TEST_F(SnapshotTest, TheCaptionStandsInTheTopLeftCorner) {
    SnapshotRenderer renderer(kArea, kScale);
    const SnapshotImage plain = renderer.renderToImage(root);
    renderer.setCaption("LoadingScene  frame 122");
    const SnapshotImage captioned = renderer.renderToImage(root);
    // The top 20 units of the left half; in pixels these are rows 0..39 and columns 0..199, the
    // range the loop below walks.
    const Rect corner(0, 180, 100, 20);
    EXPECT_EQ(inkInside(plain, corner), 0);
    EXPECT_GT(inkInside(captioned, corner), 100);
    // White text on its dark backing.
    int white = 0;
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 200; ++x) {
            const Color4B p = captioned.getPixel(x, y);
            white += p.r > 200 && p.g > 200 && p.b > 200;
        }
    }
    EXPECT_GT(white, 20);
    EXPECT_EQ(inkInside(captioned, Rect(0, 0, 200, 170)), 0) << "only the corner changes";
}

TEST_F(SnapshotTest, LabelTextFollowsItsAlignment) {
    struct Case {
        TextHAlignment h;
        TextVAlignment v;
        int column;  // thirds of the box, from the left
        int row;     // thirds of the box, from the top
    };
    const std::vector<Case> cases = {
        {TextHAlignment::LEFT, TextVAlignment::TOP, 0, 0},
        {TextHAlignment::CENTER, TextVAlignment::CENTER, 1, 1},
        {TextHAlignment::RIGHT, TextVAlignment::BOTTOM, 2, 2},
        {TextHAlignment::LEFT, TextVAlignment::BOTTOM, 0, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "column " << c.column << ", row " << c.row);
        root->removeAllChildren();
        auto* label =
            Label::createWithSystemFont("ab", "", 16, Size(180, 90), c.h, c.v);  // 60 x 30 thirds
        label->setPosition(100, 100);
        root->addChild(label);
        const Rect box = label->getBoundingBox();
        // The inset leaves out the outline, which would otherwise stretch the bounds to the whole
        // box and put the label in the middle whatever its alignment.
        const Rect ink = inkBounds(render(), inset(box, 1));
        // Stops the test when no ink was found: the bounds are then infinite, and converting them
        // to int is undefined.
        ASSERT_GT(ink.size.width, 0);
        // The box is centred on (100, 100) and covers 10..190 by 55..145. Ink centred at x = 175
        // gives (175 - 10) / 60 = 2.75, so column 2. Rows count down from the top edge: a middle
        // at y = 65 gives (145 - 65) / 30 = 2.67, so row 2.
        const int column = static_cast<int>((ink.getMidX() - box.getMinX()) / 60);
        const int row = static_cast<int>((box.getMaxY() - ink.getMidY()) / 30);
        EXPECT_EQ(column, c.column);
        EXPECT_EQ(row, c.row);
    }
}

TEST_F(SnapshotTest, EachLaidOutLineGetsItsOwnRow) {
    // Three lines of 24 units each fill the box; each row holds ink, and the gaps between
    // the glyph rows stay clear.
    auto* label = Label::createWithSystemFont("Ag\nAg\nAg", "", 20);
    label->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    label->setPosition(20, 20);
    root->addChild(label);
    // Pins the line height at 72 / 3 = 24 units, on which the row positions below depend.
    ASSERT_EQ(label->getContentSize().height, 72);
    const SnapshotImage image = render();
    for (int line = 0; line < 3; ++line) {
        SCOPED_TRACE(line);
        const float top = 92 - 24.0f * line;
        EXPECT_GT(inkInside(image, Rect(21, top - 20, 50, 16)), 10);
    }
}

TEST_F(SnapshotTest, PasswordsAreMasked) {
    auto render = [&](const std::string& text, bool password) {
        root->removeAllChildren();
        auto* box = ui::EditBox::create(Size(150, 30));
        box->setPosition(Vec2(100, 100));
        box->setText(text);
        if (password) {
            box->setInputFlag(ui::EditBox::InputFlag::PASSWORD);
        }
        root->addChild(box);
        return SnapshotRenderer(kArea, kScale).renderToImage(root);
    };
    const SnapshotImage stars = render("******", false);
    // Six characters but seven bytes in UTF-8, since é takes two. The mask must count characters,
    // or a seventh star would show.
    const SnapshotImage masked = render("sécret", true);
    const SnapshotImage plain = render("sécret", false);
    auto same = [](const SnapshotImage& a, const SnapshotImage& b) {
        // Both images come from renderers with the same area and scale, so the sizes match and the
        // pixel count of the first serves for both.
        return std::equal(a.data(), a.data() + a.getWidth() * a.getHeight(), b.data());
    };
    EXPECT_TRUE(same(masked, stars));
    EXPECT_FALSE(same(plain, stars));
}

TEST_F(SnapshotTest, OddNodesAreSkippedWithoutSpoilingTheRest) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Each entry builds a node with some value out of the ordinary, such as NaN, infinite,
    // negative, zero or empty. They become siblings under one root, so trouble with one could
    // reach those drawn after it.
    std::vector<std::function<Node*()>> odd = {
        [&] {
            auto* n = redSquare(0, 0, 50);
            n->setPosition(nan, 10);
            n->addChild(redSquare(10, 10, 10));
            return n;
        },
        [&] {
            auto* n = redSquare(0, 0, 50);
            n->setScale(inf);
            return n;
        },
        [] {
            auto* n = Node::create();
            n->setScale(0);
            n->addChild(Label::createWithSystemFont("zero", "", 12));
            return n;
        },
        [] { return redSquare(1e30f, -1e30f, 1e30f); },
        [&] {
            auto* n = LayerColor::create(kRed, nan, 20);
            return n;
        },
        [] { return LayerColor::create(kRed, -30, -30); },
        [] { return Label::createWithSystemFont("huge", "", 1e9f); },
        [&] { return Label::createWithSystemFont("nan", "", nan); },
        [] { return Label::createWithSystemFont("", "", 20); },
        [] { return Label::createWithSystemFont("\xff\xfe\xfd", "", 20); },
        [] {
            auto* l = ui::Layout::create();
            l->setClippingEnabled(true);
            l->addChild(redSquare(10, 10, 10));
            return l;
        },
        [&] {
            auto* shapes = DrawNode::create();
            // A NaN end point, a polygon without corners and a dot of infinite radius, followed by
            // an ordinary line in the same node.
            shapes->drawSegment(Vec2(nan, 0), Vec2(10, 10), 2, Color4F::RED);
            shapes->drawPolygon({}, Color4F::RED, 1, Color4F::RED);
            shapes->drawDot(Vec2(20, 20), inf, Color4F::RED);
            shapes->drawLine(Vec2(0, 0), Vec2(10, 0), Color4F::RED);
            return shapes;
        },
        [&] {
            auto* stencil = Node::create();
            stencil->setContentSize(Size(nan, 10));
            auto* c = ClippingNode::create(stencil);
            c->addChild(redSquare(10, 10, 10));
            return c;
        },
    };
    for (auto& build : odd) {
        root->addChild(build());
    }
    // Drawn last, so it shows only if nothing before broke the drawing.
    auto* last = LayerColor::create(Color4B(0, 255, 0, 255), 20, 20);
    last->setPosition(150, 150);
    root->addChild(last);
    const SnapshotImage image = render();
    ASSERT_FALSE(image.isEmpty());
    EXPECT_EQ(pixelAt(image, {160, 160}), Color4B(0, 255, 0, 255));
}

TEST_F(SnapshotTest, LargeTreesAreDrawn) {
    // A wide tree and a deep one; the deep one's leaf is drawn where its ancestors put it.
    for (int i = 0; i < 2000; ++i) {
        auto* cell = LayerColor::create(Color4B(0, 0, 255, 255), 2, 2);
        // Forty cells to a row and fifty rows, each cell 2 units square, fill 0..80 by 0..100 and
        // stay clear of the points checked at y = 105.
        cell->setPosition(static_cast<float>(i % 40) * 2, static_cast<float>(i / 40) * 2);
        root->addChild(cell);
    }
    Node* tip = root;
    // Each link is the only child added to the link before it, so the chain is 2000 levels deep.
    // Drawing, and the clean-up in TearDown(), have to cope with that depth.
    for (int depth = 0; depth < 2000; ++depth) {
        auto* link = Node::create();
        link->setPosition(0.05f, 0);
        tip->addChild(link);
        tip = link;
    }
    tip->addChild(redSquare(0, 100, 10));  // the links move it 100 to the right
    const SnapshotImage image = render();
    EXPECT_EQ(pixelAt(image, {1, 1}), Color4B(0, 0, 255, 255));
    EXPECT_EQ(pixelAt(image, {105, 105}), kRed);
    // The red square would be here, at 0..10 by 100..110, if the links' offsets were lost.
    EXPECT_EQ(pixelAt(image, {5, 105}), kBackground);
}

TEST_F(SnapshotTest, UnusableAreasGiveNoImage) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* label;
        Rect area;
        float scale;
        // Expected size in pixels; 0 means that the area can't be drawn. The width also stands for
        // success below: 10.2 units at scale 1 round up to 11, so a file is written, while 1e6 x
        // 1e6 pixels are refused.
        int width;
        int height;
    };
    const std::vector<Case> cases = {
        {"plain", Rect(0, 0, 10, 5), 2, 20, 10},
        {"fractional pixels round up", Rect(0, 0, 10.2f, 5), 1, 11, 5},
        {"zero scale", Rect(0, 0, 10, 5), 0, 0, 0},
        {"negative scale", Rect(0, 0, 10, 5), -2, 0, 0},
        {"not a number", Rect(0, 0, nan, 5), 2, 0, 0},
        {"empty area", Rect(0, 0, 0, 5), 2, 0, 0},
        {"too many pixels", Rect(0, 0, 1e6f, 1e6f), 1, 0, 0},
    };
    testing_support::TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const SnapshotRenderer renderer(c.area, c.scale);
        EXPECT_EQ(renderer.getImageWidth(), c.width);
        EXPECT_EQ(renderer.getImageHeight(), c.height);
        const std::string path = (dir.path() / "out.png").string();
        // The cases share one path, so a file from an earlier case must go, or the check that none
        // exists would fail. Removing a file that isn't there is no error.
        std::filesystem::remove(path);
        EXPECT_EQ(renderer.renderToPng(root, path), c.width > 0);
        EXPECT_EQ(std::filesystem::exists(path), c.width > 0);
    }
}

// Reads a PNG back; null when it does not decode.
cairo_surface_t* decodePng(const std::string& path) {
    // On failure cairo returns a surface in an error state, not null, so the status has to be
    // asked. A surface returned from here belongs to the caller, who must destroy it.
    cairo_surface_t* surface = cairo_image_surface_create_from_png(path.c_str());
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    return surface;
}

// A small screen of every kind of thing the renderer draws.
void buildSampleScreen(Node* scene) {
    SpriteFrameCache::getInstance()->registerFrame("rooster_red.png", Size(80, 80));
    SpriteFrameCache::getInstance()->registerFrame("btn_green.png", Size(120, 40));
    scene->addChild(LayerColor::create(Color4B(40, 60, 90, 255), 480, 270));
    auto* rooster = Sprite::createWithSpriteFrameName("rooster_red.png");
    rooster->setPosition(80, 150);
    rooster->setRotation(-10);
    scene->addChild(rooster);
    auto* title = Label::createWithSystemFont("Arena\nround 3", "", 24, Size(200, 70),
                                              TextHAlignment::CENTER, TextVAlignment::CENTER);
    title->setPosition(240, 220);
    scene->addChild(title);
    auto* panel = ui::Layout::create();
    panel->setContentSize(Size(160, 120));
    panel->setPosition(Vec2(300, 20));
    panel->setBackGroundColorType(ui::Layout::BackGroundColorType::SOLID);
    panel->setBackGroundColor(engine::Color3B(90, 40, 40));
    panel->setClippingEnabled(true);
    auto* button = ui::Button::create("btn_green.png", "", "", ui::TextureResType::PLIST);
    button->setTitleText("Fight!");
    button->setTitleFontSize(20);
    button->setPosition(Vec2(80, 100));  // half out of the panel
    panel->addChild(button);
    scene->addChild(panel);
    auto* name = ui::EditBox::create(Size(180, 30));
    name->setPosition(Vec2(130, 40));
    name->setPlaceHolder("Rooster name");
    scene->addChild(name);
}

// For tests that need a running scene: the base fixture supplies `scene` and director(). Its own
// clean-up runs first, and only then are the singletons destroyed.
class SnapshotScreenTest : public testing_support::EngineTest {
  protected:
    void TearDown() override {
        EngineTest::TearDown();
        resetSingletons();
    }
};

TEST_F(SnapshotScreenTest, TheRunningScreenGoesToAPngOfTheFrameSize) {
    buildSampleScreen(scene);
    // The overlay is drawn above the scene.
    auto* overlay = Node::create();
    auto* banner = LayerColor::create(Color4B(0, 255, 0, 255), 40, 20);
    banner->setPosition(0, 0);
    overlay->addChild(banner);
    director()->setNotificationNode(overlay);
    testing_support::TempDir dir;
    const std::string path = (dir.path() / "screen.png").string();

    ASSERT_TRUE(SnapshotRenderer::renderScene(path));

    cairo_surface_t* png = decodePng(path);
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(cairo_image_surface_get_width(png), 1024);  // the frame, not the design size
    EXPECT_EQ(cairo_image_surface_get_height(png), 576);
    // The reference is drawn in memory from the same scene, with the overlay passed in by hand,
    // whereas renderScene() was given only a path and had to find both itself.
    const SnapshotImage image = SnapshotRenderer::forScreen().renderToImage(scene, overlay);
    ASSERT_EQ(image.getWidth(), 1024);
    const int stride = cairo_image_surface_get_stride(png);
    const unsigned char* rows = cairo_image_surface_get_data(png);
    int differing = 0;
    for (int y = 0; y < image.getHeight(); ++y) {
        // Cairo counts the stride in bytes and may pad the rows, so each row's start is worked out
        // from it; the image in memory is packed at its width.
        const auto* row = reinterpret_cast<const uint32_t*>(rows + y * stride);
        for (int x = 0; x < image.getWidth(); ++x) {
            differing += row[x] != image.data()[y * image.getWidth() + x];
        }
    }
    cairo_surface_destroy(png);
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(image.getPixel(10, 570), Color4B(0, 255, 0, 255));  // the overlay's banner
    EXPECT_EQ(image.getPixel(500, 300), Color4B(40, 60, 90, 255));
}

TEST_F(SnapshotScreenTest, FailedWritesAreReportedWithTheirReason) {
    testing_support::TempDir dir;
    const auto blocker = dir.path() / "file";
    ASSERT_TRUE(engine::FileUtils::getInstance()->writeStringToFile("x", blocker.string()));
    struct Case {
        std::string path;
        // The system's own text for the failure: a file in the middle of the path, a directory
        // that doesn't exist, and a path that is itself a directory.
        std::string reason;
    };
    const std::vector<Case> cases = {
        {(blocker / "screen.png").string(), "Not a directory"},
        {(dir.path() / "missing" / "screen.png").string(), "No such file or directory"},
        {dir.path().string(), "Is a directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::string failure;
        EXPECT_FALSE(SnapshotRenderer::renderScene(c.path, "", &failure));
        EXPECT_EQ(failure, c.reason);
    }
    // With the director gone no scene is running, and this must be reported without creating a
    // file. `scene` must not be used after this line.
    engine::Director::destroyInstance();
    std::string failure;
    EXPECT_FALSE(SnapshotRenderer::renderScene((dir.path() / "none.png").string(), "", &failure));
    EXPECT_EQ(failure, "no scene runs");
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "none.png"));
}

// Snapshots are for people: the mode of any new file, not the private mode of a temporary one.
TEST_F(SnapshotScreenTest, SnapshotsGetTheUsualFileMode) {
    testing_support::TempDir dir;
    for (const mode_t mask : {mode_t(022), mode_t(027), mode_t(077)}) {
        SCOPED_TRACE(mask);
        const mode_t previous = ::umask(mask);
        const std::string path = (dir.path() / "screen.png").string();
        // The result is kept and checked only after the old mask is back: the mask belongs to the
        // whole process, and a failed ASSERT leaves the function at once, which would keep it
        // changed.
        const bool written = SnapshotRenderer::renderScene(path);
        ::umask(previous);
        ASSERT_TRUE(written);
        struct stat info {};
        ASSERT_EQ(::stat(path.c_str(), &info), 0);
        // The masks give 0644, 0640 and 0600. The path is the same each time, so the second and
        // third rounds also check that an existing file ends up with the mode of a new one; merely
        // writing into the old file would keep its mode.
        EXPECT_EQ(info.st_mode & 0777, 0666 & ~mask);
    }
}

// Saves snapshots for people to look at: in $GALDORA_SNAPSHOT_DIR when set (kept), else in a
// temporary directory removed afterwards.
TEST_F(SnapshotScreenTest, SavesSnapshotsToLookAt) {
    testing_support::TempDir temp;
    const char* kept = std::getenv("GALDORA_SNAPSHOT_DIR");
    const std::filesystem::path dir = kept && *kept ? std::filesystem::path(kept) : temp.path();
    std::filesystem::create_directories(dir);
    buildSampleScreen(scene);
    auto* list = ui::ListView::create();
    list->setContentSize(Size(100, 80));
    list->setPosition(Vec2(10, 180));
    // Five rows of 24 units make 120 in a list 80 high, so they don't all fit and the picture
    // shows what the list does with the rest.
    for (int i = 0; i < 5; ++i) {
        auto* item = ui::Layout::create();
        item->setContentSize(Size(100, 24));
        item->setBackGroundColorType(ui::Layout::BackGroundColorType::SOLID);
        item->setBackGroundColor(engine::Color3B(60, 60, 20 + 40 * i));
        auto* text = Label::createWithSystemFont("item " + std::to_string(i), "", 14);
        text->setPosition(50, 12);
        item->addChild(text);
        list->pushBackCustomItem(item);
    }
    scene->addChild(list);
    auto* health = ui::LoadingBar::create();
    health->setContentSize(Size(120, 12));
    health->setPosition(Vec2(240, 160));
    health->setPercent(70);
    scene->addChild(health);
    SpriteFrameCache::getInstance()->registerFrame("cooldown.png", Size(40, 40));
    auto* cooldown = ui::ProgressTimer::create(Sprite::createWithSpriteFrameName("cooldown.png"));
    cooldown->setPercentage(30);
    cooldown->setPosition(Vec2(240, 110));
    scene->addChild(cooldown);

    // The same scene twice: at the size of the screen, and at one pixel per world unit, which
    // gives 480 x 270.
    const std::vector<std::pair<std::string, SnapshotRenderer>> shots = {
        {"screen.png", SnapshotRenderer::forScreen()},
        {"screen_1x.png", SnapshotRenderer(Rect(0, 0, 480, 270), 1)},
    };
    for (const auto& [file, renderer] : shots) {
        SCOPED_TRACE(file);
        const std::string path = (dir / file).string();
        ASSERT_TRUE(renderer.renderToPng(scene, path));
        cairo_surface_t* png = decodePng(path);
        ASSERT_NE(png, nullptr);
        EXPECT_EQ(cairo_image_surface_get_width(png), renderer.getImageWidth());
        cairo_surface_destroy(png);
    }
    std::cout << "snapshots in " << dir.string() << (kept ? "" : " (removed after the test)")
              << "\n";
}

}  // namespace
