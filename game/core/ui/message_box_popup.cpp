/*
 * Builds a message box in one of three forms: one button, two choices, or news with a picture and
 * an optional link button. The factories lead to initialisers that pack their arguments into a
 * BoxSpec; build() then makes the parts, measures them, sizes the frame and places them. A news
 * box whose picture is not built in shows a spinner until the HTTP reply adds the picture, which
 * may enlarge the frame. Closing goes through popThis(), which marks the box, and pop(), which
 * runs the close callback only on a marked box.
 */
#include "game/core/ui/message_box_popup.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "engine/actions/action_ease.h"
#include "engine/actions/composite_actions.h"
#include "engine/actions/interval_actions.h"
#include "engine/host/url_opener.h"
#include "engine/runtime/director.h"
#include "engine/scene/texture2d.h"
#include "engine/storage/file_utils.h"
#include "game/core/data/game_options.h"
#include "game/core/ui/popup_parts.h"

namespace Galdora {

namespace {

using engine::Size;
using engine::Vec2;

// Sprite-frame names. Their sheets must be loaded before a sprite is made from them: build() loads
// those for the box, initNews() the one for the spinner.
const char* const kMessageBoxFrame = "9Slice2.png";
const char* const kMessageBoxTitlePlate = "Title_Header.png";
const char* const kMessageBoxPositiveFrame = "BUTTON_N1.png";
const char* const kMessageBoxNegativeFrame = "BUTTON_N2.png";
const char* const kNewsPositiveFrame = "CA_YesButton.png";
const char* const kNewsNegativeFrame = "CA_NoButton.png";
const char* const kViewFrame = "BUTTON_N1.png";
const char* const kMessageBoxWaitFrame = "LWait.png";
const char* const kYesKey = "YES";
const char* const kNoKey = "NO";
const char* const kViewKey = "VIEW";
const char* const kPictureTag = "image";

constexpr float kMessageBoxTitleSize = 12;
// A height of 0 leaves the height to the wrapped text; placement later reads the measured height.
const Size kNewsTitleBox(100, 0);
const engine::Color4B kNewsTitleColor(131, 38, 20, 255);
constexpr float kMessageWidth = 200;
constexpr float kOneButtonMessageSize = 12;
constexpr float kMessageSize = 9;
const engine::Color4B kMessageColor(255, 226, 188, 255);
const engine::Color4B kDarkMessageColor(90, 55, 33, 255);  // on the light style-5 text
const engine::Color4B kNewsMessageColor(42, 20, 0, 255);
// Applied to the choice buttons of the non-news forms and to the link button; news choice buttons
// stand at full size.
constexpr float kMessageBoxButtonScale = 0.65f;
constexpr float kButtonGap = 10;  // from the middle to each of two buttons' inner edge

// Vertical layout, from the top of the frame down and from its bottom up.
constexpr float kTitleHeightShare = 0.62f;
// These gaps are added up in build() to give the frame's height; the "below top" and "above
// bottom" values place the parts inside it. A change to one group usually needs a matching change
// in the other.
constexpr float kMessageBoxTitleGap = 4;
constexpr float kTitleMargin = 16;
constexpr float kMessageBoxRowGap = 4;
constexpr float kBottomMargin = 12;
constexpr float kPlateBelowTop = 4;
constexpr float kMessageBelowTop = 8;
// The share of the title's height that the message starts below the top, on top of the fixed 8: a
// title 20 high puts the message's upper edge 8 + 12.8 = 20.8 below the frame's top.
constexpr float kMessageBelowTitleShare = 0.64f;
constexpr float kButtonsAboveBottom = 16;

// The news form's picture column and its right-hand text column.
constexpr float kNewsColumnX = 68.05f;
constexpr float kNewsTitleBelowTop = 30.16f;
// Moves the news text right of the frame's middle, leaving the left side to the picture.
constexpr float kNewsTextShift = 60;
constexpr float kMessageBoxPictureScale = 0.6f;
constexpr float kMessageBoxPictureY = 14;
constexpr float kPictureRoom = 60;  // above the scaled picture

// Distances from the frame's top right corner inwards to the close button's position.
const Vec2 kOneButtonCloseInset(11, 10);
const Vec2 kMessageBoxCloseInset(11.37f, 10.17f);
constexpr int kMessageBoxCloseZOrder = 6;

constexpr float kWaitScale = 0.9f;
constexpr int kMessageBoxWaitZOrder = 1;
// One swing there takes a second and the swing back another, so the spinner repeats every two
// seconds.
constexpr float kWaitTurnSeconds = 1;
constexpr float kWaitTurnDegrees = 180;

constexpr float kCloseBlurFadeSeconds = 0.1f;

// Both states use the same frame, the pressed one tinted grey. Returns null when the frame is not
// found, which makes build() fail for a button that was asked for.
engine::ui::MenuItemSprite* menuItem(const std::string& frame, float scale,
                                     MessageBoxPopup::ButtonCallback callback) {
    auto* normal = engine::Sprite::createWithSpriteFrameName(frame);
    auto* pressed = engine::Sprite::createWithSpriteFrameName(frame);
    if (!normal || !pressed) {
        return nullptr;
    }
    pressed->setColor(engine::Color3B::GRAY);
    auto* item = engine::ui::MenuItemSprite::create(normal, pressed, std::move(callback));
    if (item) {
        item->setScale(scale);
    }
    return item;
}

// getContentSize() ignores the node's own scale, so heights of scaled buttons must be taken
// through here: 40 at scale 0.65 counts as 26.
Size scaledSize(const engine::Node* node) {
    const Size size = node->getContentSize();
    return Size(size.width * node->getScaleX(), size.height * node->getScaleY());
}

}  // namespace

// --- Factories -------------------------------------------------------------------------------

MessageBoxPopup* MessageBoxPopup::create(const std::string& title, const std::string& message,
                                         ButtonCallback callback, const std::string& buttonText,
                                         CloseCallback onClose, LabelStyle style) {
    return engine::createRef(new MessageBoxPopup(), [&](MessageBoxPopup* box) {
        return box->initOneButton(title, message, std::move(callback), buttonText,
                                  std::move(onClose), style);
    });
}

MessageBoxPopup* MessageBoxPopup::create(const std::string& title, const std::string& message,
                                         ButtonCallback first, ButtonCallback second,
                                         ButtonType firstType, ButtonType secondType,
                                         CloseCallback onClose, LabelStyle style) {
    return engine::createRef(new MessageBoxPopup(), [&](MessageBoxPopup* box) {
        return box->initYesNo(title, message, std::move(first), std::move(second), firstType,
                              secondType, std::move(onClose), style);
    });
}

MessageBoxPopup* MessageBoxPopup::create(const std::string& title, const std::string& message,
                                         ButtonCallback first, ButtonCallback second,
                                         ButtonType firstType, ButtonType secondType,
                                         const std::string& firstKey, const std::string& secondKey,
                                         CloseCallback onClose, LabelStyle style) {
    return engine::createRef(new MessageBoxPopup(), [&](MessageBoxPopup* box) {
        return box->initWithKeys(title, message, std::move(first), std::move(second), firstType,
                                 secondType, firstKey, secondKey, std::move(onClose), style);
    });
}

MessageBoxPopup* MessageBoxPopup::create(const std::string& title, const std::string& message,
                                         const std::string& picture, const std::string& link,
                                         ButtonCallback first, ButtonCallback second,
                                         ButtonType firstType, ButtonType secondType,
                                         CloseCallback onClose, LabelStyle style) {
    return engine::createRef(new MessageBoxPopup(), [&](MessageBoxPopup* box) {
        return box->initNews(title, message, picture, link, std::move(first), std::move(second),
                             firstType, secondType, std::move(onClose), style);
    });
}

// --- Initialisers ----------------------------------------------------------------------------

MessageBoxPopup::ButtonSpec MessageBoxPopup::choiceButton(ButtonType type, const std::string& key,
                                                          ButtonCallback callback) {
    // The type picks the frame and the key picks the text, independently, so a negative button can
    // carry any localized text. Any other type gives an empty spec, whose empty frame later means
    // "no button"; its callback is dropped.
    switch (type) {
        case ButtonType::Positive:
            return {kMessageBoxPositiveFrame, GameOptions::getInstance()->getLocalizedString(key),
                    std::move(callback)};
        case ButtonType::Negative:
            return {kMessageBoxNegativeFrame, GameOptions::getInstance()->getLocalizedString(key),
                    std::move(callback)};
        default:
            return {};
    }
}

MessageBoxPopup::ButtonSpec MessageBoxPopup::newsButton(ButtonType type, ButtonCallback callback) {
    // The text stays empty, so makeItem() puts no label on these frames.
    switch (type) {
        case ButtonType::Positive:
            return {kNewsPositiveFrame, {}, std::move(callback)};
        case ButtonType::Negative:
            return {kNewsNegativeFrame, {}, std::move(callback)};
        default:
            return {};
    }
}

bool MessageBoxPopup::initOneButton(const std::string& title, const std::string& message,
                                    ButtonCallback callback, const std::string& buttonText,
                                    CloseCallback onClose, LabelStyle) {
    // The button text is shown as passed, without a lookup by key, unlike the texts of the choice
    // buttons. The style argument has no effect: this form has a fixed style, which build() sets
    // again together with its size and colour.
    return build({Form::OneButton, title, message, LabelStyle::FirstOutlineShadow,
                  ButtonSpec{kMessageBoxPositiveFrame, buttonText, std::move(callback)},
                  ButtonSpec{}, std::move(onClose)},
                 {});
}

bool MessageBoxPopup::initYesNo(const std::string& title, const std::string& message,
                                ButtonCallback first, ButtonCallback second, ButtonType firstType,
                                ButtonType secondType, CloseCallback onClose, LabelStyle style) {
    // A type that is neither positive nor negative gets the YES key here, but choiceButton()
    // ignores the key for such a type.
    const auto key = [](ButtonType type) {
        return type == ButtonType::Negative ? kNoKey : kYesKey;
    };
    return initWithKeys(title, message, std::move(first), std::move(second), firstType, secondType,
                        key(firstType), key(secondType), std::move(onClose), style);
}

bool MessageBoxPopup::initWithKeys(const std::string& title, const std::string& message,
                                   ButtonCallback first, ButtonCallback second,
                                   ButtonType firstType, ButtonType secondType,
                                   const std::string& firstKey, const std::string& secondKey,
                                   CloseCallback onClose, LabelStyle style) {
    // The callbacks go straight to the menu items. Pressing a choice does not close the box by
    // itself; the caller's callback has to do so.
    return build(
        {Form::YesNo, title, message, style, choiceButton(firstType, firstKey, std::move(first)),
         choiceButton(secondType, secondKey, std::move(second)), std::move(onClose)},
        {});
}

bool MessageBoxPopup::initNews(const std::string& title, const std::string& message,
                               const std::string& picture, const std::string& link,
                               ButtonCallback first, ButtonCallback second, ButtonType firstType,
                               ButtonType secondType, CloseCallback onClose, LabelStyle style) {
    // Without a picture the news form is not used at all: the box becomes an ordinary choice box
    // and the link is not kept, so it gets no link button.
    if (picture.empty()) {
        return initYesNo(title, message, std::move(first), std::move(second), firstType, secondType,
                         std::move(onClose), style);
    }
    // Must be set before build(), which decides from it whether to make the link button and how
    // much height to reserve.
    _link = link;
    // A copy, because the check rewrites a built-in name into a sprite-frame name, while the
    // unchanged string is still needed as the address to load.
    std::string reporter = picture;
    const bool builtIn = checkNewsImageName(reporter);
    // An empty reporter name tells build() that the picture comes later, so the frame is first
    // sized by the text alone.
    if (!build({Form::News, title, message, LabelStyle::SecondPlain,
                newsButton(firstType, std::move(first)), newsButton(secondType, std::move(second)),
                std::move(onClose)},
               builtIn ? reporter : std::string())) {
        return false;
    }
    if (!builtIn) {
        // The spinner can be made only now, as its position needs the frame that build() has sized
        // and its parent is the content node set there.
        PopupParts::loadSheets({"Loading"});
        auto* spinner = engine::Sprite::createWithSpriteFrameName(kMessageBoxWaitFrame);
        if (!spinner) {
            return false;
        }
        spinner->setScale(kWaitScale);
        const Size frame = _frame->getContentSize();
        spinner->setPosition(frame.width / 2, frame.height / 2);
        spinner->runAction(engine::RepeatForever::create(engine::Sequence::create(
            engine::EaseSineInOut::create(
                engine::RotateBy::create(kWaitTurnSeconds, kWaitTurnDegrees)),
            engine::EaseSineInOut::create(
                engine::RotateBy::create(kWaitTurnSeconds, -kWaitTurnDegrees)))));
        getContentNode()->addChild(spinner, kMessageBoxWaitZOrder);
        // Stored before the request is sent, so the reply finds the spinner to remove.
        _waitSpinner = spinner;
        requestPicture(picture);
    }
    return true;
}

// Works in a fixed order: make the title, message and buttons, add up their heights, size the
// frame, then place the parts, because most positions count from the frame's top. Returns false as
// soon as a required part cannot be made. The spec is taken by value since its callbacks are moved
// out.
bool MessageBoxPopup::build(BoxSpec spec, const std::string& reporterFrame) {
    if (!LayerExtension::init()) {
        return false;
    }
    const bool news = spec.form == Form::News;
    setBlur(true);
    setCloseOnOutsideTouch(true);
    setLayerKind(Popup);
    setTouchMode(ClaimAllTouches);
    // Kept until pop(), which runs it after the layer has gone.
    _closeCallback = std::move(spec.onClose);
    PopupParts::loadSheets({"CommonAssets", "SharedPopup", "Buttons"});
    if (news) {
        PopupParts::loadSheets({"ServerMessagePopup"});
    }

    auto* director = engine::Director::getInstance();
    const Size visible = director->getVisibleSize();
    // A sprite without a texture that serves as the holder for the frame. It is given the frame's
    // size below, so that touches inside the frame count as inside the box.
    auto* content = engine::Sprite::create();
    auto* frame = engine::Scale9Sprite::createWithSpriteFrameName(kMessageBoxFrame);
    if (!content || !frame) {
        return false;
    }
    // The visible area need not start at 0, so its origin is added to its middle.
    content->setPosition(director->getVisibleOrigin() +
                         Vec2(visible.width / 2, visible.height / 2));
    addChild(content);
    setContentNode(content);
    content->addChild(frame);
    _frame = frame;
    const float width = news ? kNewsFrameWidth : kFrameWidth;
    const float textX = news ? width / 2 + kNewsTextShift : width / 2;

    // Title.
    engine::Sprite* plate = nullptr;
    if (news) {
        // The news title stands directly on the frame in a narrow box; the other forms put theirs
        // on a plate. A null plate later tells the placement step that placeNewsTop() will do the
        // work.
        _titleLabel = gdLabel::create(spec.title, kMessageBoxTitleSize, kNewsTitleBox,
                                      engine::TextHAlignment::CENTER,
                                      engine::TextVAlignment::CENTER, LabelStyle::FirstPlain);
        if (!_titleLabel) {
            return false;
        }
        _titleLabel->setTextColor(kNewsTitleColor);
        frame->addChild(_titleLabel);
    } else {
        plate = engine::Sprite::createWithSpriteFrameName(kMessageBoxTitlePlate);
        if (!plate) {
            return false;
        }
        frame->addChild(plate);
        _titleLabel = PopupParts::addCentredLabel(plate, spec.title, kMessageBoxTitleSize);
        if (!_titleLabel) {
            return false;
        }
    }
    const float titleHeight = _titleLabel->getContentSize().height;

    // Message.
    float messageSize = kMessageSize;
    // The caller's style reaches the label only in the choice form. The one-button form overrides
    // style, size and colour, and news changes just the colour because initNews() has already
    // fixed its style.
    LabelStyle messageStyle = spec.style;
    engine::Color4B messageColor =
        spec.style == LabelStyle::SecondPlain ? kDarkMessageColor : kMessageColor;
    if (spec.form == Form::OneButton) {
        messageSize = kOneButtonMessageSize;
        messageStyle = LabelStyle::FirstOutlineShadow;
        messageColor = kMessageColor;
    } else if (news) {
        messageColor = kNewsMessageColor;
    }
    _messageLabel =
        gdLabel::create(spec.message, messageSize, Size(kMessageWidth, 0),
                        engine::TextHAlignment::CENTER, engine::TextVAlignment::TOP, messageStyle);
    if (!_messageLabel) {
        return false;
    }
    // Anchored at its top, the text grows downwards from its position however many lines it has.
    _messageLabel->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE_TOP);
    _messageLabel->setTextColor(messageColor);
    frame->addChild(_messageLabel);
    const float messageHeight = _messageLabel->getContentSize().height;

