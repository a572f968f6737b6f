#pragma once

#include <rapidjson/fwd.h>

#include <string>

#include "engine/ui/button.h"
#include "game/account/setting_sub_popup.h"

namespace Galdora {

class MessageBoxPopup;

// The migration code the server issued, on the old device, with a live count-down of its
// validity; back returns to the transfer choice.
class ShowMigrationCodePopup : public SettingSubPopup {
  public:
    static ShowMigrationCodePopup* create(LayerExtension* parent, const std::string& title,
                                          const std::string& code, int remainingSeconds);
    void update(float dt) override;
    void buttonTouchCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type) override;

    const std::string& getCode() const { return _code; }
    gdLabel* getRemainingLabel() const { return _remainingLabel; }
    double getRemainingSeconds() const { return _remaining; }
    const char* getTypeName() const override { return "ShowMigrationCodePopup"; }

  private:
    ShowMigrationCodePopup() = default;
    bool initWithCode(LayerExtension* parent, const std::string& title, const std::string& code,
                      int remainingSeconds);

    gdLabel* _remainingLabel = nullptr;  // a child of the panel
    std::string _code;
    double _remaining = 0;
    double _sinceLastChange = 0;
};

// The new device's code entry: a warning box first, then "enter_migration_code"; a success
// logs out, and the next login brings the moved account.
class EnterMigrationCodePopup : public SettingSubPopup {
  public:
    static constexpr const char* kApi = "enter_migration_code";
    static constexpr int kOkTag = 22;
    static constexpr int kWarningTag = 203;

    static EnterMigrationCodePopup* create(LayerExtension* parent, const std::string& title);
    void onConfirmClick();
    void enterCodeConfirmed(engine::Ref* sender);
    void closePopupCallback(engine::Ref* sender);
    void openActionFinished() override;
    void buttonTouchCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type) override;
    void sendRequestSuccedded(const std::string& apiName, const rapidjson::Value& reply) override;
    void sendRequestFailed(const std::string& apiName, FetchFailCause cause,
                           const rapidjson::Value& reply) override;

    engine::ui::EditBox* getInputBox() const { return _inputBox; }
    const char* getTypeName() const override { return "EnterMigrationCodePopup"; }

  private:
    EnterMigrationCodePopup() = default;
    bool init(LayerExtension* parent, const std::string& title, bool showBack) override;

    engine::Sprite* _field = nullptr;          // a child of the panel
    engine::ui::EditBox* _inputBox = nullptr;  // a child of the panel
};

}  // namespace Galdora
