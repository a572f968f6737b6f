/*
 * Draws a node tree as a schematic picture: outlined boxes, fills, texts and picture names instead
 * of the pictures themselves. A SnapshotRenderer fixes the image size from a world area and two
 * scales; renderToImage wraps the image's pixels in a cairo surface and has one TreePainter paint
 * the root, the overlay and the caption. The painter works through a stack of steps, where
 * visiting a node queues its clipping, drawing and children. All steps share one cairo context and
 * one list of taken name places, so the caption's place must be reserved before painting and its
 * text painted last.
 */
#include "engine/render/snapshot_renderer.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <numbers>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/base/utf.h"
#include "engine/media/skeleton_animation.h"
#include "engine/runtime/director.h"
#include "engine/runtime/gl_view.h"
#include "engine/scene/clipping_node.h"
#include "engine/scene/draw_node.h"
#include "engine/scene/label.h"
#include "engine/scene/scale9_sprite.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "engine/ui/bars.h"
#include "engine/ui/edit_box.h"
#include "engine/ui/layout.h"

namespace engine {

namespace {

constexpr const char* kSnapshotRendererFontFamily = "sans-serif";
// Text of nodes other than labels and edit boxes.
constexpr float kPlainTextSize = 14;
constexpr float kPlainLineHeight = 1.2f;  // times the text size
// Picture and attachment names, in image pixels whatever the node's scale, and the space
// around them.
constexpr double kPictureNamePixels = 10;
// Added on both sides, so a name's box is 4 pixels wider and higher than its text.
constexpr double kNamePaddingPixels = 2;
// The corner caption, in image pixels.
constexpr double kCaptionPixels = 14;
constexpr double kCaptionMarginPixels = 4;
// Dark enough to read white text on, while what was painted below still shows through faintly.
constexpr double kCaptionBackingAlpha = 0.75;
// How strongly a skeleton slot's box is filled with the slot's colour.
constexpr double kSlotFillAlpha = 0.35;
// Text smaller or larger than this, in image pixels, is not drawn.
constexpr double kMinTextPixels = 0.5;
constexpr double kMaxTextPixels = 4096;
// A node whose transform squeezes a unit square below this many image pixels is not drawn.
constexpr double kMinPixelArea = 1e-12;
// Below 1, so that a background painted before the filled part stays visible under it.
constexpr double kProgressAlpha = 0.6;

struct Rgb {
    double r, g, b;
};

Rgb toRgb(const Color3B& c) {
    return {c.r / 255.0, c.g / 255.0, c.b / 255.0};
}

// A fixed colour per known type; others get one from a hash of the name, the same every run.
Rgb typeColor(std::string_view type) {
    static constexpr std::pair<std::string_view, Color3B> kColors[] = {
        {"Sprite", {80, 200, 255}},         {"Scale9Sprite", {0, 150, 230}},
        {"ImageView", {120, 180, 255}},     {"Label", {255, 220, 80}},
        {"Text", {255, 190, 60}},           {"Button", {255, 130, 40}},
        {"MenuItem", {255, 150, 80}},       {"MenuItemLabel", {255, 150, 80}},
        {"MenuItemSprite", {255, 150, 80}}, {"MenuItemImage", {255, 150, 80}},
        {"Menu", {140, 140, 150}},          {"Layout", {110, 220, 110}},
        {"ScrollView", {60, 190, 130}},     {"ListView", {40, 200, 180}},
        {"PageView", {100, 210, 210}},      {"TableView", {90, 170, 90}},
        {"TableViewCell", {160, 210, 110}}, {"LayerColor", {200, 200, 200}},
        {"Layer", {140, 140, 150}},         {"Scene", {110, 110, 120}},
        {"Node", {170, 170, 180}},          {"EditBox", {255, 255, 255}},
        {"LoadingBar", {240, 70, 70}},      {"Slider", {230, 90, 170}},
        {"ProgressTimer", {240, 110, 70}},  {"CheckBox", {200, 130, 255}},
        {"ClippingNode", {255, 0, 255}},    {"DrawNode", {255, 160, 160}},
        {"Widget", {150, 230, 150}},
    };
    for (const auto& [name, color] : kColors) {
        if (name == type) {
            return toRgb(color);
        }
    }
    uint32_t hash = 2166136261u;  // FNV-1a
    for (char ch : type) {
        hash = (hash ^ static_cast<unsigned char>(ch)) * 16777619u;
    }
    // Hue from the hash, fixed saturation and value.
    const double h = (hash % 360) / 60.0;
    const double s = 0.6;
    const double v = 0.95;
    // The whole part of h picks one of six hue sectors and f is the position inside it. A hash
    // with remainder 90 gives h = 1.5, so f = 0.5, q = 0.665 and p = 0.38, and case 1 returns the
    // green (0.665, 0.95, 0.38).
    const double f = h - std::floor(h);
    const double p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    switch (static_cast<int>(h)) {
        case 0:
            return {v, t, p};
        case 1:
            return {q, v, p};
        case 2:
            return {p, v, t};
        case 3:
            return {p, q, v};
        case 4:
            return {t, p, v};
        // The remainder is at most 359, so h stays below 6 and this is sector 5.
        default:
            return {v, p, q};
    }
}

void setSource(cairo_t* cr, const Rgb& c, double alpha) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
}

// Cairo answers a matrix it cannot invert with an error that stays on the context and stops all
// later drawing, so one bad transform would cost the whole picture. imageMatrix therefore tests
// here before cairo sees the numbers.
bool isFinite(const AffineTransform& t) {
    return std::isfinite(t.a) && std::isfinite(t.b) && std::isfinite(t.c) && std::isfinite(t.d) &&
           std::isfinite(t.tx) && std::isfinite(t.ty);
}

double determinant(const cairo_matrix_t& m) {
    // The sign is kept: it is negative for a node that is not mirrored, because the world-to-image
    // matrix turns y over. Callers that want an area take the absolute value.
    return m.xx * m.yy - m.xy * m.yx;
}

// Image pixels per node unit, on average over both axes.
double pixelScale(const cairo_matrix_t& m) {
    // The determinant is the area one square unit covers, so its root is a mean length: scales of
    // 4 and 1 give 2.
    return std::sqrt(std::fabs(determinant(m)));
}

bool hasArea(const Size& size) {
    // The finite test is needed besides the comparison with zero, since an infinite side would
    // pass that one.
    return std::isfinite(size.width) && std::isfinite(size.height) && size.width > 0 &&
           size.height > 0;
}

// An axis-aligned rectangle in image pixels, y down.
struct PixelBox {
    double minX, minY, maxX, maxY;

