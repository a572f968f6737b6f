/*
 * Fills the system popup with fixed text keys and gives its button an action that opens the
 * configured store page.
 */
#include "game/fight/arena/update_to_fight_popup.h"

#include "engine/host/url_opener.h"
#include "game/core/data/game_configs.h"

namespace Galdora {

namespace {
const SystemPopup::Texts kTexts{"UPDATE_TO_FIGHT_TITLE", "UPDATE_TO_FIGHT_TEXT",
                                "FORCE_UPDATE_BUTTON"};
}  // namespace

UpdateToFightPopup* UpdateToFightPopup::create() {
    return engine::createRef(new UpdateToFightPopup(),
                             [](UpdateToFightPopup* popup) { return popup->init(); });
}

bool UpdateToFightPopup::init() {
    return initSystemPopup(
        kTexts,
        [] {
            // The address is read when the button is pressed, not when the popup is built, so it
            // follows the configuration of that moment.
            engine::UrlOpener::open(
                GameConfigs::getInstance()->getConfig(kStorePageConfig).asString());
        },
        {"Clan"});
}

}  // namespace Galdora
