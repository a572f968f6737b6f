#pragma once

#include <rapidjson/document.h>

#include <functional>
#include <vector>

#include "engine/base/geometry.h"

namespace engine {
class ActionInterval;
class FiniteTimeAction;
class Node;
}  // namespace engine

namespace Galdora {

// The easing of one leg of a pattern.
enum class EaseType : int {
    None = 0,
    ExponentialOut = 1,
    ExponentialIn = 2,
    ExponentialInOut = 3,
    SineIn = 4,
    SineOut = 5,
    SineInOut = 6,
};

// One move pattern of the pattern mini-game: the path along which one tap target travels, out
// to its end point and (usually) back. A line, a cubic Bezier curve, or a container that plays
// its child patterns one after another. Points are screen points; the mirrored points serve the
// defending side, on the other half of the screen.
class PatternData {
  public:
    enum Kind : int { Line = 0, Curve = 1, Container = 2 };
    using NodeCallback = std::function<void(engine::Node*)>;

    // Reads one element of a pattern text: [0, start, end, outEase, backEase, delay, duration,
    // returns?], [1, start, end, control1, control2, outEase, backEase, delay, duration,
    // returns?] or [2, [pattern, ...]]. Coordinates count from the centre of the visible area
    // (visibleSize). False for anything else; the record is then left in an unspecified state.
    bool initFromJson(const rapidjson::Value& value, const engine::Size& visibleSize);

    // The whole movement of a target: onStart with the node (when given), the path, onEnd with
    // the node (when given). Faster on the attacking side and slower on the mirrored (defending)
    // side as the speed level (the combo count) grows.
    engine::FiniteTimeAction* getAction(const NodeCallback& onStart, const NodeCallback& onEnd,
                                        bool mirrored, int speedLevel) const;
    // The path of one pattern alone.
    static engine::ActionInterval* getActionForContained(const PatternData& pattern, bool mirrored,
                                                         int speedLevel);
    // The leg wrapped in its easing; the leg itself for EaseType::None.
    static engine::ActionInterval* getEaseAction(engine::ActionInterval* leg, EaseType ease);
    // The time of one full pass at the speed level, before the delay.
    float getAdjustedDuration(bool mirrored, int speedLevel) const;

    int kind = Line;
    EaseType outEase = EaseType::None;
    EaseType backEase = EaseType::None;
    engine::Vec2 startPoint;
    engine::Vec2 endPoint;
    engine::Vec2 controlPoint1;
    engine::Vec2 controlPoint2;
    engine::Vec2 mirroredStart;
    engine::Vec2 mirroredEnd;
    engine::Vec2 mirroredControl1;
    engine::Vec2 mirroredControl2;
    float duration = 0;
    float delay = 0;
    bool returns = true;
    std::vector<PatternData> children;
};

}  // namespace Galdora
