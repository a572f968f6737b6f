/*
 * Browses a list of roosters on a shared background: an arrow tap moves the index, replaces the
 * drawing and then has the derived screen rewrite its texts. The derived screen sets _background
 * and _roosters before it calls buildArrows and drawRooster, since both read them. Without
 * roosters, browsing and drawing do nothing.
 */
#include "game/social/public_profile_base.h"

#include "game/roosters/drawing/rooster_skeleton.h"
#include "game/social/profile_parts.h"

namespace Galdora {

namespace {

const char* const kArrowLeftFrame = "PPS_ArrowLeft.png";
const char* const kArrowRightFrame = "PPS_ArrowRight.png";
constexpr float kArrowsDrop = 90;
constexpr float kPublicProfileBaseArrowX = 162;

}  // namespace

int PublicProfileBase::getShownIndex() const {
    return ProfileParts::stepIndex(_shownIndex, getRoosterCount(), 0);
}

const RoosterData* PublicProfileBase::getShownRooster() const {
    return _roosters.empty() ? nullptr : _roosters[getShownIndex()].get();
}

void PublicProfileBase::showNextRooster() {
    showRooster(+1);
}

void PublicProfileBase::showPreviousRooster() {
    showRooster(-1);
}

void PublicProfileBase::showRooster(int step) {
    if (_roosters.empty()) {
        return;
    }
    // With three roosters, +1 from index 2 gives 0 and -1 from index 0 gives 2.
    _shownIndex = ProfileParts::stepIndex(_shownIndex, getRoosterCount(), step);
    ProfileParts::resetSocketWatchdog();
    drawRooster();
    refreshTexts();
}

void PublicProfileBase::buildArrows() {
    auto* left =
        ProfileParts::makeItem(kArrowLeftFrame, [this](engine::Ref*) { showPreviousRooster(); });
    auto* right =
        ProfileParts::makeItem(kArrowRightFrame, [this](engine::Ref*) { showNextRooster(); });
    if (!_background || !left || !right || !(_arrows = engine::ui::Menu::create(left, right))) {
        return;
    }
    const engine::Size size = _background->getContentSize();
    left->setPositionX(-kPublicProfileBaseArrowX);
    right->setPositionX(kPublicProfileBaseArrowX);
    _arrows->setPosition(engine::Vec2(size.width / 2, size.height / 2 - kArrowsDrop));
    // Decided once, here, so a list filled later would leave the arrows hidden.
    _arrows->setVisible(_roosters.size() >= 2);
    _background->addChild(_arrows, 1);
}

void PublicProfileBase::drawRooster() {
    if (_roosters.empty() || !_background) {
        return;
    }
    // The old drawing goes first, so repeated calls do not stack skeletons.
    if (_skeleton) {
        _skeleton->removeFromParent();
    }
    _skeleton =
        ProfileParts::drawRooster(_background, _roosters[getShownIndex()].get(), _skeletonScale);
}

}  // namespace Galdora
