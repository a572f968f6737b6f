// Gallery cases of the rooster widgets: the profile badge, the rooster drawing, the stat box,
// the inventory bottom panel in its four types and the rooster chooser strip.
#include <rapidjson/document.h>

#include <string>

#include "engine/scene/scene.h"
#include "gallery/cases/roosters_art.h"
#include "gallery/gallery.h"
#include "game/core/data/game_helpers.h"
#include "game/roosters/drawing/rooster_skeleton.h"
#include "game/roosters/rooster_system.h"
#include "game/roosters/widgets/inventory_bottom_panel.h"
#include "game/roosters/widgets/inventory_choose_rooster.h"
#include "game/roosters/widgets/rooster_info_overlay.h"
#include "game/roosters/widgets/rooster_stat_node.h"

namespace {

using Galdora::InventoryBottomPanel;
using gallery::GalleryCase;
using gallery::GallerySession;

// A dressed race 2 rooster in training, with a weapon and a consumable equipped.
constexpr const char* kRooster = R"({"roosterRace": 2, "id": 77, "name": "Dotty",
    "levelInfo": [4, 10], "stats": [90, 9, 8, 7], "train": [1, 2, 3, 0, 6, 0],
    "equipment": [0, 0, 0, 201, 0, 301],
    "bodyParts": "[{\"pn\":1,\"cat\":3,\"col\":1},{\"pn\":5,\"cat\":2,\"col\":0}]"})";

// The rooster art (sheets, skeletons, stands, effects, item icons) after the gallery's own,
// and the case's rooster, kept by the rooster store as the player's fight rooster.
Galdora::RoosterData* useRoosterArt() {
    gallery::useRoosterArtFiles();
    Galdora::RoosterSystem* roosters = Galdora::RoosterSystem::getInstance();
    rapidjson::Document rooster;
    rooster.Parse(kRooster);
    roosters->initPlayerRoostersData(rooster);
    return roosters->getPlayerRoosterData();
}

// Adds the node to the running scene at a place; null stays null.
engine::Node* place(GallerySession& session, engine::Node* node, const engine::Vec2& position) {
    if (node) {
        node->setPosition(position);
        session.scene()->addChild(node);
    }
    return node;
}

engine::Node* buildInfoOverlay(GallerySession& session) {
    useRoosterArt();
    return place(session, Galdora::RoosterInfoOverlay::create(), engine::Vec2(8, 250));
}

engine::Node* buildSkeleton(GallerySession& session) {
    // The glow's pictures come from the fight screen's sheet, which the fight loads.
    Galdora::GameHelpers::addLocalizedSpriteFrames("FightScene");
    Galdora::RoosterSkeleton* drawing = Galdora::RoosterSkeleton::create(useRoosterArt());
    if (!place(session, drawing, engine::Vec2(240, 80))) {
        return nullptr;
    }
    drawing->toggleStandAnimation(true, true, engine::Color3B::WHITE, 1, true);
    drawing->toggleGlow(true, true);
    drawing->toggleLevelLabel(true);
    return drawing;
}

engine::Node* buildStatNode(GallerySession& session) {
    const Galdora::RoosterStatNode::Positions positions = {
        engine::Vec2(0, 20), engine::Vec2(60, 20), engine::Vec2(0, 0), engine::Vec2(60, 0)};
    return place(session, Galdora::RoosterStatNode::create(useRoosterArt(), positions),
                 engine::Vec2(200, 140));
}

GalleryCase bottomPanelCase(const char* name, InventoryBottomPanel::PanelType type, int gameType) {
    return {name,
            [type, gameType](GallerySession& session) {
                return place(session,
                             InventoryBottomPanel::create(type, useRoosterArt(), nullptr, gameType),
                             engine::Vec2(240, 40));
            },
            {},
            40};
}

engine::Node* buildChooser(GallerySession& session) {
    useRoosterArt();
    return place(session, Galdora::InventoryChooseRooster::create(nullptr, nullptr),
                 engine::Vec2(70, 140));
}

const bool roostersWidgetsRegistered = gallery::registerCases({
    GalleryCase{"roosters/rooster_info_overlay", buildInfoOverlay, {}, 40},
    GalleryCase{"roosters/rooster_skeleton", buildSkeleton, {}, 40},
    GalleryCase{"roosters/rooster_stat_node", buildStatNode, {}, 40},
    bottomPanelCase("roosters/inventory_bottom_panel_owned",
                    InventoryBottomPanel::PanelType::OwnedRooster,
                    InventoryBottomPanel::kInventoryGameType),
    bottomPanelCase("roosters/inventory_bottom_panel_new",
                    InventoryBottomPanel::PanelType::NewRooster,
                    InventoryBottomPanel::kInventoryGameType),
    bottomPanelCase("roosters/inventory_bottom_panel_fight", InventoryBottomPanel::PanelType::Fight,
                    InventoryBottomPanel::kPatternTrainingGameType),
    bottomPanelCase("roosters/inventory_bottom_panel_dungeon",
                    InventoryBottomPanel::PanelType::DungeonFight, 11),
    GalleryCase{"roosters/inventory_choose_rooster", buildChooser, {}, 40},
});

}  // namespace
