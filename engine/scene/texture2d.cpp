/*
 * Turns encoded image bytes into a texture object that carries dimensions but no pixels. File
 * loading and in-memory loading both end in createFromImage, which tries the PNG reader, then the
 * JPEG reader, and refuses a size it cannot use. Both readers walk raw header bytes through
 * readBigEndian and check lengths before reading, so truncated input yields no size.
 */
#include "engine/scene/texture2d.h"

#include <cstdint>
#include <optional>

#include "engine/base/ref_ptr.h"
#include "engine/runtime/director.h"
#include "engine/storage/file_utils.h"

namespace engine {

namespace {

struct ImageSize {
    uint32_t width;
    uint32_t height;
};

// The caller must have checked that pos + count lies inside the bytes. Going through uint8_t keeps
// a byte such as 0x80 from being sign-extended into the upper bits. Bytes 01 02 give 1 * 256 + 2 =
// 258.
uint32_t readBigEndian(std::string_view bytes, size_t pos, size_t count) {
    uint32_t value = 0;
    for (size_t i = 0; i < count; ++i) {
        value = (value << 8) | static_cast<uint8_t>(bytes[pos + i]);
    }
    return value;
}

std::optional<ImageSize> readPngSize(std::string_view bytes) {
    // Signature, then the IHDR chunk: length, "IHDR", width, height.
    constexpr std::string_view kSignature("\x89PNG\r\n\x1a\n", 8);
    // The 24 bytes are 8 of signature, 4 of chunk length, 4 of chunk type, 4 of width and 4 of
    // height, so the type stands at 12 and the sizes at 16 and 20.
    if (bytes.size() < 24 || bytes.substr(0, 8) != kSignature || bytes.substr(12, 4) != "IHDR") {
        return std::nullopt;
    }
    return ImageSize{readBigEndian(bytes, 16, 4), readBigEndian(bytes, 20, 4)};
}

std::optional<ImageSize> readJpegSize(std::string_view bytes) {
    if (bytes.size() < 4 || static_cast<uint8_t>(bytes[0]) != 0xFF ||
        static_cast<uint8_t>(bytes[1]) != 0xD8) {
        return std::nullopt;
    }
    size_t pos = 2;
    // Four bytes cover a marker and its length field, so both can be read without a further check.
    while (pos + 4 <= bytes.size()) {
        if (static_cast<uint8_t>(bytes[pos]) != 0xFF) {
            return std::nullopt;
        }
        const uint8_t marker = static_cast<uint8_t>(bytes[pos + 1]);
        if (marker == 0xFF) {  // fill byte
            ++pos;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {  // no length field
            pos += 2;
            continue;
        }
        if (marker == 0xD9 || marker == 0xDA) {  // end of image, or scan data before any frame
            return std::nullopt;
        }
        const size_t length = readBigEndian(bytes, pos + 2, 2);
        if (length < 2) {
            return std::nullopt;
        }
        // C4, C8 and CC lie within the frame range but are not frame headers; reading them as one
        // would give a false size.
        const bool startOfFrame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (startOfFrame) {
            // Length, precision, height, width.
            if (length < 7 || pos + 9 > bytes.size()) {
                return std::nullopt;
            }
            return ImageSize{readBigEndian(bytes, pos + 7, 2), readBigEndian(bytes, pos + 5, 2)};
        }
        // The length counts its own two bytes but not the marker: a length of 16 at pos 2 leads to
        // the next marker at 20.
        pos += 2 + length;
    }
    return std::nullopt;
}

}  // namespace

const char* pixelFormatName(PixelFormat format) {
    switch (format) {
        case PixelFormat::RGBA8888:
            return "RGBA8888";
        case PixelFormat::RGB888:
            return "RGB888";
        case PixelFormat::RGB565:
            return "RGB565";
        case PixelFormat::RGBA4444:
            return "RGBA4444";
        case PixelFormat::A8:
            return "A8";
    }
    return "?";
}

Texture2D::Texture2D(std::string fileName, int pixelsWide, int pixelsHigh, PixelFormat format)
    : _fileName(std::move(fileName)),
      _pixelsWide(pixelsWide),
      _pixelsHigh(pixelsHigh),
      _pixelFormat(format) {}

Texture2D* Texture2D::create(const std::string& filePath) {
    auto bytes = FileUtils::getInstance()->getDataFromFile(filePath);
    if (!bytes) {
        return nullptr;
    }
    return createFromImage(
        filePath, std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
}

Texture2D* Texture2D::createWithImageData(const std::string& key, std::string_view bytes) {
    return createFromImage(key, bytes);
}

Texture2D* Texture2D::createFromImage(const std::string& name, std::string_view bytes) {
    std::optional<ImageSize> size = readPngSize(bytes);
    if (!size) {
        size = readJpegSize(bytes);
    }
    // Sizes beyond any real texture come from a damaged header.
    constexpr uint32_t kMaxSide = 1u << 16;
    // Must come before the casts to int below: a 32-bit side from a PNG header may not fit in one.
    if (!size || size->width == 0 || size->height == 0 || size->width > kMaxSide ||
        size->height > kMaxSide) {
        return nullptr;
    }
    auto* texture = new Texture2D(name, static_cast<int>(size->width),
                                  static_cast<int>(size->height), PixelFormat::RGBA8888);
    return createRef(texture, [](Texture2D*) { return true; });
}

Texture2D* Texture2D::createWithSize(int pixelsWide, int pixelsHigh, PixelFormat format) {
    if (pixelsWide <= 0 || pixelsHigh <= 0) {
        return nullptr;
    }
    return createRef(new Texture2D({}, pixelsWide, pixelsHigh, format),
                     [](Texture2D*) { return true; });
}

Size Texture2D::getContentSize() const {
    // The factor is read at each call, so a later change shows at once. 512 pixels at factor 2 are
    // 256 points.
    return getContentSizeInPixels() / Director::getInstance()->getContentScaleFactor();
}

}  // namespace engine
