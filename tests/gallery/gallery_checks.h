#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/base/color.h"
#include "engine/base/geometry.h"
#include "engine/base/ref_ptr.h"
#include "engine/scene/node.h"
#include "gallery/gallery.h"

namespace gallery {

class GalleryTest;

// A box on the picture that a failed check points at, with its reason.
struct Mark {
    engine::Rect box;
    std::string reason;
};

// An overlap of two texts the case's layout means, with why.
struct AllowedOverlap {
    // The case's name; "*" for every case.
    std::string caseName;
    // Parts of the two texts' descriptions, in either order.
    std::string first;
    std::string second;
    std::string reason;
};
// Every allowed overlap of the gallery, in one table (gallery_allowances.cpp).
const std::vector<AllowedOverlap>& allowedOverlaps();

// A flaw the overlap, edge or contrast check found in a case that is not mended yet: reported
// and marked on the picture as known, without failing the case.
struct KnownFault {
    std::string caseName;
    // A part of the problem as the check words it.
    std::string problem;
};
// The known flaws, in one table (gallery_allowances.cpp); a mended flaw leaves it.
const std::vector<KnownFault>& knownFaults();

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
    // Pairs of texts whose glyphs overlap, not covered between them and not allowed.
    std::vector<std::string> overlaps;
    // Texts or buttons cut by the screen's edge.
    std::vector<std::string> cut;
    // Texts of too little contrast with what is drawn under them.
    std::vector<std::string> contrast;
    // Problems of the last three that are known and not mended yet (they do not fail).
    std::vector<std::string> known;
    // Where each problem of the last three shows, in world space, for the index to mark.
    std::vector<Mark> marks;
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

// Pairs of texts whose glyph boxes overlap (both by more than `tolerance` design units)
// where no opaque picture drawn between them covers the overlap; pairs allowed for the case
// are left out.
std::vector<std::string> overlappingTexts(const engine::Node* root, const std::string& caseName,
                                          const std::vector<AllowedOverlap>& allowed,
                                          std::vector<Mark>* marks = nullptr,
                                          float tolerance = 0.5f);
// Texts and buttons under root that reach past the area's edge (by more than one design
// unit); nodes named in exempt and their subtrees, and anything under a clipping parent, are
// left out.
std::vector<std::string> cutAtTheEdge(const engine::Node* root, const engine::Rect& area,
                                      const std::vector<std::string>& exempt,
                                      std::vector<Mark>* marks = nullptr);
// WCAG's contrast ratio of two colours (1 to 21).
double contrastRatio(const engine::Color3B& a, const engine::Color3B& b);
// Texts under root whose colour stands out from what the running scene draws under them
// (drawn without any text) by less than minimum, nor from their own outline. A text whose
// nearest backdrop under root is a picture (a sprite, a nine-slice, an image) is not judged:
// the snapshots draw pictures as outlines, not in their colours.
std::vector<std::string> faintTexts(const engine::Node* root, double minimum = 3.0,
                                    std::vector<Mark>* marks = nullptr);

// Where the snapshots go: $GALDORA_GALLERY_DIR when set, else the build tree's gallery folder.
std::string snapshotFolder();
// "<subsystem>-<screen>-<language>.png".
std::string snapshotFileName(const GalleryCase& galleryCase, const std::string& language);

}  // namespace gallery
