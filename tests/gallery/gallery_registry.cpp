#include "gallery/gallery.h"

#include "engine/storage/file_utils.h"
#include "game/roosters/rooster_system.h"
#include "support/temp_dir.h"

namespace gallery {

namespace {
std::vector<GalleryCase>& allCases() {
    static std::vector<GalleryCase> cases;
    return cases;
}
}  // namespace

bool registerCases(std::vector<GalleryCase> cases) {
    for (auto& c : cases) {
        allCases().push_back(std::move(c));
    }
    return true;
}

const std::vector<GalleryCase>& registeredCases() {
    return allCases();
}

void useRoosterArt() {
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
