/*
 * Turns the JSON of a move pattern into a record, and the record into an action that a target can
 * run. initFromJson must succeed first: it stores the path twice, as read and mirrored left to
 * right, so that one record serves both sides. getAction then picks the side and speed, builds the
 * path through getActionForContained and puts the callbacks around it. A container goes through
 * both steps again for its children. Building an action leaves the record unchanged, so one record
 * can be played many times.
 */
#include "game/fight/pattern/pattern_data.h"

#include <algorithm>
#include <optional>

#include "engine/actions/action_ease.h"
#include "engine/actions/composite_actions.h"
#include "engine/actions/instant_actions.h"
#include "engine/actions/interval_actions.h"
#include "game/core/data/outside_number.h"

namespace Galdora {

namespace {

using Json = rapidjson::Value;

// Upper bound for readEase. An easing added after SineInOut must move this bound and get a case in
// getEaseAction.
constexpr int kLastEase = static_cast<int>(EaseType::SineInOut);
// The attacking side speeds up by a fifth per combo, to at most four fifths; the defending side
// slows down by a twentieth, to at most a half.
constexpr float kAttackSpeedUp = 0.2f;
constexpr float kAttackSpeedUpLimit = 0.8f;
constexpr float kDefenseSlowDown = 0.05f;
constexpr float kDefenseSlowDownLimit = 0.5f;

// Shifts a pair counted from the centre to screen coordinates: with a visible area of 480 by 320,
// [-100, 20] becomes (140, 180). The point is written only when both numbers are valid.
bool readPoint(const Json& array, unsigned index, const engine::Size& visible,
               engine::Vec2& point) {
    if (index >= array.Size()) {
        return false;
    }
    const Json& pair = array[index];
    if (!pair.IsArray() || pair.Size() < 2) {
        return false;
    }
    const std::optional<float> x = OutsideNumber::finiteFloat(pair[0]);
    const std::optional<float> y = OutsideNumber::finiteFloat(pair[1]);
    if (!x || !y) {
        return false;
    }
    point = engine::Vec2(*x + visible.width / 2, *y + visible.height / 2);
    return true;
}

// Accepts whole numbers only: a JSON 1.0 is a double to rapidjson and fails IsInt. The range is
// checked before the cast, so an unknown number never becomes an EaseType.
bool readEase(const Json& array, unsigned index, EaseType& ease) {
    if (index >= array.Size() || !array[index].IsInt()) {
        return false;
    }
    const int value = array[index].GetInt();
    if (value < 0 || value > kLastEase) {
        return false;
    }
    ease = static_cast<EaseType>(value);
    return true;
}

bool readNumber(const Json& array, unsigned index, float& number) {
    // The index is tested first because rapidjson does not allow reading past the end of an array.
    const std::optional<float> value =
        index < array.Size() ? OutsideNumber::finiteFloat(array[index]) : std::nullopt;
    if (!value) {
        return false;
    }
    number = *value;
    return true;
}

// Flips x about the vertical centre line and keeps y: in a width of 480, x 140 becomes 340.
engine::Vec2 mirror(const engine::Vec2& point, const engine::Size& visible) {
    return engine::Vec2(visible.width - point.x, point.y);
}

}  // namespace

bool PatternData::initFromJson(const Json& value, const engine::Size& visible) {
    if (!value.IsArray() || value.Empty() || !value[0].IsInt()) {
        return false;
    }
    kind = value[0].GetInt();
    if (kind == Container) {
        if (value.Size() < 2 || !value[1].IsArray()) {
            return false;
        }
        // A child that cannot be read is skipped and the rest are kept, so a container succeeds
        // even when it ends up with no children. It returns before the points and times are read,
        // which therefore keep their defaults.
        for (const Json& element : value[1].GetArray()) {
            PatternData child;
            if (child.initFromJson(element, visible)) {
                children.push_back(std::move(child));
            }
        }
        return true;
    }
    if (kind != Line && kind != Curve) {
        return false;
    }
    unsigned index = 1;
    // Each read moves the index on and the first failure stops the chain, so the order of the
    // calls is the order of the fields. The two control points push the later fields back: outEase
    // is element 3 of a line and element 5 of a curve.
    if (!readPoint(value, index++, visible, startPoint) ||
        !readPoint(value, index++, visible, endPoint)) {
        return false;
    }
    if (kind == Curve && (!readPoint(value, index++, visible, controlPoint1) ||
                          !readPoint(value, index++, visible, controlPoint2))) {
        return false;
    }
    if (!readEase(value, index++, outEase) || !readEase(value, index++, backEase) ||
        !readNumber(value, index++, delay) || !readNumber(value, index++, duration)) {
        return false;
    }
    // The flag is element 7 of a line and element 9 of a curve. Left out, it stays true; present
    // but not a boolean, it fails the whole pattern.
    if (index < value.Size()) {
        if (!value[index].IsBool()) {
            return false;
        }
        returns = value[index].GetBool();
    }
    mirroredStart = mirror(startPoint, visible);
    mirroredEnd = mirror(endPoint, visible);
    mirroredControl1 = mirror(controlPoint1, visible);
    mirroredControl2 = mirror(controlPoint2, visible);
    return true;
}

float PatternData::getAdjustedDuration(bool mirrored, int speedLevel) const {
    const float level = static_cast<float>(speedLevel);
    if (mirrored) {
        return duration *
               (1 + std::min(std::max(kDefenseSlowDown * level, 0.0f), kDefenseSlowDownLimit));
    }
    return duration * (1 - std::min(std::max(kAttackSpeedUp * level, 0.0f), kAttackSpeedUpLimit));
}

engine::ActionInterval* PatternData::getEaseAction(engine::ActionInterval* leg, EaseType ease) {
    switch (ease) {
        case EaseType::ExponentialOut:
            return engine::EaseExponentialOut::create(leg);
        case EaseType::ExponentialIn:
            return engine::EaseExponentialIn::create(leg);
        case EaseType::ExponentialInOut:
            return engine::EaseExponentialInOut::create(leg);
        case EaseType::SineIn:
            return engine::EaseSineIn::create(leg);
        case EaseType::SineOut:
            return engine::EaseSineOut::create(leg);
        case EaseType::SineInOut:
            return engine::EaseSineInOut::create(leg);
        default:
            return leg;
    }
}

engine::ActionInterval* PatternData::getActionForContained(const PatternData& pattern,
                                                           bool mirrored, int speedLevel) {
    const engine::Vec2& start = mirrored ? pattern.mirroredStart : pattern.startPoint;
    const engine::Vec2& end = mirrored ? pattern.mirroredEnd : pattern.endPoint;
    const engine::Vec2& control1 = mirrored ? pattern.mirroredControl1 : pattern.controlPoint1;
    const engine::Vec2& control2 = mirrored ? pattern.mirroredControl2 : pattern.controlPoint2;
    // Each leg takes half of the full pass, also when the pattern does not return: a one-way line
    // with a duration of 2 at level 0 moves for 1.
    const float leg = pattern.getAdjustedDuration(mirrored, speedLevel) / 2;

    // The target is put on its start point before the wait, so it stands there during the delay.
    // The delay is not scaled by the speed level.
    std::vector<engine::FiniteTimeAction*> steps{engine::Place::create(start),
                                                 engine::DelayTime::create(pattern.delay)};
    switch (pattern.kind) {
        case Line:
            steps.push_back(getEaseAction(engine::MoveTo::create(leg, end), pattern.outEase));
            if (pattern.returns) {
                steps.push_back(
                    getEaseAction(engine::MoveTo::create(leg, start), pattern.backEase));
            }
            break;
        case Curve:
            steps.push_back(getEaseAction(engine::BezierTo::create(leg, {control1, control2, end}),
                                          pattern.outEase));
            if (pattern.returns) {
                // Swapping the control points makes the way back retrace the same curve in the
                // opposite direction.
                steps.push_back(getEaseAction(
                    engine::BezierTo::create(leg, {control2, control1, start}), pattern.backEase));
            }
            break;
        default:
            // Each child brings its own start point and delay, so the target jumps to the next
            // child's start when the previous one ends.
            for (const PatternData& child : pattern.children) {
                steps.push_back(getActionForContained(child, mirrored, speedLevel));
            }
            break;
    }
    return engine::Sequence::create(steps);
}

engine::FiniteTimeAction* PatternData::getAction(const NodeCallback& onStart,
                                                 const NodeCallback& onEnd, bool mirrored,
                                                 int speedLevel) const {
    std::vector<engine::FiniteTimeAction*> steps;
    // An empty callback gets no step, since calling an empty std::function throws.
    if (onStart) {
        steps.push_back(engine::CallFuncN::create(onStart));
    }
    steps.push_back(getActionForContained(*this, mirrored, speedLevel));
    if (onEnd) {
        steps.push_back(engine::CallFuncN::create(onEnd));
    }
    return engine::Sequence::create(steps);
}

}  // namespace Galdora