    // Buttons.
    const float itemScale = news ? 1.0f : kMessageBoxButtonScale;
    _firstItem = makeItem(spec.first, itemScale);
    _secondItem = makeItem(spec.second, itemScale);
    // A null item is a failure only when its spec names a frame; an empty frame means that the
    // button was not wanted.
    if ((!spec.first.frame.empty() && !_firstItem) ||
        (!spec.second.frame.empty() && !_secondItem)) {
        return false;
    }
    // Stands for the whole button row when its height is needed: the first button if there is one,
    // otherwise the second, or null for no row.
    engine::ui::MenuItemSprite* lead = _firstItem ? _firstItem : _secondItem;
    engine::ui::Button* view = nullptr;
    if (news && !_link.empty()) {
        view = makeViewButton();
        if (!view) {
            return false;
        }
        frame->addChild(view);
    }
    engine::Sprite* reporter = nullptr;
    if (!reporterFrame.empty()) {
        reporter = engine::Sprite::createWithSpriteFrameName(reporterFrame);
        if (!reporter) {
            return false;
        }
    }

    // The frame's height.
    float height = 0;
    if (news) {
        // The picture and the message stand side by side, so the taller one counts. With a title
        // of 20, a message of 30, a picture 200 high (120 scaled), a choice button of 40 and a
        // link button of 40 (26 scaled): 40 + 124 + 44 + 30 + 12 = 250.
        const float pictureHeight =
            reporter ? reporter->getContentSize().height * kMessageBoxPictureScale : 0;
        height = titleHeight + kMessageBoxTitleGap + kTitleMargin +
                 (std::max(pictureHeight, messageHeight) + kMessageBoxRowGap) +
                 (lead ? lead->getContentSize().height + kMessageBoxRowGap : 0) +
                 (view ? scaledSize(view).height + kMessageBoxRowGap : 0) + kBottomMargin;
    } else {
        float buttons = 0;
        if (spec.form == Form::OneButton) {
            // The one-button form adds no row gap below its button, unlike the choice form.
            buttons = lead ? scaledSize(lead).height : 0;
        } else if (_firstItem) {
            buttons = scaledSize(_firstItem).height + kMessageBoxRowGap;
        } else if (_secondItem) {
            // The second button alone counts at its natural height.
            buttons = _secondItem->getContentSize().height + kMessageBoxRowGap;
        }
        // With a title of 20, a message of 30 and buttons 40 high (26 scaled), a choice box is
        // 12.4 + 4 + 16 + 34 + 30 + 12 = 108.4 high, and a one-button box 104.4.
        height = titleHeight * kTitleHeightShare + kMessageBoxTitleGap + kTitleMargin +
                 (messageHeight + kMessageBoxRowGap) + buttons + kBottomMargin;
    }
    const Size frameSize(width, height);
    frame->setContentSize(frameSize);
    content->setContentSize(frameSize);
    // Content and frame have the same size and the frame is centred in the content, so a point has
    // the same coordinates in both.
    frame->setPosition(width / 2, height / 2);

