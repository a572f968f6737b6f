/*
 * Builds the clan chat drawer and feeds its list from server replies and live lines. init
 * assembles the nodes and asks for the history; replies and addMessage only put records into the
 * two queues, and update turns them into rows, one per frame. The handle and touches outside the
 * background open or close the holder, which must be set with setParentLayoutPanel for the drawer
 * to move. The buttons of a request row send an answer, and its successful reply removes the row,
 * found by the rooster id that row and buttons carry as their tag.
 */
#include "game/social/chat_panel.h"

#include <rapidjson/document.h>

#include <algorithm>

#include "engine/actions/instant_actions.h"
#include "engine/actions/interval_actions.h"
#include "engine/base/ref_ptr.h"
#include "engine/scene/scale9_sprite.h"
#include "engine/ui/layout.h"
#include "game/core/data/core_hooks.h"
#include "game/core/data/game_configs.h"
#include "game/core/data/game_helpers.h"
#include "game/core/data/parser_helper.h"
#include "game/core/services/analytics_wrapper.h"
#include "game/core/services/gd_label.h"
#include "game/core/services/socket_connection.h"
#include "game/core/services/user_system.h"
#include "game/core/ui/popup_parts.h"
#include "game/social/socket_messages.h"

namespace Galdora {

namespace {

constexpr const char* kMainFrame = "CLAN_ChatMainbox.png";
constexpr const char* kContainerFrame = "CLAN_ChatContainer.png";
constexpr const char* kHandleFrame = "CLAN_Chatbott.png";
constexpr const char* kArrowFrame = "CLAN_ChatbottArrow.png";
constexpr const char* kBoxFrame = "CLAN_Chatbox.png";
constexpr const char* kChatSendFrame = "CLAN_Sendbutt.png";
constexpr const char* kChatHeaderFrame = "CLAN_ChatHeader.png";
constexpr const char* kChatSplitterFrame = "CLAN_ChatSpliter.png";
constexpr const char* kNoticeFrame = "CLAN_ChatJoinLeave.png";
constexpr const char* kChatPlaceholder = "tap to compose";
constexpr float kArrowTurnSeconds = 0.2f;
// Notices the older chat does not show.
constexpr int kHiddenTypes[] = {6, 7};

// addMessage asks this before queueing, so a hidden notice never takes a turn in update.
bool shown(const ChatListData& line) {
    for (int type : kHiddenTypes) {
        if (line.getType() == type) {
            return false;
        }
    }
    return true;
}

// The handle's arrow turns once the drawer has moved.
engine::FiniteTimeAction* turnArrow(engine::Sprite* arrow, float angle) {
    // The callback runs later, when the holder gets to it, so it keeps its own reference to the
    // arrow. Wrapping the rotation in a callback lets another node run this action while the arrow
    // is what turns.
    engine::RefPtr<engine::Sprite> held(arrow);
    return engine::CallFunc::create(
        [held, angle] { held->runAction(engine::RotateTo::create(kArrowTurnSeconds, angle)); });
}

// A listener is called for several phases of one touch; acting on the end alone gives one action
// per tap.
bool chatEnded(engine::ui::Widget::TouchEventType type) {
    return type == engine::ui::Widget::TouchEventType::ENDED;
}

}  // namespace

// The second number is accepted and ignored. The constructor only sets defaults; all the work that
// can fail is in init.
ChatPanel* ChatPanel::create(int flagNumber, int, ClanDetails::RoosterRole role) {
    return engine::createRef(new ChatPanel(),
                             [&](ChatPanel* panel) { return panel->init(flagNumber, role); });
}

bool ChatPanel::init(int flagNumber, ClanDetails::RoosterRole role) {
    if (!LayerExtension::init()) {
        return false;
    }
    _flagNumber = flagNumber;
    _role = role;
    // The sheets must be loaded before the pieces below are created, because those look up their
    // pictures by frame name.
    PopupParts::loadSheets({"Clan", "Clan2Part2", "Buttons"});
    _background = engine::Sprite::createWithSpriteFrameName(kMainFrame);
    auto* container = engine::Scale9Sprite::createWithSpriteFrameName(kContainerFrame);
    _handle = engine::ui::Button::create(kHandleFrame, "", "", engine::ui::TextureResType::PLIST);
    _arrow = engine::Sprite::createWithSpriteFrameName(kArrowFrame);
    auto* box = engine::Sprite::createWithSpriteFrameName(kBoxFrame);
    auto* send =
        engine::ui::Button::create(kChatSendFrame, "", "", engine::ui::TextureResType::PLIST);
    _list = engine::ui::ListView::create();
    // One check covers all the pieces before any is attached, so the layout code below can use
    // them freely. The edit box is checked separately because its size depends on two of them.
    if (!_background || !container || !_handle || !_arrow || !box || !send || !_list) {
        return false;
    }
    const engine::Size size = _background->getContentSize();
    // With its anchor at the lower left corner the background starts at the panel's origin.
    _background->setAnchorPoint(engine::Vec2::ZERO);
    addChild(_background);
    setContentNode(_background);

    const engine::Size boxSize = box->getContentSize();
    // The container fills the space above the typing box. With a background 300 high and a box 40
    // high it is 300 - 40 - 12 = 248 high and starts at 48, so it ends at 296, 4 below the top.
    // The box itself is centred at 24 and spans 4 to 44, leaving 4 between the two.
    container->setContentSize(engine::Size(size.width * 0.92f, size.height - boxSize.height - 12));
    container->setAnchorPoint(engine::Vec2(0.5f, 0));
    container->setPosition(engine::Vec2(size.width / 2, boxSize.height + 8));
    _background->addChild(container);
    _list->setDirection(engine::ui::ScrollView::Direction::VERTICAL);
    _list->setScrollBarEnabled(false);
    _list->setContentSize(container->getContentSize() * 0.96f);
    _list->setPosition(engine::Vec2(container->getContentSize().width * 0.02f,
                                    container->getContentSize().height * 0.02f));
    container->addChild(_list, 0, kListTag);

    box->setPosition(engine::Vec2(size.width / 2, boxSize.height / 2 + 4));
    _background->addChild(box);
    // The input leaves room for the send button and a gap of 4 on each side. In a box 200 wide
    // with a button 50 wide it is 142 wide, from 4 to 146, and the button spans 150 to 200.
    _input = engine::ui::EditBox::create(
        engine::Size(boxSize.width - send->getContentSize().width - 8, boxSize.height));
    if (!_input) {
        return false;
    }
    _input->setAnchorPoint(engine::Vec2(0, 0.5f));
    _input->setPosition(engine::Vec2(4, boxSize.height / 2));
    _input->setPlaceHolder(kChatPlaceholder);
    _input->setMaxLength(kMaxTypedLength);
    _input->setDelegate(this);
    box->addChild(_input);
    send->setPosition(
        engine::Vec2(boxSize.width - send->getContentSize().width / 2, boxSize.height / 2));
    // The listeners capture the bare panel pointer, so the buttons must not outlive the panel;
    // they hang in its own node tree.
    send->addTouchEventListener(
        [this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
            sendMessageCallback(sender, type);
        });
    box->addChild(send);

    // The centre lies half the handle's width past the right edge, so the whole handle sticks out
    // beside the background.
    _handle->setPosition(
        engine::Vec2(size.width + _handle->getContentSize().width / 2, size.height / 2));
    _handle->addTouchEventListener(
        [this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
            changeStatusCallback(sender, type);
        });
    _background->addChild(_handle);
    const engine::Size handle = _handle->getContentSize();
    _arrow->setPosition(engine::Vec2(handle.width / 2, handle.height / 2));
    _handle->addChild(_arrow);

    setTouchMode(ClaimAllTouches);
    // Without scheduled updates the queued records would never become rows. The history is asked
    // for last, once the list its reply handlers work on is in place.
    scheduleUpdate();
    fetchChat();
    return true;
}

engine::Size ChatPanel::getBackgroundSize() const {
    // The handle, which sticks out on the right, is not part of this size. Valid only after init
    // has succeeded.
    return _background->getContentSize();
}

int ChatPanel::getChatPanelStatus() const {
    return _holder ? _holder->getPopupStatus() : POPUP_STATUS_CLOSED;
}

// --- Touches ----------------------------------------------------------------------------------

void ChatPanel::changeStatusCallback(engine::Ref*, engine::ui::Widget::TouchEventType type) {
    if (!chatEnded(type)) {
        return;
    }
    // The switch is read at each tap, so a changed configuration takes effect without rebuilding
    // the panel. While it is off the tap shows a message and the drawer stays as it is.
    if (!GameConfigs::getInstance()->getConfigQuietly(kChatSwitch).asBool()) {
        CoreHooks::get().showError(GameHelpers::getLocalString("GAME_ACCESS"));
        return;
    }
    if (!_holder) {
        return;
    }
    // Every status other than closed takes the closing branch. The arrow's angle follows the
    // direction: 180 degrees when opening, 0 when closing.
    if (getChatPanelStatus() == POPUP_STATUS_CLOSED) {
        _holder->openThisCallFunc(true, turnArrow(_arrow, 180));
        // Rows are appended at the end, so the newest are at the bottom.
        _list->jumpToBottom();
    } else {
        _holder->closeThisCallFunc(true, turnArrow(_arrow, 0));
    }
}

bool ChatPanel::onTouchBegan(engine::Touch* touch, engine::Event*) {
    // The bounding box is in the coordinates of the background's parent, so the touch is converted
    // to that space before the test.
    const bool inside = _background->getBoundingBox().containsPoint(
        _background->getParent()->convertToNodeSpace(touch->getLocation()));
    // Only a fully open drawer is closed by a touch outside; in any other state it is left alone.
    // The result is still false, so that touch is not claimed here.
    if (!inside && _holder && getChatPanelStatus() == POPUP_STATUS_OPEN) {
        _holder->closeThisCallFunc(true, turnArrow(_arrow, 0));
    }
    return inside;
}

void ChatPanel::acceptCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    answerRequest(sender, type, Accept);
}

