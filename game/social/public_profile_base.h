#pragma once

#include <memory>
#include <vector>

#include "engine/scene/sprite.h"
#include "engine/ui/menu.h"
#include "game/core/screens/layer_extension.h"
#include "game/roosters/rooster_data.h"

namespace Galdora {

class RoosterSkeleton;

// What the two public profiles share: another player's roosters on the profile's background,
// one at a time, browsed with two arrows that wrap around.
class PublicProfileBase : public LayerExtension {
  public:
    void showNextRooster();
    void showPreviousRooster();

    int getRoosterCount() const { return static_cast<int>(_roosters.size()); }
    // The shown rooster's index; one out of range reads as 0.
    int getShownIndex() const;
    // None without roosters.
    const RoosterData* getShownRooster() const;
    RoosterSkeleton* getSkeleton() const { return _skeleton; }
    engine::ui::Menu* getArrowMenu() const { return _arrows; }

  protected:
    // scale: the drawing's size factor.
    explicit PublicProfileBase(float skeletonScale) : _skeletonScale(skeletonScale) {}
    // The arrows on the background, hidden below two roosters.
    void buildArrows();
    // The shown rooster drawn anew on the background (nothing without one).
    void drawRooster();
    // The texts of the shown rooster.
    virtual void refreshTexts() = 0;

    std::vector<std::unique_ptr<RoosterData>> _roosters;
    engine::Sprite* _background = nullptr;  // child, or null

  private:
    void showRooster(int step);

    float _skeletonScale = 1;
    int _shownIndex = 0;
    RoosterSkeleton* _skeleton = nullptr;  // child of the background, or null
    engine::ui::Menu* _arrows = nullptr;   // child of the background, or null
};

}  // namespace Galdora
