/*
 * Arranges the widget children in a column or a row by handing them to placeLinearly, either at
 * once or in a deferred pass. The background and clipping settings play no part in the placement;
 * describe reports them.
 */
#include "engine/ui/layout.h"

#include <string>

#include "engine/ui/linear_placement.h"

namespace engine::ui {

Layout* Layout::create() {
    return createRef(new Layout(), [](Layout* l) { return l->init(); });
}

bool Layout::init() {
    if (!Widget::init()) {
        return false;
    }
    setAnchorPoint(Vec2::ZERO);
    return true;
}

void Layout::requestDoLayout() {
    // The fixed key is shared by all requests of this layout. The call is virtual, so a derived
    // class gets its own doLayout run.
    scheduleOnce([this](float) { doLayout(); }, 0, "__layout");
}

void Layout::doLayout() {
    if (_type == Type::ABSOLUTE) {
        return;
    }
    std::vector<Widget*> widgets;
    // Children that are not widgets keep their position and take up no room in the line.
    for (Node* child : getChildren()) {
        if (auto* w = dynamic_cast<Widget*>(child)) {
            widgets.push_back(w);
        }
    }
    // With no spacing, gaps come from the margins alone. A widget without a gravity goes to the
    // left of a column or the top of a row.
    placeLinearly(widgets, getContentSize(), _type == Type::VERTICAL, 0,
                  LinearLayoutParameter::LinearGravity::NONE);
}

void Layout::describe(PropertyList& properties) const {
    Widget::describe(properties);
    auto rgb = [](const Color3B& c) {
        return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
    };
    switch (_colorType) {
        case BackGroundColorType::NONE:
            break;
        case BackGroundColorType::SOLID:
            // Red at opacity 128 reads "255,0,0,128".
            properties.emplace_back("background",
                                    rgb(_color) + "," + std::to_string(_colorOpacity));
            break;
        case BackGroundColorType::GRADIENT:
            properties.emplace_back("gradient", rgb(_gradientStart) + "->" + rgb(_gradientEnd));
            break;
    }
    if (!_backGroundImage.empty()) {
        properties.emplace_back("image", _backGroundImage);
    }
    if (_clipping) {
        properties.emplace_back("clipping", "true");
    }
}

}  // namespace engine::ui
