/*
 * Builds the inbox popup, asks the server for the chosen tab's data and draws the answer as list
 * rows. Choosing a tab empties all row data and sends a request; the reply handlers fill the
 * vectors, and update turns them into rows over the following frames. The messages tab needs two
 * requests in sequence, private then clan, and draws nothing until both have ended, by success or
 * failure. Rows are built in two steps: wrapRow makes the animated content, and pushRow puts its
 * list item into the list. Removing or reporting a message changes no row directly; a successful
 * reply reloads the tab.
 */
#include "game/social/inbox_panel.h"

#include <rapidjson/document.h>

#include "engine/actions/action_ease.h"
#include "engine/actions/interval_actions.h"
#include "engine/scene/scale9_sprite.h"
#include "engine/scene/sprite.h"
#include "engine/ui/button.h"
#include "game/core/data/game_configs.h"
#include "game/core/data/game_helpers.h"
#include "game/core/data/game_options.h"
#include "game/core/data/parser_helper.h"
#include "game/core/screens/request_hooks.h"
#include "game/core/services/analytics_wrapper.h"
#include "game/core/services/notification_system.h"
#include "game/core/ui/message_box_popup.h"
#include "game/core/ui/popup_parts.h"
#include "game/roosters/rooster_system.h"
#include "game/social/send_message_popup.h"