    // Placement.
    if (plate) {
        plate->setPosition(width / 2, height - kPlateBelowTop);
        _messageLabel->setPosition(
            textX, height - kMessageBelowTop - titleHeight * kMessageBelowTitleShare);
    }
    if (lead) {
        auto* menu = engine::ui::Menu::create();
        const float menuHeight = scaledSize(lead).height;
        if (_firstItem && _secondItem) {
            // The full, unscaled width sets the distance. Two buttons 100 wide stand at -60 and
            // 60; at scale 0.65 each reaches 32.5 from its own middle.
            _firstItem->setPosition(-_firstItem->getContentSize().width / 2 - kButtonGap, 0);
            _secondItem->setPosition(_secondItem->getContentSize().width / 2 + kButtonGap, 0);
        } else {
            lead->setPosition(0, 0);
        }
        for (auto* item : {_firstItem, _secondItem}) {
            if (item) {
                menu->addChild(item);
            }
        }
        menu->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
        menu->setContentSize(Size(width, menuHeight));
        // The link button stands below the choices, so the row is lifted by its height and a gap.
        // With a link button of 26 and a row of 40, the row's middle is at 30 + 20 + 16 = 66 and
        // the link button's at 29.
        const float viewRoom = view ? scaledSize(view).height + kMessageBoxRowGap : 0;
        menu->setPosition(textX, viewRoom + menuHeight / 2 + kButtonsAboveBottom);
        menu->setName("menu");
        frame->addChild(menu);
    }
    if (view) {
        view->setPosition(Vec2(width / 2, scaledSize(view).height / 2 + kButtonsAboveBottom));
    }
    if (reporter) {
        // The picture is placed from the frame's bottom left corner, so the frame's height does
        // not matter here.
        addPicture(reporter);
    }

