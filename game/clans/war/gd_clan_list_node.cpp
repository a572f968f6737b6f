/*
 * Shows one clan of a clan war: a header with badge, name, score and totem count over a scrolling
 * list of the members who take part. init builds the main node first, then the list and the header
 * inside it, from the clan detail of the holder and the shared state in GDClanSystem. The same
 * code draws the own clan and, mirrored and with other row contents, the opponent's. Rows and info
 * buttons are entered in _members with player id and name, and the touch callbacks look the sender
 * up there to show a profile or start a fight.
 */
#include "game/clans/war/gd_clan_list_node.h"

#include <algorithm>
#include <string>

#include "engine/actions/composite_actions.h"
#include "engine/actions/interval_actions.h"
#include "engine/scene/sprite.h"
#include "engine/ui/button.h"
#include "game/clans/clan_layout.h"
#include "game/clans/create/gd_clan_badge.h"
#include "game/core/data/game_helpers.h"
#include "game/core/screens/screen_openers.h"
#include "game/core/services/gd_label.h"
#include "game/core/services/user_system.h"

namespace Galdora {

namespace {

using clan_layout::place;
using TouchEventType = engine::ui::Widget::TouchEventType;

const engine::Size kClanListNodeListSize(158, 130);
const engine::Vec2 kClanListNodeListPosition(0, -39.54f);
constexpr float kClanListNodeItemsMargin = 5;
constexpr const char* kSpacerFrame = "GD_CLAN_FIGHT_dummy.png";
constexpr const char* kClanListNodeHeaderFrame = "GD_CLAN_FIGHT_info.png";
const engine::Vec2 kClanListNodeHeaderPosition(0, 56);
const engine::Size kHeaderNameBox(64, 24);
constexpr float kHeaderScoreWidth = 54;
const engine::Color4B kDarkBrown(83, 41, 29, 255);
constexpr float kHeaderBadgeScale = 0.75f;
constexpr float kHeaderTotemScale = 0.6f;
constexpr const char* kClanListNodeRowFrame = "GD_CLAN_FIGHT_brown.png";
constexpr const char* kDoneFrame = "GD_CLAN_FIGHT_green.png";
constexpr const char* kHistoryTwoFrame = "GD_CLAN_FIGHT_purple.png";
constexpr const char* kClanListNodeInfoFrame = "CA_Info_Icon.png";
// The two names are easily mixed up: kLossFrame is drawn for a mark without a loss, kLostFrame for
// one that stands for a counted loss.
constexpr const char* kLossFrame = "GD_CLAN_FIGHT_circle.png";
constexpr const char* kLostFrame = "GD_CLAN_FIGHT_skelet.png";
constexpr const char* kClanListNodeXpFrame = "GD_CLAN_FIGHT_xp.png";
constexpr const char* kClanListNodeScoreFrame = "CA_Clan_logo.png";
constexpr const char* kClanListNodeTotemFrame = "GDCS_totem.png";
constexpr const char* kGreyTotemFrame = "GDCS_totem_gray.png";
constexpr float kRowWidth = 156;
constexpr float kOpponentShift = 6;
const engine::Vec2 kClanListNodeInfoPosition(10, 8);
constexpr float kClanListNodeInfoScale = 0.5f;
constexpr float kInfoZoom = -0.01f;
constexpr uint8_t kOwnRowOpacity = 170;
// One x per loss mark; both lie left of the own clan's names, which start at x 28.
constexpr float kLossMarksX[] = {8.01f, 19.01f};
const engine::Vec2 kOwnTotemPosition(133.72f, 14.51f);
const engine::Vec2 kOpponentTotemPosition(-19.61f, 14.51f);
constexpr float kClanListNodeRowTextSize = 11;
// The name and level stand one over the other, a line of size-11 text apart (a name's
// descenders clear the level's "l").
constexpr float kClanListNodeNameRise = 6;
constexpr float kLevelDrop = 7;
constexpr int kHistoryTwo = 2;
// The values 4 and 5 share the kDoneFrame background.
constexpr int kHistoryDone = 4;
constexpr int kHistoryDoneToo = 5;
constexpr float kPulseWait = 1;
constexpr float kPulseStep = 0.3f;
constexpr float kClanListNodePulseScale = 1.05f;

// Alignment and anchor have to name the same side, so that a text of any length keeps that edge in
// place. Returns null when the label can't be created, which createListItem checks.
gdLabel* rowLabel(const std::string& text, engine::TextHAlignment alignment,
                  const engine::Vec2& anchor) {
    gdLabel* label = gdLabel::create(text, kClanListNodeRowTextSize, LabelStyle::FirstOutline);
    if (label) {
        label->setHorizontalAlignment(alignment);
        label->setAnchorPoint(anchor);
    }
    return label;
}

}  // namespace

GDClanListNode* GDClanListNode::create(bool canFight, GDClanSystem::Holder* holder,
                                       ShowProfile onShowProfile, bool isOwnClan) {
    return engine::createRef(new GDClanListNode(), [&](GDClanListNode* node) {
        return node->init(canFight, holder, std::move(onShowProfile), isOwnClan);
    });
}

bool GDClanListNode::init(bool canFight, GDClanSystem::Holder* holder, ShowProfile onShowProfile,
                          bool isOwnClan) {
    if (!engine::Node::init()) {
        return false;
    }
    _canFight = canFight;
    // The holder is kept as a bare pointer and not owned, so it has to live for as long as
    // detail() may be called.
    _holder = holder;
    _onShowProfile = std::move(onShowProfile);
    _isOwnClan = isOwnClan;
    // The sheets come before the build steps, which look up their frames by name.
    for (const char* sheet : {"GDClan", "GDClanFight", "GDClanInfo", "CommonAssets"}) {
        GameHelpers::addLocalizedSpriteFrames(sheet);
    }
    // The order is fixed: the list and the header are placed in _mainNode, so it has to exist
    // first, and a step that fails stops the ones after it.
    return createMainNode() && createListView() && createHeader();
}

// Null without a holder or with one that isn't valid. The callers take this as an empty clan and
// not as a failure: the list then holds the spacer alone, the header is a bare picture, and init
// still succeeds.
const GDClanDetail* GDClanListNode::detail() const {
    return _holder && _holder->isValid() ? _holder->getData() : nullptr;
}

bool GDClanListNode::createMainNode() {
    if (_mainNode) {
        _mainNode->removeFromParent();
    }
    // The keys are pointers to nodes of the old tree. Kept after its removal, one could match a
    // new node that happens to get the same address and return the wrong player.
    _members.clear();
    _list = nullptr;
    _mainNode = engine::Node::create();
    addChild(_mainNode);
    return true;
}

bool GDClanListNode::createListView() {
    _list = engine::ui::ListView::create();
    auto* spacer =
        engine::ui::Button::create(kSpacerFrame, "", "", engine::ui::TextureResType::PLIST);
    if (!_list || !spacer) {
        return false;
    }
    _list->setDirection(engine::ui::ScrollView::Direction::VERTICAL);
    _list->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
    _list->setContentSize(kClanListNodeListSize);
    _list->setScrollBarEnabled(false);
    _list->setTouchEnabled(true);
    _list->setBounceEnabled(true);
    _list->setItemsMargin(kClanListNodeItemsMargin);
    place(_mainNode, _list, kClanListNodeListPosition);
    // The spacer is the first item, so the first member's row has index 1 in the list.
    _list->pushBackCustomItem(spacer);
    const GDClanDetail* clan = detail();
    if (!clan) {
        return true;
    }
    // How the slots are used in this class: 0 and 1 are compared with member ids of the own and
    // the opponent's clan to place the totem, 2 is the member who may get the grey one, and
    // createHeader reads 3 and 4 as the two totem counts.
    const GDClanSystem::Totems& totems = GDClanSystem::getInstance()->getTotems();
    const int64_t holderId = _isOwnClan ? totems[0] : totems[1];
    for (const GDClanUserData& member : clan->getUserData()) {
        // A null row, as for a member who isn't included in the war, is left out and the list goes
        // on with the next one.
        if (engine::ui::Layout* row = createListItem(member, holderId, totems[2])) {
            _list->pushBackCustomItem(row);
        }
    }
    return true;
}

bool GDClanListNode::createHeader() {
    auto* header =
        place(_mainNode, engine::Sprite::createWithSpriteFrameName(kClanListNodeHeaderFrame),
              kClanListNodeHeaderPosition);
    if (!header) {
        return false;
    }
    const GDClanDetail* clan = detail();
    if (!clan) {
        return true;
    }
    const engine::Size size = header->getContentSize();
    const float middle = size.height / 2;
    const bool own = _isOwnClan;
    GDClanBadge* badge = GDClanBadge::create(clan->flag, clanTypeOf(clan->faction));
    gdLabel* name = gdLabel::create(clan->name, 9.6f, kHeaderNameBox,
                                    own ? engine::TextHAlignment::LEFT
                                        : engine::TextHAlignment::RIGHT,
                                    engine::TextVAlignment::CENTER, LabelStyle::FirstOutline);
    gdLabel* score = gdLabel::create(std::to_string(clan->getClanDeltaScorePerWar()), 10,
                                     engine::Size(kHeaderScoreWidth, 0),
                                     own ? engine::TextHAlignment::RIGHT
                                         : engine::TextHAlignment::LEFT,
                                     engine::TextVAlignment::CENTER, LabelStyle::FirstPlain);
    auto* scoreIcon = engine::Sprite::createWithSpriteFrameName(kClanListNodeScoreFrame);
    if (!badge || !name || !score || !scoreIcon) {
        return false;
    }
    badge->setScale(kHeaderBadgeScale);
    badge->setTouchEnabled(false);
    score->setTextColor(kDarkBrown);
    // The own header runs left to right, the opponent's mirrors it.
    const auto x = [&](float fromLeft) { return own ? fromLeft : size.width - fromLeft; };
    place(header, badge, engine::Vec2(x(18), middle));
    // Half the box width turns the box's left edge into its centre: 36 + 32 = 68 in the own
    // header. The score line does the same with 50 + 27 = 77.
    place(header, name, engine::Vec2(x(36 + kHeaderNameBox.width / 2), middle + 6));
    place(header, scoreIcon, engine::Vec2(x(40), middle - 8));
    place(header, score, engine::Vec2(x(50 + kHeaderScoreWidth / 2), middle - 8));
    // A count of 0 draws neither totem nor number.
    const int totemCount = static_cast<int>(GDClanSystem::getInstance()->getTotems()[own ? 3 : 4]);
    if (totemCount > 0) {
        auto* totem = engine::Sprite::createWithSpriteFrameName(kClanListNodeTotemFrame);
        gdLabel* count = gdLabel::create(GameHelpers::formatLocalized("X%d", totemCount), 9.5f,
                                         LabelStyle::FirstPlain);
        if (!totem || !count) {
            return false;
        }
        totem->setScale(kHeaderTotemScale);
        // Given from the right edge: the totem is 26 from the right in the own header and,
        // mirrored, at x 26 in the opponent's.
        place(header, totem, engine::Vec2(x(size.width - 26), middle));
        count->setName("totemCount");
        place(header, count, engine::Vec2(x(size.width - 12), middle));
    }
    return true;
}

// True once the local player has beaten this member. A fight names its players as first and second
// and its result from the first one's view, so a victory is firstWon with the local player first,
// or firstLost with the member first. Lost fights don't settle anything.
bool GDClanListNode::isSettledOpponent(int64_t memberId) {
    const int64_t me = UserSystem::getInstance()->playerId;
    for (const GDClanWarFightState& fight : GDClanSystem::getInstance()->getClanWarFightList()) {
        if ((fight.firstPlayerId == me && fight.secondPlayerId == memberId &&
             fight.status == GDClanWarFightState::firstWon) ||
            (fight.firstPlayerId == memberId && fight.secondPlayerId == me &&
             fight.status == GDClanWarFightState::firstLost)) {
            return true;
        }
    }
    return false;
}

int GDClanListNode::getLoseTimes(int64_t playerId) {
    // A local copy, so that begin and end below belong to one and the same list.
    const auto fights = GDClanSystem::getInstance()->getClanWarFightList();
    return static_cast<int>(std::count_if(fights.begin(), fights.end(), [&](const auto& fight) {
        // Counts just the fights in which the player is listed first; a fight with the player in
        // second place isn't looked at.
        return fight.firstPlayerId == playerId && fight.status == GDClanWarFightState::firstLost;
    }));
}

engine::ui::Layout* GDClanListNode::createListItem(const GDClanUserData& member,
                                                   int64_t totemHolderId, int64_t greyTotemId) {
    if (!member.warInclude) {
        return nullptr;
    }
    const GDClanSystem* clans = GDClanSystem::getInstance();
    const bool own = _isOwnClan;
    const int history = own ? member.history : 0;
    // History 4 and 5 give the green frame, 2 the purple one, and every other value the brown one.
    // Opponents are treated as history 0 and so are always brown.
    const char* frame = history == kHistoryDone || history == kHistoryDoneToo ? kDoneFrame
                        : history == kHistoryTwo                              ? kHistoryTwoFrame
                                                 : kClanListNodeRowFrame;
    auto* row = engine::ui::Layout::create();
    auto* back = engine::Sprite::createWithSpriteFrameName(own ? frame : kClanListNodeRowFrame);
    if (!row || !back) {
        return nullptr;
    }
    const engine::Size backSize = back->getContentSize();
    row->setContentSize(engine::Size(kRowWidth, backSize.height));
    // The tag holds the id narrowed to int, so the callbacks don't use it and take the full 64-bit
    // id from _members.
    row->setTag(static_cast<int>(member.id));
    _members[row] = {member.id, member.name};
    // The own background is centred in the row at x 78, the opponent's stands 6 further right, at
    // 84.
    place(row, back,
          engine::Vec2(kRowWidth / 2 + (own ? 0 : kOpponentShift), backSize.height / 2));
    // Needs both the caller's permission and the system's check of this member. It decides whether
    // the row reacts to taps at all; what a tap does depends on the clan and is chosen in
    // btnCallback.
    const bool fightable = _canFight && clans->isNextFightValid(member.id);
    if (fightable) {
        row->setTouchEnabled(true);
        row->addTouchEventListener(
            [this](engine::Ref* sender, TouchEventType type) { btnCallback(sender, type); });
    }
    if (member.id == UserSystem::getInstance()->playerId) {
        back->setOpacity(kOwnRowOpacity);
    }
    const float middle = backSize.height / 2;
    const float right = backSize.width - 6;
    const std::string level = std::to_string(member.level);
    gdLabel* name = own ? rowLabel(member.name, engine::TextHAlignment::LEFT,
                                   engine::Vec2::ANCHOR_MIDDLE_LEFT)
                        : rowLabel(member.name, engine::TextHAlignment::RIGHT,
                                   engine::Vec2::ANCHOR_MIDDLE_RIGHT);
    gdLabel* levelLabel =
        own ? rowLabel("lvl " + level, engine::TextHAlignment::LEFT, engine::Vec2::ANCHOR_MIDDLE_LEFT)
            : rowLabel("lvl " + level, engine::TextHAlignment::RIGHT,
                       engine::Vec2::ANCHOR_MIDDLE_RIGHT);
    if (!name || !levelLabel) {
        return nullptr;
    }
    // Own texts start at 28, right of the loss marks; the opponent's end 6 short of the
    // background's right edge.
    place(back, name, engine::Vec2(own ? 28 : right, middle + kClanListNodeNameRise));
    place(back, levelLabel, engine::Vec2(own ? 28 : right, middle - kLevelDrop));

    if (own) {
        // Capped at 2 because there are two marks: one loss turns the first mark, and two or more
        // turn both.
        const int losses = std::min(getLoseTimes(member.id), 2);
        for (int i = 0; i < 2; ++i) {
            auto* mark =
                engine::Sprite::createWithSpriteFrameName(i < losses ? kLostFrame : kLossFrame);
            if (!place(back, mark, engine::Vec2(kLossMarksX[i], middle))) {
                return nullptr;
            }
            // Consecutive tags from kFirstLossMarkTag on tell the two marks apart.
            mark->setTag(kFirstLossMarkTag + i);
        }
        auto* xp = engine::Sprite::createWithSpriteFrameName(kClanListNodeXpFrame);
        gdLabel* delta = gdLabel::create(std::to_string(member.deltaScore), 10, LabelStyle::FirstPlain);
        auto* score = engine::Sprite::createWithSpriteFrameName(kClanListNodeScoreFrame);
        if (!place(back, xp, engine::Vec2(96, middle)) || !place(back, delta, engine::Vec2(108, middle)) ||
            !place(back, score, engine::Vec2(121, middle))) {
            return nullptr;
        }
        if (member.id == totemHolderId &&
            !place(back, engine::Sprite::createWithSpriteFrameName(kClanListNodeTotemFrame),
                   kOwnTotemPosition)) {
            return nullptr;
        }
        return row;
    }

    auto* info = engine::ui::Button::create(kClanListNodeInfoFrame, "", "",
                                            engine::ui::TextureResType::PLIST);
    if (!place(back, info, kClanListNodeInfoPosition)) {
        return nullptr;
    }
    info->setScale(kClanListNodeInfoScale);
    info->setPressedActionEnabled(true);
    info->setZoomScale(kInfoZoom);
    info->setTag(static_cast<int>(member.id));
    info->setName(member.name);
    // The button is entered under the same player as its row, so _members holds two nodes per
    // opponent; findRow relies on their types to tell them apart.
    _members[info] = {member.id, member.name};
    info->addTouchEventListener(
        [this](engine::Ref* sender, TouchEventType type) { showInfoCallback(sender, type); });
    // A beaten opponent stops pulsing but keeps the touch listener set above, as that depends on
    // fightable alone.
    if (fightable && !isSettledOpponent(member.id)) {
        // One round takes 1 + 4 * 0.3 = 2.2 seconds: a pause, then two beats up to 1.05 and back.
        // The background is scaled and not the row, so the row's size in the list stays as it is.
        engine::Action* pulse = engine::RepeatForever::create(
            engine::Sequence::create(engine::DelayTime::create(kPulseWait),
                                     engine::ScaleTo::create(kPulseStep, kClanListNodePulseScale),
                                     engine::ScaleTo::create(kPulseStep, 1),
                                     engine::ScaleTo::create(kPulseStep, kClanListNodePulseScale),
                                     engine::ScaleTo::create(kPulseStep, 1)));
        pulse->setTag(kPulseActionTag);
        back->runAction(pulse);
    }
    const int64_t slotOne = clans->getTotems()[1];
    if (member.id == totemHolderId &&
        !place(back, engine::Sprite::createWithSpriteFrameName(kClanListNodeTotemFrame),
               kOpponentTotemPosition)) {
        return nullptr;
    }
    // Both totems use the same position, so the grey one is drawn only while slot 1 is 0, when no
    // member with a non-zero id can match the coloured one.
    if (slotOne == 0 && member.id == greyTotemId &&
        !place(back, engine::Sprite::createWithSpriteFrameName(kGreyTotemFrame),
               kOpponentTotemPosition)) {
        return nullptr;
    }
    return row;
}

// Works for rows and info buttons alike, and gives -1 for a node that isn't entered.
int64_t GDClanListNode::getPlayerId(const engine::Node* node) const {
    const auto found = _members.find(node);
    return found == _members.end() ? -1 : found->second.first;
}

engine::ui::Layout* GDClanListNode::findRow(int64_t playerId) const {
    for (const auto& [node, member] : _members) {
        // The cast to Layout passes over the info buttons entered with the same id. The const_cast
        // is needed because the map's keys are pointers to const.
        auto* row = dynamic_cast<engine::ui::Layout*>(const_cast<engine::Node*>(node));
        if (row && member.first == playerId) {
            return row;
        }
    }
    return nullptr;
}

void GDClanListNode::btnCallback(engine::Ref* sender, TouchEventType type) {
    auto* row = dynamic_cast<engine::Node*>(sender);
    // A sender of another type gives a null row and is treated like an unknown node, so one test
    // below covers both.
    const auto found = row ? _members.find(row) : _members.end();
    if (type != TouchEventType::ENDED || found == _members.end()) {
        return;
    }
    const auto& [playerId, name] = found->second;
    // The clan shown decides what the tap means: a row of the own clan opens the member's profile,
    // one of the opponent's goes straight to the fight with that player.
    if (_isOwnClan) {
        if (_onShowProfile) {
            _onShowProfile(playerId, name);
        }
        return;
    }
    ScreenOpeners::get().fightSceneLoader(kClanGameType, playerId);
}

void GDClanListNode::showInfoCallback(engine::Ref* sender, TouchEventType type) {
    auto* button = dynamic_cast<engine::Node*>(sender);
    const auto found = button ? _members.find(button) : _members.end();
    // The opponent's profile is reached through this button, because a tap on the row itself
    // starts the fight.
    if (type == TouchEventType::ENDED && found != _members.end() && _onShowProfile) {
        _onShowProfile(found->second.first, found->second.second);
    }
}

}  // namespace Galdora