    bool overlaps(const PixelBox& other) const {
        // The comparisons are strict, so boxes that merely share an edge do not overlap: one
        // ending at x = 50 and one starting there can both hold a name.
        return minX < other.maxX && other.minX < maxX && minY < other.maxY && other.minY < maxY;
    }
};

// How a piece of text sits in a box.
struct TextBlock {
    std::string text;
    TextFormat format{kPlainTextSize, kPlainTextSize* kPlainLineHeight, 0, TextHAlignment::CENTER};
    TextVAlignment vAlignment = TextVAlignment::CENTER;
    Rgb color{1, 1, 1};
    double alpha = 1;
    // A label's outline: its colour and width in node units (0: none).
    Rgb outlineColor{0, 0, 0};
    double outlineAlpha = 0;
    double outlineSize = 0;
};

// Paints one tree into a cairo context whose surface is the image.
class TreePainter {
  public:
    TreePainter(cairo_t* cr, const cairo_matrix_t& worldToImage, int width, int height,
                bool textShown)
        : _cr(cr),
          _worldToImage(worldToImage),
          _width(width),
          _height(height),
          _textShown(textShown) {
        // The face is chosen once here; nameBox and writeName set only the size. The context is
        // borrowed and must outlive the painter.
        cairo_select_font_face(_cr, kSnapshotRendererFontFamily, CAIRO_FONT_SLANT_NORMAL,
                               CAIRO_FONT_WEIGHT_NORMAL);
    }

    // Keeps the top left corner free of names for the caption painted last.
    void reserveCaption(const std::string& caption) {
        // Cairo puts the context into a lasting error state on malformed UTF-8, so the text is
        // encoded anew by way of UTF-16 before it is measured or shown. Picture and attachment
        // names take the same way.
        _caption = utf16ToUtf8(utf8ToUtf16(caption));
        if (!_caption.empty()) {
            // Pushed without a claim because nothing stands there yet. Being first matters:
            // paintCaption takes the front entry as the caption's box, so this must run before any
            // node is painted.
            _names.push_back(
                nameBox(_caption, kCaptionPixels, kCaptionMarginPixels, kCaptionMarginPixels));
        }
    }

    // The reserved caption on a dark backing, above everything painted.
    void paintCaption() {
        if (_caption.empty()) {
            return;
        }
        const PixelBox& box = _names.front();
        // The box was measured in image pixels, while the last node painted may have left its own
        // matrix set.
        cairo_identity_matrix(_cr);
        cairo_new_path(_cr);
        cairo_rectangle(_cr, box.minX, box.minY, box.maxX - box.minX, box.maxY - box.minY);
        cairo_set_source_rgba(_cr, 0, 0, 0, kCaptionBackingAlpha);
        cairo_fill(_cr);
        writeName(_caption, box, kCaptionPixels, {1, 1, 1}, 1);
    }

    // Iterative, so that deep trees cannot exhaust the stack.
    void paint(const Node* root) {
        if (!root) {
            return;
        }
        // The root may sit inside a larger tree. Starting from its parent's world transform puts
        // it where it stands in the world, since visit adds the node's own transform itself.
        const Node* parent = root->getParent();
        std::vector<Step> pending;
        pending.push_back({Step::Kind::Visit, root,
                           parent ? parent->getNodeToWorldTransform() : AffineTransform::IDENTITY});
        while (!pending.empty()) {
            // A copy, since the entry is popped at once and visit appends to the same vector,
            // which may move its storage.
            const Step step = pending.back();
            pending.pop_back();
            switch (step.kind) {
                case Step::Kind::Visit:
                    visit(step.node, step.world, pending);
                    break;
                case Step::Kind::Draw:
                    draw(step.node, step.world);
                    break;
                case Step::Kind::Clip:
                    // Cairo can only narrow a clip, so the state before it is saved and the
                    // matching Unclip step brings it back. The children's steps run between the
                    // two and leave saves and restores balanced, which lets clips nest to any
                    // depth.
                    cairo_save(_cr);
                    clipTo(step.node, step.world);
                    break;
                case Step::Kind::Unclip:
                    cairo_restore(_cr);
                    break;
            }
        }
    }

  private:
    // Visit carries the parent's world transform; the others the node's own.
    struct Step {
        enum class Kind { Visit, Draw, Clip, Unclip } kind;
        const Node* node;
        AffineTransform world;
    };
    // HIDE_CHILDREN stands for a clip that would let nothing through: the children are not queued
    // at all, while the node itself is still drawn.
    enum class Clipping { NONE, CLIP, HIDE_CHILDREN };

    // Node space to image pixels; false when the node cannot be drawn.
    bool imageMatrix(const AffineTransform& world, cairo_matrix_t& out) const {
        if (!isFinite(world)) {
            return false;
        }
        cairo_matrix_t nodeToWorld;
        cairo_matrix_init(&nodeToWorld, world.a, world.b, world.c, world.d, world.tx, world.ty);
        // Cairo applies the first factor first: node space to world, then world to image pixels.
        cairo_matrix_multiply(&out, &nodeToWorld, &_worldToImage);
        // The area test keeps out matrices cairo could not invert. A node scaled by 1e-7 on both
        // axes, at one pixel per unit, has a determinant of 1e-14 in size, below the limit of
        // 1e-12, and is left out.
        const double det = determinant(out);
        return std::isfinite(det) && std::fabs(det) > kMinPixelArea && std::isfinite(out.x0) &&
               std::isfinite(out.y0);
    }

