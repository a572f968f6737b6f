#pragma once

#include <functional>
#include <vector>

#include "engine/scene/node.h"
#include "engine/ui/button.h"

namespace Galdora {

// The two directions in which a dotted curve between two level nodes bends.
enum class NodeLineCurveType : int { First = 1, Second = 2 };

// The path of a dungeon's progress map: one node per level joined by dotted curves; only the
// node of the level fought next responds.
class DungeonMapEntity : public engine::Node {
  public:
    using NodeCallback = std::function<void(int level)>;

    static constexpr int kNodeZOrder = 10;
    // Points between two dots of a curve, and the bend per 50 points of distance (at most 40).
    static constexpr float kDotSpacing = 15;
    static constexpr float kMaxBend = 40;

    static DungeonMapEntity* create(NodeCallback nodeCallback, int currentLevel, int levelCount);

    // The node positions around the map's centre for 3 to 8 levels; empty for other counts.
    static std::vector<engine::Vec2> getNodePositions(int levelCount);
    static NodeLineCurveType getLineCurveType(int index);
    // The cubic Bezier point at t of four control points; the origin with fewer points.
    static engine::Vec2 getBezierPosition(float t, const std::vector<engine::Vec2>& points);
    // The clockwise rotation in degrees of the curve's tangent at t.
    static float getBezierRotation(float t, const std::vector<engine::Vec2>& points);
    // Draws the dots of the curve between two nodes.
    void setLineBetweenNodes(const engine::Vec2& from, const engine::Vec2& to,
                             NodeLineCurveType curveType);

    const std::vector<engine::ui::Button*>& getNodes() const { return _nodes; }
    int getCurrentLevel() const { return _currentLevel; }

    const char* getTypeName() const override { return "DungeonMapEntity"; }

  private:
    DungeonMapEntity() = default;
    bool init(NodeCallback nodeCallback, int currentLevel, int levelCount);

    NodeCallback _nodeCallback;
    int _currentLevel = 0;
    int _levelCount = 0;
    engine::Node* _container = nullptr;       // a child of this path, above the dots
    std::vector<engine::ui::Button*> _nodes;  // children of the container
};

}  // namespace Galdora
