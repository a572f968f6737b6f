#pragma once

#include <functional>
#include <string>

#include "engine/base/ref_ptr.h"
#include "engine/net/http_client.h"
#include "engine/net/http_response.h"
#include "engine/scene/scale9_sprite.h"
#include "engine/scene/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/menu.h"
#include "game/core/services/gd_label.h"
#include "game/core/screens/layer_extension.h"

namespace Galdora {

// What a message-box button slot holds.
enum class ButtonType : int { Positive = 0, Negative = 1, None = 2 };

// The game's modal dialog: a title, a message and one or two buttons (or only the close button).
// The news form shows a picture beside the message (a built-in reporter or a picture downloaded
// over HTTP and kept in the writable directory as "image") and a "VIEW" button when it has a
// link. It closes through its buttons' callbacks (the caller pops it), the close button, a touch
// outside it (unless setPopupExitMode(false)) and the back key; after closing, the close
// callback runs. Push it with pushPopup.
class MessageBoxPopup : public LayerExtension {
  public:
    // A menu button's action, run with the menu item as sender. It stands for the engine's
    // selector on a target object; build it from the target and a member function with
    // selector(). The box is a child of the screen it was pushed on, so a target that is that
    // screen, or lives at least as long, outlives every call.
    using ButtonCallback = std::function<void(engine::Ref* sender)>;
    using CloseCallback = std::function<void()>;

    static constexpr const char* kPictureFile = "image";
    static constexpr float kFrameWidth = 232;
    static constexpr float kNewsFrameWidth = 352;

    template <class T>
    static ButtonCallback selector(T* target, void (T::*method)(engine::Ref*)) {
        if (!target || !method) {
            return {};
        }
        return [target, method](engine::Ref* sender) { (target->*method)(sender); };
    }

    // One button showing buttonText as it is (not a key), and always the close button. The
    // message is drawn in style 0 whatever style is given.
    static MessageBoxPopup* create(const std::string& title, const std::string& message,
                                   ButtonCallback callback, const std::string& buttonText,
                                   CloseCallback onClose, LabelStyle style);
    // "YES" on a positive button, "NO" on a negative one; the close button only when both
    // types are None.
    static MessageBoxPopup* create(const std::string& title, const std::string& message,
                                   ButtonCallback first, ButtonCallback second,
                                   ButtonType firstType, ButtonType secondType,
                                   CloseCallback onClose, LabelStyle style);
    // As the yes-no form, each button showing its own localization key.
    static MessageBoxPopup* create(const std::string& title, const std::string& message,
                                   ButtonCallback first, ButtonCallback second,
                                   ButtonType firstType, ButtonType secondType,
                                   const std::string& firstKey, const std::string& secondKey,
                                   CloseCallback onClose, LabelStyle style);
    // News: picture is a reporter name (see checkNewsImageName) or the address of a picture
    // to download; an empty picture gives the yes-no form without the link.
    static MessageBoxPopup* create(const std::string& title, const std::string& message,
                                   const std::string& picture, const std::string& link,
                                   ButtonCallback first, ButtonCallback second,
                                   ButtonType firstType, ButtonType secondType,
                                   CloseCallback onClose, LabelStyle style);

    // Listeners of the close and "VIEW" buttons; they act on touch end.
    void closeBtnCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void urlBtnCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    // False keeps the box open when the player touches outside it.
    void setPopupExitMode(bool on) { setCloseOnOutsideTouch(on); }
    // "reporter" and "reporter2" to "reporter7" become their sprite-frame names in place (true);
    // any other name is left as it is (false).
    static bool checkNewsImageName(std::string& name);
    // The downloaded picture: decoded, saved as kPictureFile in the writable directory and shown.
    // A failed or undecodable download leaves the box without a picture.
    void onHttpRequestCompleted(engine::HttpClient* client, engine::HttpResponse* response);

    // Closes as the framework does, with a 0.1 s fade of the blurred backdrop, then runs the
    // close callback once the box has left.
    void popThis() override;
    void pop() override;

    engine::Scale9Sprite* getFrame() const { return _frame; }
    engine::ui::Button* getCloseButton() const { return _closeButton; }
    gdLabel* getTitleLabel() const { return _titleLabel; }
    gdLabel* getMessageLabel() const { return _messageLabel; }
    engine::ui::MenuItemSprite* getFirstItem() const { return _firstItem; }
    engine::ui::MenuItemSprite* getSecondItem() const { return _secondItem; }
    engine::Sprite* getWaitSpinner() const { return _waitSpinner; }
    const std::string& getLink() const { return _link; }

    const char* getTypeName() const override { return "MessageBoxPopup"; }

  protected:
    MessageBoxPopup() = default;

    // One initialiser per form, as the factories.
    virtual bool initOneButton(const std::string& title, const std::string& message,
                               ButtonCallback callback, const std::string& buttonText,
                               CloseCallback onClose, LabelStyle style);
    virtual bool initYesNo(const std::string& title, const std::string& message,
                           ButtonCallback first, ButtonCallback second, ButtonType firstType,
                           ButtonType secondType, CloseCallback onClose, LabelStyle style);
    virtual bool initNews(const std::string& title, const std::string& message,
                          const std::string& picture, const std::string& link, ButtonCallback first,
                          ButtonCallback second, ButtonType firstType, ButtonType secondType,
                          CloseCallback onClose, LabelStyle style);
    virtual bool initWithKeys(const std::string& title, const std::string& message,
                              ButtonCallback first, ButtonCallback second, ButtonType firstType,
                              ButtonType secondType, const std::string& firstKey,
                              const std::string& secondKey, CloseCallback onClose,
                              LabelStyle style);

  private:
    enum class Form { OneButton, YesNo, News };
    struct ButtonSpec {
        std::string frame;  // empty: no button
        std::string text;   // shown as it is; empty: no label
        ButtonCallback callback;
    };
    struct BoxSpec {
        Form form;
        std::string title;
        std::string message;
        LabelStyle style;
        ButtonSpec first;
        ButtonSpec second;
        CloseCallback onClose;
    };

    static ButtonSpec choiceButton(ButtonType type, const std::string& key,
                                   ButtonCallback callback);
    static ButtonSpec newsButton(ButtonType type, ButtonCallback callback);
    bool build(BoxSpec spec, const std::string& reporterFrame);
    engine::ui::MenuItemSprite* makeItem(ButtonSpec& button, float scale);
    engine::ui::Button* makeViewButton();
    void requestPicture(const std::string& url);
    void addPicture(engine::Sprite* picture);
    // The title, message and close button of the news form, from the frame's height.
    void placeNewsTop();
    void removeWaitSpinner();

    engine::Scale9Sprite* _frame = nullptr;      // child of the content node
    engine::ui::Button* _closeButton = nullptr;  // may be none
    engine::Sprite* _waitSpinner = nullptr;      // news form, while the picture downloads
    gdLabel* _titleLabel = nullptr;
    gdLabel* _messageLabel = nullptr;
    CloseCallback _closeCallback;
    std::string _link;
    engine::ui::MenuItemSprite* _firstItem = nullptr;
    engine::ui::MenuItemSprite* _secondItem = nullptr;
    bool _closing = false;
};

}  // namespace Galdora