    // Whether the local rectangle reaches into the image.
    bool reachesImage(const cairo_matrix_t& m, const Rect& local) const {
        const PixelBox box = imageBounds(m, local);
        // Touching the image's edge counts as reaching it, because the outline is stroked along
        // the box edge and half of its pixel lies outside the box.
        return box.maxX >= 0 && box.maxY >= 0 && box.minX <= _width && box.minY <= _height;
    }

    static Clipping clippingOf(const Node* node) {
        if (auto* clipper = dynamic_cast<const ClippingNode*>(node)) {
            const auto rect = clipper->getClippingRect();
            // A stencil with a coordinate that is not finite counts as no stencil, so clipTo can
            // use the rectangle without testing it again.
            const bool shown = rect && std::isfinite(rect->origin.x) &&
                               std::isfinite(rect->origin.y) && std::isfinite(rect->size.width) &&
                               std::isfinite(rect->size.height);
            if (!shown) {
                // No stencil: nothing is inside it.
                return clipper->isInverted() ? Clipping::NONE : Clipping::HIDE_CHILDREN;
            }
            return Clipping::CLIP;
        }
        if (auto* widget = dynamic_cast<const ui::Widget*>(node);
            widget && widget->isClippingEnabled()) {
            // A box without area has no inside, so its children are hidden; this also keeps sizes
            // that are not finite away from clipTo.
            return hasArea(node->getContentSize()) ? Clipping::CLIP : Clipping::HIDE_CHILDREN;
        }
        return Clipping::NONE;
    }

    // Queues the node's drawing and its children's in drawing order: children (protected ones
    // first) below z 0, the node, then the others.
    void visit(const Node* node, const AffineTransform& parentWorld, std::vector<Step>& pending) {
        if (!node->isVisible()) {
            return;
        }
        const AffineTransform world = parentWorld.concat(node->getNodeToParentTransform());
        cairo_matrix_t m;
        // Leaves out the whole subtree with the node, since the children's transforms build on
        // this one. A node scaled to zero thus hides its descendants too.
        if (!imageMatrix(world, m)) {
            return;
        }
        const Clipping clipping = clippingOf(node);
        std::vector<Step> steps;
        // Collects one side of z 0 per call. Within a side the order of the lists stands, with the
        // protected children first, and only the sign of a child's z order is looked at.
        auto addChildren = [&](bool below) {
            const size_t first = steps.size();
            for (const auto* list : {&node->getProtectedChildren(), &node->getChildren()}) {
                for (const Node* child : *list) {
                    if ((child->getLocalZOrder() < 0) == below) {
                        steps.push_back({Step::Kind::Visit, child, world});
                    }
                }
            }
            // Each side with children gets its own Clip and Unclip pair around it, starting at
            // `first`; a side without children gets none. The node's Draw step lies between the
            // two sides and so outside both pairs, which keeps a clipping widget's own outline
            // from being cut by its box.
            if (clipping == Clipping::CLIP && steps.size() > first) {
                steps.insert(steps.begin() + static_cast<std::ptrdiff_t>(first),
                             {Step::Kind::Clip, node, world});
                steps.push_back({Step::Kind::Unclip, node, world});
            }
        };
        if (clipping != Clipping::HIDE_CHILDREN) {
            addChildren(true);
        }
        steps.push_back({Step::Kind::Draw, node, world});
        if (clipping != Clipping::HIDE_CHILDREN) {
            addChildren(false);
        }
        // Reversed because paint takes steps from the back. For a child A below, the node and a
        // child B above, the stack gets B, node, A; A comes off first, and whatever its visit
        // queues lands on top and is finished before the node is drawn.
        pending.insert(pending.end(), steps.rbegin(), steps.rend());
    }

    void clipTo(const Node* node, const AffineTransform& world) {
        cairo_new_path(_cr);
        if (auto* clipper = dynamic_cast<const ClippingNode*>(node)) {
            // Holds a value here, as visit queues a Clip step for a clipping node only when
            // clippingOf found a finite rectangle.
            const Rect rect = *clipper->getClippingRect();
            if (clipper->isInverted()) {
                cairo_identity_matrix(_cr);
                // The whole image and the stencil form one path. Under the even-odd rule a point
                // in both is covered twice and counts as outside, so what remains is the image
                // without the stencil.
                cairo_rectangle(_cr, 0, 0, _width, _height);
                cairo_set_fill_rule(_cr, CAIRO_FILL_RULE_EVEN_ODD);
            }
            // Cairo turns points into image pixels as they are added, so the matrix can change in
            // the middle of a path. The stencil's rectangle is mapped straight from world space,
            // without the node's transform.
            cairo_set_matrix(_cr, &_worldToImage);
            cairo_rectangle(_cr, rect.origin.x, rect.origin.y, rect.size.width, rect.size.height);
        } else {
            cairo_matrix_t m;
            // The result needs no test: visit queued this step only after the same transform had
            // passed.
            imageMatrix(world, m);
            cairo_set_matrix(_cr, &m);
            const Size& size = node->getContentSize();
            cairo_rectangle(_cr, 0, 0, size.width, size.height);
        }
        // Intersects with the clip already in force, so a nested clip can never show more than the
        // one around it, and uses up the path.
        cairo_clip(_cr);
        // Back to the default rule, since the saved state returns only at Unclip and the children
        // between would otherwise be filled even-odd.
        cairo_set_fill_rule(_cr, CAIRO_FILL_RULE_WINDING);
    }

