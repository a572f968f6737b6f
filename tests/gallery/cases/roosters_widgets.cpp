// Gallery cases of the rooster widgets: the profile badge, the rooster drawing, the stat box,
// the inventory bottom panel in its four types and the rooster chooser strip.
#include "engine/scene/scene.h"
#include "engine/storage/file_utils.h"
#include "gallery/gallery.h"
#include "game/roosters/widgets/rooster_info_overlay.h"
#include "support/temp_dir.h"

namespace {

using gallery::GalleryCase;
using gallery::GallerySession;

// The rooster art (sheets, skeletons, stands, effects, item icons) after the gallery's own.
void useRoosterArt() {
    engine::FileUtils::getInstance()->addSearchPath(
        testing_support::fixturePath("game/roosters/art"));
}

engine::Node* buildInfoOverlay(GallerySession& session) {
    useRoosterArt();
    auto* overlay = Galdora::RoosterInfoOverlay::create();
    if (overlay) {
        overlay->setPosition(engine::Vec2(8, 300));
        session.scene()->addChild(overlay);
    }
    return overlay;
}

const bool registered = gallery::registerCases({
    GalleryCase{"roosters/rooster_info_overlay", buildInfoOverlay, {}, 40},
});

}  // namespace
