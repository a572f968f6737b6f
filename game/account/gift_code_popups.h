#pragma once

#include <rapidjson/fwd.h>

#include <string>
#include <vector>

#include "game/account/setting_sub_popup.h"

namespace Galdora {

// The gift-code dialog of the settings screen: the player types a code, "gift_use" redeems it,
// and the amounts granted go to the settings screen with the setting event of type 5.
class GiftCodeEnterPopup : public SettingSubPopup {
  public:
    static constexpr const char* kApi = "gift_use";
    static constexpr int kSendTag = 22;

    static GiftCodeEnterPopup* create(LayerExtension* parent, const std::string& title);

    // The gems, gold and three feathers of a reply's data "walletChange": five amounts, a
    // missing or non-integer one 0; empty when the data has no such array.
    static std::vector<int> readGiftList(const rapidjson::Value& data);

    void codeRequest();
    void buttonTouchCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type) override;
    void openActionFinished() override;
    void sendRequestSuccedded(const std::string& apiName, const rapidjson::Value& reply) override;
    void sendRequestFailed(const std::string& apiName, FetchFailCause cause,
                           const rapidjson::Value& reply) override;

    engine::ui::EditBox* getInputBox() const { return _inputBox; }

    const char* getTypeName() const override { return "GiftCodeEnterPopup"; }

  private:
    GiftCodeEnterPopup() = default;
    bool init(LayerExtension* parent, const std::string& title, bool showBack) override;

    engine::Sprite* _field = nullptr;          // a child of the panel
    engine::ui::EditBox* _inputBox = nullptr;  // a child of the panel, once open
};

// What a gift code granted: one icon and amount per currency above 0, the feathers in a second
// column when there are any.
class GiftCodeDonePopup : public SettingSubPopup {
  public:
    static constexpr int kAmountCount = 5;

    static GiftCodeDonePopup* create(LayerExtension* parent, const std::string& title,
                                     const std::vector<int>& giftList);

    // The icon of an amount of the gift list: gems, gold, gold, silver and bronze feathers;
    // empty for any other index.
    static std::string getIcon(int index);

    void buttonTouchCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type) override;

    const char* getTypeName() const override { return "GiftCodeDonePopup"; }

  protected:
    virtual bool initWithGifts(LayerExtension* parent, const std::string& title,
                               const std::vector<int>& giftList);

  private:
    GiftCodeDonePopup() = default;
};

// A friend's invitation code: "user_send_social_code", then the setting event of type 1.
// Nothing opens it.
class InvitationCodeEnterPopup : public SettingSubPopup {
  public:
    static constexpr const char* kApi = "user_send_social_code";
    static constexpr int kOkTag = 22;

    static InvitationCodeEnterPopup* create(LayerExtension* parent, const std::string& title);

    void onConfirmClick();
    // Removes the child tagged 203 of this dialog.
    void closePopupCallback(engine::Ref* sender);
    void buttonTouchCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type) override;
    void openActionFinished() override;
    void sendRequestSuccedded(const std::string& apiName, const rapidjson::Value& reply) override;
    void sendRequestFailed(const std::string& apiName, FetchFailCause cause,
                           const rapidjson::Value& reply) override;

    engine::ui::EditBox* getInputBox() const { return _inputBox; }

    const char* getTypeName() const override { return "InvitationCodeEnterPopup"; }

  private:
    InvitationCodeEnterPopup() = default;
    bool init(LayerExtension* parent, const std::string& title, bool showBack) override;

    engine::Sprite* _field = nullptr;          // a child of the panel
    engine::ui::EditBox* _inputBox = nullptr;  // a child of the panel, once open
    engine::ui::Button* _okButton = nullptr;   // a child of the panel
};

// An accepted invitation with its gem and gold reward, one slot each above 0. Nothing opens it.
class InvitationCodeDonePopup : public SettingSubPopup {
  public:
    // Height of the slots on the panel.
    static constexpr float kSlotY = 101;

    static InvitationCodeDonePopup* create(LayerExtension* parent, const std::string& title,
                                           const std::string& name, int gems, int gold);

    void buttonTouchCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type) override;

    const char* getTypeName() const override { return "InvitationCodeDonePopup"; }

  private:
    InvitationCodeDonePopup() = default;
    bool initWithReward(LayerExtension* parent, const std::string& title, const std::string& name,
                        int gems, int gold);
};

}  // namespace Galdora