    void draw(const Node* node, const AffineTransform& world) {
        const double opacity = node->getDisplayedOpacity() / 255.0;
        cairo_matrix_t m;
        // Zero opacity leaves out this node's own drawing only; its children have steps of their
        // own and bring their own displayed opacity.
        if (opacity <= 0 || !imageMatrix(world, m)) {
            return;
        }
        // Shapes and skeleton slots are drawn before the size test below, since they can lie
        // outside the node's box or belong to a node whose content size is zero.
        if (auto* drawNode = dynamic_cast<const DrawNode*>(node)) {
            drawPrimitives(*drawNode, m, opacity);
        }
        if (auto* skeleton = dynamic_cast<const SkeletonAnimation*>(node)) {
            drawSkeleton(*skeleton, m, opacity);
        }
        const Size& size = node->getContentSize();
        if (!hasArea(size) || !reachesImage(m, Rect(Vec2::ZERO, size))) {
            return;
        }
        const Rgb color = typeColor(node->getTypeName());
        // From here on each part covers the one before: background, filled part, outline, text and
        // picture name. Hiding text leaves out only the node's text; picture names are still
        // written.
        fillBackground(node, m, size, opacity);
        fillProgress(node, m, size, color, opacity);
        outline(m, size, color, opacity);
        if (auto text = _textShown ? textOf(node, opacity) : std::nullopt) {
            drawText(m, size, *text);
        }
        drawPictureName(node, m, size, color, opacity);
    }

    void boxPath(const cairo_matrix_t& m, double width, double height) {
        // The matrix stays set on return, so a caller that fills or clips works in node units and
        // one that wants pixel units resets it afterwards.
        cairo_set_matrix(_cr, &m);
        cairo_new_path(_cr);
        cairo_rectangle(_cr, 0, 0, width, height);
    }

    void fillBackground(const Node* node, const cairo_matrix_t& m, const Size& size,
                        double opacity) {
        if (dynamic_cast<const LayerColor*>(node)) {
            // The layer's opacity is its fill's alpha, already in the displayed opacity.
            boxPath(m, size.width, size.height);
            setSource(_cr, toRgb(node->getDisplayedColor()), opacity);
            cairo_fill(_cr);
            return;
        }
        auto* layout = dynamic_cast<const ui::Layout*>(node);
        if (!layout) {
            return;
        }
        // Both opacities multiply: a background at 51 on a node shown at half opacity is filled
        // with 51 / 255 * 0.5 = 0.1.
        const double alpha = layout->getBackGroundColorOpacity() / 255.0 * opacity;
        switch (layout->getBackGroundColorType()) {
            case ui::Layout::BackGroundColorType::NONE:
                return;
            case ui::Layout::BackGroundColorType::SOLID:
                boxPath(m, size.width, size.height);
                setSource(_cr, toRgb(layout->getBackGroundColor()), alpha);
                cairo_fill(_cr);
                return;
            case ui::Layout::BackGroundColorType::GRADIENT: {
                boxPath(m, size.width, size.height);
                // From the start colour at the top to the end colour at the bottom.
                cairo_pattern_t* gradient = cairo_pattern_create_linear(0, size.height, 0, 0);
                const Rgb start = toRgb(layout->getBackGroundStartColor());
                const Rgb end = toRgb(layout->getBackGroundEndColor());
                cairo_pattern_add_color_stop_rgba(gradient, 0, start.r, start.g, start.b, alpha);
                cairo_pattern_add_color_stop_rgba(gradient, 1, end.r, end.g, end.b, alpha);
                cairo_set_source(_cr, gradient);
                cairo_fill(_cr);
                // The context holds its own reference to the pattern it was given, so this gives
                // up only the one from its creation.
                cairo_pattern_destroy(gradient);
                return;
            }
        }
    }

    // The part of a bar, slider or progress timer that is full.
    void fillProgress(const Node* node, const cairo_matrix_t& m, const Size& size, const Rgb& color,
                      double opacity) {
        // Starts as the full box; each kind of node moves only the edges its progress changes, and
        // nodes without progress return before the fill.
        double minX = 0, maxX = size.width, minY = 0, maxY = size.height;
        if (auto* bar = dynamic_cast<const ui::LoadingBar*>(node)) {
            // A 200 wide bar at 25 percent has 50 units filled: 0 to 50 normally, 150 to 200 when
            // its direction is RIGHT.
            const double filled = size.width * bar->getPercent() / 100;
            if (bar->getDirection() == ui::LoadingBar::Direction::RIGHT) {
                minX = size.width - filled;
            } else {
                maxX = filled;
            }
        } else if (auto* slider = dynamic_cast<const ui::Slider*>(node)) {
            // Guards the division below; a slider without a positive maximum shows no filled part.
            if (slider->getMaxPercent() <= 0) {
                return;
            }
            maxX = size.width *
                   std::clamp(static_cast<double>(slider->getPercent()) / slider->getMaxPercent(),
                              0.0, 1.0);
        } else if (auto* timer = dynamic_cast<const ui::ProgressTimer*>(node)) {
            const double done = std::clamp(timer->getPercentage() / 100.0, 0.0, 1.0);
            const Vec2 mid = timer->getMidpoint();
            if (!std::isfinite(mid.x) || !std::isfinite(mid.y)) {
                return;
            }
            if (timer->getType() == ui::ProgressTimer::Type::RADIAL) {
                fillSweep(m, size, mid, done, timer->isReverseDirection(), color, opacity);
                return;
            }
            // Along each axis the bar grows from the midpoint at the change rate (0: full).
            auto span = [&](double midpoint, double rate, double full, double& lo, double& hi) {
                midpoint = std::clamp(midpoint, 0.0, 1.0);
                // A rate that is not finite counts as 1, full growth, because clamp would let a
                // NaN through.
                rate = std::isfinite(rate) ? std::clamp(rate, 0.0, 1.0) : 1.0;
                // The share of the axis that shows: with rate 0 it is 1 whatever the progress,
                // with rate 1 it is the progress itself. Half done at rate 0.5 shows 0.75.
                const double shown = done * rate + (1 - rate);
                // Both ends grow away from the midpoint in proportion to the room on their side.
                // On 200 units with midpoint 0.25 and half shown, the bar runs from 25 to 125;
                // fully shown it runs from 0 to 200.
                lo = full * (midpoint - midpoint * shown);
                hi = full * (midpoint + (1 - midpoint) * shown);
            };
            const Vec2 rate = timer->getBarChangeRate();
            span(mid.x, rate.x, size.width, minX, maxX);
            span(mid.y, rate.y, size.height, minY, maxY);
        } else {
            return;
        }
        // Nothing is drawn for zero progress, and a NaN edge fails the comparison as well.
        if (maxX > minX && maxY > minY) {
            cairo_set_matrix(_cr, &m);
            cairo_new_path(_cr);
            cairo_rectangle(_cr, minX, minY, maxX - minX, maxY - minY);
            setSource(_cr, color, kProgressAlpha * opacity);
            cairo_fill(_cr);
        }
    }

