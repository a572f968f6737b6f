#pragma once

#include <memory>
#include <vector>

#include "engine/base/geometry.h"
#include "game/fight/pattern/weapon_pattern_data.h"

namespace engine {
class Node;
class Sprite;
namespace ui {
class ProgressTimer;
}
}  // namespace engine

namespace Galdora {

// How the tap-timing games of both fights grade a target and score a series, from the server
// configuration: the miss and perfect limits, the grading radius and the side's score table
// (bad, good, perfect, perfect bonus target).
struct PatternGrading {
    enum Quality : int { Perfect = 0, Good = 1, Bad = 2 };

    static constexpr int kDefaultPatternsConfig = 93;
    static constexpr int kBonusPatternsConfig = 94;
    static constexpr int kPerfectLimitConfig = 107;
    static constexpr int kMissLimitConfig = 108;
    static constexpr int kRadiusConfig = 109;
    static constexpr int kAttackScoreConfig = 110;
    static constexpr int kDefenseScoreConfig = 111;
    // The largest multiplier a series earns.
    static constexpr float kMaxQuality = 1.1f;

    // The running game's values for the attacking or the defending side.
    static PatternGrading fromConfig(bool defence);
    // The pattern list of a configuration's JSON text; none when it holds no pattern.
    static std::unique_ptr<WeaponPatternData> readList(int configNumber);

    // 0 for a missing or hidden target, else 1 - min(distance / radius, 1).
    float grade(const engine::Node* target, const engine::Vec2& centre) const;
    Quality quality(float grade) const;
    // The score table's entry; 0 when the table is shorter.
    float score(int index) const;

    float missLimit = 0;
    float perfectLimit = 0;
    int radius = 0;
    std::vector<float> scores;
};

// The bonus holder of a series (the ring that fills while every tap is perfect), centred on
// the point, hidden, added to the parent; its radial bar is null without the picture.
struct PatternBonusHolder {
    static PatternBonusHolder create(engine::Node* parent, bool defence,
                                     const engine::Vec2& centre);
    // Shown with the bar at that percentage, or hidden.
    void show(bool shown, float percentage) const;

    engine::Sprite* holder = nullptr;
    engine::ui::ProgressTimer* bar = nullptr;
};

}  // namespace Galdora