    // Close button.
    const bool closeButton = spec.form == Form::OneButton || news || (!_firstItem && !_secondItem);
    if (closeButton) {
        _closeButton = PopupParts::createCloseButton(
            [this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
                closeBtnCallback(sender, type);
            });
        if (!_closeButton) {
            return false;
        }
        _closeButton->setName("close");
        if (spec.form == Form::OneButton) {
            // On the content node this is the same corner as on the frame. The other forms add the
            // button to the frame with a raised z-order, which keeps it above parts added later,
            // such as a loaded picture.
            _closeButton->setPosition(Vec2(width, height) - kOneButtonCloseInset);
            content->addChild(_closeButton);
        } else {
            _closeButton->setPosition(Vec2(width, height) - kMessageBoxCloseInset);
            frame->addChild(_closeButton, kMessageBoxCloseZOrder);
        }
    }
    if (news) {
        // Comes after the close button is made, because it positions that as well as the title and
        // message.
        placeNewsTop();
    }
    return true;
}

engine::ui::MenuItemSprite* MessageBoxPopup::makeItem(ButtonSpec& button, float scale) {
    // Null has two meanings, no button wanted or creation failed; build() tells them apart by the
    // spec's frame name, so that name must be left in place. The callback, in contrast, is moved
    // out, and a spec can make only one item.
    if (button.frame.empty()) {
        return nullptr;
    }
    auto* item = menuItem(button.frame, scale, std::move(button.callback));
    if (item && !button.text.empty() && !PopupParts::addCentredLabel(item, button.text)) {
        return nullptr;
    }
    return item;
}