    // A radial progress: a sweep about the midpoint from twelve o'clock, clockwise unless
    // reversed, cut to the box.
    void fillSweep(const cairo_matrix_t& m, const Size& size, const Vec2& midpoint, double done,
                   bool reverse, const Rgb& color, double opacity) {
        if (done <= 0) {
            return;
        }
        const double cx = size.width * std::clamp(midpoint.x, 0.0f, 1.0f);
        const double cy = size.height * std::clamp(midpoint.y, 0.0f, 1.0f);
        // The box's diagonal: with the midpoint clamped into the box no corner lies farther away,
        // so the wedge reaches them all and the clip trims the rest.
        const double radius = std::hypot(size.width, size.height);
        const double start = std::numbers::pi / 2;
        // A quarter done sweeps 90 degrees: without reversal from twelve to three o'clock, which
        // with a central midpoint fills the top right quarter.
        const double sweep = 2 * std::numbers::pi * done;
        cairo_save(_cr);
        boxPath(m, size.width, size.height);
        cairo_clip(_cr);
        cairo_new_path(_cr);
        cairo_move_to(_cr, cx, cy);
        // Node space runs y up, so clockwise is the way of falling angles.
        if (reverse) {
            cairo_arc(_cr, cx, cy, radius, start, start + sweep);
        } else {
            cairo_arc_negative(_cr, cx, cy, radius, start, start - sweep);
        }
        cairo_close_path(_cr);
        setSource(_cr, color, kProgressAlpha * opacity);
        cairo_fill(_cr);
        cairo_restore(_cr);
    }

    // The box edge, one image pixel wide whatever the node's scale.
    void outline(const cairo_matrix_t& m, const Size& size, const Rgb& color, double opacity) {
        boxPath(m, size.width, size.height);
        // The path was fixed in image pixels when it was built, so it stays in place while the
        // line width is now measured in pixels. Stroking under the node's matrix would make the
        // line thicker or thinner with its scale.
        cairo_identity_matrix(_cr);
        cairo_set_line_width(_cr, 1);
        setSource(_cr, color, opacity);
        cairo_stroke(_cr);
    }

    // Compares with direct children only. A match means the child draws the text itself, and
    // textOf then leaves it out of the parent so that it is not printed twice.
    static bool childShowsText(const Node* node, const std::string& text) {
        for (const auto* list : {&node->getProtectedChildren(), &node->getChildren()}) {
            for (const Node* child : *list) {
                if (child->getDisplayText() == text) {
                    return true;
                }
            }
        }
        return false;
    }

    // The text the node shows, if any; a button's title is its title label's to draw.
    static std::optional<TextBlock> textOf(const Node* node, double opacity) {
        TextBlock block;
        if (auto* label = dynamic_cast<const Label*>(node)) {
            if (label->getLines().empty()) {
                return std::nullopt;
            }
            block.text = label->getString();
            block.format = label->getTextFormat();
            block.vAlignment = label->getVerticalAlignment();
            const Color4B& textColor = label->getTextColor();
            const Color3B tint = label->getDisplayedColor();
            // Multiplies the text colour by the node's tint, both in bytes, so 255 * 255 = 65025
            // brings the product to 0..1: 255 tinted with 51 gives 0.2.
            block.color = {textColor.r * tint.r / 65025.0, textColor.g * tint.g / 65025.0,
                           textColor.b * tint.b / 65025.0};
            block.alpha = textColor.a / 255.0 * opacity;
            if (label->isOutlineEnabled()) {
                block.outlineColor = toRgb(label->getOutlineColor().rgb());
                block.outlineAlpha = label->getOutlineColor().a / 255.0 * opacity;
                block.outlineSize = label->getOutlineSize();
            }
            return block;
        }
        if (auto* editBox = dynamic_cast<const ui::EditBox*>(node)) {
            const bool placeholder = editBox->getText().empty();
            // An empty edit box shows its placeholder, with the placeholder's own colour below;
            // when that is empty too there is no text to draw.
            std::string text = placeholder ? editBox->getPlaceHolder() : editBox->getText();
            if (text.empty()) {
                return std::nullopt;
            }
            // Applies to typed text; a placeholder is shown as it is. The stars count code points,
            // so a letter of two bytes still gives one star.
            if (!placeholder && editBox->getInputFlag() == ui::EditBox::InputFlag::PASSWORD) {
                // A password is never shown, only how long it is.
                text.assign(utf8CodePointCount(text), '*');
            }
            block.text = std::move(text);
            const auto fontSize = static_cast<float>(editBox->getFontSize());
            block.format = {fontSize, fontSize * kPlainLineHeight, 0, TextHAlignment::LEFT};
            const Color4B& c =
                placeholder ? editBox->getPlaceholderFontColor() : editBox->getFontColor();
            block.color = toRgb(c.rgb());
            block.alpha = c.a / 255.0 * opacity;
            return block;
        }
        std::string text = node->getDisplayText();
        // This path serves the remaining node types, in white, centred and at the plain text size,
        // as TextBlock's defaults set it.
        if (text.empty() || childShowsText(node, text)) {
            return std::nullopt;
        }
        block.text = std::move(text);
        block.alpha = opacity;
        return block;
    }

