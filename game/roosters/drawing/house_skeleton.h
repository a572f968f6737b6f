#pragma once

#include <string>

#include "engine/media/skeleton_animation.h"

namespace Galdora {

// The house the player's rooster stands in on the pre-fight and clan screens.
namespace HouseSkeleton {

inline constexpr float kWidth = 480;
inline constexpr float kHeight = 360;
// Seconds the intro is advanced so that the house shows its end.
inline constexpr float kIntroSkip = 10;

// The house, snowed in when snow is set, of its content size and centred; null when its files
// are missing.
engine::SkeletonAnimation* create(bool snow);
// The house's intro for a rooster of the race ("1_in"); race 1 has one of its own in Arabic and
// in Turkish.
std::string introAnimation(int race);

}  // namespace HouseSkeleton

}  // namespace Galdora
