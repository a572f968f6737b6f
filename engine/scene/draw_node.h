#pragma once

#include <vector>

#include "engine/base/color.h"
#include "engine/base/geometry.h"
#include "engine/scene/node.h"

namespace engine {

// Lines and shapes in node space. Nothing is rasterised: each call is kept as a primitive,
// in drawing order, until clear().
class DrawNode : public Node {
  public:
    enum class Kind { Segment, Line, Rect, SolidRect, Polygon, Dot };

    // `thickness` is the radius of a segment or dot, the line width of a line or rectangle, and
    // the border width of a polygon. Outlines use `lineColor`, filled shapes `fillColor`; the
    // colour a shape does not use is transparent. Rectangles keep their four corners.
    struct Primitive {
        Kind kind;
        std::vector<Vec2> points;
        float thickness = 0;
        Color4F lineColor{0, 0, 0, 0};
        Color4F fillColor{0, 0, 0, 0};
    };

    // `lineWidth` is the width of lines and rectangle outlines drawn later.
    static DrawNode* create(float lineWidth = 1);

    void setLineWidth(float width) { _lineWidth = width; }
    float getLineWidth() const { return _lineWidth; }

    // A line with round ends, `radius` on each side of the centre line.
    void drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color);
    void drawLine(const Vec2& origin, const Vec2& destination, const Color4F& color);
    // Outline of the axis-aligned rectangle with opposite corners origin and destination.
    void drawRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
    void drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
    void drawPolygon(const std::vector<Vec2>& vertices, const Color4F& fillColor, float borderWidth,
                     const Color4F& borderColor);
    void drawDot(const Vec2& position, float radius, const Color4F& color);
    void clear() { _primitives.clear(); }

    const std::vector<Primitive>& getPrimitives() const { return _primitives; }
    // Smallest rectangle covering every primitive, in node space; zero when there are none.
    Rect getPrimitiveBounds() const;

    const char* getTypeName() const override { return "DrawNode"; }
    void describe(PropertyList& properties) const override;

  protected:
    DrawNode() = default;

  private:
    std::vector<Primitive> _primitives;
    float _lineWidth = 1;
};

}  // namespace engine
