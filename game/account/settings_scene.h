#pragma once

#include <rapidjson/fwd.h>

#include <string>
#include <vector>

#include "engine/events/event.h"
#include "engine/events/event_listener.h"
#include "engine/scene/scale9_sprite.h"
#include "engine/ui/bars.h"
#include "engine/ui/button.h"
#include "game/core/screens/layer_extension.h"

namespace Galdora {

class gdLabel;
class MessageBoxPopup;
class PurchaseButton;

// The settings dialog of the town map, three pages flipped with two arrows: the account (player
// id and name, the account, link-or-delete and language buttons, gift code), the audio volumes
// and the support links. The account buttons differ by edition: flavour 1 ties the account to
// a confirmed e-mail address, flavour 0 to the platform game account. It chains the account
// dialogs through the setting events they post and stores the volumes when it leaves.
class SettingsScene : public LayerExtension {
  public:
    static constexpr const char* kSoundKey = "SoundPercentage";
    static constexpr const char* kMusicKey = "MusicPercentage";
    static constexpr const char* kSocialCodeApi = "user_get_social_code";
    static constexpr const char* kUnbindApi = "unbind_device";
    static constexpr int kMessageBoxTag = 202;
    static constexpr int kLastPage = 2;
    // The arrow icons, by page: settings, audio, e-mail.
    static constexpr const char* kPageIconNames[3] = {"Setting", "Audio", "Email"};
    static constexpr int kForumConfig = 43;
    // Twitter, Facebook, Instagram and Telegram addresses.
    static constexpr int kTwitterConfig = 39;
    static constexpr int kFacebookConfig = 40;
    static constexpr int kInstagramConfig = 41;
    static constexpr int kTelegramConfig = 42;
    static constexpr int kInvitationSwitch = 66;
    static constexpr int kChangeNameSwitch = 75;
    static constexpr int kChangeNamePriceConfig = 90;

    static SettingsScene* create();
    // A scene holding one settings screen.
    static engine::Scene* createScene();

    void buttonTouchCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void socialButtonTouchCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void sliderCallback(engine::Ref* sender, engine::ui::Slider::EventType type);
    void customEventsCallback(engine::EventCustom* event);
    // Colours the account button and sets its status by the edition's account state.
    void changeAcountButtonState(bool unused = false);
    void setLanguageLabel();
    void getCodeConfirmed();
    void unbindDeviceConfirmed();
    void unbindDeviceCallback(engine::Ref* sender);
    void googleSignInCallback(engine::Ref* sender);
    void closeUnbindInfoMessagePopup(engine::Ref* sender);
    void codeRequestSucceeded(engine::Node*, void*) {}
    void codeRequestFailed(engine::Node*, void*) {}

    // Page flipping, as the arrows do.
    void showNextPage();
    void showPreviousPage();

    void onEnter() override;
    void onExit() override;
    void refreshPopup() override;
    void sendRequestSuccedded(const std::string& apiName, const rapidjson::Value& reply) override;
    void sendRequestFailed(const std::string& apiName, FetchFailCause cause,
                           const rapidjson::Value& reply) override;

    // The version line and the support mail's body, as shown and sent.
    static std::string versionText();
    static std::string supportMailBody();
    // The support address of the edition and language.
    static std::string supportAddress();

    int getCurrentPage() const { return _currentPage; }
    const std::vector<engine::Scale9Sprite*>& getPages() const { return _pages; }
    engine::ui::Button* getNextButton() const { return _nextButton; }
    engine::ui::Button* getPreviousButton() const { return _previousButton; }
    engine::ui::Button* getAccountButton() const { return _accountButton; }
    engine::ui::Button* getUnbindButton() const { return _unbindButton; }
    engine::ui::Button* getLanguageButton() const { return _languageButton; }
    engine::ui::Button* getInvitationButton() const { return _invitationButton; }
    engine::ui::Button* getGiftCodeButton() const { return _giftCodeButton; }
    engine::ui::Button* getSocialButton() const { return _socialButton; }
    engine::ui::Button* getForumButton() const { return _forumButton; }
    engine::ui::Button* getCreditsButton() const { return _creditsButton; }
    engine::ui::Button* getSupportButton() const { return _supportButton; }
    engine::ui::Button* getCloseButton() const { return _closeButton; }
    const std::vector<engine::ui::Button*>& getSocialLinkButtons() const { return _linkButtons; }
    PurchaseButton* getChangeNameButton() const { return _changeNameButton; }
    gdLabel* getAccountStatusLabel() const { return _accountStatus; }
    gdLabel* getLanguageLabel() const { return _languageLabel; }
    gdLabel* getNameLabel() const { return _nameLabel; }
    gdLabel* getIdLabel() const { return _idLabel; }
    gdLabel* getVersionLabel() const { return _versionLabel; }
    engine::ui::Slider* getMusicSlider() const { return _musicSlider; }
    engine::ui::Slider* getSoundSlider() const { return _soundSlider; }

    const char* getTypeName() const override { return "SettingsScene"; }

  private:
    SettingsScene() = default;
    bool init() override;
    bool buildAccountPage(engine::Scale9Sprite* page);
    bool buildAudioPage(engine::Scale9Sprite* page);
    bool buildSupportPage(engine::Scale9Sprite* page);
    bool buildFrame();
    // A button of a page at offset from its centre with a label and, when the caption is not
    // empty, a caption above it.
    engine::ui::Button* addPageButton(engine::Node* page, const char* frame,
                                      const engine::Vec2& offset, const std::string& labelKey,
                                      const std::string& captionKey, gdLabel** label = nullptr);
    engine::ui::Slider* addSlider(engine::Node* page, float y, int percent, const char* labelKey);
    void showPage(int page);
    void pushMessageBox(const char* titleKey, const char* textKey, const char* buttonKey,
                        void (SettingsScene::*handler)(engine::Ref*));
    void removeListeners();

    engine::Node* _root = nullptr;
    std::vector<engine::Scale9Sprite*> _pages;
    int _currentPage = -1;
    engine::ui::Button* _nextButton = nullptr;
    engine::ui::Button* _previousButton = nullptr;
    engine::ui::Button* _accountButton = nullptr;
    engine::ui::Button* _unbindButton = nullptr;
    engine::ui::Button* _languageButton = nullptr;
    engine::ui::Button* _invitationButton = nullptr;
    engine::ui::Button* _giftCodeButton = nullptr;
    engine::ui::Button* _socialButton = nullptr;
    PurchaseButton* _changeNameButton = nullptr;  // kept hidden
    engine::ui::Button* _forumButton = nullptr;
    engine::ui::Button* _creditsButton = nullptr;
    engine::ui::Button* _supportButton = nullptr;
    engine::ui::Button* _closeButton = nullptr;
    std::vector<engine::ui::Button*> _linkButtons;  // Facebook, Twitter, Instagram, Telegram
    gdLabel* _accountStatus = nullptr;
    gdLabel* _languageLabel = nullptr;
    gdLabel* _idLabel = nullptr;
    gdLabel* _nameLabel = nullptr;
    gdLabel* _versionLabel = nullptr;
    engine::ui::Slider* _musicSlider = nullptr;
    engine::ui::Slider* _soundSlider = nullptr;
    // The last message box asking to confirm the mail first; a child while shown.
    MessageBoxPopup* _messageBox = nullptr;
    std::vector<engine::EventListenerCustom*> _listeners;
};

}  // namespace Galdora
