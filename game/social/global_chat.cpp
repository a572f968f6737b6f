/*
 * Runs the sliding chat panel with its global tab and clan tab. Opening the panel or changing the
 * tab goes through refreshChat, which empties the list and requests that tab's history. The reply
 * is parsed into a queue, and addRows, scheduled while the panel is on screen, turns the queue
 * into rows; live messages join the same queues through addMessage. _ready lets one history
 * request run at a time and must be set again by the reply or failure that ends it. _holder does
 * the actual sliding and gives the open or closed status.
 */
#include "game/social/global_chat.h"

#include <rapidjson/document.h>

#include <algorithm>

#include "engine/actions/composite_actions.h"
#include "engine/actions/instant_actions.h"
#include "engine/actions/interval_actions.h"
#include "engine/scene/sprite.h"
#include "engine/storage/file_utils.h"
#include "game/clans/gd_clan_system.h"
#include "game/core/data/game_configs.h"
#include "game/core/data/game_helpers.h"
#include "game/core/data/parser_helper.h"
#include "game/core/screens/screen_openers.h"
#include "game/core/services/gd_label.h"
#include "game/core/services/notification_system.h"
#include "game/core/services/user_system.h"
#include "game/core/ui/custom_list_view.h"
#include "game/core/ui/layout_panel.h"

