// Gallery cases of the older clans' flag: flags of three icons at the sizes the clan screens
// use, with and without a level, and with the experience bar.
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "gallery/gallery.h"
#include "game/legacy_clans/clan_flag.h"

namespace {

using Galdora::ClanFlag;
using gallery::GallerySession;

// A flag presented at a place of the running scene; null when it cannot be made.
ClanFlag* placeFlag(GallerySession& session, int icon, int level, int width,
                    const engine::Vec2& position) {
    ClanFlag* flag = ClanFlag::create();
    if (!flag) {
        return nullptr;
    }
    flag->updatePresentation(icon, level, width);
    flag->setPosition(position);
    session.scene()->addChild(flag);
    return flag;
}

engine::Node* buildFlags(GallerySession& session) {
    const bool built = placeFlag(session, 1, 12, 88, engine::Vec2(100, 180)) &&
                       placeFlag(session, 7, ClanFlag::kNoLevel, 55, engine::Vec2(240, 180)) &&
                       placeFlag(session, 45, 3, 22, engine::Vec2(360, 180));
    return built ? session.scene() : nullptr;
}

engine::Node* buildFlagWithXpBar(GallerySession& session) {
    ClanFlag* flag = placeFlag(session, 5, 4, 88, engine::Vec2(240, 180));
    if (!flag) {
        return nullptr;
    }
    flag->showXpBar(150, 100, 200);
    return session.scene();
}

const bool legacyClansFlagRegistered = gallery::registerCases({
    {"legacy_clans/clan_flags", buildFlags},
    {"legacy_clans/clan_flag_xp_bar", buildFlagWithXpBar},
});

}  // namespace
