#pragma once

#include "engine/storage/file_utils.h"
#include "game/roosters/rooster_system.h"
#include "support/temp_dir.h"

namespace gallery {

// The rooster art of the unit-test fixtures (sheets, skeletons, body parts, stands, effects,
// item icons) after the gallery's own, with the body parts and the four skeletons loaded.
inline void useRoosterArtFiles() {
    engine::FileUtils::getInstance()->addSearchPath(
        testing_support::fixturePath("game/roosters/art"));
    Galdora::RoosterSystem* roosters = Galdora::RoosterSystem::getInstance();
    if (!roosters->getBodyPartsData()) {
        roosters->init();
    }
    for (Galdora::Race race = 1; race <= 4; ++race) {
        roosters->loadSkeletonData(race);
    }
}

}  // namespace gallery
