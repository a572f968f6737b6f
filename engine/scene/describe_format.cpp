/*
 * Builds the texts from formatNumber() upwards, so a rectangle at the origin reads "(0, 0) 4 x 2".
 */
#include "engine/scene/describe_format.h"

#include <charconv>

namespace engine {

std::string formatNumber(float value) {
    char buffer[32];
    // Without a precision, to_chars writes the shortest text that reads back as the same float,
    // whatever the locale. It adds no terminator, so the string ends at result.ptr; 32 characters
    // are enough for any float.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string formatVec2(const Vec2& point) {
    return std::string("(")
        .append(formatNumber(point.x))
        .append(", ")
        .append(formatNumber(point.y))
        .append(")");
}

std::string formatSize(const Size& size) {
    return formatNumber(size.width) + " x " + formatNumber(size.height);
}

std::string formatRect(const Rect& rect) {
    return formatVec2(rect.origin) + " " + formatSize(rect.size);
}

std::string formatColor(const Color4B& color) {
    return std::to_string(color.r) + "," + std::to_string(color.g) + "," + std::to_string(color.b) +
           "," + std::to_string(color.a);
}

std::string formatColor(const Color4F& color) {
    return formatNumber(color.r) + "," + formatNumber(color.g) + "," + formatNumber(color.b) + "," +
           formatNumber(color.a);
}

}  // namespace engine
