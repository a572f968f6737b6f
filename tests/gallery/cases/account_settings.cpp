// Gallery cases of the account dialogs of the settings screen: the nickname, the verification
// steps, gift and invitation codes, the social code and the share dialog.
#include "gallery/gallery.h"
#include "game/account/gift_code_popups.h"
#include "game/account/mail_popups.h"
#include "game/account/migration_code_popups.h"
#include "game/account/migration_popups.h"
#include "game/account/set_nickname_popup.h"
#include "game/account/settings_scene.h"
#include "game/account/social_code_popups.h"
#include "game/account/verify_user_info_popup.h"
#include "game/core/data/game_helpers.h"
#include "game/core/data/game_options.h"

namespace {

using gallery::GallerySession;
using VerificationType = Galdora::VerifyUserInfoPopup::VerificationType;

// Counted from the push. A case that needs a later moment runs more frames on top, as
// migrationCode does.
constexpr int kOpenFrames = 40;

// The popup pushed and opened, so that its input box exists.
engine::Node* opened(GallerySession& s, Galdora::LayerExtension* popup) {
    // The node that pushPopup hands back is what the case returns, while the popup pointer stays
    // with the caller. The frames run before the return, so whatever a caller does next acts on a
    // popup that is already open.
    engine::Node* node = s.pushPopup(popup);
    s.runFrames(kOpenFrames);
    return node;
}

// The settings screen on a page.
engine::Node* settingsPage(GallerySession& s, int page) {
    // Kept under its own type because opened returns a plain engine::Node, which could not be
    // asked to turn the page.
    auto* settings = Galdora::SettingsScene::create();
    engine::Node* node = opened(s, settings);
    if (settings) {
        // The page number is a count of steps from the page on which the scene opens: 0 turns
        // nothing, 2 calls showNextPage twice. If the scene gets another page in between, or opens
        // on a different one, the numbers in the case list below must change with it. The steps
        // come after opened, so they act on a scene that has already run its frames.
        for (int i = 0; i < page; ++i) {
            settings->showNextPage();
        }
    }
    return node;
}

// The count-down after its first second.
engine::Node* migrationCode(GallerySession& s) {
    engine::Node* node = opened(
        s, Galdora::ShowMigrationCodePopup::create(
               s.screen(), Galdora::GameHelpers::getLocalString("SETTING_BUTTON_LINK_DEVICE"),
               "K9-22-7Q", 3725));
    // These come after the 40 frames of opened, 110 in all since the push. With too few the
    // count-down would still show its starting value, and the case would not prove that it ticks.
    s.runFrames(70);
    return node;
}

// The constant exists for its initializer, which registers the list during static initialization.
// No session exists at that point, so the popups are created inside the lambdas, which run only
// when a case is built. Keep calls such as getLocalString and s.screen() in there as well; moved
// out into the list, they would run before the game is set up.
const bool accountSettingsRegistered = gallery::registerCases({
    {"account/settings_scene_account", [](GallerySession& s) { return settingsPage(s, 0); }},
    {"account/settings_scene_audio", [](GallerySession& s) { return settingsPage(s, 1); }},
    {"account/settings_scene_support", [](GallerySession& s) { return settingsPage(s, 2); }},
    {"account/migration_choose_device_state_popup",
     [](GallerySession& s) {
         // The popup gets the session's screen as its first argument and is then pushed through
         // the same session by opened, so both must come from the same s.
         return opened(
             s, Galdora::MigrationChooseDeviceStatePopup::create(
                    s.screen(), Galdora::GameHelpers::getLocalString("SETTING_BUTTON_LINK_DEVICE"),
                    true));
     }},
    {"account/migration_choose_os_transfer_state_popup",
     [](GallerySession& s) {
         return opened(s, Galdora::MigrationChooseOSTransferStatePopup::create(
                              s.screen(),
                              Galdora::GameHelpers::getLocalString("SETTING_BUTTON_LINK_DEVICE")));
     }},
    {"account/sync_with_center_popup",
     [](GallerySession& s) {
         return opened(s, Galdora::SyncWithCenterPopup::create(
                              s.screen(),
                              Galdora::GameHelpers::getLocalString("SETTING_BUTTON_LINK_DEVICE")));
     }},
    {"account/center_sign_in_popup",
     [](GallerySession& s) {
         return opened(s, Galdora::CenterSignInPopup::create(
                              s.screen(), Galdora::GameHelpers::getLocalString("SIGN_IN")));
     }},
    {"account/migration_panel",
     [](GallerySession& s) { return opened(s, Galdora::MigrationPanel::create()); }},
    {"account/show_migration_code_popup", migrationCode},
    {"account/enter_migration_code_popup",
     [](GallerySession& s) {
         // This popup is shown as it opens, with nothing typed. The frames run by opened matter
         // here, since the input box is not there right after the push.
         return opened(s, Galdora::EnterMigrationCodePopup::create(
                              s.screen(),
                              Galdora::GameHelpers::getLocalString("SETTING_BUTTON_LINK_DEVICE")));
     }},
    {"account/ir_enter_mail_popup",
     [](GallerySession& s) {
         return opened(s, Galdora::IrEnterMailPopup::create(
                              s.screen(), Galdora::GameHelpers::getLocalString("MAIL_ENTER")));
     }},
    {"account/ir_enter_confirm_mail_popup",
     [](GallerySession& s) {
         return opened(s, Galdora::IrEnterConfirmMailPopup::create(
                              s.screen(), Galdora::GameHelpers::getLocalString("MAIL_CONFIRM")));
     }},
    {"account/ir_confirm_mail_done_popup",
     [](GallerySession& s) {
         return opened(s, Galdora::IrConfirmMailDonePopup::create(
                              s.screen(), Galdora::GameHelpers::getLocalString("CONGRATULATION")));
     }},
    {"account/ir_migration_enter_code_popup",
     [](GallerySession& s) {
         return opened(s, Galdora::IrMigrationEnterCodePopup::create(
                              s.screen(), Galdora::GameHelpers::getLocalString("MIGRATE_ACCOUNT")));
     }},
    {"account/ir_migration_enter_mail_popup",
     [](GallerySession& s) {
         return opened(s, Galdora::IrMigrationEnterMailPopup::create(
                              s.screen(), Galdora::GameHelpers::getLocalString("GET_CODE")));
     }},
    {"account/set_nickname_popup",
     [](GallerySession& s) {
         // This case and the next differ only in the last argument, so a difference between their
         // results comes from the paid variant alone.
         return opened(s, Galdora::SetNicknamePopup::create(s.screen(), false));
     }},
    {"account/set_nickname_popup_paid",
     [](GallerySession& s) {
         return opened(s, Galdora::SetNicknamePopup::create(s.screen(), true));
     }},
    {"account/verify_user_info_email",
     [](GallerySession& s) {
         // Unlike most popups in this list, this one takes neither a screen nor a title. The
         // verification type alone separates this case from the number code one below.
         return opened(s, Galdora::VerifyUserInfoPopup::create(VerificationType::Email));
     }},
    {"account/verify_user_info_number_code",
     [](GallerySession& s) {
         return opened(s, Galdora::VerifyUserInfoPopup::create(VerificationType::NumberCode));
     }},
    {"account/gift_code_enter_popup",
     [](GallerySession& s) {
         return opened(
             s, Galdora::GiftCodeEnterPopup::create(
                    s.screen(), Galdora::GameHelpers::getLocalString("SETTING_BUTTON_GIFT_CODE")));
     }},
    {"account/gift_code_done_popup",
     [](GallerySession& s) {
         // The list mixes three non-zero values with two zeros, so one case covers both kinds.
         return opened(s, Galdora::GiftCodeDonePopup::create(
                              s.screen(), Galdora::GameHelpers::getLocalString("CONGRATULATION"),
                              {20, 500, 0, 0, 3}));
     }},
    {"account/invitation_code_enter_popup",
     [](GallerySession& s) {
         return opened(s, Galdora::InvitationCodeEnterPopup::create(
                              s.screen(), Galdora::GameHelpers::getLocalString("INVITE_FRIENDS")));
     }},
    {"account/invitation_code_done_popup",
     [](GallerySession& s) {
         return opened(s, Galdora::InvitationCodeDonePopup::create(
                              s.screen(), Galdora::GameHelpers::getLocalString("CONGRATULATION"),
                              "Ali", 10, 250));
     }},
    {"account/show_social_code_popup",
     [](GallerySession& s) {
         // The code and both numbers are literals, not read from the player's data, so the case
         // looks the same whatever account the session holds.
         return opened(s, Galdora::ShowSocialCodePopup::create(
                              s.screen(), Galdora::GameHelpers::getLocalString("INVITE_FRIENDS"),
                              "QX7-42", 3, 10));
     }},
    {"account/share_game_popup",
     [](GallerySession& s) {
         // The popup is only opened and no button is pressed, so the case stops short of sharing.
         return opened(s, Galdora::ShareGameOnFacebookPopup::create(
                              s.screen(), Galdora::GameHelpers::getLocalString("SHARE")));
     }},
});

}  // namespace