engine::ui::Button* MessageBoxPopup::makeViewButton() {
    // The PLIST type makes the button look up its image as a sprite frame instead of a file. The
    // other two state images are left empty.
    auto* view = engine::ui::Button::create(kViewFrame, {}, {}, engine::ui::TextureResType::PLIST);
    if (!view || !PopupParts::addCentredLabel(
                     view, GameOptions::getInstance()->getLocalizedString(kViewKey))) {
        return nullptr;
    }
    view->setScale(kMessageBoxButtonScale);
    view->setName("view");
    view->addTouchEventListener(
        [this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
            urlBtnCallback(sender, type);
        });
    return view;
}

// --- The news picture ------------------------------------------------------------------------

bool MessageBoxPopup::checkNewsImageName(std::string& name) {
    if (name == "reporter") {
        name = "SMP_Reporter.png";
        return true;
    }
    constexpr std::string_view kPrefix = "reporter";
    // Accepts exactly one digit from 2 to 7 after the prefix: "reporter3" becomes
    // "SMP_Reporter3.png". A name such as "reporter1" or "reporter12" is left unchanged, and
    // initNews() then treats it as an address to load.
    if (name.size() == kPrefix.size() + 1 && name.starts_with(kPrefix) && name.back() >= '2' &&
        name.back() <= '7') {
        name = std::string("SMP_Reporter") + name.back() + ".png";
        return true;
    }
    return false;
}

