/*
 * Shows a clan's members by score and passes taps on to the owner. init picks the clan's holder by
 * flag, then builds the header, the column titles and the rows in turn; a failure in one makes
 * create return null. Each row and control button is entered in _playerIds, and the touch
 * callbacks look the full player id up there. The clan detail is fetched anew through detail() at
 * each use, because the holder outlives the data's validity.
 */
#include "game/clans/clan_layout.h"
#include "game/clans/lists/gd_clan_my_panel.h"

#include <array>

#include "engine/runtime/director.h"
#include "engine/ui/button.h"
#include "engine/ui/layout.h"
#include "game/clans/lists/gd_clan_data_layout.h"
#include "game/core/data/game_helpers.h"
#include "game/core/services/gd_label.h"
#include "game/core/services/user_system.h"

namespace Galdora {

namespace {

using clan_layout::place;

const engine::Size kClanMyListSize(360, 140);
constexpr float kClanMyHeaderY = 190.34f;
// Height of the numbers above the strip's lower edge, not above the header's.
constexpr float kStripTextY = 10.76f;
constexpr float kStripTextSize = 10.8f;
constexpr float kStripMargin = 8;
const engine::Color4B kStripColour(15, 53, 62, 255);
constexpr float kTitlesY = 167.81f;
constexpr float kClanMyTitleSize = 8.25f;
const engine::Color4B kTitleColour(94, 52, 36, 255);
// Columns of the titles on the background, over the rows' columns in the list.
constexpr std::array<float, 4> kTitlesX = {84.36f, 174.36f, 225, 314.8f};
constexpr uint8_t kClanMyOwnRowOpacity = 170;
constexpr const char* kRankBackFrame = "GDCS_rankBack.png";
constexpr const char* kControlFrame = "GDCS_leaderControlPanel.png";
constexpr const char* kClanMyClanScoreFrame = "CA_Clan_logo.png";
const engine::Vec2 kClanMyRankPosition(12.5f, 10.38f);
const engine::Vec2 kClanMyNamePosition(26.18f, 9.19f);
// Row x plus the list's left edge, 24.36, gives the title's x on the background: 150 + 24.36 =
// 174.36 for the level. Move a column and its title together.
const engine::Vec2 kClanMyLevelPosition(150, 9.19f);
const engine::Vec2 kRolePosition(200.6f, 9.19f);
const engine::Vec2 kClanMyScorePosition(290.42f, 9.19f);
const engine::Vec2 kClanMyScoreIconPosition(318, 10.38f);
const engine::Vec2 kClanMyControlPosition(240.5f, 10.38f);
constexpr float kControlOffsetX = 55.8f;
// Used with half the visible height added: at a height of 360 the two 180s cancel and the result
// is 77.89 above the button.
constexpr float kControlOffsetY = 77.89f - 180;

gdLabel* clanMyRowLabel(const std::string& text, float size) {
    return gdLabel::create(text, size, LabelStyle::FirstPlain);
}

}  // namespace

GDClanMyPanel* GDClanMyPanel::create(GDClanDataFlag flag, MemberTap onMemberTap,
                                     Control onControl) {
    return engine::createRef(new GDClanMyPanel(), [&](GDClanMyPanel* panel) {
        return panel->init(flag, std::move(onMemberTap), std::move(onControl));
    });
}

std::string GDClanMyPanel::getRoleKey(GDClanUserRole role) {
    // The pattern is filled with the role's number to give a text key, so a role of value 2
    // becomes GD_CLAN_ROLE_2; the caller looks the text up.
    return GameHelpers::formatLocalized("GD_CLAN_ROLE_%d", static_cast<int>(role));
}

bool GDClanMyPanel::init(GDClanDataFlag flag, MemberTap onMemberTap, Control onControl) {
    _holder = GDClanSystem::getInstance()->getClanDetail(flag);
    _dataFlag = flag;
    _onMemberTap = std::move(onMemberTap);
    _onControl = std::move(onControl);
    // The base init must succeed first, since the three steps below add to _background and _list.
    if (!_holder || !GDClanListViewBase::init(kClanMyListSize, true)) {
        return false;
    }
    GameHelpers::addLocalizedSpriteFrames("CommonAssets");
    return setListHeader() && setListTitles() && setItemsToListView();
}

const GDClanDetail* GDClanMyPanel::detail() const {
    // Null both for a missing holder and for one whose data is no longer valid, so callers need a
    // single check.
    return _holder && _holder->isValid() ? _holder->getData() : nullptr;
}

bool GDClanMyPanel::setListHeader() {
    const GDClanDetail* clan = detail();
    if (!clan) {
        return false;
    }
    // Faction 1 gets the red header and strip; any other value gets the blue ones.
    const bool red = clan->faction == 1;
    auto* header =
        engine::Sprite::createWithSpriteFrameName(red ? "GDCS_redHeader.png" : "GDCS_blueHeader.png");
    auto* strip = engine::Sprite::createWithSpriteFrameName(red ? "GDCS_redFaction.png"
                                                                : "GDCS_blueFaction.png");
    if (!header || !strip) {
        return false;
    }
    place(_background, header,
          engine::Vec2(_background->getContentSize().width / 2, kClanMyHeaderY));
    // The faction strip sits in the header; the clan's numbers run across the header over it.
    const engine::Size headerSize = header->getContentSize();
    place(header, strip, engine::Vec2(headerSize.width / 2, headerSize.height / 2));
    // The strip is centred in the header, so half the height difference is its lower edge. A
    // header 30 high with a strip 20 high gives 5 + 10.76 = 15.76.
    const float textY = (headerSize.height - strip->getContentSize().height) / 2 + kStripTextY;
    const auto localized = [](const char* key) {
        return std::string(GameHelpers::getLocalString(key));
    };
    // Each localized text is itself the format pattern: it is looked up first and then filled with
    // the clan's number. The order here must match the places below.
    const std::array<std::string, 4> texts = {
        GameHelpers::formatLocalized(localized("GD_CLAN_MEMBER_H"),
                                     static_cast<int>(clan->getUserData().size())),
        GameHelpers::formatLocalized(localized("GD_CLAN_MIN_LEVEL_H"), clan->minLevel),
        GameHelpers::formatLocalized(localized("GD_CLAN_STATE_H"), clan->getClanCity()),
        GameHelpers::formatLocalized(localized("GD_CLAN_SCORE_H"), clan->score),
    };
    const float width = headerSize.width;
    // The outer texts are anchored at their outer edges and grow inwards; the middle two are
    // centred on the thirds. A header 300 wide gives x 8, 100, 200 and 292.
    const std::array<std::pair<float, engine::Vec2>, 4> places = {{
        {kStripMargin, engine::Vec2::ANCHOR_MIDDLE_LEFT},
        {width / 3, engine::Vec2::ANCHOR_MIDDLE},
        {2 * width / 3, engine::Vec2::ANCHOR_MIDDLE},
        {width - kStripMargin, engine::Vec2::ANCHOR_MIDDLE_RIGHT},
    }};
    for (size_t i = 0; i < texts.size(); ++i) {
        gdLabel* label = gdLabel::create(texts[i], kStripTextSize, LabelStyle::FirstPlain);
        if (!label) {
            return false;
        }
        label->setTextColor(kStripColour);
        label->setAnchorPoint(places[i].second);
        // Order 1 keeps the text above the strip, which is a child of the same header.
        place(header, label, engine::Vec2(places[i].first, textY), 1);
    }
    return true;
}

bool GDClanMyPanel::setListTitles() {
    // One key for each x in kTitlesX, in the same order; the loop runs over kTitlesX, so a longer
    // array there would read past these keys.
    const char* keys[] = {"GD_CLAN_NAME", "GD_CLAN_LEVEL", "GD_CLAN_ROLE", "GD_CLAN_SCORE"};
    for (size_t i = 0; i < kTitlesX.size(); ++i) {
        gdLabel* title = gdLabel::createByKey(keys[i], kClanMyTitleSize, LabelStyle::FirstPlain);
        if (!title) {
            return false;
        }
        title->setTextColor(kTitleColour);
        place(_background, title, engine::Vec2(kTitlesX[i], kTitlesY));
    }
    return true;
}

bool GDClanMyPanel::setItemsToListView() {
    const GDClanDetail* clan = detail();
    if (!clan) {
        return false;
    }
    _list->removeAllItems();
    // The map's keys are the addresses of the rows and buttons just removed, so it is emptied
    // along with the list and no old node finds an id.
    _playerIds.clear();
    int rank = 1;
    for (const GDClanUserData& member : clan->getSortedUserDataScore()) {
        // Ranks simply count up, so members with equal scores still get different ranks. A failed
        // row ends the fill, with the rows before it left in the list.
        if (!addChildToList(rank++, member)) {
            return false;
        }
    }
    return true;
}

bool GDClanMyPanel::addChildToList(int rank, const GDClanUserData& member) {
    auto* row = engine::ui::Layout::create();
    auto* back = engine::Sprite::createWithSpriteFrameName(GDClanDataLayout::kRowFrame);
    auto* rankBack = engine::Sprite::createWithSpriteFrameName(kRankBackFrame);
    gdLabel* rankLabel = clanMyRowLabel(std::to_string(rank), 12);
    gdLabel* name = clanMyRowLabel(member.name, 12);
    if (!row || !back || !rankBack || !rankLabel || !name) {
        return false;
    }
    const engine::Size size = back->getContentSize();
    row->setContentSize(size);
    row->setName(member.name);
    // The tag may lose the upper half of the id: 4294967301 becomes 5 in a 32-bit int. The map
    // entry keeps the full value for the callbacks.
    row->setTag(static_cast<int>(member.id));
    _playerIds[row] = member.id;
    place(row, back, engine::Vec2(size.width / 2, size.height / 2));
    const bool isMe = member.id == UserSystem::getInstance()->playerId;
    if (isMe) {
        // Without the cascade the opacity would not reach the row's children, which make up its
        // whole picture. 170 of 255 shows the own row at two thirds.
        row->setCascadeOpacityEnabled(true);
        row->setOpacity(kClanMyOwnRowOpacity);
    } else {
        // Just the other members' rows listen, so a tap on the own row reports nothing.
        row->setTouchEnabled(true);
        row->addTouchEventListener(
            [this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
                userCallbackFunc(sender, type);
            });
    }
    place(row, rankBack, kClanMyRankPosition);
    const engine::Size rankSize = rankBack->getContentSize();
    place(rankBack, rankLabel, engine::Vec2(rankSize.width / 2, rankSize.height / 2));
    name->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE_LEFT);
    place(row, name, kClanMyNamePosition);
    // Labels and icon are created in place, and one that cannot be placed fails the row before it
    // joins the list.
    if (!place(row, clanMyRowLabel(std::to_string(member.level), 12), kClanMyLevelPosition) ||
        !place(row, gdLabel::createByKey(getRoleKey(member.role), 12, LabelStyle::FirstPlain),
               kRolePosition) ||
        !place(row, clanMyRowLabel(std::to_string(member.score), 10), kClanMyScorePosition) ||
        !place(row, engine::Sprite::createWithSpriteFrameName(kClanMyClanScoreFrame),
               kClanMyScoreIconPosition)) {
        return false;
    }
    // Three conditions: the list is the own clan's, the row is another member's, and the clan
    // system allows control over that member's role. A viewed clan's list therefore has no control
    // buttons.
    if (_dataFlag == GDClanDataFlag::ownClan && !isMe &&
        GDClanSystem::getInstance()->isShowControlPanel(member.role)) {
        auto* control =
            engine::ui::Button::create(kControlFrame, "", "", engine::ui::TextureResType::PLIST);
        if (!control) {
            return false;
        }
        control->setTag(static_cast<int>(member.id));
        // The button has its own entry because its callback gets the button as sender, not the
        // row.
        _playerIds[control] = member.id;
        control->addTouchEventListener(
            [this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
                adminControlCallback(sender, type);
            });
        place(row, control, kClanMyControlPosition);
    }
    _list->pushBackCustomItem(row);
    return true;
}

