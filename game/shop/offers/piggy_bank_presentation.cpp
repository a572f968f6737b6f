/*
 * Plays the filling animation once per gem gained and changes to the full bank when the cap is
 * reached. Both skeletons report finished cycles to one callback, which compares the cycle count
 * with _switchPoint and _gems and ends in finish, where the banks shrink and the layer removes
 * itself.
 */
#include "game/shop/offers/piggy_bank_presentation.h"

#include "engine/actions/composite_actions.h"
#include "engine/actions/instant_actions.h"
#include "engine/actions/interval_actions.h"
#include "engine/runtime/director.h"
#include "game/core/data/outside_number.h"
#include "game/shop/piggy_bank_manager.h"

namespace Galdora {

namespace {

using engine::Vec2;

// From the visible area's bottom-right corner.
constexpr float kFromRight = 45;
constexpr float kFromBottom = 15;

}  // namespace

PiggyBankPresentation* PiggyBankPresentation::create(int gems) {
    return engine::createRef(new PiggyBankPresentation(),
                             [&](PiggyBankPresentation* p) { return p->init(gems); });
}

bool PiggyBankPresentation::init(int gems) {
    if (!LayerExtension::init()) {
        return false;
    }
    setOpenAnimation(false);
    setCloseAnimation(false);
    setTouchMode(ClaimNoTouches);
    _fillingBank = addBank(kFillingSkeleton, kFillingAtlas);
    _fullBank = addBank(kFullSkeleton, kFullAtlas);
    if (!_fillingBank || !_fullBank) {
        return false;
    }
    _gems = gems;
    PiggyBankManager* bank = PiggyBankManager::getInstance();
    if (bank->isBreaking()) {
        _fillingBank->setVisible(false);
        _fullBank->setAnimation(0, kFullAnimation, true);
        // Cycle counts are not negative, so -1 means no change of bank is due.
        _switchPoint = -1;
    } else {
        _fullBank->setVisible(false);
        _fillingBank->setAnimation(0, kFillingAnimation, true);
        // The room left has to be read before the gems are added below. With a cap of 100, 97 gems
        // held and 5 gained, the change comes after cycle 3.
        _switchPoint = OutsideNumber::clamp<int>(
            OutsideNumber::subtract(bank->getCurrentLevelCap(), bank->getGems()));
    }
    bank->addGemToPiggyBank(gems);
    return true;
}

engine::SkeletonAnimation* PiggyBankPresentation::addBank(const char* skeleton, const char* atlas) {
    auto* director = engine::Director::getInstance();
    // The inverse factor cancels the content scale: a factor of 2 loads the skeleton at 0.5.
    auto* bank = engine::SkeletonAnimation::createWithJsonFile(
        skeleton, atlas, 1 / director->getContentScaleFactor());
    if (!bank) {
        return nullptr;
    }
    bank->setAnchorPoint(Vec2(0.5f, 0.5f));
    bank->setPosition(director->getVisibleOrigin() +
                      Vec2(director->getVisibleSize().width - kFromRight, kFromBottom));
    bank->setCompleteListener([this](engine::TrackEntry* entry, int loopCount) {
        piggyBankAnimationCycleFinishedCallback(entry ? entry->getTrackIndex() : 0, loopCount);
    });
    addChild(bank, kBankZOrder);
    return bank;
}

void PiggyBankPresentation::piggyBankAnimationCycleFinishedCallback(int, int loopCount) {
    if (_finished) {
        return;
    }
    if (loopCount == _switchPoint) {
        _fillingBank->clearTracks();
        _fillingBank->setVisible(false);
        _fullBank->setVisible(true);
        // The full bank's animation counts from its own start, so _gems drops to what is left: 5 -
        // 3 = 2 more cycles.
        _gems -= loopCount;
        _switchPoint = -1;
        if (_gems > 0) {
            _fullBank->setAnimation(0, kFullAnimation, true);
        } else {
            // Room for exactly the gems shown: the full bank is the last picture.
            finish();
        }
    } else if (loopCount == _gems) {
        finish();
    }
}

void PiggyBankPresentation::finish() {
    // Set first, so that a further cycle report cannot start a second ending.
    _finished = true;
    for (engine::SkeletonAnimation* bank : {_fillingBank, _fullBank}) {
        bank->clearTracks();
        bank->runAction(engine::ScaleTo::create(kShrinkSeconds, 0));
    }
    // Waits as long as the banks take to shrink, then removes the layer with both of them.
    runAction(engine::Sequence::create(engine::DelayTime::create(kShrinkSeconds),
                                       engine::RemoveSelf::create()));
}

}  // namespace Galdora
