/*
 * Each draw call appends one Primitive with its points, thickness and colours copied in, so later
 * changes to the line width or the caller's vertices do not affect it. getPrimitiveBounds() and
 * describe() work from that list alone, in drawing order.
 */
#include "engine/scene/draw_node.h"

#include <algorithm>

#include "engine/scene/describe_format.h"

namespace engine {

namespace {

// Marks the colour a shape does not use. describe() compares against it, so a shape drawn in fully
// transparent black is listed without a colour.
constexpr Color4F kNone{0, 0, 0, 0};

// Walks around the rectangle from origin: (0, 0) and (4, 2) give (0, 0), (4, 0), (4, 2), (0, 2).
// The corners are not reordered when destination lies left of or below origin.
std::vector<Vec2> corners(const Vec2& origin, const Vec2& destination) {
    return {origin, {destination.x, origin.y}, destination, {origin.x, destination.y}};
}

const char* kindName(DrawNode::Kind kind) {
    switch (kind) {
        case DrawNode::Kind::Segment:
            return "segment";
        case DrawNode::Kind::Line:
            return "line";
        case DrawNode::Kind::Rect:
            return "rect";
        case DrawNode::Kind::SolidRect:
            return "solidRect";
        case DrawNode::Kind::Polygon:
            return "polygon";
        case DrawNode::Kind::Dot:
            return "dot";
    }
    return "?";
}

}  // namespace

DrawNode* DrawNode::create(float lineWidth) {
    return createRef(new DrawNode(), [&](DrawNode* d) {
        d->_lineWidth = lineWidth;
        return d->init();
    });
}

void DrawNode::drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color) {
    _primitives.push_back({Kind::Segment, {from, to}, radius, color, kNone});
}

void DrawNode::drawLine(const Vec2& origin, const Vec2& destination, const Color4F& color) {
    _primitives.push_back({Kind::Line, {origin, destination}, _lineWidth, color, kNone});
}

void DrawNode::drawRect(const Vec2& origin, const Vec2& destination, const Color4F& color) {
    _primitives.push_back({Kind::Rect, corners(origin, destination), _lineWidth, color, kNone});
}

void DrawNode::drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color) {
    _primitives.push_back({Kind::SolidRect, corners(origin, destination), 0, kNone, color});
}

void DrawNode::drawPolygon(const std::vector<Vec2>& vertices, const Color4F& fillColor,
                           float borderWidth, const Color4F& borderColor) {
    // The border colour goes before the fill here, following the field order of Primitive and not
    // that of the parameters. An empty vertex list is still recorded, but adds nothing to the
    // bounds.
    _primitives.push_back({Kind::Polygon, vertices, borderWidth, borderColor, fillColor});
}

void DrawNode::drawDot(const Vec2& position, float radius, const Color4F& color) {
    _primitives.push_back({Kind::Dot, {position}, radius, kNone, color});
}

Rect DrawNode::getPrimitiveBounds() const {
    bool first = true;
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    for (const Primitive& p : _primitives) {
        // Round shapes reach their radius beyond their points.
        const float reach = p.kind == Kind::Segment || p.kind == Kind::Dot ? p.thickness : 0;
        for (const Vec2& v : p.points) {
            // The first point sets the box outright; starting from the zeros would stretch it to
            // include the node's origin.
            if (first) {
                minX = v.x - reach, maxX = v.x + reach, minY = v.y - reach, maxY = v.y + reach;
                first = false;
            }
            minX = std::min(minX, v.x - reach);
            maxX = std::max(maxX, v.x + reach);
            minY = std::min(minY, v.y - reach);
            maxY = std::max(maxY, v.y + reach);
        }
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

void DrawNode::describe(PropertyList& properties) const {
    Node::describe(properties);
    properties.emplace_back("lineWidth", formatNumber(_lineWidth));
    for (const Primitive& p : _primitives) {
        // A red dot of radius 2 at (10, 5) gives the property "dot" with the text "(10, 5)
        // thickness 2 fill 1,0,0,1". Shapes of the same kind repeat the property name, one entry
        // per primitive.
        std::string text;
        for (const Vec2& v : p.points) {
            text += formatVec2(v) + " ";
        }
        text += "thickness " + formatNumber(p.thickness);
        if (p.lineColor != kNone) {
            text += " line " + formatColor(p.lineColor);
        }
        if (p.fillColor != kNone) {
            text += " fill " + formatColor(p.fillColor);
        }
        properties.emplace_back(kindName(p.kind), text);
    }
}

}  // namespace engine
