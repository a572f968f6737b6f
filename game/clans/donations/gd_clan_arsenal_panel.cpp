/*
 * Shows the arsenal picker in a clipped window on a popup and turns a picked item into a clan
 * donation request. A pick opens a confirmation box that carries the item id as its tag, and
 * confirming sends that id to the server. The donation values in the player's own clan record
 * change only when the reply arrives, and the panel then closes itself.
 */
#include "game/clans/donations/gd_clan_arsenal_panel.h"

#include <rapidjson/document.h>

#include <optional>

#include "engine/runtime/director.h"
#include "game/clans/gd_clan_system.h"
#include "game/core/data/game_helpers.h"
#include "game/core/data/parser_helper.h"
#include "game/core/screens/screen_openers.h"
#include "game/core/services/user_system.h"

namespace Galdora {

namespace {

constexpr const char* kClanArsenalSheet = "GDClanDonation";
constexpr const char* kClanArsenalBackgroundFrame = "GDCD_background.png";
const engine::Vec2 kPickerCentre(168.52f, 105.55f);
constexpr float kPickerShare = 0.9f;
constexpr float kPickerExtraHeight = 6.07f;
constexpr float kPickerX = -78.89f;
constexpr float kPickerY = -25.59f;
constexpr float kPickerScale = 0.83f;

}  // namespace

GDClanArsenalPanel* GDClanArsenalPanel::create() {
    return engine::createRef(new GDClanArsenalPanel(),
                             [](GDClanArsenalPanel* panel) { return panel->init(); });
}

bool GDClanArsenalPanel::init() {
    if (!PopupPanel::init(POPUP_TYPE_PLAIN, true, false)) {
        return false;
    }
    blurNow();
    // The sheet has to be loaded first, because the background frame below is looked up by name.
    GameHelpers::addLocalizedSpriteFrames(kClanArsenalSheet);
    if (!_frame->setSpriteFrame(kClanArsenalBackgroundFrame)) {
        return false;
    }
    // Read only after the background is set, since the frame takes its size from it; setArsenal()
    // derives the clip window from this value, so it runs last.
    _frameSize = _frame->getContentSize();
    _frame->setPosition(_frameSize.width / 2, _frameSize.height / 2);
    getContentNode()->setContentSize(_frameSize);
    return setArsenal();
}

bool GDClanArsenalPanel::setArsenal() {
    auto* clip = engine::ui::Layout::create();
    _pickerHolder = engine::ui::Layout::create();
    if (!clip || !_pickerHolder) {
        return false;
    }
    // A frame of 400 by 200 would give a window of 360 by 186.07.
    const engine::Size size(_frameSize.width * kPickerShare,
                            _frameSize.height * kPickerShare + kPickerExtraHeight);
    clip->setClippingEnabled(true);
    clip->setContentSize(size);
    clip->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
    clip->setPosition(kPickerCentre);
    _frame->addChild(clip);
    // Taller screens show more of the gallery: it moves down with the visible height.
    const float visibleHeight = engine::Director::getInstance()->getVisibleSize().height;
    // At a visible height of 270 y stays at -25.59; at 360 the shift is 10, so y becomes -35.59.
    // The division is in floats, so heights in between shift proportionally.
    _pickerHolder->setPosition(
        engine::Vec2(kPickerX, kPickerY - (visibleHeight - 270) / 90 * 10));
    _pickerHolder->setScale(kPickerScale);
    clip->addChild(_pickerHolder);
    // The picker lives in this panel's tree, so its pick function never outlives the panel.
    ScreenOpeners::get().arsenalPicker(_pickerHolder,
                                       [this](int shopItemId) { sendItemRequest(shopItemId); });
    return true;
}

// Ids below 1 are ignored. A new pick replaces a confirmation that is still open, so at most one
// is tracked.
void GDClanArsenalPanel::sendItemRequest(int shopItemId) {
    if (shopItemId < 1) {
        return;
    }
    closeConfirmPopup();
    MessageBoxPopup* box = MessageBoxPopup::create(
        GameHelpers::getLocalString("ARE_YOU_SURE"),
        GameHelpers::getLocalString("GD_CLAN_DONATION_REQUEST"),
        MessageBoxPopup::selector(this, &GDClanArsenalPanel::itemRequest),
        MessageBoxPopup::selector(this, &GDClanArsenalPanel::closeMessageBoxPopUp),
        ButtonType::Positive, ButtonType::Negative, nullptr, LabelStyle::FirstOutlineShadow);
    if (!box) {
        return;
    }
    // The tag is the only place the picked id is kept until itemRequest() reads it.
    box->setTag(shopItemId);
    _confirmPopup = box;
    pushPopup(box);
}

// Clearing the pointer makes a repeated call do nothing.
void GDClanArsenalPanel::closeConfirmPopup() {
    if (_confirmPopup) {
        _confirmPopup->popThis();
        _confirmPopup = nullptr;
    }
}

// Without a tracked box there is no id to send. The box is closed last because the body takes the
// id from its tag.
void GDClanArsenalPanel::itemRequest(engine::Ref*) {
    if (!_confirmPopup) {
        return;
    }
    rapidjson::Document body(rapidjson::kObjectType);
    body.AddMember("shopItemId", _confirmPopup->getTag(), body.GetAllocator());
    sendRequest(kApiName, body, true);
    closeConfirmPopup();
}

void GDClanArsenalPanel::closeMessageBoxPopUp(engine::Ref*) {
    closeConfirmPopup();
}

void GDClanArsenalPanel::sendRequestSuccedded(const std::string& apiName,
                                              const rapidjson::Value& reply) {
    if (apiName == kApiName) {
        GDClanSystem::Holder* own = GDClanSystem::getInstance()->getClanDetail(GDClanDataFlag::ownClan);
        const rapidjson::Value* data = ParserHelper::findMember(reply, "data");
        // Without an own clan record or a data object nothing is stored, but the panel still
        // closes.
        if (own && data && data->IsObject()) {
            GDClanDetail* clan = own->getData();
            const int64_t me = UserSystem::getInstance()->playerId;
            if (const auto item = ParserHelper::tryGetValueByKey<int>(*data, "shopItemId")) {
                clan->setUserDonateShopItemId(me, *item);
            }
            if (const auto expire = ParserHelper::tryGetValueByKey<long long>(*data, "expireDate")) {
                clan->setUserDonateExpireDate(me, *expire);
            }
            // Each value is tested for presence, so a count of 0 is stored, while a missing key
            // leaves the old value.
            if (const auto count = ParserHelper::tryGetValueByKey<int>(*data, "count")) {
                clan->setUserDonateCount(me, *count);
            }
        }
        popThis();
    }
    // Replies to other requests skip the block above and go straight to the base class.
    PopupPanel::sendRequestSuccedded(apiName, reply);
}

}  // namespace Galdora