namespace Galdora {

namespace {

using Json = rapidjson::Value;

const char* const kGlobalChatSheets[] = {"GlobalChat", "Buttons", "Clan", "ShopScene"};
const char* const kGlobalChatBigBackgroundFrame = "GC_Back_BigBar.png";
const char* const kGlobalChatHandleFrame = "GC_Button.png";
const char* const kGlobalChatArrowFrame = "GC_ButtonArrow.png";
const char* const kGlobalChatBadgeFrame = "GC_notification.png";
const char* const kGlobalChatHeaderFrame = "GC_Header.png";
const char* const kDialogBoxFrame = "GC_DialogBox.png";
const char* const kInviteRowFrame = "GC_cardInviteBack.png";
// The tab number is the index here and in the other tab arrays: global first, clan second.
const char* const kTabIdleFrames[] = {"GC_Tab01Idle.png", "GC_Tab02Idle.png"};
const char* const kTabOverFrames[] = {"GC_Tab01Over.png", "GC_Tab02Over.png"};
const char* const kGlobalChatTabKeys[] = {"GLOBAL_TAB", "CLAN_TAB"};
const char* const kRowsKey = "chat_rows";
const char* const kOptionFrame = "GC_OptionButton.png";
const char* const kAgeName = "chat_age";
constexpr float kOptionX = 263;

const engine::Vec2 kHandleOffset(-0.5f, 110.82f);
// The badge swings between this scale and the smaller one below, 0.4 seconds each way.
constexpr float kGlobalChatBadgeScale = 0.7f;
constexpr float kGlobalChatBadgePulseScale = 0.5f;
constexpr float kBadgePulseTime = 0.4f;
// Rows take this share of the background as their width too, so list and rows stay equally wide.
constexpr float kListWidthShare = 0.9f;
constexpr float kListHeightShare = 0.61f;
const engine::Vec2 kListCentre(156.3f, 119.77f);
constexpr float kScrollBarWidth = 2;
constexpr uint8_t kScrollBarOpacity = 220;
// Centres of the tabs: x 40.69 for the first and 40.69 + 50.46 = 91.15 for the second.
constexpr float kTabX = 40.69f;
constexpr float kTabStep = 50.46f;
constexpr float kTabY = 208.36f;
constexpr float kTabTextSize = 9;
const engine::Color3B kTabIdleText(116, 149, 180);
const engine::Color3B kDisabledTint(160, 160, 160);
constexpr float kArrowTurnTime = 0.2f;
constexpr float kFlashTime = 0.1f;
// Rows.
constexpr float kRowHeight = 60;
constexpr float kGlobalChatNameSize = 7.6f;
constexpr float kGlobalChatTextSize = 8;
constexpr float kRowInset = 5;
constexpr float kTextGap = 8;
constexpr float kNoticeSize = 9;
constexpr float kNoticeInset = 8;
constexpr float kBoxGap = 4;
constexpr float kBoxTextInset = 10.64f;
const engine::Size kAgeBox(60, 20);
// The clan roles that see the join requests.
constexpr int kCoLeaderRole = 1;

bool configSwitch(int number) {
    return GameConfigs::getInstance()->getConfigQuietly(number).asBool();
}

engine::Sprite* globalChatSprite(const char* frame) {
    return engine::Sprite::createWithSpriteFrameName(frame);
}

gdLabel* globalChatLabel(const std::string& text, float size, const engine::Size& box,
                         engine::TextHAlignment alignment) {
    return gdLabel::create(text, size, box, alignment, engine::TextVAlignment::TOP,
                           LabelStyle::FirstPlain);
}

}  // namespace

GlobalChat* GlobalChat::create(bool showsMapChat) {
    return engine::createRef(new GlobalChat(),
                             [&](GlobalChat* chat) { return chat->init(showsMapChat); });
}

// All three must hold: a clan id of at least 1, no join still pending, and the clan chat switch
// on. Callers ask anew at each use instead of storing the answer, since membership can change
// while the panel exists.
bool GlobalChat::isValidClanChat() {
    const GDClanSystem* clans = GDClanSystem::getInstance();
    return clans->getClanId() >= 1 && !clans->isJoinPending() && configSwitch(kClanChatSwitch);
}

bool GlobalChat::init(bool showsMapChat) {
    // One usable chat is enough to build the panel; the tab choice near the end relies on this
    // test.
    if (!configSwitch(kGlobalChatSwitch) && !isValidClanChat()) {
        return false;
    }
    if (!LayerExtension::init()) {
        return false;
    }
    // The host's back key and its touches decide; the panel is part of its screen.
    setLayerKind(Overlay);
    setOpenAnimation(false);
    setCloseAnimation(false);
    _showsMapChat = showsMapChat;
    _ownUserId = UserSystem::getInstance()->playerId;
    _blockList = ChatBlockList(engine::FileUtils::getInstance()->getWritablePath());
    // The sheets come first because the sprites below are looked up by frame name.
    for (const char* sheet : kGlobalChatSheets) {
        GameHelpers::addLocalizedSpriteFrames(sheet);
    }
    // The panel cannot do without this picture: its size becomes the panel's size, and the list
    // and tabs are its children.
    _background = globalChatSprite(kGlobalChatBigBackgroundFrame);
    if (!_background) {
        return false;
    }
    const engine::Size size = _background->getContentSize();
    setContentSize(size);
    _background->setPosition(engine::Vec2(size.width * 0.5f, size.height * 0.5f));
    addChild(_background);

    _handle = engine::ui::Button::create(kGlobalChatHandleFrame, {}, {},
                                         engine::ui::TextureResType::PLIST);
    // Optional: without a handle its badge and arrow are missing too, and the methods that use
    // those test for null.
    if (_handle) {
        _handle->setName(kHandleName);
        _handle->setPosition(engine::Vec2(size.width * 0.5f, size.height * 0.5f) + kHandleOffset);
        _handle->addTouchEventListener([this](engine::Ref*, engine::ui::Widget::TouchEventType t) {
            if (t == engine::ui::Widget::TouchEventType::ENDED) {
                handleCallback();
            }
        });
        addChild(_handle, 2);
        const engine::Size handleSize = _handle->getContentSize();
        if ((_badge = globalChatSprite(kGlobalChatBadgeFrame))) {
            _badge->setName(kBadgeName);
            _badge->setPosition(engine::Vec2(0, handleSize.height));
            _badge->setScale(kGlobalChatBadgeScale);
            _badge->setVisible(false);
            _badge->runAction(engine::RepeatForever::create(engine::Sequence::create(
                engine::ScaleTo::create(kBadgePulseTime, kGlobalChatBadgePulseScale),
                engine::ScaleTo::create(kBadgePulseTime, kGlobalChatBadgeScale))));
            _handle->addChild(_badge, 1);
        }
        if ((_arrow = globalChatSprite(kGlobalChatArrowFrame))) {
            _arrow->setPosition(engine::Vec2(handleSize.width * 0.5f, handleSize.height * 0.5f));
            _handle->addChild(_arrow, 1);
        }
    }

    _list = CustomListView::create();
    if (!_list) {
        return false;
    }
    _list->setName(kListName);
    _list->setDirection(engine::ui::ScrollView::Direction::VERTICAL);
    _list->setContentSize(
        engine::Size(size.width * kListWidthShare, size.height * kListHeightShare));
    _list->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    _list->setPosition(kListCentre);
    _list->setScrollBarEnabled(true);
    _list->setScrollBarWidth(kScrollBarWidth);
    _list->setScrollBarColor(engine::Color3B(255, 255, 255));
    _list->setScrollBarOpacity(kScrollBarOpacity);
    _list->setBounceEnabled(true);
    _background->addChild(_list, 1);

    buildInput();
    // Must come before setTabEnabled and updateTab, which work on the arrays it fills.
    buildTabs();
    if (isValidClanChat()) {
        createDonationButton();
    }
    buildControlLayer();
    // With the global switch off, the test at the top has already shown the clan chat to be
    // usable, so the clan tab is chosen without asking again. With the switch on, only the clan
    // tab may need disabling.
    if (!configSwitch(kGlobalChatSwitch)) {
        _selectedTab = kClanTab;
        setTabEnabled(kGlobalTab, false);
    } else if (!isValidClanChat()) {
        setTabEnabled(kClanTab, false);
    }
    updateTab();
    initBlockList();
    return true;
}

void GlobalChat::buildTabs() {
    for (int i = 0; i < 2; ++i) {
        engine::Sprite* tab = globalChatSprite(kTabIdleFrames[i]);
        auto* area = engine::ui::Layout::create();
        // Area and sprite are stored together or not at all, so setTabEnabled can test the area
        // alone. A label can be missing by itself, and updateTab tests it separately.
        if (!tab || !area) {
            continue;
        }
        const engine::Size tabSize = tab->getContentSize();
        area->setContentSize(tabSize);
        area->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        area->setPosition(engine::Vec2(kTabX + static_cast<float>(i) * kTabStep, kTabY));
        area->setTag(i);
        area->setTouchEnabled(true);
        area->addTouchEventListener([this, i](engine::Ref*, engine::ui::Widget::TouchEventType t) {
            if (t == engine::ui::Widget::TouchEventType::ENDED) {
                tabCallback(i);
            }
        });
        tab->setPosition(engine::Vec2(tabSize.width * 0.5f, tabSize.height * 0.5f));
        area->addChild(tab);
        if (gdLabel* text =
                gdLabel::createByKey(kGlobalChatTabKeys[i], kTabTextSize, LabelStyle::FirstPlain)) {
            text->setPosition(tab->getPosition());
            area->addChild(text, 1);
            _tabLabels[i] = text;
        }
        _background->addChild(area, 2);
        _tabAreas[i] = area;
        _tabSprites[i] = tab;
    }
}

// Changes touch and tint only; which tab is selected and which frame it shows are left alone.
void GlobalChat::setTabEnabled(int tab, bool enabled) {
    if (_tabAreas[tab]) {
        _tabAreas[tab]->setTouchEnabled(enabled);
        _tabSprites[tab]->setColor(enabled ? engine::Color3B(255, 255, 255) : kDisabledTint);
    }
}

engine::Size GlobalChat::getBackgroundSize() const {
    return _background ? _background->getContentSize() : engine::Size();
}

// Without a holder the panel counts as closed, so onTouchBegan refuses touches and addMessage
// queues nothing.
int GlobalChat::getChatPanelStatus() const {
    return _holder ? _holder->getPopupStatus() : POPUP_STATUS_CLOSED;
}

// Entering and leaving

void GlobalChat::onEnter() {
    LayerExtension::onEnter();
    NotificationSystem* notifications = NotificationSystem::getInstance();
    // The stored notice moves to the badge and is cleared at its source, so the next entry does
    // not show it again. A clan history reply hides the badge.
    if (notifications->getUINotification(kClanChatNotification)) {
        updateChatNotificationSprite(true);
        notifications->setUINotification(kClanChatNotification, false);
    }
    // Both schedules carry a key so that onExit can stop them by name; the second has no interval
    // and runs every frame.
    schedule([this](float dt) { oneSecondUpdate(dt); }, 1.0f, kOneSecondKey);
    schedule([this](float) { addRows(); }, kRowsKey);
    updateInviteButton();
}

void GlobalChat::onExit() {
    unschedule(kOneSecondKey);
    unschedule(kRowsKey);
    LayerExtension::onExit();
}

void GlobalChat::updateChatNotificationSprite(bool visible) {
    if (_badge) {
        _badge->setVisible(visible);
    }
}

// Opening, closing and tabs

void GlobalChat::handleCallback() {
    // A status other than closed or open ignores the tap, so a slide under way is not reversed.
    switch (getChatPanelStatus()) {
        case POPUP_STATUS_CLOSED:
            slide(true);
            // With the map chat the global tab is preferred, otherwise the clan tab; if the
            // preferred one is unavailable, the tab chosen before stays.
            if (_showsMapChat) {
                if (configSwitch(kGlobalChatSwitch)) {
                    _selectedTab = kGlobalTab;
                }
            } else if (isValidClanChat()) {
                _selectedTab = kClanTab;
            }
            updateInviteButton();
            refreshChat();
            break;
        case POPUP_STATUS_OPEN:
            closeChatPanel();
            break;
        default:
            break;
    }
}

// Rows and queues need not be kept, because the next opening requests the history again.
void GlobalChat::closeChatPanel() {
    closeControlPanel();
    slide(false);
    clearRows();
    emptyInput();
}

void GlobalChat::slide(bool open) {
    if (!_holder) {
        return;
    }
    // The arrow's turn is handed to the holder along with the slide, so without a holder neither
    // happens.
    auto* turn = engine::CallFunc::create([this] { turnArrow(); });
    if (open) {
        _holder->openThisCallFunc(true, turn);
    } else {
        _holder->closeThisCallFunc(true, turn);
    }
}

void GlobalChat::turnArrow() {
    if (_arrow) {
        // The target follows from the present angle, not from the panel's status: from 0 it turns
        // to 180, and from 180 back to 0.
        _arrow->runAction(
            engine::RotateTo::create(kArrowTurnTime, _arrow->getRotation() >= 90 ? 0.0f : 180.0f));
    }
}

// Grey and back in 0.2 seconds in all; ending on white restores the untinted picture.
void GlobalChat::flash() {
    _background->runAction(engine::Sequence::create(
        engine::TintTo::create(kFlashTime, kDisabledTint),
        engine::TintTo::create(kFlashTime, engine::Color3B(255, 255, 255))));
}

bool GlobalChat::backgroundContains(engine::Touch* touch) const {
    // The bounding box is in the coordinates of the background's parent, which is this layer, so
    // the touch is converted to this layer's space and not to the background's.
    return _background->getBoundingBox().containsPoint(convertToNodeSpace(touch->getLocation()));
}

bool GlobalChat::onTouchBegan(engine::Touch* touch, engine::Event*) {
    if (getChatPanelStatus() != POPUP_STATUS_OPEN) {
        return false;
    }
    // While the option box is on screen, a touch outside it closes only the control panel and
    // leaves the chat open. If that touch lies on the background the result is false and it is not
    // claimed here; beyond the background it is true. Closing the chat then takes another touch.
    if (_controlLayer && _controlLayer->isVisible() && _optionBox &&
        !_optionBox->getBoundingBox().containsPoint(
            _controlLayer->convertToNodeSpace(touch->getLocation()))) {
        closeControlPanel();
        return !backgroundContains(touch);
    }
    if (!backgroundContains(touch)) {
        // Only slides: the rows stay in place until the next opening, where refreshChat clears
        // them.
        slide(false);
    }
    return true;
}

void GlobalChat::tabCallback(int tag) {
    if (tag == kArsenalTag) {
        ScreenOpeners::get().clanArsenalPanel(this, {});
        return;
    }
    if (tag != kGlobalTab && tag != kClanTab) {
        return;
    }
    // refreshChat disables this button when the player may not chat, so enabling must come before
    // it; the other order would undo that.
    if (_sendButton) {
        _sendButton->setEnabled(true);
    }
    if (tag != _selectedTab) {
        _selectedTab = tag;
        updateInviteButton();
        refreshChat();
    } else {
        updateInviteButton();
    }
}

void GlobalChat::updateTab() {
    for (int i = 0; i < 2; ++i) {
        if (!_tabSprites[i]) {
            continue;
        }
        const bool selected = i == _selectedTab;
        _tabSprites[i]->setSpriteFrame(selected ? kTabOverFrames[i] : kTabIdleFrames[i]);
        if (_tabLabels[i]) {
            _tabLabels[i]->setTextColor(selected ? engine::Color4B(255, 255, 255, 255)
                                                 : engine::Color4B(kTabIdleText, 255));
        }
    }
}

void GlobalChat::updateTabAccessibility() {
    if (isValidClanChat() && createDonationButton()) {
        updateDonationRequest();
    }
    const bool available[2] = {configSwitch(kGlobalChatSwitch), isValidClanChat()};
    for (int i = 0; i < 2; ++i) {
        setTabEnabled(i, available[i]);
    }
    // The clan tab wins whenever it is usable, even if the global tab was open. Rows are not
    // reloaded here.
    _selectedTab = available[kClanTab] ? kClanTab : kGlobalTab;
    // The timer is used without a test of its own, so it must exist whenever the button does.
    if (!available[kClanTab] && _donationButton) {
        _donationButton->setVisible(false);
        _donationTimer->setVisible(false);
    }
    updateTab();
}

// Tells the caller whether a chat is left. A usable clan chat leaves the selection alone, and with
// only the global chat the selection moves there. With neither, nothing is touched and the result
// is false.
bool GlobalChat::updateGlobalChat() {
    if (isValidClanChat()) {
        setTabEnabled(kClanTab, true);
        updateTab();
        return true;
    }
    if (configSwitch(kGlobalChatSwitch)) {
        _selectedTab = kGlobalTab;
        setTabEnabled(kClanTab, false);
        return true;
    }
    return false;
}

// Lists

void GlobalChat::clearRows() {
    _list->removeAllItems();
    _globalQueue.clear();
    _clanQueue.clear();
    _joinQueue.clear();
    // _globalQueue is walked by index and not consumed, so the index must return to 0 when the
    // queue is emptied, or addRows would skip the first lines of the next history.
    _nextGlobalRow = 0;
}

void GlobalChat::refreshChat() {
    clearRows();
    emptyInput();
    if (_selectedTab == kClanTab) {
        requestHistory(kClanHistoryApi);
        updateDonationRequest();
    } else if (UserSystem::getInstance()->chatAllowed) {
        requestHistory(kGlobalHistoryApi);
    } else {
        // A player who may not chat gets this notice instead of a history request, and the branch
        // returns before the timed update below.
        showNotice(kChatBlockedKey);
        if (_sendButton) {
            _sendButton->setEnabled(false);
        }
        if (_inviteButton) {
            _inviteButton->setEnabled(false);
            setChatBackgroundSprite(false);
        }
        updateTab();
        return;
    }
    updateTab();
    // Runs the timed update at once instead of waiting up to a second for the schedule.
    oneSecondUpdate(0);
}

// Goes straight into the list and not through a queue, so it is there at once and vanishes with
// the next clearRows.
void GlobalChat::showNotice(const std::string& key) {
    auto* row = engine::ui::Layout::create();
    engine::Sprite* box = globalChatSprite(kDialogBoxFrame);
    if (!row || !box) {
        return;
    }
    const engine::Size boxSize = box->getContentSize();
    const float width = getBackgroundSize().width * kListWidthShare;
    row->setName(kNoticeName);
    row->setContentSize(engine::Size(width, boxSize.height + kBoxGap));
    box->setPosition(engine::Vec2(width * 0.5f, row->getContentSize().height * 0.5f));
    row->addChild(box);
    if (gdLabel* text =
            gdLabel::createByKey(key, kNoticeSize, engine::Size(boxSize.width - kNoticeInset, 0),
                                 engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER,
                                 LabelStyle::FirstPlain)) {
        text->setPosition(box->getPosition());
        row->addChild(text, 1);
    }
    _list->pushBackCustomItem2(row);
    _list->jumpToTop();
}

void GlobalChat::requestHistory(const char* apiName) {
    // While an earlier request is unanswered this does nothing; the replies and sendRequestFailed
    // set _ready again.
    if (!_ready) {
        return;
    }
    _ready = false;
    // Clearing must come before the notice, because the notice is itself a row of the list.
    clearRows();
    showNotice(kPleaseWaitKey);
    sendRequestWithoutBlackBack(apiName, Json(rapidjson::kObjectType), kEmptyPath);
}

engine::ui::Layout* GlobalChat::makeLineRow(const std::string& name, int64_t time,
                                            const std::string& text) {
    auto* row = engine::ui::Layout::create();
    if (!row) {
        return nullptr;
    }
    const float width = getBackgroundSize().width * kListWidthShare;
    engine::Sprite* header = globalChatSprite(kGlobalChatHeaderFrame);
    // Without the header picture, twice the name size, 15.2, serves as its height, so name and
    // text still get their places.
    const float headerHeight = header ? header->getContentSize().height : kGlobalChatNameSize * 2;
    // Made before the row is sized, because the height of the wrapped text decides the height of
    // the row.
    gdLabel* body = globalChatLabel(text, kGlobalChatTextSize, engine::Size(width, 0),
                                    engine::TextHAlignment::LEFT);
    const float textHeight = body ? body->getContentSize().height : 0;
    // With a header of 16 and text of 20, the sum 16 + 8 + 20 = 44 is raised to 60. With text of
    // 50 the row is 74 high: the header's centre is at 66, and the text starts at 74 - 16 - 4 = 54
    // and ends at 4, so the gap is split above and below it.
    const float height = std::max(kRowHeight, headerHeight + kTextGap + textHeight);
    row->setContentSize(engine::Size(width, height));
    const float headerY = height - headerHeight * 0.5f;
    if (header) {
        header->setPosition(engine::Vec2(width * 0.5f, headerY));
        row->addChild(header);
    }
    if (gdLabel* sender = gdLabel::create(name, kGlobalChatNameSize, LabelStyle::FirstPlain)) {
        sender->setAnchorPoint(engine::Vec2(0, 0.5f));
        sender->setPosition(engine::Vec2(kRowInset, headerY));
        row->addChild(sender, 1);
    }
    if (gdLabel* age = gdLabel::create(GameHelpers::getPassedDaysString(time), kGlobalChatNameSize,
                                       LabelStyle::FirstPlain)) {
        age->setName(kAgeName);
        age->setAnchorPoint(engine::Vec2(1, 0.5f));
        age->setPosition(engine::Vec2(width - kRowInset, headerY));
        row->addChild(age, 1);
    }
    if (body) {
        body->setAnchorPoint(engine::Vec2(0, 1));
        body->setPosition(engine::Vec2(0, height - headerHeight - kTextGap * 0.5f));
        row->addChild(body, 1);
    }
    return row;
}

void GlobalChat::addGlobalRow(const GlobalChatListData& line, size_t index) {
    // A blocked player's line gets no row, but addRows has already counted it, so the indexes of
    // later lines still match _globalQueue.
    if (isBlockUserId(line.getUserId())) {
        return;
    }
    engine::ui::Layout* row = makeLineRow(line.getUserName(), line.getTime(), line.getMessage());
    if (!row) {
        return;
    }
    // A line with both a clan id and a clan name becomes a card that reacts to taps; with either
    // missing it stays a plain line.
    if (line.getClanId() > 0 && !line.getClanName().empty()) {
        const int64_t clanId = line.getClanId();
        row->setBackGroundImage(kInviteRowFrame);
        // The tag is limited to what an int holds, so the listener captures the full clan id
        // instead of reading it.
        row->setTag(static_cast<int>(std::clamp<int64_t>(clanId, 0, INT32_MAX)));
        row->setTouchEnabled(true);
        // Lets touches go on to the list beneath, so that dragging on a card can still scroll.
        row->setSwallowTouches(false);
        row->addTouchEventListener(
            [this, clanId](engine::Ref*, engine::ui::Widget::TouchEventType t) {
                if (t == engine::ui::Widget::TouchEventType::ENDED) {
                    layoutCallback(clanId);
                }
            });
    }
    // The player's own lines get no options button. For others the captured index stays right
    // because live lines are appended to _globalQueue and building a row removes nothing from it.
    if (line.getUserId() != _ownUserId) {
        if (auto* option = engine::ui::Button::create(kOptionFrame, {}, {},
                                                      engine::ui::TextureResType::PLIST)) {
            option->setName(kOptionButtonName);
            option->setTag(static_cast<int>(index));
            option->setPosition(engine::Vec2(
                kOptionX, row->getContentSize().height - option->getContentSize().height * 0.5f));
            option->addTouchEventListener(
                [this, index](engine::Ref* sender, engine::ui::Widget::TouchEventType t) {
                    if (t == engine::ui::Widget::TouchEventType::ENDED) {
                        optionsCallback(index, static_cast<engine::Node*>(sender));
                    }
                });
            row->addChild(option, 2);
            // The age moves left of the button.
            if (engine::Node* age = row->getChildByName(kAgeName)) {
                // For a button 20 wide the right edge of the age moves to 263 - 10 - 5 = 248.
                age->setPositionX(kOptionX - option->getContentSize().width * 0.5f - kRowInset);
            }
        }
    }
    _list->pushBackCustomItem2(row);
    // Scrolls on the last history line, and after that only for the player's own lines. With a
    // history of 50, index 49 scrolls, while index 50 from someone else does not, so a reader
    // elsewhere in the list is not moved.
    if (index + 1 == _historyCount || (index >= _historyCount && line.getUserId() == _ownUserId)) {
        _list->jumpToTop();
    }
}

void GlobalChat::addClanRow(const ChatListData& message) {
    engine::ui::Layout* row = nullptr;
    // Type 1 is a line with sender and header; 2, 3 and 5 are boxed text without a sender. Another
    // type leaves row null and adds nothing.
    if (message.getType() == 1) {
        row = makeLineRow(message.getFrom(), message.getTime(), message.getMessage());
    } else if (message.getType() == 2 || message.getType() == 3 || message.getType() == 5) {
        engine::Sprite* box = globalChatSprite(kDialogBoxFrame);
        row = engine::ui::Layout::create();
        if (!box || !row) {
            return;
        }
        const engine::Size boxSize = box->getContentSize();
        const float width = getBackgroundSize().width * kListWidthShare;
        row->setContentSize(engine::Size(width, boxSize.height + kBoxGap));
        box->setPosition(engine::Vec2(width * 0.5f, row->getContentSize().height * 0.5f));
        row->addChild(box);
        if (gdLabel* age =
                globalChatLabel(GameHelpers::getPassedDaysString(message.getTime()),
                                kGlobalChatNameSize, kAgeBox, engine::TextHAlignment::RIGHT)) {
            age->setAnchorPoint(engine::Vec2(1, 1));
            age->setPosition(engine::Vec2(boxSize.width, boxSize.height));
            box->addChild(age, 1);
        }
        // Wraps at the box width less 10.64 and starts 5.32 in, which leaves equal margins on both
        // sides.
        if (gdLabel* text = globalChatLabel(message.getMessage(), kGlobalChatTextSize,
                                            engine::Size(boxSize.width - kBoxTextInset, 0),
                                            engine::TextHAlignment::LEFT)) {
            text->setAnchorPoint(engine::Vec2(0, 1));
            text->setPosition(engine::Vec2(kBoxTextInset * 0.5f, boxSize.height - kBoxGap));
            box->addChild(text, 1);
        }
    }
    if (row) {
        _list->pushBackCustomItem2(row);
    }
}

// One row per frame, each on top of the list.
void GlobalChat::addRows() {
    if (_selectedTab == kGlobalTab) {
        // Only the index advances and the line stays queued, since the options buttons refer to
        // lines by index.
        if (_nextGlobalRow < _globalQueue.size()) {
            const size_t index = _nextGlobalRow++;
            addGlobalRow(_globalQueue[index], index);
        }
        return;
    }
    // The order is messages, then join requests, then donations, each group starting only when
    // those before it are used up. A live message that arrives meanwhile goes ahead of the waiting
    // rest.
    if (!_clanQueue.empty()) {
        const ChatListData message = _clanQueue.front();
        _clanQueue.erase(_clanQueue.begin());
        addClanRow(message);
        // Scrolls once per history, after its last message, unless join rows follow, which scroll
        // by themselves. Later live messages find _listScrolled set and leave the view alone.
        if (_clanQueue.empty() && !_listScrolled && _joinQueue.empty()) {
            _list->jumpToTop();
            _listScrolled = true;
        }
    } else if (!_joinQueue.empty()) {
        const GDClanJoinRequestListData request = _joinQueue.front();
        _joinQueue.erase(_joinQueue.begin());
        addJoinRow(request);
        _list->jumpToTop();
        _listScrolled = true;
    } else if (_nextDonationRow < _donationQueue.size()) {
        const size_t index = _nextDonationRow++;
        addDonationRow(static_cast<int>(index), _donationQueue[index]);
    }
}

bool GlobalChat::addMessage(const Json& message) {
    const bool closed = getChatPanelStatus() == POPUP_STATUS_CLOSED;
    // The selected tab, not the message, decides how the message is read. True means it was
    // queued, and addRows then makes its row.
    if (_selectedTab == kClanTab) {
        if (closed) {
            // On the clan tab a closed panel still flashes, but the message is not queued; opening
            // the panel requests the history anyway.
            flash();
            return false;
        }
        ChatListData row;
        if (!row.init(message) || row.getType() == 6 || row.getType() == 7) {
            return false;
        }
        _clanQueue.push_back(row);
        flash();
        return true;
    }
    GlobalChatListData row;
    if (closed || !row.init(message)) {
        return false;
    }
    _globalQueue.push_back(row);
    flash();
    return true;
}

// Replies

void GlobalChat::readGlobalHistory(const Json& data) {
    clearRows();
    if (!data.IsArray()) {
        _historyCount = 0;
        return;
    }
    // Each item is expected to be a string that itself holds a JSON document, so it is parsed once
    // more. An item that is no string, or fails to parse or init, is dropped and the rest are
    // kept.
    for (const Json& text : data.GetArray()) {
        rapidjson::Document line;
        GlobalChatListData row;
        if (text.IsString() &&
            ParserHelper::parseDocument(std::string_view(text.GetString(), text.GetStringLength()),
                                        line) &&
            row.init(line)) {
            _globalQueue.push_back(row);
        }
    }
    // Counted after the dropping, because addGlobalRow compares it with positions in this queue:
    // of 50 items with 2 dropped, the last history line has index 47.
    _historyCount = _globalQueue.size();
}

void GlobalChat::readClanHistory(const Json& data) {
    clearRows();
    if (data.IsArray()) {
        for (const Json& text : data.GetArray()) {
            rapidjson::Document stored;
            ChatListData row;
            if (text.IsString() &&
                ParserHelper::parseDocument(
                    std::string_view(text.GetString(), text.GetStringLength()), stored) &&
                row.init(stored)) {
                _clanQueue.push_back(row);
            }
        }
    }
    // Oldest first, because each new row goes on top: times 30, 10, 20 are added as 10, 20, 30,
    // and 30 ends up highest. The stable sort keeps the reply's order for equal times.
    std::stable_sort(_clanQueue.begin(), _clanQueue.end(),
                     [](const auto& a, const auto& b) { return a.getTime() < b.getTime(); });
    _historyCount = _clanQueue.size();
    _listScrolled = false;
}

void GlobalChat::sendRequestSuccedded(const std::string& apiName, const Json& reply) {
    const Json* data = ParserHelper::findMember(reply, "data");
    if (apiName == kGlobalHistoryApi) {
        _ready = true;
        if (data) {
            readGlobalHistory(*data);
        }
    } else if (apiName == kClanHistoryApi) {
        _ready = true;
        updateChatNotificationSprite(false);
        if (data) {
            readClanHistory(*data);
        }
        const int role = static_cast<int>(GDClanSystem::getInstance()->getRole());
        // Roles 0 and 1 ask for the join requests next; from 2 on the donation data is set
        // straight away.
        if (role <= kCoLeaderRole) {
            requestPending();
        } else {
            setClanDonationData();
        }
    } else if (apiName == kPendingApi) {
        _ready = true;
        // Receives the pointer itself, which is null when the reply has no data.
        readPending(data);
    } else if (apiName == kAcceptApi || apiName == kRejectApi) {
        const auto answered = _answeredRequesters.find(apiName);
        if (answered != _answeredRequesters.end()) {
            // The row's name is worked out before the erase, after which the iterator is no longer
            // valid.
            const std::string name = joinRowName(answered->second);
            _answeredRequesters.erase(answered);
            removeRow([&name](const engine::ui::Widget* row) { return row->getName() == name; });
        }
    } else if (apiName == kDonateApi) {
        _ready = true;
        if (data) {
            donateResponse(*data);
        }
    } else if (apiName == kReportApi) {
        // This must come before refreshChat, whose history request would otherwise return at once.
        // The block is added before it too, since the reloaded lines are tested against blocked
        // players.
        _ready = true;
        // A reported player is blocked too.
        _blockList.add(_selectedUserId);
        showBackgroundNodeMessage(Report);
        LayerExtension::sendRequestSuccedded(apiName, reply);
        refreshChat();
        return;
    }
    LayerExtension::sendRequestSuccedded(apiName, reply);
}

void GlobalChat::sendRequestFailed(const std::string& apiName, FetchFailCause cause,
                                   const Json& reply) {
    // Forgets the requester but leaves the row in the list, so the request can still be answered.
    _answeredRequesters.erase(apiName);
    // Accept and reject leave _ready alone, on failure as on success. Other failures set it again,
    // or no further history could be requested.
    if (apiName != kAcceptApi && apiName != kRejectApi) {
        _ready = true;
    }
    LayerExtension::sendRequestFailed(apiName, cause, reply);
}

}  // namespace Galdora
