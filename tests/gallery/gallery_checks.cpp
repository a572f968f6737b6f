#include "gallery/gallery_checks.h"

#include <algorithm>
#include <cstdlib>
#include <regex>

#include "engine/runtime/director.h"
#include "engine/scene/clipping_node.h"
#include "engine/scene/sprite_frame_cache.h"
#include "engine/scene/texture_cache.h"
#include "engine/testing/node_query.h"
#include "engine/ui/widget.h"
#include "gallery/gallery_session.h"
#include "game/core/data/game_options.h"
#include "game/core/screens/error_cache.h"

namespace gallery {

namespace {

// Keys of the string tables are upper snake case with at least one underscore; a format key
// may end in a lower-case code ("LANGUAGE_en").
const std::regex kKeyShape("[A-Z][A-Z0-9]*(_[A-Za-z0-9%]+)+");

std::string describeNode(const engine::Node* node) {
    std::string text = node->getTypeName();
    if (!node->getName().empty()) {
        text += " \"" + node->getName() + "\"";
    }
    return text;
}

// The node's content box in world space.
engine::Rect worldBox(const engine::Node* node) {
    const engine::Size size = node->getContentSize();
    const engine::Vec2 corners[] = {
        node->convertToWorldSpace(engine::Vec2(0, 0)),
        node->convertToWorldSpace(engine::Vec2(size.width, 0)),
        node->convertToWorldSpace(engine::Vec2(0, size.height)),
        node->convertToWorldSpace(engine::Vec2(size.width, size.height)),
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

// Touching the edge is outside: nothing of the node shows.
bool overlaps(const engine::Rect& a, const engine::Rect& b) {
    return a.getMinX() < b.getMaxX() && b.getMinX() < a.getMaxX() && a.getMinY() < b.getMaxY() &&
           b.getMinY() < a.getMaxY();
}

bool clips(const engine::Node* node) {
    if (dynamic_cast<const engine::ClippingNode*>(node)) {
        return true;
    }
    const auto* widget = dynamic_cast<const engine::ui::Widget*>(node);
    return widget && widget->isClippingEnabled();
}

// Protected children first, as the tree dump shows them.
std::vector<engine::Node*> childrenOf(const engine::Node* node) {
    std::vector<engine::Node*> children = node->getProtectedChildren();
    children.insert(children.end(), node->getChildren().begin(), node->getChildren().end());
    return children;
}

void collectOutside(const engine::Node* node, const engine::Rect& area,
                    const std::vector<std::string>& exempt, std::vector<std::string>& out) {
    if (!node->isVisible() ||
        std::find(exempt.begin(), exempt.end(), node->getName()) != exempt.end()) {
        return;
    }
    const engine::Size size = node->getContentSize();
    if (size.width > 0 && size.height > 0) {
        const engine::Rect box = worldBox(node);
        if (!overlaps(box, area)) {
            out.push_back(describeNode(node) + " at (" + std::to_string(box.getMinX()) + ", " +
                          std::to_string(box.getMinY()) + ") size (" +
                          std::to_string(box.size.width) + ", " + std::to_string(box.size.height) +
                          ")");
            return;  // its subtree goes with it
        }
    }
    if (clips(node)) {
        return;
    }
    for (const engine::Node* child : childrenOf(node)) {
        collectOutside(child, area, exempt, out);
    }
}

std::string trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

template <class T>
void addOnce(std::vector<std::string>& out, const T& items, const std::string& prefix) {
    for (const auto& item : items) {
        const std::string line = prefix + item;
        if (std::find(out.begin(), out.end(), line) == out.end()) {
            out.push_back(line);
        }
    }
}

void checkBuild(GalleryTest& session, CaseReport& report) {
    if (!report.root) {
        report.build.push_back("the case built no screen");
    }
    addOnce(report.build, session.shownErrors(), "error shown: ");
    const auto& queue = Galdora::ErrorCache::getInstance()->getQueue();
    for (size_t i = session.errorRecordsBeforeBuild(); i < queue.size(); ++i) {
        report.build.push_back("request failed: " + queue[i].data.requestFullUrl + " (status " +
                               std::to_string(queue[i].data.statusCode) + ")");
    }
    // A reply scripted to come later counts as answered: the screen waits as it would.
    if (session.http().heldCount() > 0) {
        std::string urls;
        for (const auto& request : session.http().sent()) {
            urls += " " + request.url;
        }
        report.build.push_back(std::to_string(session.http().heldCount()) +
                               " request(s) without a scripted reply; sent:" + urls);
    }
}

void checkTexts(GalleryTest& session, const GalleryCase& galleryCase, CaseReport& report) {
    if (report.root) {
        addOnce(report.texts,
                rawKeyTexts(report.root.get(), session.table(), galleryCase.literalTextsOnPurpose),
                "raw key shown: ");
    }
    std::vector<std::string> missing;
    for (const auto& [key, text] : Galdora::GameOptions::getInstance()->getLocalizedStrings()) {
        if (!session.keysBeforeBuild().count(key)) {
            missing.push_back(key);
        }
    }
    addOnce(report.texts, missing, "no translation in \"" + session.language() + "\": ");
}

}  // namespace

CaseReport runCase(GalleryTest& session, const GalleryCase& galleryCase) {
    CaseReport report;
    session.startBuild();
    report.root = galleryCase.build ? galleryCase.build(session) : nullptr;
    session.watchErrorsAfterBuild();
    session.runFrames(galleryCase.frames);

    checkBuild(session, report);
    addOnce(report.pictures, engine::SpriteFrameCache::getInstance()->getMissedFrameNames(),
            "no frame: ");
    addOnce(report.pictures, engine::TextureCache::getInstance()->getMissedFiles(), "no file: ");
    if (report.root) {
        auto* director = engine::Director::getInstance();
        const engine::Rect screen(director->getVisibleOrigin(), director->getVisibleSize());
        report.layout = nodesOutside(report.root.get(), screen, galleryCase.offscreenOnPurpose);
    }
    checkTexts(session, galleryCase, report);
    return report;
}

std::vector<std::string> nodesOutside(const engine::Node* root, const engine::Rect& area,
                                      const std::vector<std::string>& exempt) {
    std::vector<std::string> out;
    collectOutside(root, area, exempt, out);
    return out;
}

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
        const bool key = !literal && ((entry != table.end() && trimmed(entry->second) != text) ||
                                      std::regex_match(text, kKeyShape));
        if (node->isVisibleOnScreen() && key) {
            out.push_back(describeNode(node) + " \"" + text + "\"");
        }
    }
    return out;
}

std::string snapshotFolder() {
    const char* chosen = std::getenv("GALDORA_GALLERY_DIR");
    return chosen && *chosen ? chosen : GALDORA_GALLERY_DEFAULT_DIR;
}

std::string snapshotFileName(const GalleryCase& galleryCase, const std::string& language) {
    std::string name = galleryCase.name;
    std::replace(name.begin(), name.end(), '/', '-');
    return name + "-" + language + ".png";
}

}  // namespace gallery
