#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/base/geometry.h"
#include "engine/events/event.h"
#include "engine/scene/scale9_sprite.h"
#include "engine/scene/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/edit_box.h"
#include "game/core/screens/layer_extension.h"

namespace Galdora {

// What an account dialog tells the settings screen when it is done.
enum class SettingPopupEventType : int {
    NicknameSet = 0,
    InvitationCodeApplied = 1,
    Unused2 = 2,
    MailEntered = 3,
    MailConfirmed = 4,
    GiftCodeApplied = 5,
};

// The custom event "setting_popup_event". The poster builds it on its stack and dispatches it
// through the event dispatcher; the listeners run before the dispatch returns.
class SettingPopupEvent : public engine::EventCustom {
  public:
    static constexpr const char* kName = "setting_popup_event";

    SettingPopupEvent(SettingPopupEventType type, const std::vector<int>& giftList,
                      std::string text);

    // Builds the event with an empty text and dispatches it; the listeners have run on return.
    static void post(SettingPopupEventType type, const std::vector<int>& giftList = {});

    // Appends every element, in order.
    void setGiftList(const std::vector<int>& giftList);

    SettingPopupEventType getType() const { return _type; }
    const std::vector<int>& getGiftList() const { return _giftList; }
    const std::string& getText() const { return _text; }

  private:
    SettingPopupEventType _type;
    std::vector<int> _giftList;
    std::string _text;
};

// The frame of the settings screen's small dialogs: a root node of the visible size that the
// framework scales in and out, a framed panel, a header with the title, a close button and an
// optional back button. Derived dialogs put their content into the panel and tell their
// buttons apart in buttonTouchCallback. Without setAnimations a dialog shows at once; closePopup
// always shrinks it away. A dialog keeps its opener without owning it and must not outlive it.
class gdLabel;

class SettingSubPopup : public LayerExtension {
  public:
    // Font size of the derived dialogs' body texts.
    static constexpr int TEXT_FONT_SIZE = 10;
    static constexpr int kBackButtonTag = 20;
    static constexpr int kCloseButtonTag = 21;
    static constexpr const char* kPanelFrame = "9Slice2.png";
    static constexpr const char* kCloseFrame = "CloseBigIcon.png";
    static constexpr const char* kBackFrame = "BackBigIcon.png";
    static constexpr const char* kHeaderFrame = "SETTING_header.png";
    static constexpr const char* kGreenButtonFrame = "SETTING_greenButton.png";
    static constexpr const char* kButtonFrame = "Green botton_resized.png";
    static constexpr const char* kRewardFieldName = "rewardField";

    // The frame with the back button; dialogs have factories of their own.
    static SettingSubPopup* create(LayerExtension* parent, const std::string& title);

    // Builds the frame; false when the framework cannot start or a picture is missing.
    using LayerExtension::init;
    virtual bool init(LayerExtension* parent, const std::string& title, bool showBack);

    // Every button of the frame and of createPopupButton reports here; the base does nothing.
    virtual void buttonTouchCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);

    // open: the grow-in animation, with the blurred backdrop made at once; close: the
    // shrink-away animation.
    void setAnimations(bool open, bool close);
    void startBlur();
    // A new button for the panel (the caller adds it): the green or the plain picture, the
    // localized text of the key, the tag and position; its touches go to buttonTouchCallback.
    // Null when the picture is missing.
    engine::ui::Button* createPopupButton(const std::string& key, int tag,
                                          const engine::Vec2& position, bool green);
    // Shrinks the dialog away and pops it.
    void closePopup();
    void setBackBtnVisible(bool visible);

    LayerExtension* getParentScreen() const { return _parentScreen; }
    const std::string& getTitle() const { return _title; }
    engine::Sprite* getRoot() const { return _root; }
    engine::Scale9Sprite* getPanel() const { return _panel; }
    engine::ui::Button* getCloseButton() const { return _closeButton; }
    engine::ui::Button* getBackButton() const { return _backButton; }

    const char* getTypeName() const override { return "SettingSubPopup"; }

  protected:
    // Longest code the code boxes take.
    static constexpr int kCodeMaxLength = 20;

    SettingSubPopup() = default;
    // The tag of a button that reported a touch; -1 for anything else.
    static int senderTag(engine::Ref* sender);
    // A white body text on the panel, as wide as the panel less 40, centred on position (its top
    // centre when topAnchored); null when it cannot be made.
    gdLabel* addPanelText(const std::string& text, float size, const engine::Vec2& position,
                          bool topAnchored = false);
    // "MIGRATION_CodeField.png" on the panel at position, widthScale times as wide.
    engine::Sprite* addCodeField(const engine::Vec2& position, float widthScale = 1);
    // The input box of a code dialog over field (its size and position, beside it on the
    // panel, above it): font size 12, white, capitals at each sentence start.
    // The box's text when it is longer than one byte; otherwise the error "TEXT_INVALID" and
    // nullopt.
    static std::optional<std::string> typedCode(const engine::ui::EditBox* box);
    // "CA_RewardField.png" (named kRewardFieldName) on the panel at position holding the icon
    // (at iconScale) and the amount; null when a picture is missing.
    engine::Sprite* addRewardField(const engine::Vec2& position, const std::string& icon,
                                   float iconScale, int amount);
    engine::ui::EditBox* addCodeBox(engine::Sprite* field, int maxLength,
                                    engine::ui::EditBox::InputMode mode);
    engine::ui::Button* makeFrameButton(const char* frame, int tag, const engine::Vec2& position);

    LayerExtension* _parentScreen = nullptr;  // not owned; the screen under this dialog
    std::string _title;
    bool _showBack = false;
    engine::Vec2 _rootHalf;                      // cx, cy
    engine::Vec2 _panelHalf;                     // w/2, h/2
    engine::Sprite* _root = nullptr;             // a child
    engine::Scale9Sprite* _panel = nullptr;      // a child of the root
    engine::ui::Button* _closeButton = nullptr;  // a child of the root
    engine::ui::Button* _backButton = nullptr;   // a child of the root, or none
};

}  // namespace Galdora