int64_t GDClanMyPanel::getPlayerId(const engine::Node* node) const {
    // Looks the node up by address without reading from it; an unlisted node gives -1, which
    // callers treat as no player.
    const auto found = _playerIds.find(node);
    return found == _playerIds.end() ? -1 : found->second;
}

void GDClanMyPanel::userCallbackFunc(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    auto* row = dynamic_cast<engine::Node*>(sender);
    if (type != engine::ui::Widget::TouchEventType::ENDED || !row || !_onMemberTap) {
        return;
    }
    const int64_t id = getPlayerId(row);
    // The own id is refused here as well as when the row is built. The name passed on is the one
    // stored as the row's node name.
    if (id != -1 && id != UserSystem::getInstance()->playerId) {
        _onMemberTap(id, row->getName());
    }
}

void GDClanMyPanel::adminControlCallback(engine::Ref* sender,
                                         engine::ui::Widget::TouchEventType type) {
    auto* button = dynamic_cast<engine::Node*>(sender);
    const GDClanDetail* clan = detail();
    if (type != engine::ui::Widget::TouchEventType::ENDED || !button || !_onControl || !clan) {
        return;
    }
    const int64_t id = getPlayerId(button);
    // The clan data can change while the rows stay on screen, so membership is checked against the
    // current detail; an id of -1 is meant to end here too.
    if (!clan->isHasMember(id)) {
        return;
    }
    // Role and membership come from the present detail, so the owner gets the current role even if
    // the row shows an earlier one.
    const GDClanUserData member = clan->getUserDataById(id);
    // The button's position is relative to its row, and the row moves as the list scrolls. Going
    // through world space gives the point on the background where the button is now.
    const engine::Vec2 at = _background->convertToNodeSpace(
        button->getParent()->convertToWorldSpace(button->getPosition()));
    const float visibleHeight = engine::Director::getInstance()->getVisibleSize().height;
    // With the button at (240, 100) on the background and a visible height of 360, the owner gets
    // (295.8, 177.89).
    _onControl(engine::Vec2(at.x + kControlOffsetX, visibleHeight / 2 + kControlOffsetY + at.y),
               id, member.role);
}

}  // namespace Galdora
