#pragma once

#include <string>

#include "engine/ui/button.h"
#include "game/account/setting_sub_popup.h"

namespace Galdora {

// The player's own invitation code with the invitations used against the allowed number, and
// a share button that hands an invitation text with the code to the phone's share sheet.
class ShowSocialCodePopup : public SettingSubPopup {
  public:
    static constexpr int kShareTag = 22;
    static constexpr const char* kBarFrame = "QUEST_ProgressBar.png";
    static constexpr const char* kBarFrameFrame = "QUEST_ProgressFrame.png";
    // The store page of the current market.
    static constexpr int kStorePageConfig = 92;

    static ShowSocialCodePopup* create(LayerExtension* parent, const std::string& title,
                                       const std::string& code, int used, int capacity);

    // The share of the bar's width: used / capacity within [0, 1]; 0 when capacity is 0 or less.
    static float progressRatio(int used, int capacity);

    void buttonTouchCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type) override;

    const std::string& getCode() const { return _code; }
    gdLabel* getProgressLabel() const { return _progressLabel; }
    engine::Sprite* getBarFrame() const { return _barFrame; }
    engine::Sprite* getBar() const { return _bar; }

    const char* getTypeName() const override { return "ShowSocialCodePopup"; }

  private:
    ShowSocialCodePopup() = default;
    bool initWithCode(LayerExtension* parent, const std::string& title, const std::string& code,
                      int used, int capacity);

    std::string _code;
    gdLabel* _progressLabel = nullptr;  // a child of the panel
    engine::Sprite* _barFrame = nullptr;
    engine::Sprite* _bar = nullptr;  // a child of the bar frame
};

// Opens the social network's web sharer for the game's store page.
class ShareGameOnFacebookPopup : public SettingSubPopup {
  public:
    static constexpr int kShareTag = 22;

    static ShareGameOnFacebookPopup* create(LayerExtension* parent, const std::string& title);

    // The sharer's address of the build with the store page of the current market.
    static std::string shareAddress();

    void buttonTouchCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type) override;

    const char* getTypeName() const override { return "ShareGameOnFacebookPopup"; }

  private:
    ShareGameOnFacebookPopup() = default;
    bool init(LayerExtension* parent, const std::string& title, bool showBack) override;
};

}  // namespace Galdora
