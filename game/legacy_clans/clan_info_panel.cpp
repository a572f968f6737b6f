/*
 * Shows one clan as a banner with its statistics and buttons above a list of members, and lets
 * members leave, manage each other or open profiles. Touches lead to a request, often through a
 * confirmation box, and the reply handler updates _details and rebuilds the banner and list from
 * it. Rows are not built at once: queueMembers fills _members and update adds them over several
 * frames. Row tags, button data and the open control row are all indexes into _members, so the
 * list and the control panel must be reset whenever that vector is replaced. The membership itself
 * is kept in ClanSystem, which join and leave replies change before the panel reloads.
 */
#include "game/legacy_clans/clan_info_panel.h"

#include <memory>
#include <string>
#include <utility>

#include "engine/runtime/director.h"
#include "engine/scene/scale9_sprite.h"
#include "engine/scene/sprite.h"
#include "engine/storage/key_value_store.h"
#include "engine/ui/bars.h"
#include "game/core/data/core_hooks.h"
#include "game/core/data/game_helpers.h"
#include "game/core/data/game_options.h"
#include "game/core/data/parser_helper.h"
#include "game/core/screens/screen_openers.h"
#include "game/core/services/gd_label.h"
#include "game/core/services/socket_connection.h"
#include "game/core/services/sound_manager.h"
#include "game/core/services/user_system.h"
#include "game/core/ui/popup_parts.h"
#include "game/fight/rules/game_type.h"
#include "game/legacy_clans/clan_create_panel.h"
#include "game/legacy_clans/clan_flag.h"
#include "game/legacy_clans/clan_system.h"
#include "game/legacy_clans/war_log_scene.h"
#include "game/roosters/rooster_data.h"
#include "game/roosters/rooster_system.h"
#include "game/social/league_system.h"

