/*
 * Runs one gallery case and turns what its screen shows into lists of worded problems. runCase
 * builds the screen, lets its frames pass and then calls the checks in turn. The edge checks walk
 * the node tree directly, while the overlap and contrast checks read a DrawingWalk, which numbers
 * nodes in drawing order so that it is known what lies over what. The checks work on boxes in
 * world space and can add a mark beside each problem. setKnownApart comes after the overlap, edge
 * and contrast checks, because it sorts their finished wording. That wording is matched by
 * substring against the allowance lists, so changing a format here also changes which entries
 * apply.
 */
#include "gallery/gallery_checks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <regex>

#include "engine/render/snapshot_renderer.h"
#include "engine/runtime/director.h"
#include "engine/scene/clipping_node.h"
#include "engine/scene/label.h"
#include "engine/scene/scale9_sprite.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "engine/scene/sprite_frame_cache.h"
#include "engine/scene/texture_cache.h"
#include "engine/testing/node_query.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "engine/ui/widget.h"
#include "gallery/gallery_session.h"
#include "game/core/data/game_options.h"
#include "game/core/screens/error_cache.h"

namespace gallery {

namespace {

// Keys of the string tables are upper snake case with at least one underscore; a format key
// may end in a lower-case code ("LANGUAGE_en").
const std::regex kKeyShape("[A-Z][A-Z0-9]*(_[A-Za-z0-9%]+)+");
// WCAG's least contrast for large text.
constexpr double kMinimumContrast = 3.0;

// The allowance entries quote this form, such as gdLabel "time": the type name, a space, then the
// node's name in quotes when it has one.
std::string describeNode(const engine::Node* node) {
    std::string text = node->getTypeName();
    if (!node->getName().empty()) {
        text += " \"" + node->getName() + "\"";
    }
    return text;
}

// Touching the edge is outside: nothing of the node shows.
bool overlaps(const engine::Rect& a, const engine::Rect& b) {
    return a.getMinX() < b.getMaxX() && b.getMinX() < a.getMaxX() && a.getMinY() < b.getMaxY() &&
           b.getMinY() < a.getMaxY();
}

// The edge checks stop descending at such a node, since content scrolled out of it is hidden
// anyway. An inverted clipping node counts here too, although clipOf gives no area for it.
bool clips(const engine::Node* node) {
    if (dynamic_cast<const engine::ClippingNode*>(node)) {
        return true;
    }
    const auto* widget = dynamic_cast<const engine::ui::Widget*>(node);
    return widget && widget->isClippingEnabled();
}

// Protected children first, as the tree dump shows them.
std::vector<engine::Node*> childrenOf(const engine::Node* node) {
    // A copy, so that the ordinary children can be appended without changing the node's own list.
    std::vector<engine::Node*> children = node->getProtectedChildren();
    children.insert(children.end(), node->getChildren().begin(), node->getChildren().end());
    return children;
}

// Strips spaces only; tabs and line breaks stay. Text made of nothing but spaces comes back empty.
std::string trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) {
        return {};
    }
    // For "  ab " the first letter is at 2 and the last at 3, so the length is 3 - 2 + 1 = 2.
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Pictures opaque enough to hide what lies under them.
bool hidesWhatIsUnder(const engine::Node* node) {
    const bool picture = dynamic_cast<const engine::Sprite*>(node) ||
                         dynamic_cast<const engine::Scale9Sprite*>(node) ||
                         dynamic_cast<const engine::ui::ImageView*>(node);
    // A colour layer has to be more opaque than a picture to count (200 of 255 against 128). What
    // decides is the node's displayed opacity, not the pixels of its picture.
    const bool layer = dynamic_cast<const engine::LayerColor*>(node);
    const int opacity = node->getDisplayedOpacity();
    return (picture && opacity >= 128) || (layer && opacity >= 200);
}

// setKnownApart strips this text with a regular expression written for exactly this shape, for
// example "(12.0, 30.5 100.0 x 20.0)". Change the two together, or known faults stop matching.
std::string describeBox(const engine::Rect& box) {
    char text[96];
    std::snprintf(text, sizeof text, "(%.1f, %.1f %.1f x %.1f)", box.getMinX(), box.getMinY(),
                  box.size.width, box.size.height);
    return text;
}

// Boxes that do not meet give a size of 0, never a negative one: for x ranges 0 to 10 and 20 to 30
// the raw width is 10 - 20 = -10, raised to 0. Callers therefore test the size to learn whether
// anything is shared.
engine::Rect intersection(const engine::Rect& a, const engine::Rect& b) {
    const float minX = std::max(a.getMinX(), b.getMinX());
    const float minY = std::max(a.getMinY(), b.getMinY());
    const float maxX = std::min(a.getMaxX(), b.getMaxX());
    const float maxY = std::min(a.getMaxY(), b.getMaxY());
    return engine::Rect(minX, minY, std::max(maxX - minX, 0.0f), std::max(maxY - minY, 0.0f));
}

// Shared edges count as inside, so a box contains itself.
bool contains(const engine::Rect& outer, const engine::Rect& inner) {
    return outer.getMinX() <= inner.getMinX() && outer.getMinY() <= inner.getMinY() &&
           outer.getMaxX() >= inner.getMaxX() && outer.getMaxY() >= inner.getMaxY();
}

// A rectangle of node space in world space (the box around its corners).
engine::Rect toWorld(const engine::Node* node, const engine::Rect& local) {
    // All four corners are needed because a turned node's extremes may lie at any of them: a 100 x
    // 100 square turned by 45 degrees needs a box about 141 wide.
    const engine::Vec2 corners[] = {
        node->convertToWorldSpace(engine::Vec2(local.getMinX(), local.getMinY())),
        node->convertToWorldSpace(engine::Vec2(local.getMaxX(), local.getMinY())),
        node->convertToWorldSpace(engine::Vec2(local.getMinX(), local.getMaxY())),
        node->convertToWorldSpace(engine::Vec2(local.getMaxX(), local.getMaxY())),
    };
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const engine::Vec2& corner : corners) {
        minX = std::min(minX, corner.x);
        maxX = std::max(maxX, corner.x);
        minY = std::min(minY, corner.y);
        maxY = std::max(maxY, corner.y);
    }
    return engine::Rect(minX, minY, maxX - minX, maxY - minY);
}

