#pragma once

#include <vector>

#include "engine/base/geometry.h"
#include "engine/ui/layout_parameter.h"

namespace engine::ui {

class Widget;

// Places widgets one after the other inside a box of `area`: top-down when vertical, left to
// right otherwise, with each widget's margins, `spacing` between neighbours, and the widget's
// own gravity (or `gravity` when it has none) across the other axis. Returns the length the
// widgets take along the main axis.
float placeLinearly(const std::vector<Widget*>& widgets, const Size& area, bool vertical,
                    float spacing, LinearLayoutParameter::LinearGravity gravity);

// The length placeLinearly would use, without moving anything.
float linearLength(const std::vector<Widget*>& widgets, bool vertical, float spacing);

}  // namespace engine::ui
