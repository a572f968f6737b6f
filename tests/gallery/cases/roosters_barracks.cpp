// Gallery cases of the barracks: the screen with an owned rooster and with a race still free,
// the item side panel, the customisation panel editing and creating, and the name popup.
#include <rapidjson/document.h>

#include <string>

#include "engine/scene/scene.h"
#include "engine/storage/file_utils.h"
#include "gallery/cases/roosters_art.h"
#include "gallery/gallery.h"
#include "game/core/services/user_system.h"
#include "game/roosters/barracks/customize_panel.h"
#include "game/roosters/barracks/inventory_panel.h"
#include "game/roosters/barracks/inventory_scene.h"
#include "game/roosters/barracks/set_rooster_name_popup.h"
#include "game/roosters/inventory_system.h"
#include "game/roosters/rooster_system.h"
#include "game/roosters/shop_system.h"
#include "support/temp_dir.h"

namespace {

using Galdora::InventoryScene;
using gallery::GalleryCase;
using gallery::GallerySession;

// Parse is given a const string, so rapidjson copies the strings it keeps into the document's own
// allocator; the returned document stays valid after the local text is gone.
rapidjson::Document barracksFixture(const std::string& name) {
    const std::string text = engine::FileUtils::getInstance()->getStringFromFile(
        testing_support::fixturePath("game/roosters/barracks/" + name));
    rapidjson::Document document;
    document.Parse(text.c_str());
    return document;
}

// The barracks on the running scene over the barracks catalogue and the player's two roosters
// (race 1 dressed, race 2 bare) with their items, showing the race; null when it fails.
InventoryScene* openBarracks(GallerySession& session, Galdora::Race race) {
    gallery::useRoosterArtFiles();
    Galdora::ShopSystem::getInstance()->initFromServer(barracksFixture("catalogue.json"));
    // Kept in a named local because both the inventory and the rooster store below read its "data"
    // member.
    const rapidjson::Document login = barracksFixture("login.json");
    Galdora::InventorySystem::getInstance()->init(login["data"]);
    Galdora::RoosterSystem* roosters = Galdora::RoosterSystem::getInstance();
    // The rooster store is a singleton that outlives one case, so it is purged before the
    // fixture's roosters are added.
    roosters->purge();
    roosters->addUserRoostersDataArray(login["data"]);
    // This id is above 2147483647, so it does not fit a signed 32-bit integer; keep any variable
    // that carries it wider.
    roosters->setDefaultRoosterId(3000000001);
    InventoryScene* screen = InventoryScene::create();
    if (!screen) {
        return nullptr;
    }
    session.scene()->addChild(screen);
    // The race is chosen through the screen's own callback, once the stores are filled and the
    // screen is in the scene.
    screen->roosterCallback(race);
    return screen;
}

engine::Node* buildOwned(GallerySession& session) {
    return openBarracks(session, 1);
}

// Race 3 has no rooster among the fixture's two, which cover races 1 and 2.
engine::Node* buildFreeRace(GallerySession& session) {
    return openBarracks(session, 3);
}

// Returns the side panel rather than the screen, so it has to be read after openInventory.
engine::Node* buildItemPanel(GallerySession& session) {
    InventoryScene* screen = openBarracks(session, 1);
    if (!screen) {
        return nullptr;
    }
    screen->openInventory(Galdora::InventoryPanel::Weapon);
    return screen->getSidePanel();
}

// The race and the flag go together: the cases below pass race 1 with false to edit an owned
// rooster, and race 3 with true to create one.
engine::Node* buildCustomize(GallerySession& session, Galdora::Race race, bool newRooster) {
    InventoryScene* screen = openBarracks(session, race);
    if (!screen) {
        return nullptr;
    }
    screen->openCustomize(newRooster);
    return screen->getSidePanel();
}

engine::Node* buildNamePopup(GallerySession& session) {
    // Set before the panel is built, so the balance is in place both then and when the save runs.
    Galdora::UserSystem::getInstance()->gems = 1000;
    // The cast gives null for a null node as well as for a panel of another type, so the one check
    // below covers both.
    auto* panel = dynamic_cast<Galdora::CustomizePanel*>(buildCustomize(session, 3, true));
    if (!panel) {
        return nullptr;
    }
    // Calls the save handler directly with the ENDED event, as a finished tap on the button would;
    // the name popup is read only afterwards.
    panel->saveCallback(panel->getSaveButton(), engine::ui::Widget::TouchEventType::ENDED);
    return panel->getNamePopup();
}

// Initialising this constant registers the cases during static initialisation; the builders
// themselves run later, when a case is built. The lambdas fix the extra arguments of
// buildCustomize, since a case's builder takes only the session.
const bool roostersBarracksRegistered = gallery::registerCases({
    GalleryCase{"roosters/inventory_scene", buildOwned, {}, 40},
    GalleryCase{"roosters/inventory_scene_free_race", buildFreeRace, {}, 40},
    GalleryCase{"roosters/inventory_panel", buildItemPanel, {}, 40},
    GalleryCase{"roosters/customize_panel_edit",
                [](GallerySession& session) { return buildCustomize(session, 1, false); },
                {},
                40},
    GalleryCase{"roosters/customize_panel_new",
                [](GallerySession& session) { return buildCustomize(session, 3, true); },
                {},
                40},
    GalleryCase{"roosters/set_rooster_name_popup", buildNamePopup, {}, 40},
});

}  // namespace
