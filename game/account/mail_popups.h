#pragma once

#include <rapidjson/fwd.h>

#include <optional>
#include <string>

#include "engine/ui/button.h"
#include "game/account/setting_sub_popup.h"

namespace Galdora {

// The frame of the e-mail dialogs of flavour 1: a text above a field with its input box (made
// when the popup has opened) and the popup's buttons 40 above the panel's bottom edge. A typed
// text of one byte or less shows "TEXT_INVALID" and sends nothing.
class MailCodePopup : public SettingSubPopup {
  public:
    static constexpr int kConfirmTag = 22;

    // Sends the popup's request with the typed text, once it passed the length check.
    void onConfirmClick();
    void buttonTouchCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type) override;
    void openActionFinished() override;

    engine::ui::EditBox* getInputBox() const { return _inputBox; }

  protected:
    struct Layout {
        const char* textKey;
        const char* buttonKey;
        // An e-mail address (a wider box of 50 characters) or a code.
        bool email;
        bool showBack;
    };
    bool initMail(LayerExtension* parent, const std::string& title, const Layout& layout);
    // The request of this popup with the typed text.
    virtual void send(const std::string& text) = 0;
    // The extra buttons' touches (tags other than close, back and confirm).
    virtual void otherButton(int) {}
    // Sends apiName with {key: text}.
    void sendText(const char* apiName, const char* key, const std::string& text);

    bool _email = false;
    engine::Sprite* _field = nullptr;          // a child of the panel
    engine::ui::EditBox* _inputBox = nullptr;  // a child of the panel, once open
};

// The player's e-mail address: "send_verification_code" {"email"}, then the setting event of
// type 3, on which the settings screen asks for the code.
class IrEnterMailPopup : public MailCodePopup {
  public:
    static constexpr const char* kApi = "send_verification_code";
    static IrEnterMailPopup* create(LayerExtension* parent, const std::string& title);
    void sendRequestSuccedded(const std::string& apiName, const rapidjson::Value& reply) override;
    const char* getTypeName() const override { return "IrEnterMailPopup"; }

  private:
    IrEnterMailPopup() = default;
    void send(const std::string& text) override;
};

// The code mailed to that address: "verify_email" {"code"} confirms the address (status 1),
// then the setting event of type 4.
class IrEnterConfirmMailPopup : public MailCodePopup {
  public:
    static constexpr const char* kApi = "verify_email";
    static IrEnterConfirmMailPopup* create(LayerExtension* parent, const std::string& title);
    void sendRequestSuccedded(const std::string& apiName, const rapidjson::Value& reply) override;
    const char* getTypeName() const override { return "IrEnterConfirmMailPopup"; }

  private:
    IrEnterConfirmMailPopup() = default;
    void send(const std::string& text) override;
};

// A returning player's migration code ("enter_migration_code"), or a code asked for by mail
// ("GET_CODE"). A success logs out, so the next login brings the moved account.
class IrMigrationEnterCodePopup : public MailCodePopup {
  public:
    static constexpr const char* kApi = "enter_migration_code";
    static constexpr int kGetCodeTag = 30;
    static IrMigrationEnterCodePopup* create(LayerExtension* parent, const std::string& title);
    void sendRequestSuccedded(const std::string& apiName, const rapidjson::Value& reply) override;
    const char* getTypeName() const override { return "IrMigrationEnterCodePopup"; }

  private:
    IrMigrationEnterCodePopup() = default;
    void send(const std::string& text) override;
    void otherButton(int tag) override;
};

// The account's e-mail address, to which the server mails a migration code
// ("get_email_migration_code" {"Email"}).
class IrMigrationEnterMailPopup : public MailCodePopup {
  public:
    static constexpr const char* kApi = "get_email_migration_code";
    static IrMigrationEnterMailPopup* create(LayerExtension* parent, const std::string& title);
    void sendRequestSuccedded(const std::string& apiName, const rapidjson::Value& reply) override;
    const char* getTypeName() const override { return "IrMigrationEnterMailPopup"; }

  private:
    IrMigrationEnterMailPopup() = default;
    void send(const std::string& text) override;
};

// The congratulation for a confirmed address, with the e-mail prize when there is one.
class IrConfirmMailDonePopup : public SettingSubPopup {
  public:
    static IrConfirmMailDonePopup* create(LayerExtension* parent, const std::string& title);
    void buttonTouchCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type) override;
    gdLabel* getText() const { return _text; }
    const char* getTypeName() const override { return "IrConfirmMailDonePopup"; }

  private:
    IrConfirmMailDonePopup() = default;
    bool init(LayerExtension* parent, const std::string& title, bool showBack) override;
    gdLabel* _text = nullptr;
};

}  // namespace Galdora
