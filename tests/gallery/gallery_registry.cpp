/*
 * Keeps the gallery's cases in one list, created on first use so that registering also works
 * during static initialisation.
 */
#include "gallery/gallery.h"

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

}  // namespace gallery
