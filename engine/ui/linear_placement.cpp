/*
 * Measures and places a line of widgets by walking a cursor along the main axis, while gravity
 * settles the other axis. Margins and gravity come from each widget's layout parameter, with zero
 * margins and the container's gravity when it has none. Sizes include the widget's scale, and
 * positions are those of its anchor point.
 */
#include "engine/ui/linear_placement.h"

#include "engine/ui/widget.h"

namespace engine::ui {

namespace {

using Gravity = LinearLayoutParameter::LinearGravity;

Margin marginOf(const Widget* w) {
    auto* p = w->getLayoutParameter();
    return p ? p->getMargin() : Margin{};
}

Gravity gravityOf(const Widget* w, Gravity fallback) {
    auto* p = w->getLayoutParameter();
    return p && p->getGravity() != Gravity::NONE ? p->getGravity() : fallback;
}

// Scaled size of the widget in its parent.
Size extent(const Widget* w) {
    return {w->getContentSize().width * w->getScaleX(),
            w->getContentSize().height * w->getScaleY()};
}

}  // namespace

float linearLength(const std::vector<Widget*>& widgets, bool vertical, float spacing) {
    float length = 0;
    for (size_t i = 0; i < widgets.size(); ++i) {
        Margin m = marginOf(widgets[i]);
        Size s = extent(widgets[i]);
        length += vertical ? m.top + s.height + m.bottom : m.left + s.width + m.right;
        // Spacing goes between neighbours only: heights of 20 and 30 with spacing 5 and no margins
        // give 55.
        if (i + 1 < widgets.size()) {
            length += spacing;
        }
    }
    return length;
}

float placeLinearly(const std::vector<Widget*>& widgets, const Size& area, bool vertical,
                    float spacing, Gravity gravity) {
    // The y axis points up, so a column starts at the top edge and the cursor falls.
    float cursor = vertical ? area.height : 0;
    for (Widget* w : widgets) {
        Margin m = marginOf(w);
        Size s = extent(w);
        Vec2 anchor = w->getAnchorPoint();
        Gravity g = gravityOf(w, gravity);
        Vec2 pos;
        if (vertical) {
            cursor -= m.top;
            // With the cursor at 90 after the top margin, a height of 20 and anchor 0.5 put y at
            // 80. The cursor then drops to 70, less the bottom margin and spacing.
            pos.y = cursor - s.height * (1 - anchor.y);
            cursor -= s.height + m.bottom + spacing;
            switch (g) {
                case Gravity::RIGHT:
                    pos.x = area.width - m.right - s.width * (1 - anchor.x);
                    break;
                case Gravity::CENTER_HORIZONTAL:
                    // Centring ignores the side margins: in a width of 200, a widget 40 wide with
                    // anchor 0 gets x = 80.
                    pos.x = area.width / 2 - s.width * (0.5f - anchor.x);
                    break;
                // Also taken by gravities meant for a row, such as TOP.
                default:
                    pos.x = m.left + s.width * anchor.x;
                    break;
            }
        } else {
            cursor += m.left;
            pos.x = cursor + s.width * anchor.x;
            cursor += s.width + m.right + spacing;
            switch (g) {
                case Gravity::BOTTOM:
                    pos.y = m.bottom + s.height * anchor.y;
                    break;
                case Gravity::CENTER_VERTICAL:
                    pos.y = area.height / 2 - s.height * (0.5f - anchor.y);
                    break;
                default:
                    pos.y = area.height - m.top - s.height * (1 - anchor.y);
                    break;
            }
        }
        w->setPosition(pos);
    }
    // The cursor has also counted spacing after the last widget, so the length is measured
    // separately.
    return linearLength(widgets, vertical, spacing);
}

}  // namespace engine::ui
