/*
 * Registers the settings popup, the language chooser and the chooser with its confirmation open.
 * The first two are simply built and pushed; the third drives the chooser's own callback to reach
 * its state.
 */
#include "engine/ui/list_view.h"
#include "gallery/gallery.h"
#include "game/account/setting_sub_popup.h"
#include "game/app/change_language_popup_scene.h"
#include "game/core/data/game_helpers.h"
#include "game/core/data/game_options.h"
#include "game/core/ui/message_box_popup.h"

namespace {

using gallery::GallerySession;

// The chooser after the player picked the language that is not the current one: the
// confirmation over it.
engine::Node* languageConfirmation(GallerySession& s) {
    auto* chooser = Galdora::ChangeLanguagePopupScene::create(
        s.screen(), Galdora::GameHelpers::getLocalString("CHANGE_LANGUAGE"));
    // A failed push ends the case here, before the chooser is dereferenced below.
    if (!s.pushPopup(chooser)) {
        return nullptr;
    }
    const Galdora::Language current = Galdora::GameOptions::getInstance()->getCurrentLanguage();
    for (engine::ui::Widget* item : chooser->getListView()->getItems()) {
        // Items carry their language's number as tag, so the first one with another tag is a real
        // change of language.
        if (item->getTag() != static_cast<int>(current)) {
            // Calls the handler directly with the end of a touch, so the case depends on no screen
            // coordinates. The break keeps it to one pick.
            chooser->languageButtonCallback(item, engine::ui::Widget::TouchEventType::ENDED);
            break;
        }
    }
    return chooser->getMessageBox();
}

const bool coreSettingsDialogsRegistered = gallery::registerCases({
    {"core/setting_sub_popup",
     [](GallerySession& s) {
         return s.pushPopup(Galdora::SettingSubPopup::create(
             s.screen(), Galdora::GameHelpers::getLocalString("CHANGE_LANGUAGE")));
     }},
    {"core/change_language_popup",
     [](GallerySession& s) {
         return s.pushPopup(Galdora::ChangeLanguagePopupScene::create(
             s.screen(), Galdora::GameHelpers::getLocalString("CHANGE_LANGUAGE")));
     }},
    {"core/change_language_confirmation", languageConfirmation},
});

}  // namespace