    // The text laid out in the box (see placeText); a line wider than the box is squeezed to
    // fit.
    void drawText(const cairo_matrix_t& m, const Size& size, const TextBlock& text) {
        // The limits apply to the size on the image, not in node units: 14 unit text on a node
        // shown at 0.03 comes to 0.42 pixels and is left out.
        const double pixels = text.format.fontSize * pixelScale(m);
        if (!std::isfinite(pixels) || pixels < kMinTextPixels || pixels > kMaxTextPixels ||
            !std::isfinite(text.format.lineHeight)) {
            return;
        }
        const TextLayout layout(text.text, text.format);
        if (layout.lines().empty()) {
            return;
        }
        const TextPlacement place =
            placeText(size, layout.size(), text.format.alignment, text.vAlignment);
        cairo_set_matrix(_cr, &m);
        // Text runs down from the top of the box.
        cairo_translate(_cr, place.x, size.height - place.top);
        // Node space runs y up while the layout runs down, so y is turned over; together with the
        // turn in the world-to-image matrix the glyphs stand upright. The squeeze narrows x alone
        // and keeps the line height.
        cairo_scale(_cr, place.squeeze, -1);
        if (text.outlineSize > 0 && text.outlineAlpha > 0) {
            cairo_new_path(_cr);
            layout.addPath(_cr);
            // A stroke is centred on the glyph's edge and the fill painted next covers its inner
            // half, so the width is doubled: an outline of 2 is stroked 4 wide and shows 2 outside
            // the letters.
            cairo_set_line_width(_cr, 2 * text.outlineSize);
            cairo_set_line_join(_cr, CAIRO_LINE_JOIN_ROUND);
            setSource(_cr, text.outlineColor, text.outlineAlpha);
            cairo_stroke(_cr);
            // The join belongs to the context and would otherwise round the corners of boxes
            // stroked later.
            cairo_set_line_join(_cr, CAIRO_LINE_JOIN_MITER);
        }
        setSource(_cr, text.color, text.alpha);
        layout.draw(_cr);
    }

    static std::string pictureName(const Node* node) {
        if (auto* sprite = dynamic_cast<const Sprite*>(node)) {
            // The frame's name goes before the texture's, and a texture gives only the last part
            // of its path, which is more likely to fit the box.
            if (sprite->getSpriteFrame()) {
                return sprite->getSpriteFrame()->getName();
            }
            if (sprite->getTexture()) {
                return std::filesystem::path(sprite->getTexture()->getFileName())
                    .filename()
                    .string();
            }
        } else if (auto* scale9 = dynamic_cast<const Scale9Sprite*>(node)) {
            if (scale9->getSpriteFrame()) {
                return scale9->getSpriteFrame()->getName();
            }
        } else if (auto* layout = dynamic_cast<const ui::Layout*>(node)) {
            return layout->getBackGroundImage();
        }
        return {};
    }

    // Where a name of this size stands with its top left corner at (x, y), padding included.
    PixelBox nameBox(const std::string& text, double pixels, double x, double y) {
        // Measured without a node matrix, so the results are image pixels. This changes the
        // context's matrix and font size, and the caller has to set its own matrix again before
        // drawing in node units.
        cairo_identity_matrix(_cr);
        cairo_set_font_size(_cr, pixels);
        cairo_font_extents_t font;
        cairo_font_extents(_cr, &font);
        cairo_text_extents_t extents;
        cairo_text_extents(_cr, text.c_str(), &extents);
        // Takes the advance and the font's own height rather than the ink, so names of one size
        // get boxes of equal height. An advance of 30 with ascent 9 and descent 2 gives a box of
        // 34 by 15.
        return {x, y, x + extents.x_advance + 2 * kNamePaddingPixels,
                y + font.ascent + font.descent + 2 * kNamePaddingPixels};
    }

    // Writes a name inside its box (see nameBox).
    void writeName(const std::string& text, const PixelBox& box, double pixels, const Rgb& color,
                   double alpha) {
        cairo_identity_matrix(_cr);
        // Set again because other names may have been measured since this box was; the size must
        // be the one given to nameBox or the text will not match its box.
        cairo_set_font_size(_cr, pixels);
        cairo_font_extents_t font;
        cairo_font_extents(_cr, &font);
        setSource(_cr, color, alpha);
        cairo_new_path(_cr);
        // Cairo places text by its baseline, which lies one ascent below the padded top edge.
        cairo_move_to(_cr, box.minX + kNamePaddingPixels,
                      box.minY + kNamePaddingPixels + font.ascent);
        cairo_show_text(_cr, text.c_str());
    }

    // True, and the place taken, when no name drawn before stands there.
    bool claimNamePlace(const PixelBox& box) {
        // Compares with each place taken so far, the caption's among them. The first name painted
        // keeps its place, and the places of the root's tree also hold for the overlay.
        for (const PixelBox& taken : _names) {
            if (taken.overlaps(box)) {
                return false;
            }
        }
        _names.push_back(box);
        return true;
    }

    // The image-pixel rectangle around a node-space rectangle.
    static PixelBox imageBounds(const cairo_matrix_t& m, const Rect& local) {
        // Starts inside out, so that the first corner sets all four edges.
        PixelBox box{INFINITY, INFINITY, -INFINITY, -INFINITY};
        // All four corners are needed because a rotation can make any of them the outermost: a
        // square of side 10 turned by 45 degrees has bounds about 14.1 wide and high.
        for (auto [x, y] : {std::pair{local.getMinX(), local.getMinY()},
                            std::pair{local.getMaxX(), local.getMinY()},
                            std::pair{local.getMinX(), local.getMaxY()},
                            std::pair{local.getMaxX(), local.getMaxY()}}) {
            double px = x, py = y;
            cairo_matrix_transform_point(&m, &px, &py);
            box.minX = std::min(box.minX, px), box.maxX = std::max(box.maxX, px);
            box.minY = std::min(box.minY, py), box.maxY = std::max(box.maxY, py);
        }
        return box;
    }

