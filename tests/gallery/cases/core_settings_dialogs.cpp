#include "gallery/gallery.h"
#include "game/account/setting_sub_popup.h"
#include "game/core/app/change_language_popup_scene.h"
#include "game/core/data/game_options.h"

namespace {

using gallery::GallerySession;

std::string text(const char* key) {
    return Galdora::GameOptions::getInstance()->getLocalizedString(key);
}

const bool registered = gallery::registerCases({
    {"core/setting_sub_popup",
     [](GallerySession& s) {
         return s.pushPopup(Galdora::SettingSubPopup::create(s.screen(), text("CHANGE_LANGUAGE")));
     }},
    {"core/change_language_popup",
     [](GallerySession& s) {
         return s.pushPopup(
             Galdora::ChangeLanguagePopupScene::create(s.screen(), text("CHANGE_LANGUAGE")));
     }},
});

}  // namespace