void ChatPanel::rejectCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    answerRequest(sender, type, Refuse);
}

void ChatPanel::answerRequest(engine::Ref* sender, engine::ui::Widget::TouchEventType type,
                              Action action) {
    // The cast gives null for a null sender or one that is not a node, and then nothing is sent.
    auto* button = dynamic_cast<engine::Node*>(sender);
    if (!button || !chatEnded(type)) {
        return;
    }
    // addRequestRow stored the rooster's id as the button's tag. Accepting rooster 42 sends
    // "RoosterId" 42 and "Action" 1, with the player's own id as text in "UserId".
    const int64_t roosterId = button->getTag();
    rapidjson::Document body(rapidjson::kObjectType);
    auto& allocator = body.GetAllocator();
    body.AddMember("UserId",
                   rapidjson::Value(UserSystem::getInstance()->playerIdText.c_str(), allocator),
                   allocator);
    body.AddMember("RoosterId", rapidjson::Value(static_cast<int64_t>(roosterId)), allocator);
    body.AddMember("Action", rapidjson::Value(static_cast<int>(action)), allocator);
    // One answer at a time: a refused second answer must not take the pending row's place.
    if (trySendRequest(kActionApi, body, false)) {
        // The handler of the reply does not look in it for the rooster, so the row to remove is
        // remembered here.
        _pendingRowTag = roosterId;
    }
}