    // Small, at the top left inside the box and clipped to it; left out when it does not fit
    // the box or would print over a name drawn before.
    void drawPictureName(const Node* node, const cairo_matrix_t& m, const Size& size,
                         const Rgb& color, double opacity) {
        const std::string name = utf16ToUtf8(utf8ToUtf16(pictureName(node)));
        if (name.empty()) {
            return;
        }
        const PixelBox bounds = imageBounds(m, Rect(Vec2::ZERO, size));
        const PixelBox box = nameBox(name, kPictureNamePixels, bounds.minX, bounds.minY);
        // The claim comes last because it records the place when it succeeds; a name too large for
        // its box must not block the spot for another.
        if (box.maxX > bounds.maxX || box.maxY > bounds.maxY || !claimNamePlace(box)) {
            return;
        }
        cairo_save(_cr);
        // The fit was tested against the upright bounds, whose corner can lie outside a rotated
        // box, so the name is also clipped to the box itself.
        boxPath(m, size.width, size.height);
        cairo_clip(_cr);
        writeName(name, box, kPictureNamePixels, color, opacity);
        cairo_restore(_cr);
    }

    // Each shown slot's attachment as a small box at its bone, tinted with the slot's colour,
    // with the attachment's name in it unless another name already stands there.
    void drawSkeleton(const SkeletonAnimation& skeleton, const cairo_matrix_t& m, double opacity) {
        const auto& bones = skeleton.getSkeletonData()->getBones();
        for (const SkeletonSlot& slot : skeleton.getSlots()) {
            const Color4B& tint = slot.getColor();
            const int bone = slot.getData().bone;
            // Leaves out slots without an attachment, fully transparent ones and those whose bone
            // number is not an index into the bone list, which guards the lookups below.
            if (slot.getAttachmentName().empty() || tint.a == 0 || bone < 0 ||
                static_cast<size_t>(bone) >= bones.size()) {
                continue;
            }
            double x = bones[static_cast<size_t>(bone)].world.x;
            double y = bones[static_cast<size_t>(bone)].world.y;
            // Bone positions are taken as lying in the skeleton node's own space, so the node's
            // matrix brings them to image pixels.
            cairo_matrix_transform_point(&m, &x, &y);
            const std::string name = utf16ToUtf8(utf8ToUtf16(slot.getAttachmentName()));
            // Measured at the origin, so maxX and maxY are the box's width and height. A box of 34
            // by 15 about a bone at (100, 50) then spans 83 to 117 and 42.5 to 57.5.
            PixelBox box = nameBox(name, kPictureNamePixels, 0, 0);
            const double halfWidth = box.maxX / 2, halfHeight = box.maxY / 2;
            box = {x - halfWidth, y - halfHeight, x + halfWidth, y + halfHeight};
            if (!std::isfinite(x) || !std::isfinite(y) || box.maxX < 0 || box.maxY < 0 ||
                box.minX > _width || box.minY > _height) {
                continue;
            }
            const Rgb color = toRgb(tint.rgb());
            const double alpha = tint.a / 255.0 * opacity;
            cairo_identity_matrix(_cr);
            cairo_new_path(_cr);
            cairo_rectangle(_cr, box.minX, box.minY, box.maxX - box.minX, box.maxY - box.minY);
            setSource(_cr, color, kSlotFillAlpha * alpha);
            // The path is kept so that the same rectangle can be stroked as the border.
            cairo_fill_preserve(_cr);
            cairo_set_line_width(_cr, 1);
            setSource(_cr, color, alpha);
            cairo_stroke(_cr);
            // The box is already drawn by now; a taken place costs the slot its name only.
            if (claimNamePlace(box)) {
                writeName(name, box, kPictureNamePixels, {1, 1, 1}, alpha);
            }
        }
    }

    void drawPrimitives(const DrawNode& node, const cairo_matrix_t& m, double opacity) {
        cairo_set_matrix(_cr, &m);
        for (const DrawNode::Primitive& p : node.getPrimitives()) {
            // One point that is not finite drops the whole primitive. The test for emptiness comes
            // with it because the code below reads the first point directly.
            bool finite = !p.points.empty() && std::isfinite(p.thickness);
            for (const Vec2& v : p.points) {
                finite = finite && std::isfinite(v.x) && std::isfinite(v.y);
            }
            if (!finite) {
                continue;
            }
            cairo_new_path(_cr);
            if (p.kind == DrawNode::Kind::Dot) {
                // A dot takes its thickness as its radius, and the absolute value keeps a negative
                // one from giving a negative radius.
                cairo_arc(_cr, p.points[0].x, p.points[0].y, std::fabs(p.thickness), 0,
                          2 * std::numbers::pi);
            } else {
                cairo_move_to(_cr, p.points[0].x, p.points[0].y);
                for (size_t i = 1; i < p.points.size(); ++i) {
                    cairo_line_to(_cr, p.points[i].x, p.points[i].y);
                }
                // Closing adds the last edge to the stroke. Segments and lines stay open, so that
                // they are not drawn back to their start.
                if (p.kind != DrawNode::Kind::Segment && p.kind != DrawNode::Kind::Line) {
                    cairo_close_path(_cr);
                }
            }
            if (p.fillColor.a > 0) {
                // These components go to cairo undivided, unlike the byte colours elsewhere; only
                // the alpha takes the node's opacity.
                cairo_set_source_rgba(_cr, p.fillColor.r, p.fillColor.g, p.fillColor.b,
                                      p.fillColor.a * opacity);
                cairo_fill_preserve(_cr);
            }
            if (p.lineColor.a > 0 && p.thickness > 0) {
                // A segment's thickness is a radius: 3 gives a stroke 6 wide with round ends of
                // radius 3. For the other kinds it is the full line width, with flat ends.
                const bool segment = p.kind == DrawNode::Kind::Segment;
                cairo_set_line_width(_cr, segment ? 2 * p.thickness : p.thickness);
                cairo_set_line_cap(_cr, segment ? CAIRO_LINE_CAP_ROUND : CAIRO_LINE_CAP_BUTT);
                cairo_set_source_rgba(_cr, p.lineColor.r, p.lineColor.g, p.lineColor.b,
                                      p.lineColor.a * opacity);
                cairo_stroke_preserve(_cr);
            }
        }
        // The last primitive's path was preserved and its cap may be round; both are cleared so
        // that later drawing does not inherit them.
        cairo_new_path(_cr);
        cairo_set_line_cap(_cr, CAIRO_LINE_CAP_BUTT);
    }

