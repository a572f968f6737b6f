/*
 * Builds two small sharing popups on the panel that SettingSubPopup provides. One shows a code
 * with a used/allowed count and a bar, and passes an invitation text to the platform's share call;
 * the other opens a web share address. Both work the same way: create runs the init, the buttons
 * carry tags, and buttonTouchCallback picks the action from the sender's tag. The store page goes
 * into both shared texts and is read at the moment of the tap, not when the popup is built.
 */
#include "game/account/social_code_popups.h"

#include <algorithm>

#include "engine/host/url_opener.h"
#include "game/core/data/build_settings.h"
#include "game/core/data/game_configs.h"
#include "game/core/data/game_helpers.h"
#include "game/core/services/gd_label.h"
#include "game/core/services/platform_helper.h"

namespace Galdora {

namespace {

using engine::Vec2;
using engine::ui::Widget;

const char* const kSocialCodePopupsTitleKey = "GENERATE_TITLE_SOCIAL_NETWORK";
const char* const kCapacityKey = "REMAINING_CAPACITY";
const char* const kShareKey = "SHARE";
const char* const kMessageKey = "INVITATION_MESSAGE";
const char* const kShareTextKey = "SHARE_FACEBOOK";

// The Above and Below values are distances from the panel's centre, except kBarBelowText, which is
// measured from the progress label. kSocialCodePopupsButtonY is a plain y in the panel's own
// coordinates.
constexpr float kTextAbove = 25;
constexpr float kProgressBelow = 45;
constexpr float kSocialCodePopupsProgressTextSize = 9;
const engine::Color3B kSocialCodePopupsOrange(255, 165, 0);
constexpr float kFieldBelow = 15;
constexpr float kCodeSize = 12;
constexpr float kSocialCodePopupsButtonY = 30;
constexpr float kBarBelowText = 10;
constexpr float kShareTextAbove = 20;
constexpr float kShareButtonBelow = 40;

std::string storePage() {
    return GameConfigs::getInstance()
        ->getConfigQuietly(ShowSocialCodePopup::kStorePageConfig)
        .asString();
}

}  // namespace

// --- ShowSocialCodePopup ---------------------------------------------------------------------

ShowSocialCodePopup* ShowSocialCodePopup::create(LayerExtension* parent, const std::string& title,
                                                 const std::string& code, int used, int capacity) {
    return engine::createRef(new ShowSocialCodePopup(), [&](ShowSocialCodePopup* popup) {
        return popup->initWithCode(parent, title, code, used, capacity);
    });
}

float ShowSocialCodePopup::progressRatio(int used, int capacity) {
    // A capacity of 0 would make the division below yield infinity or, with used at 0 as well,
    // NaN, which std::clamp does not remove.
    if (capacity <= 0) {
        return 0;
    }
    // The casts keep this from being an integer division, which would turn 3 of 10 into 0 instead
    // of 0.3. Going over the limit, such as 12 of 10, gives 1, so the bar never outgrows its full
    // width.
    return std::clamp(static_cast<float>(used) / static_cast<float>(capacity), 0.0f, 1.0f);
}

bool ShowSocialCodePopup::initWithCode(LayerExtension* parent, const std::string& title,
                                       const std::string& code, int used, int capacity) {
    // Comes first because the layout below relies on the base's _panelHalf and _panel.
    if (!SettingSubPopup::init(parent, title, false)) {
        return false;
    }
    setAnimations(true, true);
    _code = code;
    const Vec2 centre = _panelHalf;
    _progressLabel = gdLabel::create(
        GameHelpers::formatLocalized(GameHelpers::getLocalString(kCapacityKey), used, capacity),
        kSocialCodePopupsProgressTextSize, LabelStyle::FirstOutline);
    engine::Sprite* field = addCodeField(centre - Vec2(0, kFieldBelow));
    auto* codeLabel = gdLabel::create(code, kCodeSize, LabelStyle::FirstOutline);
    auto* share =
        createPopupButton(kShareKey, kShareTag, Vec2(centre.x, kSocialCodePopupsButtonY), true);
    _barFrame = engine::Sprite::createWithSpriteFrameName(kBarFrameFrame);
    _bar = engine::Sprite::createWithSpriteFrameName(kBarFrame);
    // All parts are checked together before the first one is used, so the code below can
    // dereference them freely. A new part belongs in this condition too.
    if (!addPanelText(GameHelpers::getLocalString(kSocialCodePopupsTitleKey), TEXT_FONT_SIZE,
                      centre + Vec2(0, kTextAbove)) ||
        !_progressLabel || !field || !codeLabel || !share || !_barFrame || !_bar) {
        return false;
    }
    _progressLabel->setColor(kSocialCodePopupsOrange);
    _progressLabel->setPosition(centre - Vec2(0, kProgressBelow));
    _panel->addChild(_progressLabel);
    // The code label is a child of the field, so its position is in the field's coordinates: half
    // the width and height is the field's middle.
    const engine::Size fieldSize = field->getContentSize();
    codeLabel->setPosition(fieldSize.width / 2, fieldSize.height / 2);
    field->addChild(codeLabel);
    _panel->addChild(share);

    // Needs the label's position set above. With the present offsets the frame ends up 45 + 10 =
    // 55 below the panel's centre.
    _barFrame->setPosition(_progressLabel->getPosition() - Vec2(0, kBarBelowText));
    _panel->addChild(_barFrame);
    // The bar grows from the frame's left edge.
    const engine::Size frameSize = _barFrame->getContentSize();
    // Scaling works around the anchor point, so with the anchor in the middle the bar would shrink
    // from both ends.
    _bar->setAnchorPoint(Vec2::ANCHOR_MIDDLE_LEFT);
    _bar->setPosition(0, frameSize.height / 2);
    _bar->setScaleX(progressRatio(used, capacity));
    _barFrame->addChild(_bar);
    return true;
}

void ShowSocialCodePopup::buttonTouchCallback(engine::Ref* sender, Widget::TouchEventType type) {
    // The callback is called for the other touch phases as well; acting on ENDED alone makes one
    // tap one action.
    if (type != Widget::TouchEventType::ENDED) {
        return;
    }
    switch (senderTag(sender)) {
        case kShareTag:
            PlatformHelper::shareCodeOnSocialNetworks(GameHelpers::formatLocalized(
                GameHelpers::getLocalString(kMessageKey), _code, storePage()));
            popThis();
            break;
        // Close goes through closePopup, while share and back call popThis.
        // ShareGameOnFacebookPopup differs: there back uses closePopup too.
        case kCloseButtonTag:
            closePopup();
            break;
        case kBackButtonTag:
            popThis();
            break;
        default:
            break;
    }
}

// --- ShareGameOnFacebookPopup ----------------------------------------------------------------

ShareGameOnFacebookPopup* ShareGameOnFacebookPopup::create(LayerExtension* parent,
                                                           const std::string& title) {
    return engine::createRef(new ShareGameOnFacebookPopup(), [&](ShareGameOnFacebookPopup* popup) {
        return popup->init(parent, title, false);
    });
}

bool ShareGameOnFacebookPopup::init(LayerExtension* parent, const std::string& title,
                                    bool showBack) {
    if (!SettingSubPopup::init(parent, title, showBack)) {
        return false;
    }
    setAnimations(true, true);
    const Vec2 centre = _panelHalf;
    auto* share =
        createPopupButton(kShareKey, kShareTag, centre - Vec2(0, kShareButtonBelow), true);
    if (!addPanelText(GameHelpers::getLocalString(kShareTextKey), TEXT_FONT_SIZE,
                      centre + Vec2(0, kShareTextAbove)) ||
        !share) {
        return false;
    }
    _panel->addChild(share);
    return true;
}

// The store page is encoded because it becomes a value inside another address; its own ":", "/",
// "?" or "&" could otherwise be read as parts of the outer one. The sharer's address goes in front
// as it is, so it has to end where the value starts.
std::string ShareGameOnFacebookPopup::shareAddress() {
    return BuildSettings::getInstance()->getWebShareAddress() +
           GameHelpers::url_encode(storePage());
}

void ShareGameOnFacebookPopup::buttonTouchCallback(engine::Ref* sender,
                                                   Widget::TouchEventType type) {
    if (type != Widget::TouchEventType::ENDED) {
        return;
    }
    const int tag = senderTag(sender);
    if (tag == kShareTag) {
        engine::UrlOpener::open(shareAddress());
        popThis();
    } else if (tag == kBackButtonTag || tag == kCloseButtonTag) {
        closePopup();
    }
}

}  // namespace Galdora
