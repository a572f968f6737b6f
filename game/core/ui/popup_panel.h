#pragma once

#include <string>

#include "engine/scene/scale9_sprite.h"
#include "engine/ui/button.h"
#include "game/core/services/gd_label.h"
#include "game/core/screens/layer_extension.h"

namespace Galdora {

// The header of a framed panel: its icons, title, whether it is drawn above the panel's content
// and whether an underline follows it. Values above 14 draw the plate with an empty title.
enum PopupType : int {
    POPUP_TYPE_LEAGUE = 0,  // no header
    POPUP_TYPE_INBOX = 1,
    POPUP_TYPE_FRIENDS = 2,
    POPUP_TYPE_TREASURY = 3,
    POPUP_TYPE_QUEST = 4,
    POPUP_TYPE_CLAN_INFO = 5,
    POPUP_TYPE_WAR_LOG = 6,
    POPUP_TYPE_JOIN_CLAN = 7,
    POPUP_TYPE_SEARCH_CLAN = 8,
    POPUP_TYPE_CREATE_CLAN = 9,
    POPUP_TYPE_EDIT_CLAN = 10,
    POPUP_TYPE_LEAGUE_PROMOTION = 11,  // no header
    POPUP_TYPE_TRAINING = 12,
    POPUP_TYPE_PLAIN = 13,  // no header
    POPUP_TYPE_DONATED_CARDS = 14,
};

// The base of the framed panel popups: a nine-slice frame in the middle of the screen, the
// header of its PopupType (light, title plate and icons), an optional underline and the close
// button in the upper right corner, over the blurred backdrop; a touch outside the frame closes
// it. A derived panel runs one of the initialisers first and then fills the frame.
class PopupPanel : public LayerExtension {
  public:
    static constexpr const char* kOpenSound = "NewUI/NU_OpenButtonSFX";
    // The distance from the frame's top edge to the underline, less 12.
    static inline float _lineYOffset = 42;
    static float getLineYOffset() { return _lineYOffset; }

    // The close button's listener: popThis on touch end.
    virtual void closeCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    // The natural size of the frame.
    virtual bool init(PopupType type, bool playSound, bool alternativeFrame);
    // A size wider than 1 sizes the frame (a height below 1 keeps the natural height) and scales
    // the close button's corner position with it. alternativeFrame picks "9Slice2.png" over
    // "9SliceMainCadr.png". False when a picture is missing.
    virtual bool init(PopupType type, const engine::Size& size, bool playSound,
                      bool alternativeFrame);

    // "hh:mm:ss" of the whole seconds; hours are not reduced to days.
    static std::string timeToString(float seconds);

    engine::Scale9Sprite* getFrame() const { return _frame; }
    const engine::Size& getFrameSize() const { return _frameSize; }
    gdLabel* getTitleLabel() const { return _titleLabel; }
    engine::ui::Button* getCloseButton() const { return _closeButton; }

    const char* getTypeName() const override { return "PopupPanel"; }

  protected:
    PopupPanel() = default;

    // When what the content node holds reaches past the visible area's top or bottom, shrinks
    // it (never grows it) and moves it up or down so that all of it shows.
    void fitContentToView();

    engine::Scale9Sprite* _frame = nullptr;  // child of the content node
    engine::Size _frameSize;
    gdLabel* _titleLabel = nullptr;              // in the header, none for types without one
    engine::ui::Button* _closeButton = nullptr;  // child of the frame

  private:
    bool addHeader(PopupType type);
    bool addUnderline();
    bool addCloseButton(const engine::Size& naturalSize, bool sized);
};

}  // namespace Galdora
