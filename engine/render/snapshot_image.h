#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/color.h"

namespace engine {

// A drawn snapshot: width x height pixels, (0, 0) at the top left.
class SnapshotImage {
  public:
    // An empty image (no pixels), as given when nothing could be drawn.
    SnapshotImage() = default;
    // Every pixel `fill`.
    SnapshotImage(int width, int height, const Color4B& fill);

    int getWidth() const { return _width; }
    int getHeight() const { return _height; }
    bool isEmpty() const { return _pixels.empty(); }
    // The pixel's colour (not premultiplied); transparent black outside the image.
    Color4B getPixel(int x, int y) const;

    // The image as PNG bytes; empty for an empty image.
    std::vector<unsigned char> encodePng() const;
    // Replaces the file at `path` atomically with the mode of any new file (0666 less the
    // umask), since snapshots are for people to open and pass on. False for an empty image or a
    // failed write, with the reason in `failure` when given.
    bool savePng(const std::string& path, std::string* failure = nullptr) const;

    // Rows of premultiplied 32-bit ARGB in native byte order, top row first, no padding.
    uint32_t* data() { return _pixels.data(); }
    const uint32_t* data() const { return _pixels.data(); }

  private:
    int _width = 0;
    int _height = 0;
    std::vector<uint32_t> _pixels;
};

}  // namespace engine