// The area a clipping node lets through, in world space.
std::optional<engine::Rect> clipOf(const engine::Node* node) {
    // Tested before clips(), which is true for clipping nodes as well and would use the content
    // size instead of the clipper's own rectangle.
    if (auto* clipper = dynamic_cast<const engine::ClippingNode*>(node)) {
        // An inverted clipper shows what lies outside its shape, which one rectangle cannot
        // describe, so it sets no limit.
        if (clipper->isInverted()) {
            return std::nullopt;
        }
        // A clipper that gives no rectangle falls back to the default one rather than to "no
        // clip", so its content is not taken as fully shown.
        return clipper->getClippingRect().value_or(engine::Rect());
    }
    if (clips(node)) {
        return toWorld(node, engine::Rect(engine::Vec2::ZERO, node->getContentSize()));
    }
    return std::nullopt;
}

// "gdLabel "title" "Level"", or with the nearest named ancestor when the node has no name.
std::string describeText(const engine::Node* node, const std::string& text) {
    // For an unnamed label the ancestor follows the text, so a known-fault entry that runs on to
    // "overlaps" or "contrast" has to include the " in ..." part as well.
    std::string description = describeNode(node) + " \"" + trimmed(text) + "\"";
    if (node->getName().empty()) {
        for (const engine::Node* up = node->getParent(); up; up = up->getParent()) {
            if (!up->getName().empty()) {
                return description + " in " + describeNode(up);
            }
        }
    }
    return description;
}