namespace Galdora {

namespace {

using Json = rapidjson::Value;

// This array and the two after it are indexed by tab number, so their order must follow InboxTab:
// messages, reports, news.
const std::array<const char*, SocialPanelTabs::kCount> kTabKeys = {"MESSAGES", "REPORT", "NEWS"};
const char* const kInboxTabEvents[] = {"ui_inbox_messages", "ui_inbox_reports", "ui_inbox_news"};
const char* const kTabApis[] = {InboxPanel::kMessagesApi, InboxPanel::kReportsApi,
                                InboxPanel::kNewsApi};
const char* const kInboxRowFrame = "SP_Container.png";
const char* const kInboxBadgeFrame = "PS_NotificationCountSlot.png";
const char* const kVersusFrame = "Inbox_vs.png";
const char* const kReplyFrame = "BUTTON_N1.png";
const char* const kReportFrame = "BUTTON_N2.png";
const char* const kRemoveFrame = "BUTTON_N4.png";
const char* const kClanMessageKey = "GD_CLAN_MESSAGE";
const char* const kSpamTitleKey = "MESSAGE_SPAM_TITLE";
const char* const kSpamTextKey = "MESSAGE_SPAM_CONTENT";
const char* const kOpponentKey = "OPPONENT_ROOSTER_USER_NAME";

// Indexed by tab; there are entries for messages and reports only, because the news tab has no
// unread badge.
const engine::Vec2 kBadgePositions[] = {engine::Vec2(33.03f, 174.57f),
                                        engine::Vec2(120.5f, 174.57f)};
constexpr int kBadgeZOrder = 10;
constexpr float kInboxBadgeTextSize = 8;
constexpr float kListLess = 66;
const engine::Vec2 kInboxListOffset(13.61f, -24);
constexpr float kInboxGrowTime = 0.4f;
constexpr float kRowWidthShare = 0.95f;
// Also enters the height of a message row, which reserves room for the scaled button.
constexpr float kInboxButtonScale = 0.65f;
constexpr float kInboxCaptionSize = 10;
constexpr float kInboxButtonY = 12.28f;
constexpr float kReplyX = 139.73f;
constexpr float kReportX = 87;
// The news rows put their continue button at this x too.
constexpr float kRemoveX = 35;
const engine::Color3B kClanTint(204, 160, 207);
const engine::Color3B kTypeFourTint(255, 200, 230);
const engine::Color3B kTextColour(55, 46, 31);
constexpr float kInboxTextSize = 9;
constexpr float kDaysSize = 10;
constexpr float kTextInset = 20;
constexpr float kTextRight = 10;
constexpr float kTextTop = 18;
constexpr float kNameRight = 7.5f;
constexpr float kInboxNameTop = 15;
constexpr float kReportHeight = 40;
constexpr float kRoosterNameWidth = 72;
const engine::Vec2 kInboxRoosterNamePosition(136, 21);
const engine::Vec2 kOpponentPosition(177, 21);
const engine::Vec2 kVersusOffset(0, -2);
const engine::Vec2 kResultOffset(-130, 0);
constexpr float kResultSize = 12;
const engine::Color3B kInboxWinnerText(4, 162, 5);
const engine::Color3B kWinnerTint(190, 255, 190);
const engine::Color3B kLoserText(251, 36, 51);
const engine::Color3B kLoserTint(255, 190, 190);
// Any other status, including the default 0 of a report without one, is drawn as a loss.
constexpr int kWonStatus = 2;
constexpr float kNewsTitleSize = 10;
constexpr float kNewsTextLess = 80;
// Height above which a news text is put in a box of kNewsBoxedHeight; the whole text is then read
// through the row's continue button.
constexpr float kNewsTallText = 30;
constexpr float kNewsBoxedHeight = 35;
constexpr float kNewsContinueSize = 11;

// Passes on a null label when creation fails, so callers test the result before placing it.
gdLabel* inboxText(const std::string& value, float size, const engine::Color3B& colour) {
    gdLabel* label = gdLabel::create(value, size, LabelStyle::FirstPlain);
    if (label) {
        label->setColor(colour);
    }
    return label;
}

// Makes a button whose action runs when the touch ends. All row buttons share one height above the
// row's bottom, so callers choose only x. The result can be null.
engine::ui::Button* rowButton(const char* frame, const char* captionKey, float x,
                              std::function<void()> action, float captionSize = kInboxCaptionSize) {
    auto* button = engine::ui::Button::create(frame, {}, {}, engine::ui::TextureResType::PLIST);
    if (button) {
        button->setScale(kInboxButtonScale);
        button->setPosition(engine::Vec2(x, kInboxButtonY));
        PopupParts::addCentredLabel(button, GameHelpers::getLocalString(captionKey), captionSize);
        button->addTouchEventListener(PopupParts::onTouchEnded(std::move(action)));
    }
    return button;
}

// The unread count each closing tab zeroes: messages the first, reports the second.
constexpr int kCountOfTab[] = {0, 1};

}  // namespace

InboxPanel* InboxPanel::create() {
    return engine::createRef(new InboxPanel(),
                             [](InboxPanel* panel) { return panel->initPanel(); });
}

// The access switch is tested before any sheet is loaded or node built. The later steps depend on
// order: the tabs and badges need the frame that the base init provides, and the first changeTab
// needs both tabs and list.
bool InboxPanel::initPanel() {
    if (!GameConfigs::getInstance()->getConfig(kAccessSwitch).asBool()) {
        return false;
    }
    // The frame's close button and title plate may live in these sheets.
    PopupParts::loadSheets({"MainMenuPopup", "Inbox", "Buttons", "CommonAssets"});
    if (!PopupPanel::init(POPUP_TYPE_INBOX, true, false)) {
        return false;
    }
    setBlur(true);
    if (!_tabs.build(_frame, _frameSize.height, kTabKeys, [this](int tab) { changeTab(tab); })) {
        return false;
    }
    NotificationSystem* notifications = NotificationSystem::getInstance();
    // News must stay out of this loop: the badge arrays and positions have just two entries,
    // indexed by these tab values.
    for (int tab : {INBOX_TAB_MESSAGES, INBOX_TAB_REPORT}) {
        _tabs.addDot(tab, notifications->getUINotification(tab));
        if (auto* badge = engine::Sprite::createWithSpriteFrameName(kInboxBadgeFrame)) {
            badge->setPosition(kBadgePositions[tab]);
            const engine::Size size = badge->getContentSize();
            // A label that cannot be created leaves null in the array, which setBadge accepts; the
            // badge is then shown without a number.
            if ((_badgeLabels[tab] =
                     gdLabel::create("", kInboxBadgeTextSize, LabelStyle::FirstPlain))) {
                _badgeLabels[tab]->setPosition(engine::Vec2(size.width / 2, size.height / 2));
                badge->addChild(_badgeLabels[tab]);
            }
            _frame->addChild(badge, kBadgeZOrder);
            _badges[tab] = badge;
        }
        setBadge(tab, notifications->getGeneralNotificationCount(kCountOfTab[tab]));
    }
    if (!(_list = engine::ui::ListView::create())) {
        return false;
    }
    // The list spans the frame's full width but is 66 lower than the frame; a frame 300 high gives
    // a list of 234.
    const engine::Size size(_frameSize.width, _frameSize.height - kListLess);
    _list->setDirection(engine::ui::ScrollView::Direction::VERTICAL);
    _list->setContentSize(size);
    _list->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    _list->setPosition(engine::Vec2(_frameSize.width / 2, _frameSize.height / 2) +
                       kInboxListOffset);
    _list->setClippingEnabled(true);
    _list->setScrollBarEnabled(false);
    _list->setBounceEnabled(true);
    _frame->addChild(_list);
    // Takes effect because _tab starts as news. Had it started as messages, changeTab would return
    // at once and nothing would be requested.
    changeTab(INBOX_TAB_MESSAGES);
    return true;
}

// Hides the badge at zero and shows it for other counts. Either node may be null, but tab must be
// 0 or 1, as it indexes two-element arrays.
void InboxPanel::setBadge(int tab, int count) {
    if (_badges[tab]) {
        _badges[tab]->setVisible(count != 0);
    }
    if (_badgeLabels[tab]) {
        _badgeLabels[tab]->setString(std::to_string(count));
    }
}

// Tabs and closing

void InboxPanel::changeTab(int tab) {
    // A tap on the open tab neither clears nor requests anything again. The range test also
    // protects the arrays indexed by tab below.
    if (tab == _tab || tab < 0 || tab >= SocialPanelTabs::kCount) {
        return;
    }
    // Rows and their source data go together, whichever tab was open, so update finds nothing
    // pending until a new reply fills a vector.
    _list->removeAllItems();
    _privateMessages.clear();
    _clanMessages.clear();
    _messages.clear();
    _nextMessage = 0;
    _reports.clear();
    _news.clear();
    _nextNews = 0;
    _replies.clear();
    // Keeps update from drawing messages until orderMessages has joined the private and clan
    // lists.
    _sorted = false;
    _elapsed = 0;
    _tabs.select(tab);
    _tab = tab;
    AnalyticsWrapper::trackEvent(kInboxTabEvents[tab]);
    // For messages this asks for the private ones only; the clan request follows when this one
    // succeeds or fails.
    sendRequest(kTabApis[tab], true);
    _list->jumpToTop();
}

// Setting another tab first gets past changeTab's test for the open tab. As a result the panel
// ends on messages whatever tab was open when the call came.
void InboxPanel::reloadMessages() {
    _tab = INBOX_TAB_NEWS;
    changeTab(INBOX_TAB_MESSAGES);
}

// Only the tab open at this moment counts. Closing on news leaves both unread counts as they were,
// even if the other tabs were visited before.
void InboxPanel::popThis() {
    if (_tab == INBOX_TAB_MESSAGES || _tab == INBOX_TAB_REPORT) {
        NotificationSystem::getInstance()->setGeneralNotificationCount(kCountOfTab[_tab], 0);
    }
    PopupPanel::popThis();
}

// Row actions

void InboxPanel::replyTo(int64_t senderId, const std::string& senderName) {
    if (auto* popup = SendMessagePopup::create(senderId, senderName, false)) {
        pushPopup(popup);
    }
}

// The message id is kept in a member because confirmSpam takes no argument. The cancel action
// reads _spamBox when tapped, not when the box is created, since the member is set only after the
// box exists.
void InboxPanel::askSpam(int64_t messageId) {
    _spamMessageId = messageId;
    auto* box = MessageBoxPopup::create(
        GameHelpers::getLocalString(kSpamTitleKey), GameHelpers::getLocalString(kSpamTextKey),
        [this](engine::Ref*) { confirmSpam(); },
        [this](engine::Ref*) {
            if (_spamBox) {
                _spamBox->popThis();
            }
        },
        ButtonType::Positive, ButtonType::Negative, {}, LabelStyle::FirstOutlineShadow);
    if (box) {
        pushPopup(box);
        _spamBox = box;
    }
}

// Leaves the question box open; it is closed when the reply to this request succeeds.
void InboxPanel::confirmSpam() {
    rapidjson::Document body(rapidjson::kObjectType);
    body.AddMember("messageId", Json(static_cast<int64_t>(_spamMessageId)), body.GetAllocator());
    sendRequest(kSpamApi, body, true);
}

// The row stays in the list until the server confirms, and the success handler then reloads the
// messages.
void InboxPanel::removeMessage(int64_t messageId) {
    rapidjson::Document body(rapidjson::kObjectType);
    body.AddMember("Id", Json(static_cast<int64_t>(messageId)), body.GetAllocator());
    // Silent: the player may go on reading.
    sendRequest(kRemoveApi, body, false);
}

// Finds the item again by id when the button is tapped. That works because drawing news only
// advances an index and keeps _news whole. An unknown id does nothing, and with duplicate ids the
// first item is shown.
void InboxPanel::showNews(int newsId) {
    for (const ServerMsgArchiveListData& news : _news) {
        if (news.id != newsId) {
            continue;
        }
        if (auto* box = MessageBoxPopup::create(news.title, news.text, news.imageUrl,
                                                news.redirectUrl, {}, {}, ButtonType::None,
                                                ButtonType::None, {}, LabelStyle::FirstPlain)) {
            addChild(box, kNewsBoxZOrder);
        }
        return;
    }
}

// Rows

float InboxPanel::rowWidth() const {
    return _list->getContentSize().width * kRowWidthShare;
}

// Returns the inner row, not the list item: callers add their nodes to it and reach the item as
// its parent. Nothing enters the list until pushRow, so a null result leaves the list unchanged.
engine::ui::Layout* InboxPanel::wrapRow(engine::Node* background, const engine::Size& size) {
    // The list places the item at its full size; the content inside it grows in.
    auto* item = engine::ui::Layout::create();
    auto* row = engine::ui::Layout::create();
    if (!item || !row) {
        return nullptr;
    }
    item->setContentSize(size);
    row->setContentSize(size);
    row->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    row->setPosition(engine::Vec2(size.width / 2, size.height / 2));
    item->addChild(row);
    background->setPosition(engine::Vec2(size.width / 2, size.height / 2));
    // The tag is the index the row is about to take, as the item is not yet in the list: 0 for the
    // first row, 1 for the second.
    background->setTag(static_cast<int>(_list->getItems().size()));
    row->addChild(background);
    // Starts at nothing and grows to full size in 0.4 seconds, around the middle because of the
    // centred anchor.
    row->setScale(0);
    row->runAction(
        engine::EaseExponentialOut::create(engine::ScaleTo::create(kInboxGrowTime, 1.0f)));
    return row;
}

// Accepts only a row made by wrapRow, whose parent is the list item; the cast relies on that.
void InboxPanel::pushRow(engine::ui::Layout* row) {
    _list->pushBackCustomItem(static_cast<engine::ui::Widget*>(row->getParent()));
}

// Creates and measures the required parts first, because the row's height depends on them, and
// gives up before touching the list if one is missing. The days text and the reply and report
// buttons are optional: the row is added without them.
void InboxPanel::addMessageRow(const NewMessageListData& message) {
    // The notification the tab's dot reads.
    _tabs.hideDot(INBOX_TAB_MESSAGES);
    NotificationSystem::getInstance()->setUINotification(INBOX_TAB_MESSAGES, false);
    auto* background = engine::Scale9Sprite::createWithSpriteFrameName(kInboxRowFrame);
    if (!background) {
        return;
    }
    const float width = rowWidth();
    // The width is fixed and the height left at 0, so the text wraps and its measured height can
    // set the row's height.
    gdLabel* body = gdLabel::create(
        message.text, kInboxTextSize, engine::Size(width - kTextInset, 0),
        engine::TextHAlignment::RIGHT, engine::TextVAlignment::TOP, LabelStyle::FirstPlain);
    const std::string shownName =
        message.clanMessage
            ? message.senderName + " " + GameHelpers::getLocalString(kClanMessageKey)
            : message.senderName;
    gdLabel* name = gdLabel::create(shownName, kInboxTextSize, LabelStyle::FirstPlain);
    // The handler captures a copy of the message, so it does not depend on _messages, which a
    // reload clears.
    engine::ui::Button* remove = rowButton(kRemoveFrame, "REMOVE", kRemoveX,
                                           [this, message] { removeMessage(message.messageId); });
    if (!body || !name || !remove) {
        return;
    }
    body->setColor(kTextColour);
    // From the bottom: scaled button, gap of 8, text, gap of 10, name, margin of 2. With a button
    // of 40, a text of 24 and a name of 10 this is 26 + 8 + 24 + 10 + 10 + 2 = 80. The text's top
    // is then at 80 - 18 = 62 and its bottom at 38, above the buttons.
    const float height = remove->getContentSize().height * kInboxButtonScale + 8 +
                         body->getContentSize().height + 10 + name->getContentSize().height + 2;
    const engine::Size size(width, height);
    background->setContentSize(size);
    // The clan tint takes precedence: a clan message of type 4 gets the clan colour.
    if (message.clanMessage) {
        background->setColor(kClanTint);
    } else if (message.type == 4) {
        background->setColor(kTypeFourTint);
    }
    engine::ui::Layout* row = wrapRow(background, size);
    if (!row) {
        return;
    }
    row->getParent()->setTag(static_cast<int>(message.messageId));
    body->setAnchorPoint(engine::Vec2(1, 1));
    body->setPosition(engine::Vec2(width - kTextRight, height - kTextTop));
    row->addChild(body, 1);
    name->setAnchorPoint(engine::Vec2(1, 0));
    name->setPosition(engine::Vec2(width - kNameRight, height - kInboxNameTop));
    row->addChild(name, 1);
    if (gdLabel* days = inboxText(GameHelpers::getPassedDaysString(message.creationDate), kDaysSize,
                                  kTextColour)) {
        days->setAnchorPoint(engine::Vec2(0, 1));
        days->setPosition(engine::Vec2(kTextRight, height - 2));
        row->addChild(days, 1);
    }
    // Only type 1 can be answered or reported. The handlers take copies of the ids and name for
    // the same reason as the remove handler.
    if (message.type == 1) {
        const int64_t sender = message.senderPlayerId;
        const std::string senderName = message.senderName;
        if (auto* reply = rowButton(kReplyFrame, "REPLY", kReplyX,
                                    [this, sender, senderName] { replyTo(sender, senderName); })) {
            reply->setName(senderName);
            row->addChild(reply, 1);
        }
        _replies.push_back({message.messageId, message.senderName});
        const int64_t id = message.messageId;
        if (auto* report =
                rowButton(kReportFrame, "REPORT", kReportX, [this, id] { askSpam(id); })) {
            row->addChild(report, 1);
        }
    }
    // Clan messages cannot be removed by the player. The button is hidden and not left out, since
    // its height was already used to size the row.
    remove->setVisible(!message.clanMessage);
    row->addChild(remove, 1);
    pushRow(row);
}

// Draws a fight in a row of fixed height, so nothing has to be measured. Apart from the background
// and the row itself, each part is optional and a missing one is skipped.
void InboxPanel::addReportRow(const NewReportListData& report) {
    _tabs.hideDot(INBOX_TAB_REPORT);
    NotificationSystem::getInstance()->setUINotification(INBOX_TAB_REPORT, false);
    auto* background = engine::Scale9Sprite::createWithSpriteFrameName(kInboxRowFrame);
    if (!background) {
        return;
    }
    const engine::Size size(rowWidth(), kReportHeight);
    background->setContentSize(size);
    const bool won = report.status == kWonStatus;
    background->setColor(won ? kWinnerTint : kLoserTint);
    engine::ui::Layout* row = wrapRow(background, size);
    if (!row) {
        return;
    }
    // A rooster the player no longer owns has no name to show.
    const RoosterData* rooster = RoosterSystem::getInstance()->getRoosterById(report.roosterId);
    // The id is compared as well, so a result for some other rooster gives an empty name and not a
    // wrong one.
    const std::string roosterName =
        rooster && rooster->getId() == report.roosterId ? rooster->getName() : std::string();
    if (gdLabel* own =
            gdLabel::create(roosterName, kInboxTextSize, engine::Size(kRoosterNameWidth, 0),
                            engine::TextHAlignment::RIGHT, engine::TextVAlignment::CENTER,
                            LabelStyle::FirstPlain)) {
        // Anchored at its right edge, the name ends at x 136 and the opponent's text starts at
        // 177, which leaves 41 between them for the versus picture.
        own->setAnchorPoint(engine::Vec2(1, 0.5f));
        own->setPosition(kInboxRoosterNamePosition);
        row->addChild(own, 1);
    }
    // The opponent's rooster name is the first argument and the player name the second; the
    // localized pattern depends on this order.
    const std::string opponent = GameHelpers::formatLocalized(
        GameHelpers::getLocalString(kOpponentKey), report.opponentRoosterName, report.opponentName);
    if (gdLabel* other = gdLabel::create(opponent, kInboxTextSize, LabelStyle::FirstPlain)) {
        other->setAnchorPoint(engine::Vec2(0, 0.5f));
        other->setPosition(kOpponentPosition);
        row->addChild(other, 1);
    }
    // The result text and versus picture are placed from the row's middle, while the names have
    // fixed positions. In a row 300 wide the centre is (150, 20), so the result is at (20, 20) and
    // the picture at (150, 18).
    const engine::Vec2 centre(size.width / 2, size.height / 2);
    if (auto* versus = engine::Sprite::createWithSpriteFrameName(kVersusFrame)) {
        versus->setPosition(centre + kVersusOffset);
        row->addChild(versus, 1);
    }
    if (gdLabel* result = gdLabel::createByKey(won ? "WINNER_UPPER" : "LOSER_UPPER", kResultSize,
                                               LabelStyle::FirstOutline)) {
        result->setColor(won ? kInboxWinnerText : kLoserText);
        result->setPosition(centre + kResultOffset);
        row->addChild(result, 1);
    }
    pushRow(row);
}

// Sizes the row from its text, as for messages, but leaves the tab dots and notifications alone,
// as news has none here.
void InboxPanel::addNewsRow(const ServerMsgArchiveListData& news) {
    auto* background = engine::Scale9Sprite::createWithSpriteFrameName(kInboxRowFrame);
    if (!background) {
        return;
    }
    const float width = rowWidth();
    gdLabel* body = gdLabel::create(
        news.text, kInboxTextSize, engine::Size(width - kNewsTextLess, 0),
        engine::TextHAlignment::RIGHT, engine::TextVAlignment::TOP, LabelStyle::FirstPlain);
    if (!body) {
        return;
    }
    // Limits long texts before the row's height is taken from the label, so this must come ahead
    // of the height calculation.
    if (body->getContentSize().height > kNewsTallText) {
        body->setDimensions(width - kNewsTextLess, kNewsBoxedHeight);
    }
    body->setColor(kTextColour);
    // 18 is the space above the text that holds the title and days, and 14 is what remains below
    // it: a text 20 high gives a row of 52.
    const float height = body->getContentSize().height + 14 + 18;
    const engine::Size size(width, height);
    background->setContentSize(size);
    engine::ui::Layout* row = wrapRow(background, size);
    if (!row) {
        return;
    }
    body->setAnchorPoint(engine::Vec2(1, 1));
    body->setPosition(engine::Vec2(width - kTextRight, height - kTextTop));
    row->addChild(body, 1);
    if (gdLabel* title = gdLabel::create(news.title, kNewsTitleSize, LabelStyle::FirstPlain)) {
        title->setAnchorPoint(engine::Vec2(1, 1));
        title->setPosition(engine::Vec2(width - kTextRight, height - 2));
        row->addChild(title, 1);
    }
    if (gdLabel* days =
            inboxText(GameHelpers::getPassedDaysString(news.date), kDaysSize, kTextColour)) {
        days->setAnchorPoint(engine::Vec2(0, 1));
        days->setPosition(engine::Vec2(kTextRight, height - 2));
        row->addChild(days, 1);
    }
    // Only the id goes into the handler; showNews looks the item up in _news.
    const int id = news.id;
    if (auto* more = rowButton(
            kRemoveFrame, "CONTINUE", kRemoveX, [this, id] { showNews(id); }, kNewsContinueSize)) {
        more->setTag(id);
        row->addChild(more, 1);
    }
    pushRow(row);
}

// One row per frame for the open tab, the first a frame after the reply.
void InboxPanel::update(float dt) {
    // Each tab has its own sign of work left: messages and news compare an index with the size,
    // while reports are erased as they are drawn.
    bool pending = false;
    switch (_tab) {
        case INBOX_TAB_MESSAGES:
            pending = _sorted && _nextMessage < _messages.size();
            break;
        case INBOX_TAB_REPORT:
            pending = !_reports.empty();
            break;
        default:
            pending = _nextNews < _news.size();
            break;
    }
    if (!pending) {
        return;
    }
    // With frames of 0.016, the first pending frame only raises _elapsed from 0 to 0.016. The next
    // one resets it, draws a row and adds 0.016 again, so from then on each frame draws one.
    if (_elapsed > 0) {
        _elapsed = 0;
        bool last = false;
        if (_tab == INBOX_TAB_MESSAGES) {
            // The index moves on before the row is built, so a row that cannot be created is
            // skipped and not tried again every frame.
            addMessageRow(_messages[_nextMessage++]);
            last = _nextMessage == _messages.size();
        } else if (_tab == INBOX_TAB_REPORT) {
            // Copied before the erase, which would leave a reference to the front element invalid.
            const NewReportListData report = _reports.front();
            _reports.erase(_reports.begin());
            addReportRow(report);
            last = _reports.empty();
        } else {
            addNewsRow(_news[_nextNews++]);
            last = _nextNews == _news.size();
        }
        // Once the last row is in, the list returns to its first row, even if the player has
        // scrolled meanwhile.
        if (last) {
            _list->jumpToTop();
        }
    }
    _elapsed += dt;
}

// Replies

template <class Row>
bool InboxPanel::readRows(const Json& reply, std::vector<Row>& rows) {
    const Json* data = ParserHelper::findMember(reply, "data");
    if (!data) {
        return false;
    }
    // Cleared only once "data" is found. A "data" that is not an array therefore counts as an
    // empty list and returns true.
    rows.clear();
    if (data->IsArray()) {
        for (const Json& item : data->GetArray()) {
            // A new row for each item, so a member missing in one item gets its default and not
            // the previous item's value.
            Row row;
            row.init(item);
            rows.push_back(row);
        }
    }
    return true;
}

// Opens the messages tab for drawing. The result is complete and the index back at the start
// before _sorted lets update read them.
void InboxPanel::orderMessages() {
    _messages = orderInboxMessages(_privateMessages, _clanMessages);
    _nextMessage = 0;
    _sorted = true;
}

// Moves the panel on after each reply. Messages go through two steps, private then clan, and only
// the second makes rows available; reports and news are ready for update as soon as they are read.
void InboxPanel::sendRequestSuccedded(const std::string& apiName, const Json& reply) {
    LayerExtension::sendRequestSuccedded(apiName, reply);
    if (apiName == kMessagesApi) {
        // The result is not tested: without "data" the private list keeps its state and the clan
        // messages are still requested.
        readRows(reply, _privateMessages);
        sendRequest(kClanMessagesApi, true);
    } else if (apiName == kClanMessagesApi) {
        // Read into a local list because readRows clears its target, while these rows are added to
        // _clanMessages.
        std::vector<NewMessageListData> clan;
        if (readRows(reply, clan)) {
            _clanMessages.insert(_clanMessages.end(), clan.begin(), clan.end());
        }
        // Runs even when the reply had no "data", as the private messages would otherwise never be
        // drawn.
        orderMessages();
    } else if (apiName == kReportsApi) {
        // The empty layout needs a reply that has "data" but no rows. The test belongs here
        // because update empties _reports while drawing, so later an empty vector no longer means
        // an empty history.
        if (readRows(reply, _reports) && _reports.empty()) {
            setEmptyLayoutToListView(_list, false);
        }
    } else if (apiName == kNewsApi) {
        if (readRows(reply, _news) && _news.empty()) {
            setEmptyLayoutToListView(_list, false);
        }
    } else if (apiName == kRemoveApi) {
        RequestHooks::get().showMessage(GameHelpers::getLocalString(kRemovedKey));
        reloadMessages();
    } else if (apiName == kSpamApi) {
        // The box is closed before the reload, and clearing the member gives up the panel's
        // reference to it.
        if (_spamBox) {
            _spamBox->popThis();
            _spamBox = nullptr;
        }
        reloadMessages();
    }
}

// A failed step of the message sequence continues like a successful one, so the player sees
// whichever list did arrive. If the clan request failed without ordering, _sorted would stay false
// and loaded private messages would not appear. Other failures are left to the base class.
void InboxPanel::sendRequestFailed(const std::string& apiName, FetchFailCause cause,
                                   const Json& reply) {
    LayerExtension::sendRequestFailed(apiName, cause, reply);
    if (apiName == kMessagesApi) {
        sendRequest(kClanMessagesApi, true);
    } else if (apiName == kClanMessagesApi) {
        orderMessages();
    }
}

}  // namespace Galdora
