/*
 * Builds the friends popup and turns server replies into rows. Choosing a tab clears the main list
 * and either sends that tab's request or shows the search bar. A reply goes through fillQueue into
 * the queue of its own kind, and update moves rows from the open tab's queue into a list. Friends
 * and requests share _mainList, while search results use _searchList. Removing a friend or
 * answering a request does not edit rows in place: the successful reply makes the panel ask for
 * the list again.
 */
#include "game/social/friend_panel.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <cstdint>

#include "engine/scene/sprite.h"
#include "engine/ui/button.h"
#include "game/core/data/game_configs.h"
#include "game/core/data/game_helpers.h"
#include "game/core/data/game_options.h"
#include "game/core/data/parser_helper.h"
#include "game/core/screens/request_hooks.h"
#include "game/core/services/notification_system.h"
#include "game/core/ui/popup_parts.h"
#include "game/fight/rules/game_type.h"
#include "game/social/public_profile_scene_new.h"
#include "game/social/send_message_popup.h"

namespace Galdora {

namespace {

using Json = rapidjson::Value;

const char* const kFriendSheets[] = {"MainMenuPopup", "Buttons", "Inbox", "CommonAssets"};
// Indexed by FriendPanelTab, so the order must follow that enum.
const std::array<const char*, SocialPanelTabs::kCount> kFriendTabKeys = {
    "FRIENDS", "FRIEND_REQUESTS", "SEARCH_PLACEHOLDER"};
const char* const kFriendRowFrame = "SP_Container.png";
const char* const kSearchBoxFrame = "SEARCH_box.png";
const char* const kPositiveFrame = "BUTTON_N1.png";
const char* const kNegativeFrame = "BUTTON_N2.png";
const char* const kSearchKey = "SEARCH_PLACEHOLDER";

// makeList centres a list on the frame, shifts it by the offset and makes it this much shorter
// than the frame. With 66 and a y offset of -24, the list ends 33 - 24 = 9 above the frame's
// bottom and starts 33 + 24 = 57 below its top.
constexpr float kMainListLess = 66;
const engine::Vec2 kMainListOffset(13.61f, -24);
// The same sum leaves 50 + 44 = 94 above this list and 50 - 44 = 6 below it.
constexpr float kSearchListLess = 100;
const engine::Vec2 kSearchListOffset(13.61f, -44);
const engine::Vec2 kSearchBoxOffset(-25, 30);
constexpr float kSearchButtonGap = 25;
constexpr float kSearchButtonScale = 0.65f;
constexpr float kSearchCaptionSize = 14;
constexpr int kSearchTextSize = 10;
const engine::Color4B kFriendPlaceholderColour(127, 127, 127, 255);
constexpr float kRowZoom = -0.01f;
constexpr float kFriendRowWidthShare = 0.95f;
constexpr float kFriendButtonScale = 0.65f;
constexpr float kFriendCaptionSize = 10;
constexpr float kFriendNameSize = 12;
constexpr float kRequestNameSize = 10;
constexpr float kRequestNameWidth = 200;
// Distance from the row's middle to the right edge of the name, which is anchored on its right
// side; a longer name grows to the left.
constexpr float kFriendNameReach = 130;
constexpr float kOtherNameReach = 150;
// Button centres, measured from the row's left edge, so a row's two buttons stand 50 apart.
constexpr float kNearButtonX = 30;
constexpr float kFarButtonX = 80;

// Makes one action button of a row, centred vertically at x, and hands the action to its touch
// listener. When the button cannot be created it returns null and adds nothing; the row builders
// ignore the result, so the row then appears without that button.
engine::ui::Button* friendRowButton(engine::Node* row, const char* frame, const char* captionKey,
                                    float x, std::function<void()> action) {
    auto* button = engine::ui::Button::create(frame, {}, {}, engine::ui::TextureResType::PLIST);
    if (!button) {
        return nullptr;
    }
    button->setScale(kFriendButtonScale);
    button->setPosition(engine::Vec2(x, row->getContentSize().height / 2));
    PopupParts::addCentredLabel(button, GameHelpers::getLocalString(captionKey),
                                kFriendCaptionSize);
    button->addTouchEventListener(PopupParts::onTouchEnded(std::move(action)));
    row->addChild(button, 1);
    return button;
}

}  // namespace

FriendPanel* FriendPanel::create() {
    return engine::createRef(new FriendPanel(),
                             [](FriendPanel* panel) { return panel->initPanel(); });
}

// The steps depend on each other: the switch is tested before anything is loaded, PopupPanel::init
// runs before tabs and lists are attached to the frame, and the lists are made before the first
// tab is chosen, because updateList uses _mainList unchecked.
bool FriendPanel::initPanel() {
    if (!GameConfigs::getInstance()->getConfig(kAccessSwitch).asBool()) {
        return false;
    }
    // The frame's close button and title plate may live in these sheets.
    for (const char* sheet : kFriendSheets) {
        PopupParts::loadSheets({sheet});
    }
    if (!PopupPanel::init(POPUP_TYPE_FRIENDS, true, false)) {
        return false;
    }
    setBlur(true);
    _requestsDot = NotificationSystem::getInstance()->getUINotification(kRequestsNotification);
    if (!_tabs.build(_frame, _frameSize.height, kFriendTabKeys,
                     [this](int tab) { changeTab(tab); })) {
        return false;
    }
    _tabs.addDot(FRIEND_TAB_REQUESTS, _requestsDot);
    _mainList = makeList(kMainListLess, kMainListOffset);
    _searchList = makeList(kSearchListLess, kSearchListOffset);
    if (!_mainList || !_searchList) {
        return false;
    }
    // _tab starts at the search tab, so this call counts as a change; were it to start at the
    // friends tab, changeTab would return at once and no list would be requested.
    changeTab(FRIEND_TAB_FRIENDS);
    return true;
}

engine::ui::ListView* FriendPanel::makeList(float heightLess, const engine::Vec2& offset) {
    auto* list = engine::ui::ListView::create();
    if (!list) {
        return nullptr;
    }
    const engine::Size size(_frameSize.width, _frameSize.height - heightLess);
    list->setDirection(engine::ui::ScrollView::Direction::VERTICAL);
    list->setContentSize(size);
    list->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    list->setPosition(engine::Vec2(_frameSize.width / 2, _frameSize.height / 2) + offset);
    list->setClippingEnabled(true);
    list->setScrollBarEnabled(false);
    list->setBounceEnabled(true);
    list->setTouchEnabled(true);
    _frame->addChild(list);
    return list;
}

// Tabs

void FriendPanel::changeTab(int tab) {
    if (tab == _tab || tab < 0 || tab >= SocialPanelTabs::kCount) {
        return;
    }
    updateList(tab);
    _tabs.select(tab);
    _tab = tab;
}

// Works from its argument, because changeTab stores _tab only afterwards.
void FriendPanel::updateList(int tab) {
    PopupParts::loadSheets({"Inbox"});
    _mainList->removeAllItems();
    // Zero makes update let one frame pass before it adds the first row.
    _elapsed = 0;
    if (tab == FRIEND_TAB_SEARCH) {
        // This tab sends nothing by itself; its request waits for searchCallback.
        buildSearchBar();
    } else {
        removeSearchBar();
        sendRequest(tab == FRIEND_TAB_REQUESTS ? kRequestsApi : kFriendsApi, true);
    }
    _mainList->jumpToTop();
}

void FriendPanel::buildSearchBar() {
    if (_frame->getChildByName(kSearchBoxName)) {
        return;
    }
    auto* box = engine::Sprite::createWithSpriteFrameName(kSearchBoxFrame);
    auto* button =
        engine::ui::Button::create(kPositiveFrame, {}, {}, engine::ui::TextureResType::PLIST);
    // The box, the button and the edit box are all created before the first addChild, so a failure
    // leaves no half-built bar in the frame.
    if (!box || !button) {
        return;
    }
    const engine::Size size = box->getContentSize();
    _searchBox = engine::ui::EditBox::create(size);
    if (!_searchBox) {
        return;
    }
    // The name is how the check above and removeSearchBar find the bar again.
    box->setName(kSearchBoxName);
    box->setPosition(engine::Vec2(_frameSize.width / 2, _frameSize.height / 2) + kSearchBoxOffset);
    _frame->addChild(box, 1);
    // A child of the box, but placed outside it: for a box 200 wide the button's centre is at x
    // 225.
    button->setPosition(engine::Vec2(size.width + kSearchButtonGap, size.height / 2));
    button->setScale(kSearchButtonScale);
    if (gdLabel* caption = PopupParts::addCentredLabel(
            button, GameHelpers::getLocalString(kSearchKey), kSearchCaptionSize)) {
        caption->enableOutline(engine::Color4B(0, 0, 0, 255), 1);
    }
    button->addTouchEventListener(PopupParts::onTouchEnded([this] { searchCallback(); }));
    box->addChild(button);
    const GameOptions* options = GameOptions::getInstance();
    _searchBox->setPosition(engine::Vec2(size.width / 2, size.height / 2));
    _searchBox->setFont(options->getFirstFont(), kSearchTextSize);
    _searchBox->setPlaceholderFont(options->getFirstFont(), kSearchTextSize);
    _searchBox->setFontColor(engine::Color4B(255, 255, 255, 255));
    _searchBox->setPlaceholderFontColor(kFriendPlaceholderColour);
    _searchBox->setMaxLength(kMaxSearchLength);
    _searchBox->setInputMode(engine::ui::EditBox::InputMode::SINGLE_LINE);
    _searchBox->setInputFlag(engine::ui::EditBox::InputFlag::INITIAL_CAPS_SENTENCE);
    _searchBox->setReturnType(engine::ui::EditBox::KeyboardReturnType::DONE);
    _searchBox->setDelegate(this);
    box->addChild(_searchBox, 1);
}

void FriendPanel::removeSearchBar() {
    if (engine::Node* box = _frame->getChildByName(kSearchBoxName)) {
        box->removeFromParent();
        // The edit box is a child of the removed box, so this pointer must not outlive it.
        _searchBox = nullptr;
    }
}

// Keeps the latest text here, so a search, or its repeat after a friend request, need not ask the
// edit box.
void FriendPanel::editBoxTextChanged(engine::ui::EditBox*, const std::string& text) {
    _searchText = text;
}

// Actions

void FriendPanel::searchCallback() {
    if (_searchText.empty()) {
        return;
    }
    rapidjson::Document body(rapidjson::kObjectType);
    // Given the allocator, rapidjson copies the text into the body; the key is a literal and is
    // only referenced.
    body.AddMember("query", Json(_searchText.c_str(), body.GetAllocator()), body.GetAllocator());
    sendRequest(kSearchApi, body, true);
}

// The id actions share this body: one FriendId member, whether the id belongs to a friend, a
// requester or a found player.
void FriendPanel::sendWithId(const char* apiName, int64_t id) {
    rapidjson::Document body(rapidjson::kObjectType);
    body.AddMember("FriendId", Json(static_cast<int64_t>(id)), body.GetAllocator());
    sendRequest(apiName, body, true);
}

void FriendPanel::removeFriend(int64_t friendId) {
    sendWithId(kRemoveApi, friendId);
}

void FriendPanel::answerRequest(int64_t requesterId, bool accept) {
    sendWithId(accept ? kAcceptApi : kRejectApi, requesterId);
}

void FriendPanel::sendFriendRequest(int64_t playerId) {
    sendWithId(kAddFriendApi, playerId);
}

void FriendPanel::openProfile(int64_t playerId, const std::string& name) {
    if (auto* profile = PublicProfileSceneNew::create(GameType::Campaign, playerId, name)) {
        pushPopup(profile);
    }
}

void FriendPanel::openMessage(int64_t friendId, const std::string& name) {
    if (auto* popup = SendMessagePopup::create(friendId, name, false)) {
        pushPopup(popup);
        // The panel may sit away from the origin; the popup covers the screen.
        popup->setPosition(-getPosition());
    }
}

// Rows

engine::ui::Layout* FriendPanel::makeRow(engine::ui::ListView* list, int64_t playerId,
                                         const std::string& name) {
    // The background is a button so that a tap on the row opens the profile. If it or the layout
    // is missing, the caller gets null and adds no row. The row is not in the list yet: the caller
    // adds its own parts and then pushes it.
    auto* background =
        engine::ui::Button::create(kFriendRowFrame, {}, {}, engine::ui::TextureResType::PLIST);
    auto* row = engine::ui::Layout::create();
    if (!background || !row) {
        return nullptr;
    }
    // The container stretched across the list.
    const engine::Size size(list->getContentSize().width * kFriendRowWidthShare,
                            background->getContentSize().height);
    background->setScale9Enabled(true);
    background->setContentSize(size);
    row->setContentSize(size);
    background->setPosition(engine::Vec2(size.width / 2, size.height / 2));
    background->setZoomScale(kRowZoom);
    // A tag is an int, so an id past its range is held at the limit: 5000000000 becomes
    // 2147483647. The listener therefore captures the full id and does not read the tag.
    background->setTag(static_cast<int>(std::clamp<int64_t>(playerId, INT32_MIN, INT32_MAX)));
    background->setName(name);
    background->addTouchEventListener(
        PopupParts::onTouchEnded([this, playerId, name] { openProfile(playerId, name); }));
    row->addChild(background);
    _names[playerId] = name;
    // The list that is about to get a row becomes the visible one and the other is hidden. A tab
    // change alone does not switch them.
    const bool main = list == _mainList;
    _mainList->setVisible(main);
    _searchList->setVisible(!main);
    return row;
}

void FriendPanel::addFriendRow(const NewFriendListData& data) {
    // Friend and request rows open the profile without a name: it shows its own.
    engine::ui::Layout* row = makeRow(_mainList, data.friendId, "");
    if (!row) {
        return;
    }
    // makeRow has just stored an empty name for this id, so the real one must be written after it.
    _names[data.friendId] = data.name;
    const engine::Size size = row->getContentSize();
    if (gdLabel* name = gdLabel::create(data.name, kFriendNameSize, LabelStyle::FirstOutline)) {
        name->setAnchorPoint(engine::Vec2(1, 0.5f));
        name->setPosition(engine::Vec2(size.width / 2 + kFriendNameReach, size.height / 2));
        row->addChild(name, 1);
    }
    // The listeners run after update's local copy of the row is gone, so they capture their own
    // copies instead of the reference.
    const int64_t id = data.friendId;
    const std::string friendName = data.name;
    friendRowButton(row, kNegativeFrame, "DELETE", kNearButtonX, [this, id] { removeFriend(id); });
    friendRowButton(row, kPositiveFrame, "MESSAGE", kFarButtonX,
                    [this, id, friendName] { openMessage(id, friendName); });
    _mainList->pushBackCustomItem(row);
}

void FriendPanel::addRequestRow(const FriendRequestListData& data) {
    // A request on show ends its notice: the dot is hidden and the stored flag cleared. This
    // repeats for each request row.
    _tabs.hideDot(FRIEND_TAB_REQUESTS);
    NotificationSystem::getInstance()->setUINotification(kRequestsNotification, false);
    engine::ui::Layout* row = makeRow(_mainList, data.requesterId, "");
    if (!row) {
        return;
    }
    _names[data.requesterId] = data.requesterName;
    const engine::Size size = row->getContentSize();
    if (gdLabel* name =
            gdLabel::create(data.requesterName, kRequestNameSize,
                            engine::Size(kRequestNameWidth, 0), engine::TextHAlignment::RIGHT,
                            engine::TextVAlignment::CENTER, LabelStyle::FirstOutline)) {
        name->setAnchorPoint(engine::Vec2(1, 0.5f));
        name->setPosition(engine::Vec2(size.width / 2 + kOtherNameReach, size.height / 2));
        row->addChild(name, 1);
    }
    const int64_t id = data.requesterId;
    friendRowButton(row, kPositiveFrame, "ACCEPT", kFarButtonX,
                    [this, id] { answerRequest(id, true); });
    friendRowButton(row, kNegativeFrame, "REJECT", kNearButtonX,
                    [this, id] { answerRequest(id, false); });
    _mainList->pushBackCustomItem(row);
}

// Unlike the other two kinds, this row passes the player's name to makeRow, so the profile opens
// with it and _names needs no second write.
void FriendPanel::addSearchRow(const SearchedListData& data) {
    engine::ui::Layout* row = makeRow(_searchList, data.playerId, data.playerName);
    if (!row) {
        return;
    }
    const engine::Size size = row->getContentSize();
    if (gdLabel* name =
            gdLabel::create(data.playerName, kFriendNameSize, LabelStyle::FirstOutline)) {
        name->setAnchorPoint(engine::Vec2(1, 0.5f));
        name->setPosition(engine::Vec2(size.width / 2 + kOtherNameReach, size.height / 2));
        row->addChild(name, 1);
    }
    const int64_t id = data.playerId;
    friendRowButton(row, kPositiveFrame, "FRIEND_REQUESTS", kNearButtonX,
                    [this, id] { sendFriendRequest(id); });
    _searchList->pushBackCustomItem(row);
}

// One row per frame from the open tab's queue, the first a frame after the reply.
void FriendPanel::update(float dt) {
    // With dt at 0.016 and _elapsed at 0, the first update only raises _elapsed. The second adds a
    // row, sets it to 0 and raises it again, so three rows arrive in updates 2, 3 and 4. After an
    // update with a dt of 0 that adds a row, the next one adds nothing.
    const auto step = [&](auto& queue, auto add, engine::ui::ListView* list) {
        if (queue.empty()) {
            return;
        }
        if (_elapsed > 0) {
            // A copy, since erase destroys the front element that a reference would point to.
            const auto row = queue.front();
            queue.erase(queue.begin());
            (this->*add)(row);
            _elapsed = 0;
            if (queue.empty()) {
                list->jumpToTop();
            }
        }
        _elapsed += dt;
    };
    switch (_tab) {
        case FRIEND_TAB_FRIENDS:
            step(_friends, &FriendPanel::addFriendRow, _mainList);
            break;
        case FRIEND_TAB_REQUESTS:
            step(_requests, &FriendPanel::addRequestRow, _mainList);
            break;
        default:
            // changeTab admits only the three tabs, so what is left here is the search tab.
            step(_found, &FriendPanel::addSearchRow, _searchList);
            break;
    }
}

// Replies

template <class Row>
bool FriendPanel::fillQueue(const Json& reply, std::vector<Row>& queue,
                            engine::ui::ListView* emptyList) {
    const Json* data = ParserHelper::findMember(reply, "data");
    // A reply without data, or with null, changes nothing: queue and rows stay. Data of another
    // type than an array counts as an empty list.
    if (!data || data->IsNull()) {
        return false;
    }
    queue.clear();
    // Both lists are emptied, whichever one is filled next, so rows of an earlier search do not
    // linger behind the friends.
    _mainList->removeAllItems();
    _searchList->removeAllItems();
    if (data->IsArray()) {
        for (const Json& item : data->GetArray()) {
            // A fresh record for each item matters because init writes only the members it finds;
            // a reused one could carry over the previous player's name.
            Row row;
            row.init(item);
            queue.push_back(row);
        }
    }
    if (queue.empty()) {
        // Without rows makeRow does not run to show this list, so it is shown here.
        emptyList->setVisible(true);
        setEmptyLayoutToListView(emptyList, false);
    }
    return true;
}

void FriendPanel::sendRequestSuccedded(const std::string& apiName, const Json& reply) {
    if (apiName == kFriendsApi) {
        fillQueue(reply, _friends, _mainList);
    } else if (apiName == kRequestsApi) {
        fillQueue(reply, _requests, _mainList);
    } else if (apiName == kSearchApi) {
        fillQueue(reply, _found, _searchList);
    } else if (apiName == kRemoveApi) {
        // The base class handles this reply first, then the list is asked for again. Returning
        // here keeps the base call at the end from running a second time.
        LayerExtension::sendRequestSuccedded(apiName, reply);
        sendRequest(kFriendsApi, true);
        return;
    } else if (apiName == kAcceptApi || apiName == kRejectApi) {
        LayerExtension::sendRequestSuccedded(apiName, reply);
        sendRequest(kRequestsApi, true);
        return;
    } else if (apiName == kAddFriendApi && !_searchText.empty()) {
        // The last search is then sent again, so the rows show the server's state after the
        // request. With an empty search text this branch is skipped and only the base class
        // handles the reply.
        RequestHooks::get().showMessage(GameHelpers::getLocalString(kRequestSentKey));
        LayerExtension::sendRequestSuccedded(apiName, reply);
        searchCallback();
        return;
    }
    LayerExtension::sendRequestSuccedded(apiName, reply);
}

}  // namespace Galdora
