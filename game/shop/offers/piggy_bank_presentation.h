#pragma once

#include "engine/media/skeleton_animation.h"
#include "game/core/screens/layer_extension.h"

namespace Galdora {

// The little piggy bank in the bottom-right corner that shows gems dropping in after a fight or
// a rooster level-up, one animation cycle a gem, and adds them to the bank. When the gems fill
// the bank it turns into the full bank for the rest. When every gem has dropped the banks
// shrink away and the presentation removes itself. Takes no touches.
class PiggyBankPresentation : public LayerExtension {
  public:
    static constexpr const char* kFillingSkeleton = "PiggyBank/normal/piggy_bank.json";
    static constexpr const char* kFillingAtlas = "PiggyBank/normal/piggy_bank.atlas";
    static constexpr const char* kFullSkeleton = "PiggyBank/full/piggy_bank.json";
    static constexpr const char* kFullAtlas = "PiggyBank/full/piggy_bank.atlas";
    static constexpr const char* kFillingAnimation = "piggy_bank_1";
    static constexpr const char* kFullAnimation = "piggy_bank_2";
    static constexpr int kBankZOrder = 40;
    static constexpr float kShrinkSeconds = 0.2f;

    // Shows gems dropping in and adds them to the bank; null when a skeleton cannot be loaded.
    static PiggyBankPresentation* create(int gems);

    // The completion listener of the playing animation: each cycle stands for one gem.
    void piggyBankAnimationCycleFinishedCallback(int trackIndex, int loopCount);

    int getGemsToShow() const { return _gems; }
    // The cycles after which the bank is full; -1 when it does not fill (any more).
    int getSwitchPoint() const { return _switchPoint; }
    bool isFinished() const { return _finished; }
    engine::SkeletonAnimation* getFillingBank() const { return _fillingBank; }
    engine::SkeletonAnimation* getFullBank() const { return _fullBank; }

    const char* getTypeName() const override { return "PiggyBankPresentation"; }

  private:
    PiggyBankPresentation() = default;
    using LayerExtension::init;
    bool init(int gems);
    engine::SkeletonAnimation* addBank(const char* skeleton, const char* atlas);
    // Both banks stop and shrink away, then the presentation leaves its owner.
    void finish();

    int _gems = 0;
    int _switchPoint = -1;
    bool _finished = false;
    // Children.
    engine::SkeletonAnimation* _fillingBank = nullptr;
    engine::SkeletonAnimation* _fullBank = nullptr;
};

}  // namespace Galdora
