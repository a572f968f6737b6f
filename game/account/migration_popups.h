#pragma once

#include <rapidjson/fwd.h>

#include <string>

#include "engine/ui/button.h"
#include "game/account/setting_sub_popup.h"

namespace Galdora {

// The link-device choice of flavour 0: this is the old device (the transfer choice) or the new
// one (the code entry). Each next dialog goes on the parent screen; this one stays beneath
// with its close animation off, so it later closes at once.
class MigrationChooseDeviceStatePopup : public SettingSubPopup {
  public:
    static constexpr int kOldDeviceTag = 1;
    static constexpr int kNewDeviceTag = 2;

    // ignored: an earlier design's flag.
    static MigrationChooseDeviceStatePopup* create(LayerExtension* parent, const std::string& title,
                                                   bool ignored);
    void buttonTouchCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type) override;
    const char* getTypeName() const override { return "MigrationChooseDeviceStatePopup"; }

  private:
    MigrationChooseDeviceStatePopup() = default;
    bool init(LayerExtension* parent, const std::string& title, bool showBack) override;
};

// The old device's choice: the saved-game road (SyncWithCenterPopup) or a migration code
// ("get_migration_code"), shown by ShowMigrationCodePopup.
class MigrationChooseOSTransferStatePopup : public SettingSubPopup {
  public:
    static constexpr const char* kApi = "get_migration_code";
    static constexpr int kSyncTag = 1;
    static constexpr int kCodeTag = 2;

    static MigrationChooseOSTransferStatePopup* create(LayerExtension* parent,
                                                       const std::string& title);
    void getCodeConfirmed();
    // Removes the child tagged 50 of the node.
    void closePopupCallback(engine::Node* node);
    void buttonTouchCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type) override;
    void sendRequestSuccedded(const std::string& apiName, const rapidjson::Value& reply) override;
    void sendRequestFailed(const std::string& apiName, FetchFailCause cause,
                           const rapidjson::Value& reply) override;
    const char* getTypeName() const override { return "MigrationChooseOSTransferStatePopup"; }

  private:
    MigrationChooseOSTransferStatePopup() = default;
    bool init(LayerExtension* parent, const std::string& title, bool showBack) override;
};

// How to carry the game to another phone through the platform game account. Back returns to
// the transfer choice.
class SyncWithCenterPopup : public SettingSubPopup {
  public:
    static SyncWithCenterPopup* create(LayerExtension* parent, const std::string& title);
    void buttonTouchCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type) override;
    const char* getTypeName() const override { return "SyncWithCenterPopup"; }

  private:
    SyncWithCenterPopup() = default;
    bool init(LayerExtension* parent, const std::string& title, bool showBack) override;
};

// Asks the player to sign in to the platform game account; its button starts the sign-in.
// Nothing opens it.
class CenterSignInPopup : public SettingSubPopup {
  public:
    static constexpr int kSignInTag = 20;
    static CenterSignInPopup* create(LayerExtension* parent, const std::string& title);
    void buttonTouchCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type) override;
    const char* getTypeName() const override { return "CenterSignInPopup"; }

  private:
    CenterSignInPopup() = default;
    bool init(LayerExtension* parent, const std::string& title, bool showBack) override;
};

// A full-screen layer with the have-an-account button, which opens the mail migration code
// entry; a touch elsewhere closes it. Nothing opens it.
class MigrationPanel : public LayerExtension {
  public:
    static MigrationPanel* create();
    void haveAccountCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    engine::ui::Button* getHaveAccountButton() const { return _button; }
    const char* getTypeName() const override { return "MigrationPanel"; }

  private:
    MigrationPanel() = default;
    bool init() override;
    engine::ui::Button* _button = nullptr;
};

}  // namespace Galdora