    cairo_t* _cr;
    // Maps world space, y up, to image pixels, y down; each node's matrix is its world transform
    // followed by this one.
    cairo_matrix_t _worldToImage;
    int _width;
    int _height;
    // Covers labels, edit boxes and other display texts; the caption and the picture and
    // attachment names do not depend on it.
    bool _textShown;
    std::string _caption;
    // Where names stand already (the caption's place first), so that no name prints over
    // another.
    std::vector<PixelBox> _names;
};

}  // namespace

SnapshotRenderer::SnapshotRenderer(const Rect& area, float scaleX, float scaleY)
    : _area(area), _scaleX(scaleX), _scaleY(scaleY) {
    // The small amount taken off keeps float noise from adding a column: 100.0004 stays 100
    // pixels, while a real fraction such as 100.4 still rounds up to 101.
    const double width = std::ceil(static_cast<double>(area.size.width) * scaleX - 1e-3);
    const double height = std::ceil(static_cast<double>(area.size.height) * scaleY - 1e-3);
    // Tested on doubles before the conversion to int, which is undefined for values out of range.
    // A NaN fails the comparisons, and the product cannot overflow as an int product could. An
    // area that fails leaves the size members untouched.
    const bool usable = std::isfinite(scaleX) && std::isfinite(scaleY) && scaleX > 0 &&
                        scaleY > 0 && std::isfinite(area.origin.x) &&
                        std::isfinite(area.origin.y) && width >= 1 && height >= 1 &&
                        width <= kMaxImageSide && height <= kMaxImageSide &&
                        width * height <= static_cast<double>(kMaxImagePixels);
    if (usable) {
        _width = static_cast<int>(width);
        _height = static_cast<int>(height);
    }
}

SnapshotRenderer SnapshotRenderer::forScreen() {
    Director* director = Director::getInstance();
    const Rect area(director->getVisibleOrigin(), director->getVisibleSize());
    if (GLView* view = director->getOpenGLView()) {
        return SnapshotRenderer(area, view->getScaleX(), view->getScaleY());
    }
    // Without a view there is no screen scale to take, so the constructor's defaults apply.
    return SnapshotRenderer(area);
}

Rect SnapshotRenderer::toImagePixels(const Rect& world) const {
    const float left = (world.getMinX() - _area.origin.x) * _scaleX;
    // Measured down from the area's top edge to the rectangle's top edge. With an area from y 0 to
    // 100 at scale 2, a rectangle from 10 to 30 gets top (100 - 30) * 2 = 140 and height 40. The
    // result is neither rounded nor cut to the image.
    const float top = (_area.getMaxY() - world.getMaxY()) * _scaleY;
    return Rect(left, top, world.size.width * _scaleX, world.size.height * _scaleY);
}

SnapshotImage SnapshotRenderer::renderToImage(const Node* root, const Node* overlay) const {
    // The image keeps its rows without padding, so cairo's own row length has to be exactly four
    // bytes a pixel; otherwise the surface could not use the buffer directly. A zero width marks
    // an area the constructor refused.
    if (_width == 0 || cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, _width) != _width * 4) {
        return {};
    }
    SnapshotImage image(_width, _height, _background);
    // The surface draws straight into the image's pixels and does not own them, so the image must
    // stay alive and unresized until the surface is destroyed.
    cairo_surface_t* surface =
        cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(image.data()),
                                            CAIRO_FORMAT_ARGB32, _width, _height, _width * 4);
    cairo_t* cr = cairo_create(surface);
    // World y runs up, image rows down.
    cairo_matrix_t worldToImage;
    // Gives x' = (x - left) * scaleX and y' = (top - y) * scaleY. With a 100 high area from y 0 at
    // scale 2, world y 100 lands on row 0 and world y 0 on row 200.
    cairo_matrix_init(&worldToImage, _scaleX, 0, 0, -_scaleY, -_area.origin.x * _scaleX,
                      (static_cast<double>(_area.origin.y) + _area.size.height) * _scaleY);
    {
        TreePainter painter(cr, worldToImage, _width, _height, _textShown);
        // One painter serves both trees, so the overlay's names keep clear of the root's. A null
        // root or overlay paints nothing.
        painter.reserveCaption(_caption);
        painter.paint(root);
        painter.paint(overlay);
        painter.paintCaption();
    }
    // Cairo keeps the first error on the context, so this one test covers all drawing; it has to
    // be read before the context is destroyed.
    const bool drawn = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
    cairo_destroy(cr);
    // Completes any pending drawing in the pixel buffer before the image is read.
    cairo_surface_flush(surface);
    cairo_surface_destroy(surface);
    return drawn ? image : SnapshotImage();
}

bool SnapshotRenderer::renderToPng(const Node* root, const std::string& path, const Node* overlay,
                                   std::string* failure) const {
    const SnapshotImage image = renderToImage(root, overlay);
    if (image.isEmpty()) {
        if (failure) {
            *failure = "no picture of " + std::to_string(_width) + " x " + std::to_string(_height) +
                       " pixels could be drawn";
        }
        return false;
    }
    // From here savePng fills in the reason itself, be it a failed encoding or a failed write.
    return image.savePng(path, failure);
}

bool SnapshotRenderer::renderScene(const std::string& path, const std::string& caption,
                                   std::string* failure) {
    // Asks whether a director exists before calling getInstance, so that without one this ends in
    // the plain failure below.
    const Scene* scene =
        Director::hasInstance() ? Director::getInstance()->getRunningScene() : nullptr;
    if (!scene) {
        if (failure) {
            *failure = "no scene runs";
        }
        return false;
    }
    SnapshotRenderer renderer = forScreen();
    renderer.setCaption(caption);
    // The notification node goes in as the overlay and is therefore painted above the scene but
    // below the caption.
    return renderer.renderToPng(scene, path, Director::getInstance()->getNotificationNode(),
                                failure);
}

}  // namespace engine