// Text as the screen draws it: the label, who it belongs to, and where its glyphs stand in
// world space, cut to the clipping around it.
struct DrawnText {
    // Borrowed from the tree: the entry is usable only while the node lives.
    const engine::Label* label;
    // "gdLabel \"title\" \"Level\"" or, unnamed, with its nearest named ancestor.
    std::string description;
    engine::Rect box;
    // Drawing order in the picture.
    size_t order;
};

// Something drawn that can hide text: its box, drawing order, and whether it is a picture
// (the snapshots draw its outline, not its colours) or a colour fill.
struct Cover {
    engine::Rect box;
    // Counted by the same counter as DrawnText::order, so the two can be compared directly.
    size_t order;
    bool picture;
};

// Walks the tree in the snapshots' drawing order: children below z 0 (protected first), the
// node, then the others.
class DrawingWalk {
  public:
    // Filled in drawing order, so an earlier entry always has the smaller order. overlappingTexts
    // relies on this when it looks for covers between two texts.
    std::vector<DrawnText> texts;
    std::vector<Cover> covers;

    void visit(const engine::Node* node, std::optional<engine::Rect> clip) {
        // An invisible node takes its whole subtree with it. A node with opacity 0 does not:
        // draw() skips only the node itself, and its children are still visited.
        if (!node->isVisible()) {
            return;
        }
        std::optional<engine::Rect> inner = clip;
        if (const auto own = clipOf(node)) {
            // Nested clips narrow each other: a child shows only where every clipping area around
            // it lets it through.
            inner = clip ? intersection(*clip, *own) : *own;
        }
        visitChildren(node, true, inner);
        // The node itself is cut by the clip around it, not by its own, which applies to its
        // children only.
        draw(node, clip);
        visitChildren(node, false, inner);
    }

  private:
    void visitChildren(const engine::Node* node, bool below,
                       const std::optional<engine::Rect>& clip) {
        // The z order only decides which side of the parent a child falls on. Within a side,
        // children are taken in the order of their lists, protected ones first.
        for (const auto* list : {&node->getProtectedChildren(), &node->getChildren()}) {
            for (const engine::Node* child : *list) {
                if ((child->getLocalZOrder() < 0) == below) {
                    visit(child, clip);
                }
            }
        }
    }

    void draw(const engine::Node* node, const std::optional<engine::Rect>& clip) {
        // Every visited node takes a number, even one that draws nothing. The gaps do no harm,
        // since the numbers are only compared.
        const size_t order = _next++;
        if (node->getDisplayedOpacity() == 0) {
            return;
        }
        const engine::Size size = node->getContentSize();
        if (hidesWhatIsUnder(node) && size.width > 0 && size.height > 0) {
            // The cover is cut to the clip as well, because the part of a picture that is clipped
            // away hides nothing.
            engine::Rect box = toWorld(node, engine::Rect(engine::Vec2::ZERO, size));
            covers.push_back({clip ? intersection(box, *clip) : box, order,
                              !dynamic_cast<const engine::LayerColor*>(node)});
        }
        const auto* label = dynamic_cast<const engine::Label*>(node);
        if (!label || label->getTextColor().a == 0) {
            return;
        }
        // The box of the glyphs rather than the content size, so that empty room around a text
        // does not count as text.
        const engine::Rect glyphs = label->getTextBox();
        if (glyphs.size.width <= 0 || glyphs.size.height <= 0) {
            return;
        }
        engine::Rect box = toWorld(node, glyphs);
        if (clip) {
            box = intersection(box, *clip);
            // Text clipped away entirely is not on screen, so neither the overlap nor the contrast
            // check should see it.
            if (box.size.width <= 0 || box.size.height <= 0) {
                return;
            }
        }
        texts.push_back({label, describeText(node, label->getString()), box, order});
    }

    size_t _next = 0;
};

DrawingWalk walk(const engine::Node* root) {
    DrawingWalk walk;
    // Looks at visibility on screen, so a root under a hidden ancestor gives an empty walk, as
    // does a null root. Clipping by ancestors of the root is not counted, as the walk starts
    // without a clip.
    if (root && root->isVisibleOnScreen()) {
        walk.visit(root, std::nullopt);
    }
    return walk;
}