void MessageBoxPopup::requestPicture(const std::string& url) {
    auto* request = engine::HttpRequest::create();
    request->setRequestType(engine::HttpRequest::Type::GET);
    request->setUrl(url);
    request->setTag(kPictureTag);
    // The reply keeps the box alive until it arrives.
    engine::RefPtr<MessageBoxPopup> self(this);
    request->setResponseCallback(
        [self](engine::HttpClient* client, engine::HttpResponse* response) {
            self->onHttpRequestCompleted(client, response);
        });
    engine::HttpClient::getInstance()->send(request);
}

void MessageBoxPopup::onHttpRequestCompleted(engine::HttpClient*, engine::HttpResponse* response) {
    // On failure the box stays open and usable; it just loses the spinner and shows no picture.
    if (!response || !response->isSucceed()) {
        removeWaitSpinner();
        return;
    }
    const std::vector<char>& data = response->getResponseData();
    auto* files = engine::FileUtils::getInstance();
    const std::string path = files->getWritablePath() + kPictureFile;
    // The picture is made from the bytes in memory. The file is written only after they have given
    // a sprite, so a reply that is not an image does not replace the stored file.
    engine::Texture2D* texture =
        engine::Texture2D::createWithImageData(path, std::string_view(data.data(), data.size()));
    engine::Sprite* picture = texture ? engine::Sprite::createWithTexture(texture) : nullptr;
    if (!picture || !_frame) {
        removeWaitSpinner();
        return;
    }
    files->writeDataToFile(std::vector<unsigned char>(data.begin(), data.end()), path);
    addPicture(picture);
    const Size frame = _frame->getContentSize();
    // Example: a picture 300 high needs 300 * 0.6 + 60 = 240. A frame of 180 grows to 240, one of
    // 260 stays as it is; the frame is never made smaller.
    const float needed = picture->getContentSize().height * kMessageBoxPictureScale + kPictureRoom;
    if (frame.height < needed) {
        // The box grows upwards and downwards around its middle; the content node follows so
        // that touches on the grown part stay inside the box.
        const Size grown(frame.width, needed);
        _frame->setContentSize(grown);
        getContentNode()->setContentSize(grown);
        _frame->setPosition(grown.width / 2, grown.height / 2);
    }
    // The title, message and close button count from the top, so they are placed again for the new
    // height. The buttons and the picture count from the bottom and can stay.
    placeNewsTop();
    removeWaitSpinner();
}

