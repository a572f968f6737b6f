#pragma once

#include <rapidjson/fwd.h>

#include <string>

#include "engine/ui/button.h"
#include "engine/ui/edit_box.h"
#include "game/core/screens/layer_extension.h"

namespace engine {
class Sprite;
}

namespace Galdora {

// The two steps of verifying the player's e-mail address or phone number for a gem prize:
// the address or number ("send_verification_code"), then the code the server sent to it
// ("verify_email", "verify_number"), which sets the confirmation status. The address popup
// closes itself when the code popup above it has confirmed. Nothing opens it.
class VerifyUserInfoPopup : public LayerExtension {
  public:
    enum class VerificationType : int { Email = 1, Number = 2, EmailCode = 3, NumberCode = 4 };

    static constexpr const char* kSendApi = "send_verification_code";
    static constexpr const char* kVerifyEmailApi = "verify_email";
    static constexpr const char* kVerifyNumberApi = "verify_number";
    static constexpr int kMaxLength = 64;

    static VerifyUserInfoPopup* create(VerificationType type);

    // Starts with an ASCII letter or digit, has an "@" and a "." and its last "." lies after
    // its last "@" and is not the last character.
    static bool isValidEmailAddress(const char* text);
    // The confirmation status after a verified e-mail address (email true) or phone number.
    static int confirmedStatus(int status, bool email);

    void confirmCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void closeCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    // Removes the child tagged 50.
    void closePopupCallback(engine::Ref* sender);

    void openActionFinished() override;
    void sendRequestSuccedded(const std::string& apiName, const rapidjson::Value& reply) override;
    void sendRequestFailed(const std::string& apiName, FetchFailCause cause,
                           const rapidjson::Value& reply) override;
    void refreshPopup() override;

    VerificationType getType() const { return _type; }
    engine::ui::EditBox* getInputBox() const { return _inputBox; }
    engine::ui::Button* getConfirmButton() const { return _confirmButton; }

    const char* getTypeName() const override { return "VerifyUserInfoPopup"; }

  private:
    VerifyUserInfoPopup() = default;
    bool init(VerificationType type);

    VerificationType _type = VerificationType::Email;
    engine::Sprite* _panel = nullptr;  // a child; the popup root
    engine::Sprite* _field = nullptr;  // a child of the panel
    engine::ui::Button* _confirmButton = nullptr;
    engine::ui::Button* _notNowButton = nullptr;
    engine::ui::EditBox* _inputBox = nullptr;  // a child of the panel, once open
};

}  // namespace Galdora
