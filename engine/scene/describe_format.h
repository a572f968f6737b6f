#pragma once

#include <string>

#include "engine/base/color.h"
#include "engine/base/geometry.h"

namespace engine {

// Short texts for the values nodes report in describe(), so every dump reads the same way:
// numbers in their shortest form ("0.5", "4"), points "(x, y)", sizes "w x h",
// rectangles "(x, y) w x h", colours "r,g,b,a".
std::string formatNumber(float value);
std::string formatVec2(const Vec2& point);
std::string formatSize(const Size& size);
std::string formatRect(const Rect& rect);
std::string formatColor(const Color4B& color);
std::string formatColor(const Color4F& color);

}  // namespace engine
