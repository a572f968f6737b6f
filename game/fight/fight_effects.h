#pragma once

#include "engine/base/geometry.h"

namespace engine {
class Node;
class Sprite;
}  // namespace engine

namespace Galdora {

class gdLabel;

// The short-lived effects both fights show over the ring: the grade of a tap, the damage
// numbers of a hit and the combo counter.
namespace FightEffects {

// The grades (FeedbackType and FightFeedbackType): 0 perfect, 1 good, 2 bad, 3 critical.
inline constexpr int kFeedbackTypes = 4;

// The grade's sprite at the point: it grows, stays, fades and removes itself. Nothing for
// another type or a missing picture.
void addFeedback(engine::Node* parent, int type, const engine::Vec2& point, int zOrder);
// The damage number at the point, white at first: a plain hit tints yellow and drifts up, a
// heavy one tints red and shakes; it removes itself after 0.9 s.
void addDamageLabel(engine::Node* parent, const engine::Vec2& point, int value, bool heavy,
                    int zOrder);

// The combo counter: the combo sprite anchored middle-left at the screen's left edge, above
// the middle, hidden, with its tilted label. Null parts stay null (no picture).
struct Combo {
    engine::Sprite* sprite = nullptr;
    gdLabel* label = nullptr;
};
Combo addCombo(engine::Node* parent);
// Shows "x" and the count, pulsing.
void showCombo(const Combo& combo, int count);

}  // namespace FightEffects

}  // namespace Galdora