// The two parts may match in either order, since a and b come in drawing order, which an entry
// need not know. A case name of "*" applies to every case, and an empty part matches any text.
bool allows(const AllowedOverlap& allowed, const std::string& caseName, const DrawnText& a,
            const DrawnText& b) {
    if (allowed.caseName != "*" && allowed.caseName != caseName) {
        return false;
    }
    auto in = [](const std::string& part, const DrawnText& text) {
        return text.description.find(part) != std::string::npos;
    };
    return (in(allowed.first, a) && in(allowed.second, b)) ||
           (in(allowed.first, b) && in(allowed.second, a));
}

// sRGB to linear light, as WCAG counts it.
double linear(uint8_t channel) {
    // Scales the channel to 0..1 first. Dark values take the straight branch: 10 gives 0.0392,
    // just under the limit, and becomes about 0.0030, while 11 gives 0.0431 and takes the power
    // curve.
    const double c = channel / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(const engine::Color3B& color) {
    // The weights add up to 1, so black gives 0 and white gives 1.
    return 0.2126 * linear(color.r) + 0.7152 * linear(color.g) + 0.0722 * linear(color.b);
}

// The text's colour as drawn: its own colour tinted by the node's.
engine::Color3B drawnColor(const engine::Label& label) {
    const engine::Color4B& own = label.getTextColor();
    const engine::Color3B tint = label.getDisplayedColor();
    // The products are computed as int, so they do not overflow a byte, and the division rounds
    // down: 200 tinted by 128 gives 25600 / 255 = 100.
    return engine::Color3B(static_cast<uint8_t>(own.r * tint.r / 255),
                           static_cast<uint8_t>(own.g * tint.g / 255),
                           static_cast<uint8_t>(own.b * tint.b / 255));
}

// The middle colour, by luminance, of the image's pixels in the box (image pixels).
std::optional<engine::Color3B> medianColor(const engine::SnapshotImage& image,
                                           const engine::Rect& box) {
    // Rounds outwards to whole pixels and stays inside the image: a box from 10.2 to 12.5 covers
    // pixels 10, 11 and 12. A box wholly off the image leaves the loops empty, and the result is
    // nullopt.
    const int minX = std::max(0, static_cast<int>(std::floor(box.getMinX())));
    const int minY = std::max(0, static_cast<int>(std::floor(box.getMinY())));
    const int maxX = std::min(image.getWidth(), static_cast<int>(std::ceil(box.getMaxX())));
    const int maxY = std::min(image.getHeight(), static_cast<int>(std::ceil(box.getMaxY())));
    std::vector<std::pair<double, engine::Color3B>> pixels;
    for (int y = minY; y < maxY; ++y) {
        for (int x = minX; x < maxX; ++x) {
            const engine::Color4B pixel = image.getPixel(x, y);
            const engine::Color3B color(pixel.r, pixel.g, pixel.b);
            pixels.emplace_back(luminance(color), color);
        }
    }
    if (pixels.empty()) {
        return std::nullopt;
    }
    // With an even count this is the upper of the two middle pixels: of 4, the one at index 2. The
    // result is a colour that really occurs in the box, and a few stray pixels do not shift it as
    // they would an average.
    auto middle = pixels.begin() + static_cast<std::ptrdiff_t>(pixels.size() / 2);
    std::nth_element(pixels.begin(), middle, pixels.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    return middle->second;
}

// Reports nodes that lie wholly outside the area; those that only reach past its edge are left to
// cutAtTheEdge. The name check comes first, so an exempt node takes its subtree with it.
void collectOutside(const engine::Node* node, const engine::Rect& area,
                    const std::vector<std::string>& exempt, std::vector<std::string>& out) {
    if (!node->isVisible() ||
        std::find(exempt.begin(), exempt.end(), node->getName()) != exempt.end()) {
        return;
    }
    const engine::Size size = node->getContentSize();
    // A node without a size cannot be placed, so it is not judged itself, but its children still
    // are.
    if (size.width > 0 && size.height > 0) {
        const engine::Rect box = toWorld(node, engine::Rect(engine::Vec2::ZERO, size));
        if (!overlaps(box, area)) {
            out.push_back(describeNode(node) + " at (" + std::to_string(box.getMinX()) + ", " +
                          std::to_string(box.getMinY()) + ") size (" +
                          std::to_string(box.size.width) + ", " + std::to_string(box.size.height) +
                          ")");
            return;  // its subtree goes with it
        }
    }
    // Checked after the node's own box, so a clipping container that is off the screen is still
    // reported while its scrolled content is not.
    if (clips(node)) {
        return;
    }
    for (const engine::Node* child : childrenOf(node)) {
        collectOutside(child, area, exempt, out);
    }
}

// Keeps the order of first appearance and drops repeats, including lines already in the list. The
// search is linear, which suits short lists.
template <class T>
void addOnce(std::vector<std::string>& out, const T& items, const std::string& prefix) {
    for (const auto& item : items) {
        const std::string line = prefix + item;
        if (std::find(out.begin(), out.end(), line) == out.end()) {
            out.push_back(line);
        }
    }
}

// Adds to the report without stopping, so a case that built nothing still shows the errors and
// failed requests that may explain it.
void checkBuild(GalleryTest& session, CaseReport& report) {
    if (!report.root) {
        report.build.push_back("the case built no screen");
    }
    addOnce(report.build, session.shownErrors(), "error shown: ");
    const auto& queue = Galdora::ErrorCache::getInstance()->getQueue();
    // Starts at the number of records there were before the build, so failures recorded earlier
    // are not blamed on this case.
    for (size_t i = session.errorRecordsBeforeBuild(); i < queue.size(); ++i) {
        report.build.push_back("request failed: " + queue[i].data.requestFullUrl + " (status " +
                               std::to_string(queue[i].data.statusCode) + ")");
    }
    // A reply scripted to come later counts as answered: the screen waits as it would.
    if (session.http().heldCount() > 0) {
        std::string urls;
        // Lists every request sent, not only the held ones, so the unanswered URL has to be picked
        // out by comparing with the case's scripted replies.
        for (const auto& request : session.http().sent()) {
            urls += " " + request.url;
        }
        report.build.push_back(std::to_string(session.http().heldCount()) +
                               " request(s) without a scripted reply; sent:" + urls);
    }
}

// The key check needs a root, but the translation check runs without one, since the lookups may
// have happened before the build failed.
void checkTexts(GalleryTest& session, const GalleryCase& galleryCase, CaseReport& report) {
    if (report.root) {
        addOnce(report.texts,
                rawKeyTexts(report.root.get(), session.table(), galleryCase.literalTextsOnPurpose),
                "raw key shown: ");
    }
    std::vector<std::string> missing;
    // A key that is in the localized strings now but was not before the build is taken as one the
    // screen asked for without a translation.
    for (const auto& [key, text] : Galdora::GameOptions::getInstance()->getLocalizedStrings()) {
        if (!session.keysBeforeBuild().count(key)) {
            missing.push_back(key);
        }
    }
    addOnce(report.texts, missing, "no translation in \"" + session.language() + "\": ");
}

// Moves the problems listed as known out of the failing lists, and marks them as known.
void setKnownApart(const std::string& caseName, CaseReport& report) {
    // Boxes move with every layout change: the wording without them names the flaw.
    static const std::regex kBox(" \\(-?[0-9.]+, -?[0-9.]+ [0-9.]+ x [0-9.]+\\)");
    // Works on the problem without its boxes, so 'gdLabel "a" (1.0, 2.0 30.0 x 10.0) overlaps
    // gdLabel "b"' is compared as 'gdLabel "a" overlaps gdLabel "b"'. The case name has to be
    // equal, while the entry's wording may be just a part.
    auto isKnown = [&](const std::string& problem) {
        const std::string words = std::regex_replace(problem, kBox, "");
        return std::any_of(knownFaults().begin(), knownFaults().end(), [&](const auto& fault) {
            return fault.caseName == caseName && words.find(fault.problem) != std::string::npos;
        });
    };
    // Only these three lists are sorted. An entry in knownFaults() that words a build, picture,
    // layout or text problem has no effect.
    for (auto* list : {&report.overlaps, &report.cut, &report.contrast}) {
        for (const std::string& problem : *list) {
            if (isKnown(problem)) {
                report.known.push_back(problem);
            }
        }
        // Runs after the copying loop: the other way round, the known problems would be gone
        // before they reached report.known.
        std::erase_if(*list, isKnown);
    }
    for (Mark& mark : report.marks) {
        // A reason starts with its kind, such as "cut: ", and the problem's own wording follows
        // the first colon and space. The mark stays in the list and only its reason changes.
        const size_t colon = mark.reason.find(": ");
        if (colon != std::string::npos && isKnown(mark.reason.substr(colon + 2))) {
            mark.reason = "known, not mended yet: " + mark.reason;
        }
    }
}

}  // namespace

// The order matters: the session is prepared before the build, the frames run before the checks so
// that animations settle and replies arrive, and the known faults are set apart once the three
// lists they apply to are full.
CaseReport runCase(GalleryTest& session, const GalleryCase& galleryCase) {
    CaseReport report;
    session.startBuild();
    // A case without a build function gives a null root, which checkBuild reports, instead of an
    // exception from calling an empty std::function.
    report.root = galleryCase.build ? galleryCase.build(session) : nullptr;
    session.watchErrorsAfterBuild();
    session.runFrames(galleryCase.frames);

    checkBuild(session, report);
    // Read after the frames have run, so pictures first asked for during an animation or after a
    // reply are included.
    addOnce(report.pictures, engine::SpriteFrameCache::getInstance()->getMissedFrameNames(),
            "no frame: ");
    addOnce(report.pictures, engine::TextureCache::getInstance()->getMissedFiles(), "no file: ");
    if (report.root) {
        auto* director = engine::Director::getInstance();
        // The visible part of the design view, in the same world space as the boxes from toWorld.
        const engine::Rect screen(director->getVisibleOrigin(), director->getVisibleSize());
        report.layout = nodesOutside(report.root.get(), screen, galleryCase.offscreenOnPurpose);
        report.cut =
            cutAtTheEdge(report.root.get(), screen, galleryCase.offscreenOnPurpose, &report.marks);
        report.overlaps =
            overlappingTexts(report.root.get(), galleryCase.name, allowedOverlaps(), &report.marks);
        report.contrast = faintTexts(report.root.get(), kMinimumContrast, &report.marks);
        setKnownApart(galleryCase.name, report);
    }
    checkTexts(session, galleryCase, report);
    return report;
}

// The root must not be null, as collectOutside reads it at once; runCase checks this before
// calling.
std::vector<std::string> nodesOutside(const engine::Node* root, const engine::Rect& area,
                                      const std::vector<std::string>& exempt) {
    std::vector<std::string> out;
    collectOutside(root, area, exempt, out);
    return out;
}

// Compares every pair of drawn texts once, with a the earlier drawn of the two. Null marks means
// that only the wording is wanted.
std::vector<std::string> overlappingTexts(const engine::Node* root, const std::string& caseName,
                                          const std::vector<AllowedOverlap>& allowed,
                                          std::vector<Mark>* marks, float tolerance) {
    const DrawingWalk drawn = walk(root);
    std::vector<std::string> out;
    for (size_t i = 0; i < drawn.texts.size(); ++i) {
        for (size_t j = i + 1; j < drawn.texts.size(); ++j) {
            const DrawnText& a = drawn.texts[i];
            const DrawnText& b = drawn.texts[j];
            const engine::Rect both = intersection(a.box, b.box);
            // Both sides of the shared area must exceed the tolerance: with a tolerance of 1,
            // texts sharing 20 x 0.5 pass and texts sharing 20 x 3 go on to the next tests.
            if (both.size.width <= tolerance || both.size.height <= tolerance) {
                continue;
            }
            // The lower text counts as hidden when a single cover drawn between the two takes in
            // the whole shared area. Several covers that do so only together are not added up.
            const bool hidden =
                std::any_of(drawn.covers.begin(), drawn.covers.end(), [&](const Cover& cover) {
                    return cover.order > a.order && cover.order < b.order &&
                           contains(cover.box, both);
                });
            const bool meant = std::any_of(allowed.begin(), allowed.end(), [&](const auto& entry) {
                return allows(entry, caseName, a, b);
            });
            if (hidden || meant) {
                continue;
            }
            out.push_back(a.description + " " + describeBox(a.box) + " overlaps " + b.description +
                          " " + describeBox(b.box));
            if (marks) {
                // The mark spans both texts, not just the area they share.
                marks->push_back({a.box.unionWithRect(b.box), "overlap: " + out.back()});
            }
        }
    }
    return out;
}

std::vector<std::string> cutAtTheEdge(const engine::Node* root, const engine::Rect& area,
                                      const std::vector<std::string>& exempt,
                                      std::vector<Mark>* marks) {
    // Lets rounding and hairline overhang pass: on a screen starting at 0, a box starting at -0.8
    // is accepted and one starting at -1.5 is reported.
    constexpr float kSlack = 1;
    const engine::Rect inside(area.getMinX() - kSlack, area.getMinY() - kSlack,
                              area.size.width + 2 * kSlack, area.size.height + 2 * kSlack);
    std::vector<std::string> out;
    auto report = [&](const std::string& what, const engine::Rect& box) {
        // A box wholly outside the area is left to nodesOutside, so one node is not reported by
        // both checks.
        if (!contains(inside, box) && overlaps(box, area)) {
            out.push_back(what + " " + describeBox(box) + " reaches past the screen's edge");
            if (marks) {
                marks->push_back({box, "cut: " + out.back()});
            }
        }
    };
    // A stack instead of recursion. The last child is taken first, so problems do not come out in
    // drawing order.
    std::vector<const engine::Node*> pending = {root};
    while (!pending.empty()) {
        const engine::Node* node = pending.back();
        pending.pop_back();
        if (!node || !node->isVisible() ||
            std::find(exempt.begin(), exempt.end(), node->getName()) != exempt.end()) {
            continue;
        }
        const engine::Size size = node->getContentSize();
        const bool shown = node->getDisplayedOpacity() > 0;
        if (auto* label = dynamic_cast<const engine::Label*>(node); label && shown) {
            const engine::Rect glyphs = label->getTextBox();
            if (glyphs.size.width > 0 && label->getTextColor().a > 0) {
                report(describeText(node, label->getString()), toWorld(node, glyphs));
            }
        } else if (dynamic_cast<const engine::ui::Button*>(node) && shown && size.width > 0 &&
                   size.height > 0) {
            // A button is judged by its whole content box, not by its caption, and described by
            // its display text, which may be empty.
            report(describeText(node, node->getDisplayText()),
                   toWorld(node, engine::Rect(engine::Vec2::ZERO, size)));
        }
        // As in collectOutside, content inside a clipping node is cut on purpose, so its children
        // are not judged.
        if (clips(node)) {
            continue;
        }
        for (const engine::Node* child : childrenOf(node)) {
            pending.push_back(child);
        }
    }
    return out;
}

// Gives the same result in either order of the colours, from 1 for equal ones to 21 for white on
// black: (1 + 0.05) / (0 + 0.05).
double contrastRatio(const engine::Color3B& a, const engine::Color3B& b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Measures each text against the rendered screen beneath it, but only where that is a colour fill
// or the bare scene.
std::vector<std::string> faintTexts(const engine::Node* root, double minimum,
                                    std::vector<Mark>* marks) {
    std::vector<std::string> out;
    const DrawingWalk drawn = walk(root);
    if (drawn.texts.empty() || !engine::Director::getInstance()->getRunningScene()) {
        return out;
    }
    engine::SnapshotRenderer renderer = engine::SnapshotRenderer::forScreen();
    // Texts are left out of the picture, or the pixels in a text's box would include its own
    // glyphs and the median could be the text's colour.
    renderer.setTextShown(false);
    const engine::SnapshotImage under =
        renderer.renderToImage(engine::Director::getInstance()->getRunningScene(),
                               engine::Director::getInstance()->getNotificationNode());
    for (const DrawnText& text : drawn.texts) {
        // On a picture the contrast is the picture's colours', which the snapshots do not show.
        const Cover* backdrop = nullptr;
        // Picks the last cover drawn before the text that contains its whole box. A cover under
        // only part of the text is passed over.
        for (const Cover& cover : drawn.covers) {
            if (cover.order < text.order && contains(cover.box, text.box) &&
                (!backdrop || cover.order > backdrop->order)) {
                backdrop = &cover;
            }
        }
        if (backdrop && backdrop->picture) {
            continue;
        }
        const std::optional<engine::Color3B> background =
            medianColor(under, renderer.toImagePixels(text.box));
        if (!background) {
            continue;  // off the picture: the edge check's to report
        }
        const engine::Color3B color = drawnColor(*text.label);
        double ratio = contrastRatio(color, *background);
        if (text.label->isOutlineEnabled() && text.label->getOutlineColor().a >= 128) {
            // An opaque enough outline sets the text off by itself, so the better of the two
            // ratios counts. An outline can therefore only help a text pass.
            ratio = std::max(ratio, contrastRatio(color, text.label->getOutlineColor().rgb()));
        }
        // Compares the unrounded ratio, so with a minimum of 3 a value of 2.996 is reported
        // although the message shows 3.00.
        if (ratio < minimum) {
            char figure[16];
            std::snprintf(figure, sizeof figure, "%.2f", ratio);
            out.push_back(text.description + " " + describeBox(text.box) + " contrast " + figure +
                          ":1 with what lies under it");
            if (marks) {
                marks->push_back({text.box, "contrast: " + out.back()});
            }
        }
    }
    return out;
}

// Finds string keys shown in place of their translations, by two signs: the text is a key of the
// table whose translation differs, or it merely looks like a key, which also catches keys the
// table lacks.
std::vector<std::string> rawKeyTexts(const engine::Node* root,
                                     const std::map<std::string, std::string>& table,
                                     const std::vector<std::string>& literalTexts) {
    std::vector<std::string> out;
    for (const engine::Node* node : engine::NodeQuery::findAll(
             root, [](const engine::Node* n) { return !n->getDisplayText().empty(); })) {
        const std::string text = trimmed(node->getDisplayText());
        const auto entry = table.find(text);
        const bool literal =
            std::find(literalTexts.begin(), literalTexts.end(), text) != literalTexts.end();
        // A table key whose translation is the same word passes the first test, since showing it
        // is correct. The shape test needs an underscore: "SHOP_TITLE" would match and "OK" would
        // not. Texts listed as literal skip both tests.
        const bool key = !literal && ((entry != table.end() && trimmed(entry->second) != text) ||
                                      std::regex_match(text, kKeyShape));
        if (node->isVisibleOnScreen() && key) {
            out.push_back(describeNode(node) + " \"" + text + "\"");
        }
    }
    return out;
}

// An environment variable that is set but empty counts as unset, so the folder name is not blank
// unless the built-in default is.
std::string snapshotFolder() {
    const char* chosen = std::getenv("GALDORA_GALLERY_DIR");
    return chosen && *chosen ? chosen : GALDORA_GALLERY_DEFAULT_DIR;
}

// The slash is replaced so that all snapshots land in one folder: "core/maintenance_popup" in "fa"
// becomes "core-maintenance_popup-fa.png". Names that differ only in "/" against "-" would share a
// file.
std::string snapshotFileName(const GalleryCase& galleryCase, const std::string& language) {
    std::string name = galleryCase.name;
    std::replace(name.begin(), name.end(), '/', '-');
    return name + "-" + language + ".png";
}

}  // namespace gallery
