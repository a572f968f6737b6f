/*
 * Holds a picture as premultiplied ARGB words and turns it into a PNG file. The constructor fills
 * the buffer, the renderer draws over it through data(), encodePng lends it to cairo and collects
 * the compressed bytes, and savePng writes those out and then widens the file's mode. A refused
 * size leaves zero width and height and no pixels, and that emptiness travels on as empty PNG
 * bytes and a false from savePng.
 */
#include "engine/render/snapshot_image.h"

#include <cairo.h>

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "engine/storage/file_utils.h"

namespace engine {

namespace {

uint32_t premultiplied(const Color4B& c) {
    // Adding 127 rounds to nearest: 200 at alpha 128 gives 25727 / 255 = 100. At 255 the result
    // equals the alpha, so no channel exceeds it, as premultiplied colour demands.
    auto scale = [&](uint8_t v) { return static_cast<uint32_t>((v * c.a + 127) / 255); };
    return static_cast<uint32_t>(c.a) << 24 | scale(c.r) << 16 | scale(c.g) << 8 | scale(c.b);
}

cairo_status_t appendToVector(void* closure, const unsigned char* data, unsigned int length) {
    auto* out = static_cast<std::vector<unsigned char>*>(closure);
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

// The process's umask, read without changing it (other threads may be making files); the
// usual 022 when the system does not tell.
mode_t currentUmask() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("Umask:", 0) == 0) {
            // The field is octal text after "Umask:"; strtoul skips the blanks before it. A umask
            // of 022 makes savePng set mode 0644.
            return static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8) & 0777);
        }
    }
    return 022;
}

}  // namespace

SnapshotImage::SnapshotImage(int width, int height, const Color4B& fill) {
    if (width <= 0 || height <= 0) {
        return;
    }
    _width = width;
    _height = height;
    _pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), premultiplied(fill));
}

Color4B SnapshotImage::getPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= _width || y >= _height) {
        return Color4B::TRANSPARENT_BLACK;
    }
    const uint32_t p =
        _pixels[static_cast<size_t>(y) * static_cast<size_t>(_width) + static_cast<size_t>(x)];
    const uint32_t a = p >> 24;
    auto unscale = [&](uint32_t v) {
        // Fully transparent pixels keep no colour, so they give 0 instead of dividing by zero.
        // Rounding may lose a step: 200 stored as 100 at alpha 128 comes back as 199.
        return static_cast<uint8_t>(a == 0 ? 0 : std::min<uint32_t>(255, (v * 255 + a / 2) / a));
    };
    return {unscale(p >> 16 & 0xFF), unscale(p >> 8 & 0xFF), unscale(p & 0xFF),
            static_cast<uint8_t>(a)};
}

std::vector<unsigned char> SnapshotImage::encodePng() const {
    std::vector<unsigned char> png;
    if (isEmpty()) {
        return png;
    }
    // Cairo only reads the pixels to encode them.
    cairo_surface_t* surface = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(const_cast<uint32_t*>(_pixels.data())),
        CAIRO_FORMAT_ARGB32, _width, _height, _width * 4);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS ||
        cairo_surface_write_to_png_stream(surface, appendToVector, &png) != CAIRO_STATUS_SUCCESS) {
        // Bytes collected before a failure are dropped, so callers need to test only for
        // emptiness.
        png.clear();
    }
    cairo_surface_destroy(surface);
    return png;
}

bool SnapshotImage::savePng(const std::string& path, std::string* failure) const {
    const auto fail = [&](const std::string& why) {
        if (failure) {
            *failure = why;
        }
        return false;
    };
    const std::vector<unsigned char> png = encodePng();
    if (png.empty()) {
        return fail("nothing to draw");
    }
    // Cleared first, so that an error left by an earlier call is not reported as this write's
    // cause.
    errno = 0;
    if (!FileUtils::getInstance()->writeDataToFile(png, path)) {
        int error = errno;
        std::error_code ignored;
        if (error == 0 && std::filesystem::is_directory(path, ignored)) {
            error = EISDIR;
        }
        return fail(error ? std::generic_category().message(error)
                          : "the file could not be written");
    }

    // The atomic write's temporary file is private (0600).
    if (::chmod(path.c_str(), 0666 & ~currentUmask()) != 0) {
        return fail(std::generic_category().message(errno));
    }
    return true;
}

}  // namespace engine