// Used for a built-in picture during build() and for a loaded one afterwards. The bottom anchor
// makes pictures of different heights stand on the same line and grow upwards. The frame must
// exist.
void MessageBoxPopup::addPicture(engine::Sprite* picture) {
    picture->setScale(kMessageBoxPictureScale);
    picture->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE_BOTTOM);
    picture->setPosition(kNewsColumnX, kMessageBoxPictureY);
    picture->setName("picture");
    _frame->addChild(picture);
}

void MessageBoxPopup::placeNewsTop() {
    // Runs at the end of build() for news and again when a picture has arrived, so it works from
    // the frame's current size. With a frame 250 high and a title of 20, the title is at y 219.84
    // and the message's top at 229.2.
    const Size frame = _frame->getContentSize();
    const float titleHeight = _titleLabel->getContentSize().height;
    _titleLabel->setPosition(kNewsColumnX, frame.height - kNewsTitleBelowTop);
    _messageLabel->setPosition(
        frame.width / 2 + kNewsTextShift,
        frame.height - kMessageBelowTop - titleHeight * kMessageBelowTitleShare);
    if (_closeButton) {
        _closeButton->setPosition(Vec2(frame.width, frame.height) - kMessageBoxCloseInset);
    }
}

void MessageBoxPopup::removeWaitSpinner() {
    if (_waitSpinner) {
        _waitSpinner->removeFromParent();
        // Cleared because the node may be freed once it has left its parent; a second call then
        // does nothing.
        _waitSpinner = nullptr;
    }
}

