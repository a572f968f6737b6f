#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/base/geometry.h"
#include "engine/base/ref.h"

namespace engine {

enum class PixelFormat { RGBA8888, RGB888, RGB565, RGBA4444, A8 };

const char* pixelFormatName(PixelFormat format);

// A texture of the headless engine: a name and a size in pixels, no pixels. Sizes of image
// files are read from their headers (PNG IHDR, JPEG start-of-frame); the format is told by the
// file's first bytes, not by its name. Its size in points is the pixel size divided by the
// director's content scale factor.
class Texture2D : public Ref {
  public:
    // The file is found through the file utilities' search paths. Null when it is not found or
    // is not a PNG or JPEG image with a readable size.
    static Texture2D* create(const std::string& filePath);
    // From image bytes held in memory (a downloaded picture); `key` names it. Null when the
    // bytes are not a PNG or JPEG image.
    static Texture2D* createWithImageData(const std::string& key, std::string_view bytes);
    // A blank texture, as a render target makes. Null when a side is not positive.
    static Texture2D* createWithSize(int pixelsWide, int pixelsHigh, PixelFormat format);

    // The path or key it was made from; empty for blank textures.
    const std::string& getFileName() const { return _fileName; }
    int getPixelsWide() const { return _pixelsWide; }
    int getPixelsHigh() const { return _pixelsHigh; }
    Size getContentSizeInPixels() const {
        return Size(static_cast<float>(_pixelsWide), static_cast<float>(_pixelsHigh));
    }
    Size getContentSize() const;
    PixelFormat getPixelFormat() const { return _pixelFormat; }

  private:
    Texture2D(std::string fileName, int pixelsWide, int pixelsHigh, PixelFormat format);
    static Texture2D* createFromImage(const std::string& name, std::string_view bytes);

    std::string _fileName;
    int _pixelsWide;
    int _pixelsHigh;
    PixelFormat _pixelFormat;
};

}  // namespace engine
