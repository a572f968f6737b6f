/*
 * Draws a dungeon's levels as buttons at fixed positions and joins neighbours with dotted curves.
 * init looks up the layout for the level count, builds the buttons in a raised container, then has
 * setLineBetweenNodes place the dots straight on this node. That method bends a cubic curve
 * between two positions and uses the static Bezier helpers to place and turn each dot. Levels
 * count from 1 in tags and callbacks, but positions and lines count from 0.
 */
#include "game/world/dungeons/dungeon_map_entity.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/scene/sprite.h"
#include "game/core/data/game_helpers.h"

namespace Galdora {

namespace {

const char* const kDungeonMapEntitySheet = "DungeonMap";
const char* const kReachedFrame = "DM_point01.png";
const char* const kAheadFrame = "DM_point02.png";
const char* const kLastFrame = "DM_point03.png";
const char* const kWonFrame = "DM_fail.png";
const char* const kDotFrame = "DM_line.png";
constexpr float kDegreesPerRadian = 57.29578f;

using Table = std::vector<engine::Vec2>;
// Row i holds the layout for i + 3 levels, in path order, so each row must have exactly that many
// points. The lookup takes its upper limit from the number of rows.
const std::array<Table, 6> kPositions = {{
    {{-72.03f, -35.89f}, {-4.35f, 25.31f}, {86.03f, -22.73f}},
    {{-95.27f, -45.48f}, {-41.07f, 2.66f}, {30.12f, -32.31f}, {88, 33.29f}},
    {{-88.65f, -42.62f}, {-48.44f, 5.42f}, {22, 27.64f}, {54.01f, -43.03f}, {96.29f, 12.6f}},
    {{-101.3f, -15.44f},
     {-53.74f, -55.32f},
     {-18.68f, -5.01f},
     {26.63f, 24.98f},
     {76.71f, -1.75f},
     {104.66f, -54.71f}},
    {{-110.28f, 26.6f},
     {-89.7f, -20.01f},
     {-42.69f, -55.67f},
     {1.37f, -18.33f},
     {33.3f, 32.27f},
     {67.82f, -18},
     {101.35f, 33.25f}},
    {{-103.25f, -47.93f},
     {-75.77f, -4.71f},
     {-20.67f, -53.03f},
     {-10.03f, 9.64f},
     {39.31f, 36.99f},
     {82.63f, -3.65f},
     {49.32f, -59.68f},
     {106.66f, -45.37f}},
}};
constexpr int kFewestLevels = 3;

}  // namespace

DungeonMapEntity* DungeonMapEntity::create(NodeCallback nodeCallback, int currentLevel,
                                           int levelCount) {
    return engine::createRef(new DungeonMapEntity(), [&](DungeonMapEntity* e) {
        return e->init(std::move(nodeCallback), currentLevel, levelCount);
    });
}

bool DungeonMapEntity::init(NodeCallback nodeCallback, int currentLevel, int levelCount) {
    if (!Node::init()) {
        return false;
    }
    _nodeCallback = std::move(nodeCallback);
    _currentLevel = currentLevel;
    _levelCount = levelCount;
    GameHelpers::addLocalizedSpriteFrames(kDungeonMapEntitySheet);
    _container = engine::Node::create();
    // The dots are added to this node at its default order, so the raised container keeps the
    // buttons above the ends of the curves.
    addChild(_container, kNodeZOrder);

    // A level count without a layout gives an empty list; init then still succeeds, with no
    // buttons and no dots.
    const Table positions = getNodePositions(levelCount);
    for (size_t i = 0; i < positions.size(); ++i) {
        const int level = static_cast<int>(i) + 1;
        const bool last = i + 1 == positions.size();
        // With 5 levels and current level 3, levels 1 to 3 get the reached frame and level 4 the
        // ahead frame. Level 5 keeps the last frame whatever the progress.
        const char* frame =
            last ? kLastFrame : (static_cast<int>(i) < currentLevel ? kReachedFrame : kAheadFrame);
        auto* node = engine::ui::Button::create(frame, "", "", engine::ui::TextureResType::PLIST);
        if (!node) {
            return false;
        }
        node->setTag(level);
        node->setPosition(positions[i]);
        // Strictly below: the current level has the reached frame but no won mark, as it is still
        // to be fought.
        if (level < currentLevel) {
            if (auto* won = engine::Sprite::createWithSpriteFrameName(kWonFrame)) {
                const engine::Size size = node->getContentSize();
                won->setName("won");
                won->setPosition(size.width / 2, size.height / 2);
                node->addChild(won);
            }
        }
        node->addTouchEventListener(
            [this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
                // The tag set above tells the listener which level was tapped, and taps on any
                // level but the current one are ignored.
                const int tapped = static_cast<engine::Node*>(sender)->getTag();
                if (type == engine::ui::Widget::TouchEventType::ENDED && tapped == _currentLevel &&
                    _nodeCallback) {
                    _nodeCallback(tapped);
                }
            });
        _container->addChild(node);
        _nodes.push_back(node);
    }
    // Written as i + 1 < size because size - 1 would wrap around for an empty list.
    for (size_t i = 0; i + 1 < positions.size(); ++i) {
        setLineBetweenNodes(positions[i], positions[i + 1], getLineCurveType(static_cast<int>(i)));
    }
    return true;
}

std::vector<engine::Vec2> DungeonMapEntity::getNodePositions(int levelCount) {
    const int index = levelCount - kFewestLevels;
    return index >= 0 && index < static_cast<int>(kPositions.size())
               ? kPositions[static_cast<size_t>(index)]
               : Table{};
}

NodeLineCurveType DungeonMapEntity::getLineCurveType(int index) {
    // Even gaps bend one way and odd gaps the other, so the path winds from side to side.
    return index % 2 != 0 ? NodeLineCurveType::Second : NodeLineCurveType::First;
}

engine::Vec2 DungeonMapEntity::getBezierPosition(float t, const std::vector<engine::Vec2>& p) {
    if (p.size() < 4) {
        return engine::Vec2();
    }
    // The four weights sum to 1: at t = 0 only the first point counts, at t = 1 only the last, and
    // at t = 0.5 they are 1/8, 3/8, 3/8 and 1/8.
    const float u = 1 - t;
    return p[0] * (u * u * u) + p[1] * (3 * u * u * t) + p[2] * (3 * u * t * t) +
           p[3] * (t * t * t);
}

float DungeonMapEntity::getBezierRotation(float t, const std::vector<engine::Vec2>& p) {
    if (p.size() < 4) {
        return 0;
    }
    const float u = 1 - t;
    // The derivative of the curve in getBezierPosition, so a change to that formula has to be made
    // here too.
    const engine::Vec2 d =
        (p[1] - p[0]) * (3 * u * u) + (p[2] - p[1]) * (6 * u * t) + (p[3] - p[2]) * (3 * t * t);
    // atan(dy / dx), with a vertical tangent upright rather than undefined.
    const float radians =
        d.x != 0 ? std::atan(d.y / d.x) : (d.y == 0 ? 0.0f : std::copysign(1.5707964f, d.y));
    // atan measures counterclockwise and the result is clockwise, hence the minus. Adding 360
    // keeps it positive: a tangent rising at 45 degrees gives 315.
    return radians * -kDegreesPerRadian + 360;
}

void DungeonMapEntity::setLineBetweenNodes(const engine::Vec2& from, const engine::Vec2& to,
                                           NodeLineCurveType curveType) {
    const float distance = from.distance(to);
    // Coinciding nodes have no direction, and the normal below would divide by zero.
    if (distance <= 0) {
        return;
    }
    // A vector of length 1 at a right angle to the line between the nodes.
    const engine::Vec2 normal = engine::Vec2(-(to.y - from.y), to.x - from.x) * (1.0f / distance);
    // A distance of 30 bends by 30 / 50 * 40 = 24, and from 50 on the bend stays at 40. The sign
    // picks the side of the line.
    const float bend = std::min(distance / 50 * kMaxBend, kMaxBend) *
                       (curveType == NodeLineCurveType::Second ? -1.0f : 1.0f);
    // Both control points are shifted by the same amount, so the arch is symmetric. Its middle
    // moves by three quarters of the bend, 30 for a bend of 40.
    const std::vector<engine::Vec2> points = {from, from + normal * bend, to + normal * bend, to};
    const int dots = static_cast<int>(distance / kDotSpacing);
    std::vector<float> steps;
    // The dots keep to the middle half of the curve, clear of the buttons. A distance of 91 gives
    // 6 dots, at t = 0.25, 0.35 and so on up to 0.75. One dot needs its own case, as dots - 1
    // would be a zero divisor; below 15 points there are none.
    if (dots > 2) {
        for (int k = 0; k < dots; ++k) {
            steps.push_back(0.25f + static_cast<float>(k) * 0.5f / static_cast<float>(dots - 1));
        }
    } else if (dots == 2) {
        steps = {0.333f, 0.666f};
    } else if (dots == 1) {
        steps = {0.5f};
    }
    for (const float t : steps) {
        if (auto* dot = engine::Sprite::createWithSpriteFrameName(kDotFrame)) {
            dot->setPosition(getBezierPosition(t, points));
            dot->setRotation(getBezierRotation(t, points));
            addChild(dot);
        }
    }
}

}  // namespace Galdora