// --- Buttons and closing ---------------------------------------------------------------------

void MessageBoxPopup::closeBtnCallback(engine::Ref*, engine::ui::Widget::TouchEventType type) {
    // The touch events of a press all arrive here; acting on the end alone closes the box once,
    // when the finger is lifted on the button.
    if (type == engine::ui::Widget::TouchEventType::ENDED) {
        popThis();
    }
}

void MessageBoxPopup::urlBtnCallback(engine::Ref*, engine::ui::Widget::TouchEventType type) {
    // Opening the link leaves the box on the screen.
    if (type == engine::ui::Widget::TouchEventType::ENDED && !_link.empty()) {
        engine::UrlOpener::open(_link);
    }
}

void MessageBoxPopup::popThis() {
    // A second touch while the box is scaling out must not start the closing again.
    if (getOpenState() == Closing) {
        return;
    }
    // The framework's closing: the content scales out, then pop. It does nothing while the
    // screen may not close.
    LayerExtension::popThis();
    // The base class may have refused to close. The state shows whether it did, and a refused
    // attempt must leave neither the mark nor a faded blur behind.
    if (getOpenState() != Closing) {
        return;
    }
    // Tells pop() that the box was closed through here; a box popped in another way does not run
    // its close callback.
    _closing = true;
    if (engine::Sprite* blur = getBlurSprite(); blur && isBlurOn()) {
        // Ends any action still running on the blur, so that it cannot work against the fade-out.
        blur->stopAllActions();
        blur->runAction(engine::FadeOut::create(kCloseBlurFadeSeconds));
    }
}

void MessageBoxPopup::pop() {
    // Leaving the screen may release the last other reference to the box, while members are still
    // read below.
    engine::RefPtr<MessageBoxPopup> self(this);
    LayerExtension::pop();
    if (_closing && _closeCallback) {
        // Moved to a local and cleared before the call, so the callback runs at most once even if
        // it leads back here. The box is already off the screen by then, so the callback can open
        // another one.
        CloseCallback callback = std::move(_closeCallback);
        _closeCallback = nullptr;
        callback();
    }
}

}  // namespace Galdora
