/*
 * Shows a searchable list of clans and opens the details of the one the player taps. Building the
 * panel sends the first search at once; a search reply appends its clans to _clans, and update
 * turns them into list cells one per frame, with _nextRow marking the next to build. A tap on a
 * cell finds its clan through the cell's tag, requests that clan's details and pushes a
 * ClanInfoPanel when they arrive. Both requests share the _ready flag, so one waits for the other,
 * and the success and failure handlers must both raise it again.
 */
#include "game/legacy_clans/clan_join_panel.h"

#include <string>

#include "engine/scene/scale9_sprite.h"
#include "engine/scene/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/layout.h"
#include "game/core/data/game_helpers.h"
#include "game/core/data/game_options.h"
#include "game/core/data/parser_helper.h"
#include "game/core/services/gd_label.h"
#include "game/core/ui/popup_parts.h"
#include "game/legacy_clans/clan_flag.h"
#include "game/legacy_clans/clan_info_panel.h"
#include "game/legacy_clans/clan_system.h"

namespace Galdora {

namespace {

constexpr float kListHeightInset = 66;
constexpr float kListLeft = 13.61f;
constexpr float kClanJoinListBottom = 9.09f;
// Measured inside the frame, as the header is its child; the search button and the edit box below
// are children of the header, so their positions are relative to it and move with it.
const engine::Vec2 kClanJoinHeaderPosition(167.98f, 177.79f);
const engine::Vec2 kSearchPosition(267.36f, 22.78f);
const engine::Size kBoxSize(200, 20);
const engine::Vec2 kBoxCentre(135.61f, 21.5f);
constexpr int kBoxFontSize = 11;
constexpr int kClanJoinBoxZOrder = 5;
constexpr float kFlagX = 31.7f;
constexpr int kClanJoinFlagWidth = 22;
// A row has two text lines: name and the members caption sit at y 23, permission and the member
// count at y 8.64. Change the heights in pairs to keep the columns level.
const engine::Vec2 kClanJoinNamePosition(104, 23);
const engine::Vec2 kPermissionPosition(104, 8.64f);
constexpr float kMembersX = 198;
constexpr float kRowTopY = 23;
constexpr float kRowBottomY = 8.64f;
const engine::Color4B kClanJoinPermissionColour(96, 38, 11, 255);
const engine::Color4B kClanJoinMembersColour(200, 125, 45, 255);
constexpr float kScoreBarInset = 10;

engine::Color4B opaque(const engine::Color3B& colour) {
    return engine::Color4B(colour, 255);
}

}  // namespace

ClanJoinPanel* ClanJoinPanel::create(IClanHome* home, bool joinMode) {
    return engine::createRef(new ClanJoinPanel(),
                             [&](ClanJoinPanel* panel) { return panel->init(home, joinMode); });
}

bool ClanJoinPanel::init(IClanHome* home, bool joinMode) {
    // The mode selects the popup type here; the widgets built below are the same for both modes.
    if (!PopupPanel::init(joinMode ? POPUP_TYPE_JOIN_CLAN : POPUP_TYPE_SEARCH_CLAN, true, false)) {
        return false;
    }
    _home = home;
    _joinMode = joinMode;
    setBlur(true);
    setPosEnable(true, 10, 2);
    // The sheets must be loaded before the sprites, the button and later the rows ask for their
    // pictures by frame name.
    PopupParts::loadSheets({"MainMenuPopup", "SharedPopup", "LeaguePanel", "Clan", "CommonAssets"});

    _listView = engine::ui::ListView::create();
    auto* header = engine::Sprite::createWithSpriteFrameName(kHeaderFrame);
    auto* search =
        engine::ui::Button::create(kSearchFrame, "", "", engine::ui::TextureResType::PLIST);
    _searchBox = engine::ui::EditBox::create(kBoxSize);
    // Nothing has been attached to the frame yet, so a missing widget ends the build before any of
    // them is used.
    if (!_listView || !header || !search || !_searchBox) {
        return false;
    }
    // The list is as wide as the frame, so the two half widths in its position cancel out and its
    // left edge lands at kListLeft, 13.61. Only the height is reduced, by 66.
    const engine::Size listSize(_frameSize.width, _frameSize.height - kListHeightInset);
    _listView->setAnchorPoint(engine::Vec2::ZERO);
    _listView->setContentSize(listSize);
    _listView->setPosition(
        engine::Vec2(_frameSize.width / 2 - listSize.width / 2 + kListLeft, kClanJoinListBottom));
    _listView->setDirection(engine::ui::ScrollView::Direction::VERTICAL);
    _listView->setScrollBarEnabled(false);
    _listView->setTouchEnabled(true);
    _listView->setBounceEnabled(true);
    _frame->addChild(_listView);

    header->setPosition(kClanJoinHeaderPosition);
    _frame->addChild(header);
    search->setPosition(kSearchPosition);
    search->addTouchEventListener(
        [this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
            searchCallback(sender, type);
        });
    header->addChild(search);

    const engine::Color4B red = opaque(engine::Color3B::RED);
    _searchBox->setPosition(kBoxCentre);
    _searchBox->setFont(GameOptions::getInstance()->getFirstFont(), kBoxFontSize);
    _searchBox->setColor(engine::Color3B::RED);
    _searchBox->setFontColor(engine::Color4B::BLACK);
    _searchBox->setPlaceholderFontColor(red);
    _searchBox->setMaxLength(kMaxSearchLength);
    _searchBox->setInputMode(engine::ui::EditBox::InputMode::SINGLE_LINE);
    _searchBox->setInputFlag(engine::ui::EditBox::InputFlag::INITIAL_CAPS_WORD);
    _searchBox->setReturnType(engine::ui::EditBox::KeyboardReturnType::DONE);
    // The z-order of 5 draws the box above the search button, which joins the same header with the
    // default order.
    header->addChild(_searchBox, kClanJoinBoxZOrder);

    // This comes last because the request reads the text of _searchBox, which must exist by now.
    fetchClanList();
    return true;
}

// --- Requests ---------------------------------------------------------------------------------

void ClanJoinPanel::fetchClanList() {
    // A call made while a reply is awaited is dropped, not queued.
    if (!_ready) {
        return;
    }
    _ready = false;
    // The name travels in the request path, so it is trimmed first and then encoded; otherwise a
    // space or slash typed by the player would change the path. A blank box leaves just "/".
    const std::string text = GameHelpers::trimBeginEnd(_searchBox->getText());
    rapidjson::Document body(rapidjson::kObjectType);
    sendRequest(kSearchApi, body, true, "/" + GameHelpers::url_encode(text));
}

void ClanJoinPanel::fetchClanDesc(int64_t clanId) {
    // One request at a time: a second tap while a clan loads is ignored.
    if (!_ready) {
        return;
    }
    _details.clanId = clanId;
    rapidjson::Document body(rapidjson::kObjectType);
    sendRequest(kInfoApi, body, true, "/" + std::to_string(clanId));
    _ready = false;
}

void ClanJoinPanel::sendRequestSuccedded(const std::string& apiName,
                                         const rapidjson::Value& reply) {
    if (apiName == kSearchApi) {
        const rapidjson::Value* data = ParserHelper::findMember(reply, "Data");
        // Without "Data" the loop does not run and no rows are added. Clans are numbered from 1
        // while their index in _clans starts at 0, so the first clan has number 1 and its row has
        // tag 0.
        for (unsigned i = 0; data && i < ParserHelper::getArraySize(*data); ++i) {
            _clans.emplace_back().init(static_cast<int>(i) + 1, (*data)[i]);
        }
    } else if (apiName == kInfoApi && ParserHelper::findMember(reply, "Data")) {
        showClanInfo(reply);
    }
    // Raised for any reply, including one without "Data", so that the next search or tap is
    // accepted.
    _ready = true;
    PopupPanel::sendRequestSuccedded(apiName, reply);
}

void ClanJoinPanel::showClanInfo(const rapidjson::Value& reply) {
    const int64_t ownClan = ClanSystem::getInstance()->clanId;
    _details.create(reply, ownClan);
    // An own clan id below 1 means the player has no clan and may join. With own id 0, clan 42
    // opens as joinable; with own id 42, the same clan opens in own-clan mode and cannot be
    // joined.
    ClanInfoPanel* panel = ClanInfoPanel::create(
        _home, _details, ownClan < 1, _details.clanId == ownClan, ClanDetails::RoosterRole::None);
    if (panel) {
        pushPopup(panel);
    }
}

void ClanJoinPanel::sendRequestFailed(const std::string& apiName, FetchFailCause cause,
                                      const rapidjson::Value& reply) {
    _ready = true;
    PopupPanel::sendRequestFailed(apiName, cause, reply);
}

// --- Rows -------------------------------------------------------------------------------------

void ClanJoinPanel::update(float dt) {
    PopupPanel::update(dt);
    // One waiting row a frame, from the second frame on.
    if (_nextRow >= _clans.size()) {
        return;
    }
    // The counter runs only while rows wait. With three clans the first frame adds nothing and the
    // next three add one row each, which spreads the cost of building cells.
    if (++_frameTimer < 2) {
        return;
    }
    addChildToList(static_cast<int>(_nextRow), _clans[_nextRow]);
    // Advances even if addChildToList gave up on a missing picture, so one bad row is skipped
    // instead of being retried every frame.
    ++_nextRow;
}

void ClanJoinPanel::addChildToList(int index, const ClanListData& row) {
    auto* background = engine::Scale9Sprite::createWithSpriteFrameName(kRowFrame);
    auto* cell = engine::ui::Layout::create();
    ClanFlag* flag = ClanFlag::create();
    gdLabel* name =
        gdLabel::create(row.getClanName(), 10, engine::Size(100, 12), engine::TextHAlignment::LEFT,
                        engine::TextVAlignment::CENTER, LabelStyle::FirstPlain);
    gdLabel* permission =
        gdLabel::create(GameHelpers::formatLocalized(GameHelpers::getLocalString("CLAN_PER_%d"),
                                                     row.getPermission()),
                        7, engine::Size(100, 10), engine::TextHAlignment::LEFT,
                        engine::TextVAlignment::CENTER, LabelStyle::FirstPlain);
    auto* scoreBar = engine::Sprite::createWithSpriteFrameName(kScoreBarFrame);
    auto* scoreIcon = engine::Sprite::createWithSpriteFrameName(kScoreFrame);
    if (!background || !cell || !flag || !name || !permission || !scoreBar || !scoreIcon) {
        return;
    }
    const engine::Size size = background->getContentSize();
    // These labels are as tall as the row, so they can be made only once the background is known
    // to exist and its size has been read.
    gdLabel* members = gdLabel::createByKey("MEMBERS", 8, engine::Size(60, size.height),
                                            engine::TextHAlignment::CENTER,
                                            engine::TextVAlignment::CENTER, LabelStyle::FirstPlain);
    gdLabel* count = gdLabel::create(std::to_string(row.getMembers()), 8,
                                     engine::Size(20, size.height), engine::TextHAlignment::CENTER,
                                     engine::TextVAlignment::CENTER, LabelStyle::FirstPlain);
    gdLabel* score = gdLabel::create(std::to_string(row.getScore()), 6, LabelStyle::FirstPlain);
    if (!members || !count || !score) {
        return;
    }
    cell->setContentSize(size);
    // The tag is the index in _clans, not the place in the list view, so it still finds the right
    // clan if an earlier row was skipped.
    cell->setTag(index);
    cell->setTouchEnabled(true);
    cell->addTouchEventListener(
        [this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
            profileCallback(sender, type);
        });
    background->setPosition(engine::Vec2(size.width / 2, size.height / 2));
    cell->addChild(background);

    flag->updatePresentation(row.getLogoId(), row.getLevel(), kClanJoinFlagWidth);
    flag->setPosition(engine::Vec2(kFlagX, size.height / 2));
    cell->addChild(flag);
    name->setTextColor(engine::Color4B::WHITE);
    name->setPosition(kClanJoinNamePosition);
    cell->addChild(name);
    permission->setTextColor(kClanJoinPermissionColour);
    permission->setPosition(kPermissionPosition);
    cell->addChild(permission);
    members->setTextColor(kClanJoinMembersColour);
    members->setPosition(engine::Vec2(kMembersX, kRowTopY));
    cell->addChild(members);
    count->setTextColor(kClanJoinMembersColour);
    count->setPosition(engine::Vec2(kMembersX, kRowBottomY));
    cell->addChild(count);

    const engine::Size bar = scoreBar->getContentSize();
    const float iconWidth = scoreIcon->getContentSize().width;
    // Leaves 10 units between the bar and the row's right edge: a 260 wide row with a 50 wide bar
    // puts the bar's centre at 225.
    scoreBar->setPosition(
        engine::Vec2(size.width - bar.width / 2 - kScoreBarInset, size.height / 2));
    cell->addChild(scoreBar);
    // The icon and the score are placed within the bar. For an icon 20 wide, its x is 0, at the
    // bar's left end, and the score moves 4 right of the middle to make room.
    scoreIcon->setPosition(engine::Vec2(iconWidth * 0.2f - 4, bar.height / 2));
    scoreBar->addChild(scoreIcon);
    score->setTextColor(engine::Color4B::WHITE);
    score->setPosition(engine::Vec2(bar.width / 2 + iconWidth * 0.2f, bar.height / 2));
    scoreBar->addChild(score);

    PopupParts::growListRow(cell, _listView);
    _listView->pushBackCustomItem(cell);
}

// --- Touches ----------------------------------------------------------------------------------

void ClanJoinPanel::searchCallback(engine::Ref*, engine::ui::Widget::TouchEventType type) {
    if (type != engine::ui::Widget::TouchEventType::ENDED) {
        return;
    }
    // Data, cells and both counters are reset together; a stale _nextRow would make update skip
    // the first clans of the new result.
    _clans.clear();
    _listView->removeAllItems();
    _nextRow = 0;
    _frameTimer = 0;
    fetchClanList();
}

void ClanJoinPanel::profileCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    auto* cell = dynamic_cast<engine::Node*>(sender);
    if (!cell || type != engine::ui::Widget::TouchEventType::ENDED) {
        return;
    }
    const auto index = static_cast<size_t>(cell->getTag());
    // The sign is tested on the tag itself because the cast to an unsigned index would turn a
    // negative tag into a huge number.
    if (cell->getTag() >= 0 && index < _clans.size()) {
        fetchClanDesc(_clans[index].getClanId());
    }
}

}  // namespace Galdora