void ChatPanel::editBoxTextChanged(engine::ui::EditBox*, const std::string& text) {
    // The edit box has the same limit; cutting again keeps the stored text within 70 bytes
    // whatever the box reports.
    _typedText = text.substr(0, kMaxTypedLength);
}

// --- Requests and lines -----------------------------------------------------------------------

void ChatPanel::fetchChat() {
    sendRequest(kHistoryApi, rapidjson::Document(rapidjson::kObjectType), false);
}

void ChatPanel::refreshChat() {
    _rowTimer = 0;
    // The queues are emptied along with the list, or lines still waiting there would appear next
    // to the same lines from the new history.
    _lines.clear();
    _requests.clear();
    _list->removeAllItems();
    fetchChat();
}

bool ChatPanel::addMessage(const rapidjson::Value& line) {
    ChatListData data;
    // Both history entries and live lines pass through here. An accepted one is only queued; its
    // row appears in a later update.
    if (!data.init(line) || !shown(data)) {
        return false;
    }
    _lines.push_back(data);
    return true;
}

void ChatPanel::sendChatMessage(const std::string& json) {
    AnalyticsWrapper::trackEvent(kSendEvent);
    // Without a socket nothing is sent and the caller is not told.
    if (SocketConnection* socket = SocketConnection::get()) {
        socket->emitSocketMessage(SocketMessages::kSendClanLine, json);
    }
}

