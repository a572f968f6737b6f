/*
 * Fills the hooks through which other subsystems reach the account screens: each opener is a
 * captureless lambda that creates its popup and pushes it on the screen passed in. A popup that
 * cannot be created is not pushed, so the caller's screen stays as it was.
 */
#include "game/account/account_services.h"

#include "game/account/ad_download_popup.h"
#include "game/account/mail_popups.h"
#include "game/account/migration_system.h"
#include "game/account/set_nickname_popup.h"
#include "game/account/settings_scene.h"
#include "game/core/data/game_helpers.h"
#include "game/core/screens/layer_extension.h"
#include "game/core/screens/screen_openers.h"

namespace Galdora {

void AccountServices::install() {
    MigrationSystem::install();
    ScreenOpeners& openers = ScreenOpeners::get();
    openers.adDownloadPopup.set([](LayerExtension* screen) {
        if (AdDownloadPopup* popup = AdDownloadPopup::create()) {
            screen->pushPopup(popup);
        }
    });
    // The opener takes a text key, not finished text: the title is looked up here, in the language
    // in use when the popup opens.
    openers.migrationEnterCodePopup.set([](LayerExtension* screen, std::string titleKey) {
        if (auto* popup = IrMigrationEnterCodePopup::create(
                screen, GameHelpers::getLocalString(titleKey.c_str()))) {
            screen->pushPopup(popup);
        }
    });
    openers.settingsScene.set([](LayerExtension* screen) {
        if (SettingsScene* settings = SettingsScene::create()) {
            screen->pushPopup(settings);
        }
    });
    openers.setNicknamePopup.set([](LayerExtension* screen, bool fromSettings) {
        if (SetNicknamePopup* popup = SetNicknamePopup::create(screen, fromSettings)) {
            screen->pushPopup(popup);
        }
    });
}

}  // namespace Galdora
