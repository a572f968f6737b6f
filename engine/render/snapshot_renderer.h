#pragma once

#include <string>
#include <utility>

#include "engine/base/color.h"
#include "engine/base/geometry.h"
#include "engine/render/snapshot_image.h"

namespace engine {

class Node;

// Draws node trees for people to look at, not as the game looks: where each node is and what
// it says.
//
// Visible nodes are drawn in drawing order (protected children included): each content box
// outlined in a colour of its type, with position, anchor, scale and rotation honoured; colour
// layers and layout backgrounds filled; bars, sliders and progress timers filled as far as they
// are full; draw-node shapes drawn;
// label, button and edit-box text written at its font size and alignment; sprite picture names
// written small at the top left of their box when they fit it; each shown slot of a skeleton
// node as a small box at its bone, tinted with the slot's colour, with the attachment's name.
// No such name prints over another (the later one is left out). An optional caption stands in
// the top left corner above everything. Opacity multiplies everything a node draws. Clipping nodes
// and clipping widgets cut their children. A node with a transform that is not finite or that
// collapses it to nothing is skipped with its subtree; text that is not valid UTF-8 is shown
// with replacement characters.
class SnapshotRenderer {
  public:
    static constexpr Color4B kDefaultBackground{24, 24, 28, 255};
    // Images larger than this (either side, or in total) are not drawn.
    static constexpr int kMaxImageSide = 16384;
    static constexpr long long kMaxImagePixels = 1LL << 25;

    // Draws the world rectangle `area` (design units, y up) into an image of area x scale
    // pixels.
    explicit SnapshotRenderer(const Rect& area, float scale = 2)
        : SnapshotRenderer(area, scale, scale) {}
    SnapshotRenderer(const Rect& area, float scaleX, float scaleY);
    // The director's visible area at the view's frame pixels per design unit (2 without a
    // view).
    static SnapshotRenderer forScreen();

    void setBackground(const Color4B& color) { _background = color; }
    const Color4B& getBackground() const { return _background; }
    // The line in the top left corner (the scene's name and frame, say); none when empty.
    void setCaption(std::string caption) { _caption = std::move(caption); }
    // Whether labels, buttons and edit boxes write their text (on by default); off shows what
    // lies under the text.
    void setTextShown(bool shown) { _textShown = shown; }
    // The image pixels (top left origin, y down) that a world rectangle covers.
    Rect toImagePixels(const Rect& world) const;
    // The image's size in pixels; zero when the area and scale give no pixels or too many.
    int getImageWidth() const { return _width; }
    int getImageHeight() const { return _height; }

    // The tree under `root`, then the tree under `overlay` above it (either may be null). Empty
    // when the image size is zero.
    SnapshotImage renderToImage(const Node* root, const Node* overlay = nullptr) const;
    // As renderToImage, written to a PNG file (see SnapshotImage::savePng); false when nothing
    // could be drawn or written, with the reason in `failure` when given.
    bool renderToPng(const Node* root, const std::string& path, const Node* overlay = nullptr,
                     std::string* failure = nullptr) const;

    // The running scene with the notification node above it, as the screen shows them, with
    // the caption in the corner; false when no scene runs or the file cannot be written, with
    // the reason in `failure` when given.
    static bool renderScene(const std::string& path, const std::string& caption = {},
                            std::string* failure = nullptr);

  private:
    Rect _area;
    float _scaleX;
    float _scaleY;
    int _width = 0;
    int _height = 0;
    Color4B _background = kDefaultBackground;
    std::string _caption;
    bool _textShown = true;
};

}  // namespace engine