void ChatPanel::sendRequestSuccedded(const std::string& apiName, const rapidjson::Value& reply) {
    const rapidjson::Value* data = ParserHelper::findMember(reply, "Data");
    if (apiName == kHistoryApi && data) {
        const auto league = ParserHelper::tryGetValueByKey<int>(*data, "League");
        _leagueId = league.value_or(0);
        _roosterName =
            ParserHelper::tryGetValueByKey<std::string>(*data, "RoosterName").value_or("");
        const rapidjson::Value* messages = ParserHelper::findMember(*data, "Messages");
        // A reply without "Messages" leaves the pointer null, and the loop then does not run at
        // all.
        for (unsigned i = 0; messages && i < ParserHelper::getArraySize(*messages); ++i) {
            const rapidjson::Value& text = (*messages)[i];
            rapidjson::Document line;
            // Each history entry is itself a JSON document written as text, so it is parsed a
            // second time. Entries that are not strings or do not parse are skipped, and the rest
            // still load.
            if (text.IsString() &&
                ParserHelper::parseDocument(
                    std::string_view(text.GetString(), text.GetStringLength()), line)) {
                addMessage(line);
            }
        }
    } else if (apiName == kPendingApi && data) {
        for (unsigned i = 0; i < ParserHelper::getArraySize(*data); ++i) {
            ClanJoinRequestListData request;
            // Entries without both names are left out.
            if (request.init((*data)[i])) {
                _requests.push_back(request);
            }
        }
    } else if (apiName == kActionApi) {
        // Looks for the row tagged with the answered rooster's id. The loop stops after the
        // removal, since the indexes behind it have shifted. If refreshChat has emptied the list
        // in the meantime, no row matches and nothing happens.
        for (size_t i = 0; i < _list->getItems().size(); ++i) {
            if (_list->getItem(i)->getTag() == static_cast<int>(_pendingRowTag)) {
                _list->removeItem(i);
                break;
            }
        }
    }
    // The base class gets every reply, including those handled above.
    LayerExtension::sendRequestSuccedded(apiName, reply);
}

void ChatPanel::sendRequestFailed(const std::string& apiName, FetchFailCause cause,
                                  const rapidjson::Value& reply) {
    if (apiName == kHistoryApi) {
        if (engine::Node* holder = _list->getParent()) {
            holder->removeChildByTag(kListTag);
        }
    }
    LayerExtension::sendRequestFailed(apiName, cause, reply);
}

// --- Rows -------------------------------------------------------------------------------------

void ChatPanel::update(float dt) {
    LayerExtension::update(dt);
    // The timer is reset after each row, so any frame with a positive dt builds one row. A long
    // history is thus spread over frames: 3 lines and 2 requests take 5 of them.
    _rowTimer += dt;
    if (_rowTimer <= 0 || (_lines.empty() && _requests.empty())) {
        return;
    }
    // Lines go before requests, so a request waits until no line is queued. The record is popped
    // whether or not its row could be built, so one that fails cannot block the queue.
    if (!_lines.empty()) {
        addLineRow(_lines.front());
        _lines.pop_front();
    } else {
        addRequestRow(_requests.front());
        _requests.pop_front();
    }
    _rowTimer = 0;
    // The list scrolls once, after the last waiting row, and not for each row of a batch.
    if (_lines.empty() && _requests.empty()) {
        _list->jumpToBottom();
    }
}

bool ChatPanel::addLineRow(const ChatListData& line) {
    auto* row = engine::ui::Layout::create();
    if (!row) {
        return false;
    }
    const float width = _list->getContentSize().width;
    if (line.getType() == 1) {
        auto* header = engine::Sprite::createWithSpriteFrameName(kChatHeaderFrame);
        auto* splitter = engine::Sprite::createWithSpriteFrameName(kChatSplitterFrame);
        gdLabel* from = gdLabel::create(line.getFrom(), 5, LabelStyle::FirstPlain);
        // The height of 0 lets the label wrap at 90% of the list's width and grow downwards as
        // needed; the row's height is then taken from the result.
        gdLabel* text = gdLabel::create(line.getMessage(), 8, engine::Size(width * 0.9f, 0),
                                        engine::TextHAlignment::LEFT, engine::TextVAlignment::TOP,
                                        LabelStyle::FirstPlain);
        // Nothing has been added to the list yet, so a missing picture leaves no half-built row
        // behind.
        if (!header || !splitter || !from || !text) {
            return false;
        }
        const float textHeight = text->getContentSize().height;
        // The extra 6 is 4 below the text and 2 between text and header. With a header of 20 and a
        // text of 30 the row is 56 high: the text spans 4 to 34 and the header 36 to 56.
        const float height = header->getContentSize().height + textHeight + 6;
        row->setContentSize(engine::Size(width, height));
        header->setAnchorPoint(engine::Vec2(0, 1));
        header->setPosition(engine::Vec2(0, height));
        row->addChild(header);
        from->setAnchorPoint(engine::Vec2(0, 0.5f));
        from->setPosition(engine::Vec2(4, header->getContentSize().height / 2));
        header->addChild(from);
        text->setAnchorPoint(engine::Vec2(0, 0));
        text->setPosition(engine::Vec2(4, 4));
        row->addChild(text);
        splitter->setPosition(engine::Vec2(width / 2, 1));
        row->addChild(splitter);
    } else if (line.getType() >= 3 && line.getType() <= 5) {
        auto* notice = engine::Sprite::createWithSpriteFrameName(kNoticeFrame);
        // The clan's flag number picks the picture: 7 gives "cf (7).png".
        auto* flag = engine::Sprite::createWithSpriteFrameName(
            GameHelpers::formatLocalized("cf (%d).png", _flagNumber));
        gdLabel* text = gdLabel::create(line.getMessage(), 8, LabelStyle::FirstPlain);
        if (!notice || !flag || !text) {
            return false;
        }
        const engine::Size size = notice->getContentSize();
        row->setContentSize(engine::Size(width, size.height));
        notice->setPosition(engine::Vec2(width / 2, size.height / 2));
        row->addChild(notice);
        // Scales the flag to the strip's height: a flag 80 high on a strip 40 high gets 0.5. The
        // lower bound of 1 prevents a division by zero for a picture without height.
        flag->setScale(size.height / std::max(1.0f, flag->getContentSize().height));
        flag->setPosition(engine::Vec2(size.height / 2, size.height / 2));
        notice->addChild(flag);
        text->setPosition(engine::Vec2(size.width / 2, size.height / 2));
        notice->addChild(text);
    } else {
        return false;
    }
    _list->pushBackCustomItem(row);
    return true;
}

