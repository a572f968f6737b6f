#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/base/geometry.h"
#include "engine/base/ref_ptr.h"
#include "engine/scene/node.h"
#include "gallery/gallery.h"

namespace gallery {

class GalleryTest;

// What the gallery found wrong with one case, check by check; every list empty is a pass.
struct CaseReport {
    // The node build returned; null when it failed.
    engine::RefPtr<engine::Node> root;
    // A null build, error toasts, failed requests and requests left unanswered.
    std::vector<std::string> build;
    // Sprite frames and image files the screen asked for that no loaded sheet or file holds.
    std::vector<std::string> pictures;
    // Visible nodes wholly outside the screen that the case does not list.
    std::vector<std::string> layout;
    // Labels showing a raw string-table key, and keys looked up that the table lacks.
    std::vector<std::string> texts;
};

// Builds the case in the session, runs its frames and checks the tree it returned.
CaseReport runCase(GalleryTest& session, const GalleryCase& galleryCase);

// Visible nodes under root whose box lies wholly outside area, outermost first; nodes named in
// exempt and their subtrees, nodes without area and nodes under a clipping parent (the clip
// decides what shows) are left out.
std::vector<std::string> nodesOutside(const engine::Node* root, const engine::Rect& area,
                                      const std::vector<std::string>& exempt);
// Visible texts under root that are a key of the table shown in place of its translation, or
// that have the shape of a key ("UPPER_SNAKE_CASE"); texts listed as literal are not keys.
std::vector<std::string> rawKeyTexts(const engine::Node* root,
                                     const std::map<std::string, std::string>& table,
                                     const std::vector<std::string>& literalTexts = {});

// Where the snapshots go: $GALDORA_GALLERY_DIR when set, else the build tree's gallery folder.
std::string snapshotFolder();
// "<subsystem>-<screen>-<language>.png".
std::string snapshotFileName(const GalleryCase& galleryCase, const std::string& language);

}  // namespace gallery
