// Gallery cases of the account dialogs of the settings screen: the nickname, the verification
// steps, gift and invitation codes, the social code and the share dialog.
#include "gallery/gallery.h"
#include "game/account/gift_code_popups.h"
#include "game/account/set_nickname_popup.h"
#include "game/account/social_code_popups.h"
#include "game/account/verify_user_info_popup.h"
#include "game/core/data/game_options.h"

namespace {

using gallery::GallerySession;
using Type = Galdora::VerifyUserInfoPopup::VerificationType;

constexpr int kOpenFrames = 40;

std::string text(const char* key) {
    return Galdora::GameOptions::getInstance()->getLocalizedString(key);
}

// The popup pushed and opened, so that its input box exists.
engine::Node* opened(GallerySession& s, Galdora::LayerExtension* popup) {
    engine::Node* node = s.pushPopup(popup);
    s.runFrames(kOpenFrames);
    return node;
}

const bool registered = gallery::registerCases({
    {"account/set_nickname_popup",
     [](GallerySession& s) {
         return opened(s, Galdora::SetNicknamePopup::create(s.screen(), false));
     }},
    {"account/set_nickname_popup_paid",
     [](GallerySession& s) {
         return opened(s, Galdora::SetNicknamePopup::create(s.screen(), true));
     }},
    {"account/verify_user_info_email",
     [](GallerySession& s) {
         return opened(s, Galdora::VerifyUserInfoPopup::create(Type::Email));
     }},
    {"account/verify_user_info_number_code",
     [](GallerySession& s) {
         return opened(s, Galdora::VerifyUserInfoPopup::create(Type::NumberCode));
     }},
    {"account/gift_code_enter_popup",
     [](GallerySession& s) {
         return opened(
             s, Galdora::GiftCodeEnterPopup::create(s.screen(), text("SETTING_BUTTON_GIFT_CODE")));
     }},
    {"account/gift_code_done_popup",
     [](GallerySession& s) {
         return opened(s, Galdora::GiftCodeDonePopup::create(s.screen(), text("CONGRATULATION"),
                                                             {20, 500, 0, 0, 3}));
     }},
    {"account/invitation_code_enter_popup",
     [](GallerySession& s) {
         return opened(
             s, Galdora::InvitationCodeEnterPopup::create(s.screen(), text("INVITE_FRIENDS")));
     }},
    {"account/invitation_code_done_popup",
     [](GallerySession& s) {
         return opened(s, Galdora::InvitationCodeDonePopup::create(
                              s.screen(), text("CONGRATULATION"), "Ali", 10, 250));
     }},
    {"account/show_social_code_popup",
     [](GallerySession& s) {
         return opened(s, Galdora::ShowSocialCodePopup::create(s.screen(), text("INVITE_FRIENDS"),
                                                               "QX7-42", 3, 10));
     }},
    {"account/share_game_popup",
     [](GallerySession& s) {
         return opened(s, Galdora::ShareGameOnFacebookPopup::create(s.screen(), text("SHARE")));
     }},
});

}  // namespace