bool ChatPanel::addRequestRow(const ClanJoinRequestListData& request) {
    auto* row = engine::ui::Layout::create();
    auto* box = engine::Sprite::createWithSpriteFrameName(kNoticeFrame);
    auto* accept =
        engine::ui::Button::create("BUTTON_N1.png", "", "", engine::ui::TextureResType::PLIST);
    auto* reject =
        engine::ui::Button::create("BUTTON_N2.png", "", "", engine::ui::TextureResType::PLIST);
    gdLabel* text = gdLabel::create(
        GameHelpers::formatLocalized(GameHelpers::getLocalString("JOIN_CLAN_REQUEST"),
                                     request.getRoosterName()),
        8, LabelStyle::FirstPlain);
    gdLabel* acceptLabel = gdLabel::createByKey("ACCEPT", 8, LabelStyle::FirstPlain);
    gdLabel* rejectLabel = gdLabel::createByKey("REJECT", 8, LabelStyle::FirstPlain);
    // All seven parts must exist before any is attached; otherwise the request gets no row.
    if (!row || !box || !accept || !reject || !text || !acceptLabel || !rejectLabel) {
        return false;
    }
    const float width = _list->getContentSize().width;
    const engine::Size size = box->getContentSize();
    const int tag = static_cast<int>(request.getRoosterId());
    row->setContentSize(engine::Size(width, size.height));
    // Row and buttons carry the same tag for different readers: answerRequest takes the id from
    // the button, and sendRequestSuccedded finds the row to remove by it.
    row->setTag(tag);
    box->setPosition(engine::Vec2(width / 2, size.height / 2));
    row->addChild(box);
    text->setAnchorPoint(engine::Vec2(0, 0.5f));
    text->setPosition(engine::Vec2(6, size.height * 0.7f));
    box->addChild(text);
    int index = 0;
    // Both buttons share this layout and differ only in their place: on a box 200 wide accept is
    // centred at 124 and reject at 168, below the text.
    for (auto [button, label] : {std::pair{accept, acceptLabel}, std::pair{reject, rejectLabel}}) {
        const engine::Size buttonSize = button->getContentSize();
        button->setTag(tag);
        button->setScale(0.5f);
        button->setPosition(
            engine::Vec2(size.width * (index == 0 ? 0.62f : 0.84f), size.height * 0.3f));
        // The label is a child of the button, so it is centred in the unscaled size and shrinks to
        // half together with the button.
        label->setPosition(engine::Vec2(buttonSize.width / 2, buttonSize.height / 2));
        button->addChild(label);
        box->addChild(button);
        ++index;
    }
    accept->addTouchEventListener(
        [this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
            acceptCallback(sender, type);
        });
    reject->addTouchEventListener(
        [this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
            rejectCallback(sender, type);
        });
    _list->pushBackCustomItem(row);
    return true;
}

}  // namespace Galdora
