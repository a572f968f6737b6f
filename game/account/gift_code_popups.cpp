/*
 * Holds the dialogs for entering a gift or invitation code and the ones that confirm the result.
 * An enter popup builds its panel in init, adds the edit box when its opening ends, and sends the
 * typed code on a button release. On success it copies the gift amounts out of the reply, closes
 * itself and posts a SettingPopupEvent with them, so it does not open a confirmation itself. The
 * done popups get their amounts through create and lay them out once. Gift amounts travel as a
 * list in which the position tells the kind, and readGiftList, getIcon and the done popup's layout
 * share that order.
 */
#include "game/account/gift_code_popups.h"

#include <rapidjson/document.h>

#include <cmath>

#include "game/core/data/game_helpers.h"
#include "game/core/data/parser_helper.h"
#include "game/core/services/gd_label.h"
#include "game/core/services/user_system.h"
#include "game/core/ui/icon_label_pair.h"
#include "game/core/ui/popup_parts.h"

namespace Galdora {

namespace {

using engine::Vec2;
using engine::ui::Widget;

const char* const kEnterGiftKey = "ENTER_GIFT_CODE";
const char* const kGiftCodePopupsSendKey = "SEND";
const char* const kGiftCodePopupsOkKey = "OK";
const char* const kAppliedKey = "APPLY_GIFT_CODE";
const char* const kAddedKey = "ADD_GIFT_ASSET";
const char* const kEnterInvitationKey = "ENTER_INVITATION_CODE";
const char* const kAcceptedKey = "INVITATION_CODE_ACCEPTED";
const char* const kGiftCodePopupsGemIcon = "CA_Gem.png";
const char* const kGiftCodePopupsGoldIcon = "CA_Gold.png";
// The order is that of the walletChange array: gems, gold, then the three feathers from
// kFirstFeather on. When kAmountCount grows, a name must be added here as well, or the tail holds
// null pointers from which getIcon would build a string.
const char* const kIcons[GiftCodeDonePopup::kAmountCount] = {
    kGiftCodePopupsGemIcon, kGiftCodePopupsGoldIcon, "DL_goldIcon.png", "DL_silverIcon.png",
    "DL_bronzeIcon.png"};

// The Above and Below values are distances from the panel's centre, while the two button heights
// are plain y positions in the panel. With a _panelHalf of (150, 100), the gift text lands at y
// 140 and the send button at y 40.
constexpr float kGiftCodePopupsEnterTextAbove = 40;
constexpr float kInvitationTextAbove = 20;
constexpr float kInvitationFieldBelow = 30;
constexpr float kGiftCodePopupsButtonY = 40;
constexpr float kDoneButtonY = 35;
constexpr float kAppliedAbove = 45;
constexpr float kAddedBelow = 55;
constexpr float kAcceptedTextSize = 12;
// The gift list's rows: from 10 above the centre, 20 apart, 10 left of it; feathers in a
// second column 20 right of the centre, gems and gold then 35 further left.
constexpr float kGiftCodePopupsRowTop = 10;
constexpr float kGiftCodePopupsRowStep = 20;
constexpr float kLeftColumnX = -10;
constexpr float kRightColumnX = 20;
constexpr float kLeftColumnShift = 35;
constexpr int kPairTextSize = 10;
constexpr float kGiftCodePopupsPairIconScale = 0.5f;
constexpr int kFirstFeather = 2;
// The child an earlier design put up while a request ran.
constexpr int kOldWaitTag = 100;
constexpr int kGiftCodePopupsOldBoxTag = 203;
// Analytics item type and id of a redeemed gift.
constexpr auto kGiftItemType = static_cast<EGAItemTypes>(3);
constexpr auto kGiftItemId = static_cast<EGAItemId>(2);

// Began and moved are ignored, and so is a cancel, which is how a release outside the button
// arrives.
bool touchEnded(Widget::TouchEventType type) {
    return type == Widget::TouchEventType::ENDED;
}

// The edit box does not exist until the opening has finished, so a button released before that
// reads an empty code instead of following a null pointer.
std::string boxText(const engine::ui::EditBox* box) {
    return box ? box->getText() : std::string();
}

// The result points into the reply and copies nothing, so it may be used only while the reply
// lives.
const rapidjson::Value* giftCodePopupsReplyData(const rapidjson::Value& reply) {
    return ParserHelper::memberValid(reply, "data") ? &reply["data"] : nullptr;
}

}  // namespace

// --- GiftCodeEnterPopup ----------------------------------------------------------------------

GiftCodeEnterPopup* GiftCodeEnterPopup::create(LayerExtension* parent, const std::string& title) {
    return engine::createRef(new GiftCodeEnterPopup(), [&](GiftCodeEnterPopup* popup) {
        return popup->init(parent, title, false);
    });
}

bool GiftCodeEnterPopup::init(LayerExtension* parent, const std::string& title, bool showBack) {
    // The base comes first: it has to succeed before the panel and its half size are used below.
    if (!SettingSubPopup::init(parent, title, showBack)) {
        return false;
    }
    setAnimations(true, true);
    const Vec2 centre = _panelHalf;
    _field = addCodeField(centre);
    auto* send = createPopupButton(kGiftCodePopupsSendKey, kSendTag,
                                   Vec2(centre.x, kGiftCodePopupsButtonY), true);
    if (!addPanelText(GameHelpers::getLocalString(kEnterGiftKey), TEXT_FONT_SIZE,
                      centre + Vec2(0, kGiftCodePopupsEnterTextAbove)) ||
        !_field || !send) {
        return false;
    }
    _panel->addChild(send);
    return true;
}

void GiftCodeEnterPopup::openActionFinished() {
    SettingSubPopup::openActionFinished();
    // The test keeps a repeated call from putting a second box over the first and losing what was
    // typed.
    if (!_inputBox) {
        _inputBox = addCodeBox(_field, kCodeMaxLength, engine::ui::EditBox::InputMode::SINGLE_LINE);
    }
}

void GiftCodeEnterPopup::buttonTouchCallback(engine::Ref* sender, Widget::TouchEventType type) {
    if (!touchEnded(type)) {
        return;
    }
    const int tag = senderTag(sender);
    if (tag == kSendTag) {
        codeRequest();
    } else if (tag == kCloseButtonTag) {
        popThis();
    }
}

void GiftCodeEnterPopup::codeRequest() {
    const std::string code = boxText(_inputBox);
    if (code.empty()) {
        return;
    }
    rapidjson::Document body(rapidjson::kObjectType);
    // Passing the allocator makes the value copy the text into the body, so the body does not
    // depend on the local string.
    body.AddMember("code", rapidjson::Value(code.c_str(), body.GetAllocator()),
                   body.GetAllocator());
    sendRequest(kApi, body, true);
}

std::vector<int> GiftCodeEnterPopup::readGiftList(const rapidjson::Value& data) {
    const rapidjson::Value* change = ParserHelper::findMember(data, "walletChange");
    if (!change || !change->IsArray()) {
        return {};
    }
    std::vector<int> gifts;
    for (int i = 0; i < GiftCodeDonePopup::kAmountCount; ++i) {
        // The size is tested first, because indexing past the end of the array is not allowed.
        const bool whole = static_cast<rapidjson::SizeType>(i) < change->Size() &&
                           (*change)[static_cast<rapidjson::SizeType>(i)].IsInt();
        gifts.push_back(whole ? (*change)[static_cast<rapidjson::SizeType>(i)].GetInt() : 0);
    }
    return gifts;
}

void GiftCodeEnterPopup::sendRequestSuccedded(const std::string& apiName,
                                              const rapidjson::Value& reply) {
    if (apiName != kApi) {
        SettingSubPopup::sendRequestSuccedded(apiName, reply);
        return;
    }
    const rapidjson::Value* data = giftCodePopupsReplyData(reply);
    std::vector<int> gifts;
    // The wallet is updated before the popup closes and the event goes out, so a listener already
    // finds the new amounts. A reply without data still closes the popup, but changes no wallet
    // and posts nothing.
    if (data) {
        gifts = readGiftList(*data);
        UserSystem::getInstance()->updateWallet(*data, kGiftItemType, kGiftItemId, false);
    }
    popThis();
    SettingSubPopup::sendRequestSuccedded(apiName, reply);
    if (data) {
        SettingPopupEvent::post(SettingPopupEventType::GiftCodeApplied, gifts);
    }
}

void GiftCodeEnterPopup::sendRequestFailed(const std::string& apiName, FetchFailCause cause,
                                           const rapidjson::Value& reply) {
    removeChildByTag(kOldWaitTag);
    SettingSubPopup::sendRequestFailed(apiName, cause, reply);
}

// --- GiftCodeDonePopup -----------------------------------------------------------------------

GiftCodeDonePopup* GiftCodeDonePopup::create(LayerExtension* parent, const std::string& title,
                                             const std::vector<int>& giftList) {
    return engine::createRef(new GiftCodeDonePopup(), [&](GiftCodeDonePopup* popup) {
        return popup->initWithGifts(parent, title, giftList);
    });
}

std::string GiftCodeDonePopup::getIcon(int index) {
    // An index outside the table gives an empty name instead of a read past its end.
    return index >= 0 && index < kAmountCount ? kIcons[index] : "";
}

bool GiftCodeDonePopup::initWithGifts(LayerExtension* parent, const std::string& title,
                                      const std::vector<int>& giftList) {
    if (!SettingSubPopup::init(parent, title, false)) {
        return false;
    }
    startBlur();
    PopupParts::loadSheets({"CommonAssets"});
    const Vec2 centre = _panelHalf;
    auto* ok = createPopupButton(kGiftCodePopupsOkKey, kCloseButtonTag,
                                 Vec2(centre.x, kDoneButtonY), false);
    if (!addPanelText(GameHelpers::getLocalString(kAppliedKey), TEXT_FONT_SIZE,
                      centre + Vec2(0, kAppliedAbove)) ||
        !addPanelText(GameHelpers::getLocalString(kAddedKey), TEXT_FONT_SIZE,
                      centre - Vec2(0, kAddedBelow)) ||
        !ok) {
        return false;
    }
    _panel->addChild(ok);

    std::vector<std::pair<int, IconLabelPair*>> shown;
    bool feathers = false;
    // The row comes from the index, not from the number of pairs shown, so a skipped amount leaves
    // its row free: gold alone sits at 10 - 20 = -10 from the centre, where it would also sit
    // below gems.
    for (int i = 0; i < static_cast<int>(giftList.size()) && i < kAmountCount; ++i) {
        if (giftList[i] <= 0) {
            continue;
        }
        auto* pair =
            IconLabelPair::create(getIcon(i), " x" + std::to_string(giftList[i]), kPairTextSize, 0);
        if (!pair) {
            continue;
        }
        pair->setIconScale(kGiftCodePopupsPairIconScale);
        pair->setPosition(centre +
                          Vec2(kLeftColumnX, kGiftCodePopupsRowTop - kGiftCodePopupsRowStep * i));
        _panel->addChild(pair);
        shown.emplace_back(i, pair);
        feathers = feathers || i >= kFirstFeather;
    }
    // Whether a second column is needed is known only after the whole list has been read, hence
    // this second pass. Feathers are packed from the top by their own row counter, while gems and
    // gold just move left. For 3, 0, 0, 2, 0 the gems go from x -10 to -45 and stay at y 10, and
    // the fourth entry moves from (-10, -50) to (20, 10), all relative to the centre.
    if (feathers) {
        int row = 0;
        for (const auto& [index, pair] : shown) {
            if (index >= kFirstFeather) {
                pair->setPosition(centre + Vec2(kRightColumnX, kGiftCodePopupsRowTop -
                                                                   kGiftCodePopupsRowStep * row++));
            } else {
                pair->setPositionX(pair->getPositionX() - kLeftColumnShift);
            }
        }
    }
    return true;
}

void GiftCodeDonePopup::buttonTouchCallback(engine::Ref*, Widget::TouchEventType type) {
    // The sender is not looked at: whichever button reports a release here closes the popup.
    if (touchEnded(type)) {
        popThis();
    }
}

// --- InvitationCodeEnterPopup ----------------------------------------------------------------

InvitationCodeEnterPopup* InvitationCodeEnterPopup::create(LayerExtension* parent,
                                                           const std::string& title) {
    return engine::createRef(new InvitationCodeEnterPopup(), [&](InvitationCodeEnterPopup* popup) {
        return popup->init(parent, title, false);
    });
}

bool InvitationCodeEnterPopup::init(LayerExtension* parent, const std::string& title,
                                    bool showBack) {
    if (!SettingSubPopup::init(parent, title, showBack)) {
        return false;
    }
    setAnimations(true, true);
    const Vec2 centre = _panelHalf;
    _okButton = createPopupButton(kGiftCodePopupsOkKey, kOkTag,
                                  Vec2(centre.x, kGiftCodePopupsButtonY), true);
    // Text, field and button are stacked downwards: with a _panelHalf of (150, 100) they lie at y
    // 120, 70 and 40.
    _field = addCodeField(centre - Vec2(0, kInvitationFieldBelow));
    if (!addPanelText(GameHelpers::getLocalString(kEnterInvitationKey), TEXT_FONT_SIZE,
                      centre + Vec2(0, kInvitationTextAbove)) ||
        !_okButton || !_field) {
        return false;
    }
    _panel->addChild(_okButton);
    return true;
}

void InvitationCodeEnterPopup::openActionFinished() {
    SettingSubPopup::openActionFinished();
    if (!_inputBox) {
        _inputBox = addCodeBox(_field, kCodeMaxLength, engine::ui::EditBox::InputMode::SINGLE_LINE);
    }
}

void InvitationCodeEnterPopup::buttonTouchCallback(engine::Ref* sender,
                                                   Widget::TouchEventType type) {
    if (!touchEnded(type)) {
        return;
    }
    const int tag = senderTag(sender);
    if (tag == kOkTag) {
        onConfirmClick();
    } else if (tag == kCloseButtonTag) {
        closePopup();
    }
}

void InvitationCodeEnterPopup::closePopupCallback(engine::Ref*) {
    removeChildByTag(kGiftCodePopupsOldBoxTag);
}

void InvitationCodeEnterPopup::onConfirmClick() {
    removeChildByTag(kGiftCodePopupsOldBoxTag);
    const std::optional<std::string> code = typedCode(_inputBox);
    // No value from typedCode means that nothing is sent and the popup stays open.
    if (!code) {
        return;
    }
    rapidjson::Document body(rapidjson::kObjectType);
    // The member is "Code" here but "code" in the gift request; JSON names are case-sensitive, so
    // the two bodies are not interchangeable.
    body.AddMember("Code", rapidjson::Value(code->c_str(), body.GetAllocator()),
                   body.GetAllocator());
    sendRequest(kApi, body, true);
}

void InvitationCodeEnterPopup::sendRequestSuccedded(const std::string& apiName,
                                                    const rapidjson::Value& reply) {
    if (apiName != kApi) {
        SettingSubPopup::sendRequestSuccedded(apiName, reply);
        return;
    }
    const rapidjson::Value* data = giftCodePopupsReplyData(reply);
    // The amounts are copied before the popup closes. Unlike the gift popup, this one posts its
    // event even when the reply has no data, then with an empty list.
    const std::vector<int> gifts =
        data ? GiftCodeEnterPopup::readGiftList(*data) : std::vector<int>();
    closePopup();
    SettingSubPopup::sendRequestSuccedded(apiName, reply);
    SettingPopupEvent::post(SettingPopupEventType::InvitationCodeApplied, gifts);
}

void InvitationCodeEnterPopup::sendRequestFailed(const std::string& apiName, FetchFailCause cause,
                                                 const rapidjson::Value& reply) {
    SettingSubPopup::sendRequestFailed(apiName, cause, reply);
}

// --- InvitationCodeDonePopup -----------------------------------------------------------------

InvitationCodeDonePopup* InvitationCodeDonePopup::create(LayerExtension* parent,
                                                         const std::string& title,
                                                         const std::string& name, int gems,
                                                         int gold) {
    return engine::createRef(new InvitationCodeDonePopup(), [&](InvitationCodeDonePopup* popup) {
        return popup->initWithReward(parent, title, name, gems, gold);
    });
}

bool InvitationCodeDonePopup::initWithReward(LayerExtension* parent, const std::string& title,
                                             const std::string& name, int gems, int gold) {
    if (!SettingSubPopup::init(parent, title, false)) {
        return false;
    }
    const Vec2 centre = _panelHalf;
    auto* ok = createPopupButton(kGiftCodePopupsOkKey, kCloseButtonTag,
                                 Vec2(centre.x, kGiftCodePopupsButtonY), true);
    if (!addPanelText(GameHelpers::formatLocalized(GameHelpers::getLocalString(kAcceptedKey), name),
                      kAcceptedTextSize, centre + Vec2(0, kInvitationTextAbove * 2)) ||
        !ok) {
        return false;
    }
    _panel->addChild(ok);
    // The panel's width is divided into one part more than there are rewards, so the slots are
    // evenly spaced. At a width of 300, two rewards have a step of 100 and sit at x 100 and 200; a
    // single one has a step of 150 and sits in the middle. With none the step is the full width
    // and the loop adds nothing.
    const int count = (gems > 0 ? 1 : 0) + (gold > 0 ? 1 : 0);
    const float step = std::floor(_panelHalf.x * 2 / static_cast<float>(1 + count));
    float x = step;
    for (const auto& [icon, amount] :
         {std::pair{kGiftCodePopupsGemIcon, gems}, std::pair{kGiftCodePopupsGoldIcon, gold}}) {
        // x moves on only after a field was really added, so gold takes the first slot when there
        // are no gems.
        if (amount > 0 && addRewardField(Vec2(x, kSlotY), icon, 1, amount)) {
            x += step;
        }
    }
    return true;
}

void InvitationCodeDonePopup::buttonTouchCallback(engine::Ref*, Widget::TouchEventType type) {
    if (touchEnded(type)) {
        popThis();
    }
}

}  // namespace Galdora