namespace Galdora {

namespace {

using Role = ClanDetails::RoosterRole;
using JoinState = ClanDetails::RoosterJoinState;
using TouchType = engine::ui::Widget::TouchEventType;

constexpr int kNoAction = ClanMember::kNoAction;
constexpr const char* kClanInfoOpenSound = "NewUI/NU_OpenInfoRoosterClanSFX";
const engine::Size kClanInfoListInset(20, 92);
constexpr float kListShift = 6.52f;
constexpr float kListBottom = 8;
// Banner, in the header's space.
constexpr float kClanInfoHeaderY = 164.05f;
const engine::Vec2 kClanInfoFlagPosition(29.31f, 40.79f);
// 22 points at the banner's scale of 0.8.
constexpr int kClanInfoFlagWidth = 18;
const engine::Vec2 kClanInfoNamePosition(57.89f, 61.03f);
const engine::Vec2 kSignaturePosition(58.12f, 49.33f);
const engine::Vec2 kXpBarPosition(34.66f, 9.84f);
const engine::Vec2 kXpIconPosition(-5.02f, 3.45f);
const engine::Vec2 kLowerButton(151.28f, 15.43f);
const engine::Vec2 kMiddleButton(151.28f, 38.22f);
const engine::Vec2 kMessageAlone(151.28f, 61.74f);
const engine::Vec2 kSettingsPosition(138.89f, 61.74f);
const engine::Vec2 kMessageBesideSettings(163.46f, 61.74f);
// Captions start at the left x and values end at the right one. The six statistics run down in
// steps of 11, from 67.4 to 12.4.
constexpr float kCaptionX = 173.6f;
constexpr float kClanInfoValueX = 306;
constexpr float kFirstStatisticY = 67.4f;
constexpr float kStatisticStep = 11;
// Rows.
constexpr float kPositionX = 19.62f;
// One splitter stands on each side of the badge.
constexpr float kSplitterXs[] = {26.8f, 61.09f};
constexpr float kClanInfoBadgeX = 43.83f;
constexpr float kClanInfoBadgeScale = 0.4f;
constexpr float kLevelX = 100;
const engine::Color4B kClanInfoLevelColour(250, 120, 8, 255);
const engine::Vec2 kClanInfoRoosterNamePosition(195.98f, 25.96f);
const engine::Vec2 kUserNamePosition(195.98f, 14);
const engine::Color4B kUserNameColour(20, 20, 20, 255);
constexpr float kRoleX = 304.82f;
const engine::Color4B kRoleColour(40, 40, 40, 255);
constexpr float kScoreBarX = 283.52f;
constexpr float kScoreTextX = 23.2f;
constexpr float kActionButtonX = 204;
// Control panel.
constexpr int kClanInfoControlZOrder = 10;
const engine::Size kControlSize(60, 73.7f);
const engine::Vec2 kControlPosition(265.98f, 10);
const engine::Vec2 kControlArrowPosition(-1.79f, 20.2f);
// One position for each control button, from top to bottom, in the order of kControlKeys and of a
// member's action slots.
const engine::Vec2 kControlButtonPositions[] = {{30, 58.93f}, {30, 36.85f}, {30, 14.77f}};
constexpr float kControlButtonScale = 0.65f;
constexpr float kControlLabelSize = 11;
// Only the starting captions: popupButtonCallback rewrites the first two for each member, and the
// third stays as it is.
const char* const kControlKeys[] = {"LEADER", "CO_LEADER", "KICK"};
const engine::Vec2 kControlOffset(117.73f, -108.52f);

bool isLeader(Role role) {
    return role == Role::Leader;
}

// Takes the role as the plain integer a member carries; a number that is neither leader nor
// co-leader reads as a member.
const char* roleKey(int role) {
    return role == static_cast<int>(Role::Leader)     ? "LEADER"
           : role == static_cast<int>(Role::CoLeader) ? "CO_LEADER"
                                                      : "MEMBER";
}

gdLabel* clanInfoLabel(const std::string& text, float size, const engine::Color4B& colour) {
    gdLabel* result = gdLabel::create(text, size, LabelStyle::FirstPlain);
    if (result) {
        result->setTextColor(colour);
    }
    return result;
}

// The badge of a member: the special level's, its league's, or the unranked one.
std::string badgeFrameOf(const ClanMember& member) {
    // The special level is an exact match, not a minimum, and it wins over a league badge.
    if (member.roosterLevel == GameOptions::getInstance()->getServerOptions().sl1) {
        return "CLAN_MemberSpecialLevel1Badge.png";
    }
    if (member.league > 0) {
        const auto& configs = LeagueSystem::getInstance()->getLeagueConfigs();
        const auto config = configs.find(member.league);
        // An unknown league, an empty config or one without an icon falls through to the unranked
        // badge.
        if (config != configs.end() && config->second && !config->second->getIcon().empty()) {
            return config->second->getIcon();
        }
    }
    return "LEAGUE_UnrangedBadge.png";
}

}  // namespace

// Confirmation boxes hold their own share of this flag, so they can still read it after the panel
// is gone and then do nothing.
ClanInfoPanel::~ClanInfoPanel() {
    *_alive = false;
}

// With a null home, boxes and further panels open on this panel instead of the home screen.
ClanInfoPanel* ClanInfoPanel::create(IClanHome* home, const ClanDetails& details, bool canJoin,
                                     bool myClanMode, RoosterRole viewerRole,
                                     ChangeCallback onChange) {
    return engine::createRef(new ClanInfoPanel(), [&](ClanInfoPanel* panel) {
        return panel->init(home, details, canJoin, myClanMode, viewerRole, std::move(onChange));
    });
}

// --- Who may do what --------------------------------------------------------------------------

std::array<int, 3> ClanInfoPanel::actionsFor(RoosterRole viewer, int memberRole, bool ownRooster,
                                             bool myClanMode) {
    // The slots belong to the control buttons from top to bottom: leader, co-leader, kick. A slot
    // of kNoAction hides its button. A leader looking at a co-leader gets AssignLeader,
    // DemoteCoLeader and Kick, for example.
    const std::array<int, 3> none{kNoAction, kNoAction, kNoAction};
    if (!myClanMode || ownRooster) {
        return none;
    }
    const bool memberLeader = memberRole == static_cast<int>(Role::Leader);
    const bool memberCoLeader = memberRole == static_cast<int>(Role::CoLeader);
    if (viewer == Role::Leader) {
        if (memberCoLeader) {
            return {AssignLeader, DemoteCoLeader, Kick};
        }
        // Another leader can't be kicked. Rows don't lead here, since hasActionButton gives no
        // button when viewer and member have the same role.
        if (memberLeader) {
            return {AssignLeader, AssignCoLeader, kNoAction};
        }
        return {AssignLeader, AssignCoLeader, Kick};
    }
    // A co-leader manages plain members only: they can be raised to co-leader or kicked, but not
    // made leader.
    if (viewer == Role::CoLeader && !memberLeader && !memberCoLeader) {
        return {kNoAction, AssignCoLeader, Kick};
    }
    return none;
}

// Roles are compared as integers, so a co-leader gets no button on another co-leader's row. A
// leader's row has none for anyone below leader.
bool ClanInfoPanel::hasActionButton(RoosterRole viewer, int memberRole, bool ownRooster,
                                    bool myClanMode) {
    const bool memberLeader = memberRole == static_cast<int>(Role::Leader);
    return myClanMode && viewer != Role::None && !ownRooster &&
           !(memberLeader && !isLeader(viewer)) && static_cast<int>(viewer) != memberRole;
}

// --- Building ---------------------------------------------------------------------------------

bool ClanInfoPanel::init(IClanHome* home, const ClanDetails& details, bool canJoin, bool myClanMode,
                         RoosterRole viewerRole, ChangeCallback onChange) {
    if (!PopupPanel::init(POPUP_TYPE_CLAN_INFO, !myClanMode, false)) {
        return false;
    }
    // The state is stored before anything is built, because setBanner reads the mode and the rows
    // read the viewer's role.
    _home = home;
    _details = details;
    _canJoin = canJoin;
    _myClanMode = myClanMode;
    _viewerRole = viewerRole;
    _onChange = std::move(onChange);
    setBlur(true);
    setPosEnable(true, 10, 2);
    // The sheets have to be loaded before the control panel and the banner look up their frames by
    // name.
    PopupParts::loadSheets({"MainMenuPopup", "ClanPanelInfo", "LeaguePanel", "SharedPopup",
                            "Buttons", "CommonAssets"});

    _listView = engine::ui::ListView::create();
    if (!_listView || !buildControlPanel()) {
        return false;
    }
    const engine::Size listSize(_frameSize.width - kClanInfoListInset.width,
                                _frameSize.height - kClanInfoListInset.height);
    _listView->setContentSize(listSize);
    // The list is centred with half of kListShift added: in a frame 340 wide it is 320 wide and
    // starts at (20 + 6.52) / 2 = 13.26.
    _listView->setPosition(
        engine::Vec2((_frameSize.width - listSize.width + kListShift) / 2, kListBottom));
    _listView->setDirection(engine::ui::ScrollView::Direction::VERTICAL);
    _listView->setBounceEnabled(true);
    _listView->setScrollBarEnabled(false);
    _frame->addChild(_listView);

    // Another clan, or one whose request is pending, is shown at once from the details passed in.
    // The player's own clan is asked from the server first, so the banner and rows appear only
    // when that reply arrives.
    if (!_myClanMode || _details.userStats == JoinState::Pending) {
        setBanner(_details, _canJoin);
        queueMembers();
    } else {
        refreshData();
    }
    return true;
}

// Builds one hidden control panel that all rows share; popupButtonCallback sets it up for a member
// each time it opens. Its layer covers the visible screen, so a touch beside the buttons lands on
// the layer and closes the panel.
bool ClanInfoPanel::buildControlPanel() {
    _controlLayer = engine::ui::Layout::create();
    auto* background = engine::Scale9Sprite::createWithSpriteFrameName("CI_ControlPanel.png");
    auto* arrow = engine::Sprite::createWithSpriteFrameName("CI_ControlPanel_Arrow.png");
    if (!_controlLayer || !background || !arrow) {
        return false;
    }
    const auto* director = engine::Director::getInstance();
    _controlLayer->setContentSize(director->getVisibleSize());
    _controlLayer->setPosition(director->getVisibleOrigin());
    _controlLayer->setTouchEnabled(true);
    _controlLayer->addTouchEventListener([this](engine::Ref*, TouchType type) {
        if (type == TouchType::ENDED) {
            hideControlPanel();
        }
    });
    _controlLayer->setVisible(false);
    addChild(_controlLayer, kClanInfoControlZOrder);
    background->setContentSize(kControlSize);
    // Anchored at the bottom left, the background is placed by that corner, and the arrow and
    // button positions count from it.
    background->setAnchorPoint(engine::Vec2::ZERO);
    background->setPosition(kControlPosition);
    _controlLayer->addChild(background);
    arrow->setPosition(kControlArrowPosition);
    background->addChild(arrow);
    for (size_t i = 0; i < _controlButtons.size(); ++i) {
        auto* button =
            engine::ui::Button::create("BUTTON_N1.png", "", "", engine::ui::TextureResType::PLIST);
        _controlLabels[i] =
            button ? PopupParts::addCentredLabel(
                         button, GameHelpers::getLocalString(kControlKeys[i]), kControlLabelSize)
                   : nullptr;
        // The label is null when either it or its button could not be made, so this one test
        // covers both.
        if (!_controlLabels[i]) {
            return false;
        }
        button->setScale(kControlButtonScale);
        button->setPosition(kControlButtonPositions[i]);
        button->addTouchEventListener(
            [this](engine::Ref* sender, TouchType type) { viewCallback(sender, type); });
        background->addChild(button);
        _controlButtons[i] = button;
    }
    return true;
}

// The banner is looked up by tag rather than kept in a field, as setBanner replaces it. Null
// before the first banner and after a failed rebuild.
engine::Node* ClanInfoPanel::getBanner() const {
    return _frame->getChildByTag(kBannerTag);
}

void ClanInfoPanel::setBanner(const ClanDetails& details, bool canJoin) {
    // The old banner goes first, so a missing picture below leaves the panel without a banner
    // rather than with outdated figures.
    _frame->removeChildByTag(kBannerTag);
    PopupParts::loadSheets({"Clan"});
    auto* header = engine::Sprite::createWithSpriteFrameName("CI_Header.png");
    ClanFlag* flag = ClanFlag::create();
    gdLabel* name =
        gdLabel::create(GameHelpers::getStringByNumber(details.name, 0, 14, true, false), 9.4f,
                        engine::Size(64, 14), engine::TextHAlignment::LEFT,
                        engine::TextVAlignment::CENTER, LabelStyle::FirstPlain);
    gdLabel* signature =
        gdLabel::create(details.signature, 8, engine::Size(64, 39), engine::TextHAlignment::LEFT,
                        engine::TextVAlignment::TOP, LabelStyle::FirstPlain);
    auto* emptyBar = engine::Sprite::createWithSpriteFrameName("CI_Emptybar.png");
    auto* fill =
        engine::ui::LoadingBar::create("CI_Fillbar.png", engine::ui::TextureResType::PLIST);
    auto* xpIcon = engine::Sprite::createWithSpriteFrameName("CA_ClanXp.png");
    // Nothing has been attached up to here, so a missing part can't leave half a banner behind.
    if (!header || !flag || !name || !signature || !emptyBar || !fill || !xpIcon) {
        return;
    }
    header->setPosition(engine::Vec2(_frameSize.width / 2, kClanInfoHeaderY));
    _frame->addChild(header, 1, kBannerTag);

    flag->updatePresentation(details.icon, details.xpBar[0], kClanInfoFlagWidth);
    flag->setPosition(kClanInfoFlagPosition);
    header->addChild(flag);
    // The name starts where the signature under it starts, right of the flag.
    name->setAnchorPoint(engine::Vec2(0, 0.5f));
    name->setPosition(kClanInfoNamePosition);
    header->addChild(name);
    signature->setTextColor(engine::Color4B::BLACK);
    signature->setAnchorPoint(engine::Vec2(0, 1));
    signature->setPosition(kSignaturePosition);
    header->addChild(signature);

    emptyBar->setPosition(kXpBarPosition);
    header->addChild(emptyBar);
    // The four numbers are the level, the experience, the level's start and its end. With {5, 150,
    // 100, 300} the flag shows 5 and the bar fills to 50 / 200, or 25 percent. When start and end
    // are equal, the bar is full, which also avoids dividing by zero.
    const auto& xp = details.xpBar;
    const double span = static_cast<double>(xp[3]) - xp[2];
    fill->setPercent(
        span == 0 ? 100.0f : static_cast<float>((static_cast<double>(xp[1]) - xp[2]) / span * 100));
    const engine::Size barSize = emptyBar->getContentSize();
    fill->setPosition(engine::Vec2(barSize.width / 2, barSize.height / 2));
    emptyBar->addChild(fill);
    xpIcon->setPosition(kXpIconPosition);
    emptyBar->addChild(xpIcon);

    // Adds one button to the header and ties it to the given member function. A button that can't
    // be made is left out while the rest of the banner stays. The inner lambda copies the handler,
    // because it outlives this call.
    const auto addButton = [&](const char* frame, const char* key, const engine::Vec2& position,
                               void (ClanInfoPanel::*handler)(engine::Ref*, TouchType)) {
        auto* button = engine::ui::Button::create(frame, "", "", engine::ui::TextureResType::PLIST);
        if (!button) {
            return;
        }
        if (key) {
            PopupParts::addCentredLabel(button, GameHelpers::getLocalString(key));
        }
        button->setPosition(position);
        button->addTouchEventListener([this, handler](engine::Ref* sender, TouchType type) {
            (this->*handler)(sender, type);
        });
        header->addChild(button);
    };
    // A full clan shows no join button even to a player who could join.
    if (canJoin && details.memberCount < GameOptions::getInstance()->getClanMemberLimit()) {
        addButton("BUTTON_N1.png", "JOIN", kLowerButton, &ClanInfoPanel::joinButtonCallback);
    }
    if (_myClanMode) {
        // While a request is pending, the only member button is this one, and it takes the same
        // path as leaving.
        if (details.userStats == JoinState::Pending) {
            addButton("BUTTON_N2.png", "PENDING", kLowerButton, &ClanInfoPanel::leaveClanCallback);
        } else {
            const Role role = details.userRole;
            if (role == Role::Leader) {
                addButton("CI_Setting.png", nullptr, kSettingsPosition,
                          &ClanInfoPanel::editClanCallback);
            }
            // The message button moves right for a leader, from 151.28 to 163.46, because the
            // settings button shares its line.
            if (role == Role::Leader || role == Role::CoLeader) {
                addButton("CI_Msg.png", nullptr,
                          role == Role::Leader ? kMessageBesideSettings : kMessageAlone,
                          &ClanInfoPanel::messageCallback);
            }
            addButton("BUTTON_N2.png", "LEAVE", kMiddleButton, &ClanInfoPanel::leaveClanCallback);
            addButton("BUTTON_N1.png", "WAR_LOG", kLowerButton, &ClanInfoPanel::warLogCallback);
        }
    }

    // The flavor changes only the caption; the value is cityText either way.
    const bool regional = GameOptions::getInstance()->getFlavor() == 1;
    const std::pair<const char*, std::string> statistics[] = {
        {"TOTAL_SCORE", std::to_string(details.totalScore)},
        {"HIGHEST_ROOSTER_LEVEL", std::to_string(details.maxRoosterLevel)},
        {"MEMBERS", std::to_string(details.memberCount)},
        {"MIN_LVL_TO_JOIN", std::to_string(details.minLevel)},
        {regional ? "CITY" : "COUNTRY", details.cityText},
        {"WAR_WON", std::to_string(details.wins)}};
    float y = kFirstStatisticY;
    for (const auto& [key, value] : statistics) {
        gdLabel* caption =
            clanInfoLabel(GameHelpers::getLocalString(key), 8, engine::Color4B::WHITE);
        gdLabel* shown = clanInfoLabel(value, 8, engine::Color4B::WHITE);
        if (caption && shown) {
            caption->setAnchorPoint(engine::Vec2(0, 0.5f));
            caption->setPosition(engine::Vec2(kCaptionX, y));
            header->addChild(caption);
            shown->setAnchorPoint(engine::Vec2(1, 0.5f));
            shown->setPosition(engine::Vec2(kClanInfoValueX, y));
            header->addChild(shown);
        }
        // The step is taken even when a label is missing, so the other statistics keep their
        // lines.
        y -= kStatisticStep;
    }
}

// --- Member rows ------------------------------------------------------------------------------

void ClanInfoPanel::queueMembers() {
    // A copy, because building a row writes the member's actions into it. Existing rows are not
    // removed here, so a caller that has some must empty the list first.
    _members = _details.members;
    _shown = 0;
}

// Spreads the cost of building rows over frames. The timer counts only while members are waiting,
// so 30 members take 60 frames once the start delay has run out.
void ClanInfoPanel::update(float dt) {
    PopupPanel::update(dt);
    if (_startDelay > 0) {
        _startDelay -= dt;
        // Even the frame in which the delay runs out adds nothing; rows begin with a later one.
        return;
    }
    // One row every second frame.
    if (_shown >= _members.size() || ++_rowTimer % 2 != 0) {
        return;
    }
    // The member is passed by reference so that the row can store its actions. The count goes up
    // even if the row could not be built, so a faulty one is passed over instead of being tried
    // again forever.
    addChildToList(static_cast<int>(_shown), _members[_shown]);
    ++_shown;
}

// The value -1 means that there is no current rooster; the join and leave requests test for it and
// send nothing.
int64_t ClanInfoPanel::currentRoosterId() const {
    const RoosterData* rooster = RoosterSystem::getInstance()->getCurrentRoosterData();
    return rooster ? rooster->getId() : -1;
}

// Builds one row and fixes what the viewer may do with that member. The index is the member's
// place in _members and is what touches report back, while the number shown is _position, which
// grows only when a row is really built.
void ClanInfoPanel::addChildToList(int index, ClanMember& member) {
    auto* background = engine::Scale9Sprite::createWithSpriteFrameName("SP_Container.png");
    auto* row = engine::ui::Layout::create();
    auto* badge = engine::Sprite::createWithSpriteFrameName(badgeFrameOf(member));
    auto* scoreBar = engine::Sprite::createWithSpriteFrameName("Medal_Bar.png");
    auto* scoreIcon = engine::Sprite::createWithSpriteFrameName("CA_Score.png");
    gdLabel* position = clanInfoLabel(std::to_string(_position), 11, engine::Color4B::WHITE);
    gdLabel* level = clanInfoLabel(GameHelpers::formatLocalized(" lvl %d", member.roosterLevel), 9,
                                   kClanInfoLevelColour);
    gdLabel* roosterName = clanInfoLabel(member.roosterName, 9, engine::Color4B::WHITE);
    gdLabel* userName = clanInfoLabel(member.userName, 10, kUserNameColour);
    gdLabel* role =
        clanInfoLabel(GameHelpers::getLocalString(roleKey(member.role)), 7, kRoleColour);
    gdLabel* score = clanInfoLabel(std::to_string(member.roosterScore), 7, engine::Color4B::WHITE);
    // The badge is left out of this test: its name may come from a league's configuration, and a
    // row without a badge is still useful.
    if (!background || !row || !scoreBar || !scoreIcon || !position || !level || !roosterName ||
        !userName || !role || !score) {
        return;
    }
    const engine::Size size = background->getContentSize();
    const float middle = size.height / 2;
    ++_position;
    row->setContentSize(size);
    // The tag is how profileCallback finds the member when the row is touched.
    row->setTag(index);
    row->setTouchEnabled(true);
    row->addTouchEventListener(
        [this](engine::Ref* sender, TouchType type) { profileCallback(sender, type); });
    background->setPosition(engine::Vec2(size.width / 2, middle));
    row->addChild(background);
    position->setPosition(engine::Vec2(kPositionX, middle));
    row->addChild(position);
    for (float x : kSplitterXs) {
        if (auto* splitter = engine::Sprite::createWithSpriteFrameName("CI_Spliter.png")) {
            splitter->setPosition(engine::Vec2(x, middle));
            row->addChild(splitter);
        }
    }
    if (badge) {
        badge->setScale(kClanInfoBadgeScale);
        badge->setPosition(engine::Vec2(kClanInfoBadgeX, middle));
        row->addChild(badge);
    }
    level->setPosition(engine::Vec2(kLevelX, middle));
    row->addChild(level);
    roosterName->setPosition(kClanInfoRoosterNamePosition);
    row->addChild(roosterName);
    userName->setPosition(kUserNamePosition);
    row->addChild(userName);
    role->setPosition(engine::Vec2(kRoleX, middle));
    row->addChild(role);
    scoreBar->setPosition(engine::Vec2(kScoreBarX, middle));
    row->addChild(scoreBar);
    const engine::Size bar = scoreBar->getContentSize();
    scoreIcon->setPosition(engine::Vec2(scoreIcon->getContentSize().width / 2, bar.height / 2));
    scoreBar->addChild(scoreIcon);
    score->setPosition(engine::Vec2(kScoreTextX, bar.height / 2));
    scoreBar->addChild(score);

    // The player's own row gets neither an action button nor actions. Without a current rooster
    // the id is -1.
    const bool own = member.roosterId == currentRoosterId();
    if (hasActionButton(_viewerRole, member.role, own, _myClanMode)) {
        auto* action = engine::ui::Button::create("CI_PopUpBotton.png", "", "",
                                                  engine::ui::TextureResType::PLIST);
        if (action) {
            action->setTag(index);
            action->setPosition(engine::Vec2(kActionButtonX, middle));
            // The lambda keeps the index itself, so it does not depend on the sender.
            action->addTouchEventListener([this, index](engine::Ref*, TouchType type) {
                if (type == TouchType::ENDED) {
                    popupButtonCallback(index);
                }
            });
            row->addChild(action);
        }
    }
    // Only leaders and co-leaders have actions; for other viewers each slot is cleared. The result
    // is stored with the member, where popupButtonCallback reads it to set up the shared buttons.
    const bool manages =
        _myClanMode && (_viewerRole == Role::Leader || _viewerRole == Role::CoLeader);
    member.actions = manages ? actionsFor(_viewerRole, member.role, own, _myClanMode)
                             : std::array<int, 3>{kNoAction, kNoAction, kNoAction};
    PopupParts::growListRow(row, _listView);
    _listView->pushBackCustomItem(row);
}

// --- Control panel ----------------------------------------------------------------------------

bool ClanInfoPanel::isControlPanelShown() const {
    return _controlLayer->isVisible();
}

// Undoes all that popupButtonCallback sets on opening: the list must take touches again, and -1
// matches no row, so the same row can be opened anew.
void ClanInfoPanel::hideControlPanel() {
    _controlLayer->setVisible(false);
    _openControlRow = -1;
    _listView->setTouchEnabled(true);
}

void ClanInfoPanel::popupButtonCallback(int index) {
    if (index < 0 || static_cast<size_t>(index) >= _members.size()) {
        return;
    }
    // A second press on the same row's button closes the panel.
    if (index == _openControlRow) {
        hideControlPanel();
        return;
    }
    const ClanMember& member = _members[static_cast<size_t>(index)];
    for (size_t i = 0; i < _controlButtons.size(); ++i) {
        engine::ui::Button* button = _controlButtons[i];
        const int action = member.actions[i];
        button->setVisible(action != kNoAction);
        button->setTag(action);
        // The index itself is stored in the pointer's bits, so row 3 is the pointer value 3. It is
        // not an address and must not be followed; viewCallback casts it back and takes the action
        // from the tag.
        button->setUserData(reinterpret_cast<void*>(static_cast<intptr_t>(index)));
    }
    // The first two captions name the role the member would change to, so a co-leader's second
    // button reads as member and goes with DemoteCoLeader.
    _controlLabels[0]->setString(GameHelpers::getLocalString(
        member.role == static_cast<int>(Role::Leader) ? "MEMBER" : "LEADER"));
    _controlLabels[1]->setString(GameHelpers::getLocalString(
        member.role == static_cast<int>(Role::CoLeader) ? "MEMBER" : "CO_LEADER"));
    _openControlRow = index;
    _controlLayer->setVisible(true);
    // Keeps the list from scrolling away under the open panel; hideControlPanel turns its touches
    // on again.
    _listView->setTouchEnabled(false);
}

void ClanInfoPanel::viewCallback(engine::Ref* sender, TouchType type) {
    auto* button = dynamic_cast<engine::ui::Button*>(sender);
    if (!button || type != TouchType::ENDED) {
        return;
    }
    const auto index = static_cast<size_t>(reinterpret_cast<intptr_t>(button->getUserData()));
    const int action = button->getTag();
    hideControlPanel();
    // The list may have become shorter since the panel was opened. A negative index would have
    // become a huge unsigned number and is refused here too.
    if (index >= _members.size()) {
        return;
    }
    // The id is kept rather than the index, because the list can be rebuilt while the confirmation
    // box is open. Then sendLeaderAction reads it once the player agrees.
    _selectedRooster = _members[index].roosterId;
    switch (action) {
        case AssignLeader:
            // The argument is the number sent to the server: 4 makes a leader, 5 a co-leader, 3
            // kicks and 6 demotes a co-leader. These differ from the action values in the button
            // tags.
            confirm("CLAN_ASSIGN_LEADER", [this] { sendLeaderAction(4); });
            break;
        case AssignCoLeader:
            confirm("CLAN_ASSIGN_COLEADER", [this] { sendLeaderAction(5); });
            break;
        case Kick:
            // Kicking is possible only with war status 1; with another status the player gets an
            // error and no request is made.
            if (_details.warStatus != 1) {
                CoreHooks::get().showError(GameHelpers::getLocalString("CLAN_LEAVE_WAR"));
                break;
            }
            confirm("CLAN_KICK", [this] { sendLeaderAction(3); });
            break;
        case DemoteCoLeader:
            confirm("CLAN_DEMOTE_COLEADER", [this] { sendLeaderAction(6); });
            break;
        default:
            break;
    }
}

// --- Boxes ------------------------------------------------------------------------------------

LayerExtension* ClanInfoPanel::boxHost() {
    // Prefers the home screen and falls back to this panel when there is no home or it has no
    // screen. Callers compare the result with this to tell the two cases apart.
    LayerExtension* home = _home ? _home->getHomeScreen() : nullptr;
    return home ? home : this;
}

void ClanInfoPanel::pushBox(MessageBoxPopup* box) {
    if (box) {
        boxHost()->pushPopup(box);
    }
}

void ClanInfoPanel::confirm(const std::string& textKey, std::function<void()> action) {
    // The box may stay on the home screen after this panel has gone: its button acts only
    // while the panel exists and is shown. A flag rather than a reference to the panel, so
    // that a box on the panel itself does not keep the panel alive.
    std::shared_ptr<bool> alive = _alive;
    MessageBoxPopup* box = MessageBoxPopup::create(
        GameHelpers::getLocalString("ARE_YOU_SURE"), GameHelpers::getLocalString(textKey.c_str()),
        [this, alive, action](engine::Ref*) {
            // The flag has to be tested first: once the panel is gone, getParent would read freed
            // memory. The parent test then covers a panel that exists but has been taken off the
            // screen.
            if (*alive && getParent()) {
                action();
            }
        },
        [](engine::Ref*) {}, ButtonType::Positive, ButtonType::Negative, {},
        LabelStyle::FirstPlain);
    pushBox(box);
}

// --- Touches ----------------------------------------------------------------------------------

void ClanInfoPanel::joinButtonCallback(engine::Ref*, TouchType type) {
    if (type == TouchType::ENDED) {
        fetchJoinRequest();
    }
}

void ClanInfoPanel::leaveClanCallback(engine::Ref*, TouchType type) {
    if (type != TouchType::ENDED) {
        return;
    }
    // The war holds back only a player in the Initial state, so a pending request can be withdrawn
    // whatever the war status is.
    if (_details.warStatus != 1 && _details.userStats == JoinState::Initial) {
        CoreHooks::get().showError(GameHelpers::getLocalString("CLAN_LEAVE_WAR"));
        return;
    }
    // The last member gets a different warning text, but both texts lead to the same leave
    // request.
    const bool lastMember = _details.userStats != JoinState::Pending && _details.memberCount == 1;
    confirm(lastMember ? "CLAN_LAST_MEMBER_LEAVE" : "CLAN_LEAVE_CONFIRMATION",
            [this] { fetchLeaveRequest(); });
}

void ClanInfoPanel::warLogCallback(engine::Ref*, TouchType type) {
    if (type != TouchType::ENDED) {
        return;
    }
    if (WarLogScene* log = WarLogScene::create(_details.clanId, this)) {
        // When the log opens on this panel, which has set its own blur, the log's is turned off.
        if (boxHost() == this) {
            log->setBlur(false);
        }
        boxHost()->pushPopup(log);
    }
}

void ClanInfoPanel::editClanCallback(engine::Ref*, TouchType type) {
    if (type != TouchType::ENDED) {
        return;
    }
    // The edit panel is handed the address of _details, not a copy, and that address is valid only
    // while this panel exists.
    if (ClanCreatePanel* edit = ClanCreatePanel::create(_home, &_details, this)) {
        if (boxHost() == this) {
            edit->setBlur(false);
        }
        boxHost()->pushPopup(edit);
    }
}

void ClanInfoPanel::messageCallback(engine::Ref*, TouchType type) {
    if (type == TouchType::ENDED) {
        ScreenOpeners::get().sendMessagePopup(this, 0, "", true);
    }
}

void ClanInfoPanel::profileCallback(engine::Ref* sender, TouchType type) {
    auto* row = dynamic_cast<engine::Node*>(sender);
    // The negative tag is ruled out before the cast to an unsigned type, and the size test covers
    // a row that outlived its member.
    if (!row || type != TouchType::ENDED || row->getTag() < 0 ||
        static_cast<size_t>(row->getTag()) >= _members.size()) {
        return;
    }
    fetchUserRoosters(_members[static_cast<size_t>(row->getTag())].roosterId);
}

void ClanInfoPanel::onEnter() {
    PopupPanel::onEnter();
    // The opening sound belongs to the player's own clan; looking at another clan is silent.
    if (_myClanMode) {
        SoundManager::playSound(kClanInfoOpenSound);
    }
}

// --- Requests ---------------------------------------------------------------------------------

void ClanInfoPanel::fetchJoinRequest() {
    const int64_t rooster = currentRoosterId();
    if (rooster < 0) {
        return;
    }
    rapidjson::Document body(rapidjson::kObjectType);
    body.AddMember("RoosterId", rooster, body.GetAllocator());
    body.AddMember("ClanId", _details.clanId, body.GetAllocator());
    sendRequest(kJoinApi, body, true);
}

void ClanInfoPanel::fetchLeaveRequest() {
    const int64_t rooster = currentRoosterId();
    if (rooster < 0) {
        return;
    }
    rapidjson::Document body(rapidjson::kObjectType);
    body.AddMember("RoosterId", rooster, body.GetAllocator());
    sendRequest(kLeaveApi, body, true);
}

// Sends the confirmed change for the member in _selectedRooster, so viewCallback must have set
// that first.
void ClanInfoPanel::sendLeaderAction(int action) {
    rapidjson::Document body(rapidjson::kObjectType);
    const std::string& player = UserSystem::getInstance()->playerIdText;
    // The text is copied into the document's own memory, so the body does not depend on the
    // player's string staying unchanged.
    body.AddMember("UserId", rapidjson::Value(player.c_str(), body.GetAllocator()),
                   body.GetAllocator());
    body.AddMember("RoosterId", _selectedRooster, body.GetAllocator());
    body.AddMember("Action", action, body.GetAllocator());
    sendRequest(kActionApi, body, true);
}

// The clan's id travels in the path, such as "/12" for clan 12, and the body stays an empty
// object. Without a positive id nothing is asked.
void ClanInfoPanel::fetchClanInfo() {
    if (_details.clanId <= 0) {
        return;
    }
    rapidjson::Document body(rapidjson::kObjectType);
    sendRequest(kInfoApi, body, false, "/" + std::to_string(_details.clanId));
}

void ClanInfoPanel::fetchMyClan() {
    const int64_t legacyClan = ClanSystem::getInstance()->clanId;
    // The player's own request needs an accepted membership. With no clan stored, or while the
    // join is pending, the general clan information is fetched instead.
    if (legacyClan <= 0 || _details.userStats == JoinState::Pending) {
        fetchClanInfo();
        return;
    }
    rapidjson::Document body(rapidjson::kObjectType);
    sendRequest(kMyClanApi, body, false,
                "/" + UserSystem::getInstance()->playerIdText + "/" + std::to_string(legacyClan));
}

// The reply carries all of that player's roosters, and sendRequestSuccedded opens the public
// profile with them.
void ClanInfoPanel::fetchUserRoosters(int64_t roosterId) {
    rapidjson::Document body(rapidjson::kObjectType);
    body.AddMember("id", roosterId, body.GetAllocator());
    sendRequest(kRoostersApi, body, true);
}

// The mode is read at the time of the call, so a leave reply that has cleared it reloads the clan
// as an outsider sees it.
void ClanInfoPanel::refreshData() {
    if (_myClanMode) {
        fetchMyClan();
    } else {
        fetchClanInfo();
    }
}

// Rebuilds the whole panel from _details, which must be up to date by now. The row number restarts
// at 1 and the timer at 0 along with the emptied list. Closing the control panel matters because
// its open row is an index into the old members.
void ClanInfoPanel::refreshClanInfoPanel(RoosterRole viewerRole) {
    _viewerRole = viewerRole;
    _rowTimer = 0;
    _position = 1;
    _listView->removeAllItems();
    // Joining is offered when the player has no clan now, whatever the panel was opened with.
    setBanner(_details, ClanSystem::getInstance()->clanId < 1);
    queueMembers();
    hideControlPanel();
}

void ClanInfoPanel::changed() {
    // The callback is optional, so an empty one must not be called.
    if (_onChange) {
        _onChange();
    }
}

// --- Replies ----------------------------------------------------------------------------------

void ClanInfoPanel::sendRequestSuccedded(const std::string& apiName,
                                         const rapidjson::Value& reply) {
    // Null when the reply has no "Data". The branches that read it are then passed over, and such
    // a reply goes only to the base class.
    const rapidjson::Value* data = ParserHelper::findMember(reply, "Data");
    ClanSystem* membership = ClanSystem::getInstance();
    if (apiName == kJoinApi) {
        // This branch tells the base class itself and returns early, so the shared call at the end
        // does not handle the reply twice.
        PopupPanel::sendRequestSuccedded(apiName, reply);
        // The new membership is stored first, because the home screen's update and the coming
        // information reply both work from it.
        membership->clanId = _details.clanId;
        if (_home) {
            _home->updateTopBarUI();
            // Permission state 2 means that the clan still has to accept the player, so the home
            // screen is told pending rather than joined.
            _home->setJoinState(_details.permissionState == 2 ? JoinState::Pending
                                                              : JoinState::Joined);
            const int64_t rooster = currentRoosterId();
            // The home screen gets 0, not -1, when there is no current rooster.
            _home->joinClan(_details.clanId, rooster < 0 ? 0 : rooster, Role::None);
        }
        if (SocketConnection* socket = SocketConnection::get()) {
            socket->clanStatusChange();
        }
        _viewerRole = Role::None;
        fetchClanInfo();
        changed();
        // Without a home the panel closes after joining. This comes last, after the callback, as
        // the panel may not outlive it.
        if (!_home) {
            popThis();
        }
        return;
    }
    // Closing is put off until the base class has handled the reply, since popping can end the
    // panel.
    bool closeAfter = false;
    if (apiName == kMyClanApi && data) {
        _details.create(reply, _details.clanId);
        // The viewer's role comes from the reply and must be set before the rows are built, as
        // their buttons and actions depend on it.
        _viewerRole = _details.userRole;
        _listView->removeAllItems();
        _rowTimer = 0;
        _position = 1;
        setBanner(_details, _canJoin);
        queueMembers();
    } else if (apiName == kInfoApi && data) {
        _details.create(reply, -1);
        // Whether this is the player's own clan is decided anew by comparing ids. Both this and
        // the join state are set before the refresh, because setBanner chooses its buttons by
        // them.
        _myClanMode = _details.clanId == membership->clanId;
        _details.userStats = _details.permissionState == 2 ? JoinState::Pending : JoinState::Joined;
        refreshClanInfoPanel(_viewerRole);
    } else if (apiName == kActionApi) {
        // The member list is fetched again rather than changed in place, so roles and rows show
        // what the server holds after the action.
        refreshData();
        changed();
    } else if (apiName == kLeaveApi) {
        // Clearing the id first makes the reload come out right: the information reply then finds
        // that the ids differ, so it drops own-clan mode, and the refreshed banner can offer
        // joining again.
        membership->clanId = -1;
        if (_home) {
            _home->leaveClan();
        }
        // Has to be worked out before the next line clears the mode. A leader's panel closes after
        // leaving; for others it stays open and reloads as another clan's.
        closeAfter = _myClanMode && isLeader(_viewerRole);
        _myClanMode = false;
        if (!closeAfter) {
            refreshData();
        }
        changed();
    } else if (apiName == kRoostersApi && data) {
        // A missing name becomes an empty string, which is stored and shown like any other.
        const std::string name =
            ParserHelper::tryGetValueByKey<std::string>(*data, "UserName").value_or("");
        engine::KeyValueStore::getInstance()->setStringForKey(kOpponentNameKey, name);
        const rapidjson::Value* roosters = ParserHelper::findMember(*data, "Roosters");
        // A player without roosters has no profile to open, so a missing or empty list gives a
        // message instead.
        if (roosters && ParserHelper::getArraySize(*roosters) > 0) {
            ScreenOpeners::get().publicProfileScene(this, *roosters, GameType::Leaderboard, name);
        } else {
            CoreHooks::get().showError(GameHelpers::getLocalString("USER_DOESNT_HAVE_ROOSTER"));
        }
    }
    PopupPanel::sendRequestSuccedded(apiName, reply);
    if (closeAfter) {
        popThis();
    }
}

void ClanInfoPanel::sendRequestFailed(const std::string& apiName, FetchFailCause cause,
                                      const rapidjson::Value& reply) {
    // The base class handles the failure first, because a failed leave then closes the panel.
    // Other failures leave it open with what it shows.
    PopupPanel::sendRequestFailed(apiName, cause, reply);
    if (apiName == kLeaveApi) {
        popThis();
    }
}

}  // namespace Galdora
