#pragma once

#include "engine/scene/node.h"

namespace engine {
class SkeletonAnimation;
}

namespace Galdora {

// The animated arena behind a fight, of the visible size: the numbered background that both
// phones of an online fight share, with its far layer for the numbers that have one.
class FightBackground : public engine::Node {
  public:
    static constexpr int kMaxBackgroundsConfig = 135;
    static constexpr int kFarZOrder = -10;

    // A number below 1 or above the configured count is replaced by a random one. Null when
    // the background's skeleton is missing.
    static FightBackground* create(int backgroundNumber);

    // The number below 1 or above the configured count becomes a draw from 1 to that count.
    static int resolveNumber(int backgroundNumber);
    // Adds the far layer (numbers 1, 2 and 5, below everything) and the main skeleton of the
    // number, centred, with their looping animations, to the parent. The main skeleton, or null
    // when its file is missing (the far layer is then left out too).
    static engine::SkeletonAnimation* addLayers(engine::Node* parent, int backgroundNumber,
                                                const engine::Vec2& centre);

    int getBackgroundNumber() const { return _backgroundNumber; }
    engine::SkeletonAnimation* getMainSkeleton() const { return _main; }

    const char* getTypeName() const override { return "FightBackground"; }

  private:
    FightBackground() = default;
    bool initWithNumber(int backgroundNumber);

    int _backgroundNumber = 0;
    // A child of this node.
    engine::SkeletonAnimation* _main = nullptr;
};

}  // namespace Galdora
