/*
 * Builds a clan card from the record in a holder: a top part with name, badge, XP bar and level,
 * and below it one part picked by the state, for claiming and war, for the own clan or for a
 * public view. Role, pending request, rewards and war data come from GDClanSystem and are read
 * while the card is built, so a later change there does not show by itself. Each button and the
 * badge carry a tag, and a finished tap hands that tag and the clan id to the owner's callback;
 * the card sends no request of its own. Afterwards the war backing, the war log button and the
 * cooldown text can be changed through their setters.
 */
#include "game/clans/clan_layout.h"
#include "game/clans/info/gd_clan_info_node.h"

#include <algorithm>
#include <tuple>

#include "engine/actions/composite_actions.h"
#include "engine/actions/interval_actions.h"
#include "game/clans/create/gd_clan_badge.h"
#include "game/core/data/game_configs.h"
#include "game/core/data/game_helpers.h"
#include "game/core/services/user_system.h"

namespace Galdora {

namespace {

using clan_layout::place;

constexpr const char* kClanInfoNodeSheet = "GDClanInfo";
constexpr const char* kLoadBackFrame = "GD_CLAN_INFO_loadBack.png";
constexpr const char* kLoadBarFrame = "GD_CLAN_INFO_loadBar.png";
constexpr const char* kLoadShineFrame = "GD_CLAN_INFO_loadShine.png";
constexpr const char* kClanInfoNodeLevelBackFrame = "GD_CLAN_INFO_clanLevelBack.png";
constexpr const char* kClanInfoNodeGlowFrame = "GD_CLAN_INFO_glow.png";
constexpr const char* kWhiteButtonFrame = "GD_CLAN_INFO_whiteButton.png";
constexpr const char* kWarBackFrame = "GD_CLAN_INFO_warButtonBack.png";
constexpr const char* kWarBackGrayFrame = "GD_CLAN_INFO_warButtonBackGray.png";
constexpr const char* kInWarFrame = "GD_CLAN_INFO_warButton_inWar.png";
constexpr const char* kActiveWarFrame = "GD_CLAN_INFO_warButton_active.png";
constexpr const char* kDescBackFrame = "GD_CLAN_INFO_descBack.png";
constexpr const char* kShortRedButtonFrame = "GD_CLAN_INFO_redButton_short.png";
constexpr const char* kBigGrayButtonFrame = "GD_CLAN_INFO_grayButton_big.png";

const engine::Vec2 kClanInfoNodeNamePosition(0, 118);
const engine::Vec2 kClanInfoNodeBadgePosition(0, 78);
const engine::Vec2 kLoadBackPosition(5, 38);
// Bar and shine are children of the loadBack sprite, so the two positions after this one are in
// that sprite's own space, while this one is relative to the card. The same holds for
// kWarLabelPosition inside the war backing.
const engine::Vec2 kLoadBarPosition(28.23f, 5.19f);
const engine::Vec2 kLoadShinePosition(28.55f, 4.57f);
constexpr float kXpRatioOffset = 15;
const engine::Vec2 kLevelBackPosition(-25, 38);
constexpr float kGlowSeconds = 3;
const engine::Vec2 kWarRewardPosition(-1, 12);
const engine::Vec2 kFactionRewardPosition(-1, -10);
const engine::Color3B kWarRewardTint(34, 141, 177);
const engine::Color3B kFactionRewardTint(255, 50, 0);
const engine::Vec2 kRewardTextOffset(1, 1);
const engine::Vec2 kWarBackPosition(-0.87f, -87.19f);
const engine::Vec2 kWarButtonPosition(-1, -55);
const engine::Vec2 kWarLabelPosition(32.58f, 12.47f);
const engine::Vec2 kDescBackPosition(0, 0);
const engine::Vec2 kClanInfoNodeMessagePosition(0, -40);
const engine::Vec2 kClanInfoNodeWarLogPosition(0, -60);
const engine::Vec2 kSmallTextOffset(2, 2);
const engine::Vec2 kLeavePosition(2, -85);
const engine::Vec2 kJoinPosition(2, -82);
const engine::Vec2 kBigTextOffset(-1, 0);
constexpr float kPressZoom = -0.01f;
// Exclusive limit for the short time format: 86400 still uses it, 86401 gets the days text.
constexpr int64_t kClanInfoNodeShortTimeLimit = 86401;

// Depth-first search that returns the first button with the tag, or null. A node that has the tag
// but is no button is passed over, yet its children are still searched. With a duplicate tag, the
// one met first in child order wins.
engine::ui::Button* findButtonIn(const engine::Node* node, int tag) {
    for (engine::Node* child : node->getChildren()) {
        auto* button = dynamic_cast<engine::ui::Button*>(child);
        if (button && button->getTag() == tag) {
            return button;
        }
        if (engine::ui::Button* found = findButtonIn(child, tag)) {
            return found;
        }
    }
    return nullptr;
}

}  // namespace

GDClanInfoNode* GDClanInfoNode::create(GDClanInfoNodeState state, GDClanSystem::Holder* holder,
                                       Callback callback) {
    return engine::createRef(new GDClanInfoNode(), [&](GDClanInfoNode* node) {
        return node->init(state, holder, std::move(callback));
    });
}

// Share of the level's XP, held between 0 and 100. With 2000 XP listed for the level, 500 gives 25
// and 2500 gives 100. A level without a positive entry would divide by zero, so it is settled
// first: full at or above the highest level in the table, empty for a gap below it or for an empty
// table.
float GDClanInfoNode::xpPercent(int xp, int level) {
    const GDClanSystem* clans = GDClanSystem::getInstance();
    const int levelXp = clans->getClanLevelXp(level);
    if (levelXp <= 0) {
        const int maxLevel = clans->getClanMaxLevel();
        return maxLevel > 0 && level >= maxLevel ? 100.0f : 0.0f;
    }
    return std::clamp(static_cast<float>(static_cast<double>(xp) / levelXp * 100), 0.0f, 100.0f);
}

// The top part comes first because it fails without a valid record, so the part for the state is
// built only when there is one. A state outside the three cases makes init fail.
bool GDClanInfoNode::init(GDClanInfoNodeState state, GDClanSystem::Holder* holder,
                          Callback callback) {
    if (!engine::Node::init()) {
        return false;
    }
    _state = state;
    // The holder stays with its owner and has to outlive this node, since detail() goes through it
    // at each use.
    _holder = holder;
    _callback = std::move(callback);
    GameHelpers::addLocalizedSpriteFrames(kClanInfoNodeSheet);
    removeInnerData();
    if (!createTopInfo()) {
        return false;
    }
    switch (state) {
        case claimInfo:
            return createClaimButtons();
        case myClanInfo:
            return createMyClanInfo();
        case publicClanInfo:
            return createPublicClanInfo();
    }
    return false;
}

// Removing a clan's record from GDClanSystem leaves its holder in place but invalid, and this
// check turns that into null. Ask again at each use instead of storing the result, as the record
// can go while the card is still shown.
const GDClanDetail* GDClanInfoNode::detail() const {
    return _holder && _holder->isValid() ? _holder->getData() : nullptr;
}

// Removing a part takes its children with it. The four pointers cleared at the end point to such
// children, so they must be reset together with the parts or they would dangle.
void GDClanInfoNode::removeInnerData() {
    for (engine::Node** part : {&_topPart, &_rewardWarPart, &_descriptionPart}) {
        if (*part) {
            (*part)->removeFromParent();
            *part = nullptr;
        }
    }
    _warPanelBack = nullptr;
    _warLabel = nullptr;
    _warLogButton = nullptr;
    _xpBar = nullptr;
}

// The tag is the button's whole identity: all buttons share buttonCallback, which reports the tag,
// and findButton searches by it. Returns null when the button cannot be created; otherwise the
// parent already holds it.
engine::ui::Button* GDClanInfoNode::addButton(engine::Node* parent, const char* frame,
                                              const engine::Vec2& at, int tag) {
    auto* button = engine::ui::Button::create(frame, "", "", engine::ui::TextureResType::PLIST);
    if (!button) {
        return nullptr;
    }
    button->setPosition(at);
    button->setTag(tag);
    button->setPressedActionEnabled(true);
    button->setZoomScale(kPressZoom);
    button->addTouchEventListener(
        [this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
            buttonCallback(sender, type);
        });
    parent->addChild(button);
    return button;
}

// Accepts a null button and returns false for it, so callers can pass the result of addButton
// straight on and use the button once this has returned true.
bool GDClanInfoNode::addButtonText(engine::ui::Button* button, const char* key, float size,
                                   const engine::Vec2& offset) {
    return button && place(button, gdLabel::createByKey(key, size, LabelStyle::FirstOutline),
                           centreOf(button) + offset);
}

bool GDClanInfoNode::createTopInfo() {
    const GDClanDetail* clan = detail();
    if (!clan) {
        return false;
    }
    _topPart = engine::Node::create();
    addChild(_topPart);
    if (!place(_topPart, gdLabel::create(clan->name, 10, LabelStyle::FirstOutline),
               kClanInfoNodeNamePosition)) {
        return false;
    }
    GDClanBadge* badge = GDClanBadge::create(clan->flag, clanTypeOf(clan->faction));
    if (!badge) {
        return false;
    }
    badge->setPosition(kClanInfoNodeBadgePosition);
    badge->setTag(badgeTag);
    // The badge is not made by addButton, so it is wired to the same handler by hand; a tap on it
    // reports badgeTag.
    badge->addTouchEventListener(
        [this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
            buttonCallback(sender, type);
        });
    _topPart->addChild(badge);

    auto* loadBack = engine::Sprite::createWithSpriteFrameName(kLoadBackFrame);
    _xpBar = engine::ui::LoadingBar::create(kLoadBarFrame, engine::ui::TextureResType::PLIST);
    auto* shine = engine::Sprite::createWithSpriteFrameName(kLoadShineFrame);
    if (!loadBack || !_xpBar || !shine) {
        return false;
    }
    loadBack->setPosition(kLoadBackPosition);
    _topPart->addChild(loadBack);
    _xpBar->setPosition(kLoadBarPosition);
    _xpBar->setPercent(xpPercent(clan->xp, clan->level));
    loadBack->addChild(_xpBar);
    shine->setPosition(kLoadShinePosition);
    loadBack->addChild(shine);
    const float half = loadBack->getContentSize().width / 2;
    place(loadBack, gdLabel::create("XP", 7, LabelStyle::FirstOutline), engine::Vec2(half, 0));
    const int xpRatio = GDClanSystem::getInstance()->getXpRatio();
    // The bonus is a percentage shown as a factor: 50 becomes x1.5. With no bonus the label is
    // left out, and failing to create it does not fail the card.
    if (xpRatio > 0) {
        if (gdLabel* ratio = place(
                loadBack,
                gdLabel::create(GameHelpers::formatLocalized("x%.1f", xpRatio / 100.0 + 1), 7,
                                LabelStyle::FirstOutline),
                engine::Vec2(half + kXpRatioOffset, 0))) {
            ratio->setName("xpRatio");
        }
    }

    auto* levelBack = engine::Sprite::createWithSpriteFrameName(kClanInfoNodeLevelBackFrame);
    auto* glow = engine::Sprite::createWithSpriteFrameName(kClanInfoNodeGlowFrame);
    if (!levelBack || !glow) {
        return false;
    }
    levelBack->setPosition(kLevelBackPosition);
    _topPart->addChild(levelBack);
    glow->setPosition(centreOf(levelBack));
    // One full turn every three seconds, without end.
    glow->runAction(engine::RepeatForever::create(engine::RotateBy::create(kGlowSeconds, -360)));
    levelBack->addChild(glow);
    return place(levelBack,
                 gdLabel::create(std::to_string(clan->level), 10, LabelStyle::FirstOutline),
                 centreOf(levelBack)) != nullptr;
}

// Picks the tag and the frame of the war button together. A player who does not take part in wars
// gets the inactive button whatever the phase. Otherwise phases 1 and 2 give the in-war button and
// phase 3 the cooldown tag. Cooldown and inactive share one frame, so only the tag tells them
// apart.
std::pair<int, std::string> GDClanInfoNode::getClanWarButtonData() const {
    const GDClanDetail* clan = detail();
    const GDClanSystem* clans = GDClanSystem::getInstance();
    if (clan && clans->getUserWarInclude()) {
        const int phase = clan->getClanWarStatus();
        if (phase == 1 || phase == 2) {
            return {inWarTag, kInWarFrame};
        }
        if (phase == 3) {
            return {cooldownTag, kInactiveWarFrame};
        }
        // Only a role other than soldier may start a war: in phase 0 a leader gets startWarTag,
        // while a soldier falls through to the inactive button.
        if (phase == 0 && clans->getRole() != GDClanUserRole::soldier) {
            return {startWarTag, kActiveWarFrame};
        }
    }
    return {inactiveWarTag, kInactiveWarFrame};
}

// Both reward buttons are created in any case and merely hidden when there is nothing to claim.
// The war section below them depends on a configuration switch.
bool GDClanInfoNode::createClaimButtons() {
    _rewardWarPart = engine::Node::create();
    addChild(_rewardWarPart);
    const GDClanSystem* clans = GDClanSystem::getInstance();
    const std::vector<int>& rewards = clans->getRewards();

    engine::ui::Button* warReward =
        addButton(_rewardWarPart, kWhiteButtonFrame, kWarRewardPosition, claimWarRewardTag);
    engine::ui::Button* factionReward = addButton(_rewardWarPart, kWhiteButtonFrame,
                                                  kFactionRewardPosition, claimFactionRewardTag);
    if (!addButtonText(warReward, "GD_CLAN_CLAIM_WAR_REWARD", 10, kRewardTextOffset) ||
        !addButtonText(factionReward, "GD_CLAN_CLAIM_REWARD", 10, kRewardTextOffset)) {
        return false;
    }
    warReward->setColor(kWarRewardTint);
    // The sizes are tested before the elements are read, as the list may be shorter than two.
    // Rewards of {0, 3} show the faction button alone, {5} the war button alone, and an empty list
    // neither.
    warReward->setVisible(!rewards.empty() && rewards[0] >= 1);
    factionReward->setColor(kFactionRewardTint);
    factionReward->setVisible(rewards.size() >= 2 && rewards[1] >= 1);

    // With the switch off the card is complete without a war section. _warPanelBack and _warLabel
    // then stay null, which is why the setters test them.
    if (!GameConfigs::getInstance()->getConfigQuietly(kWarSwitchConfig).asBool()) {
        return true;
    }
    _warPanelBack = engine::Sprite::createWithSpriteFrameName(kWarBackFrame);
    if (!_warPanelBack) {
        return false;
    }
    _warPanelBack->setPosition(kWarBackPosition);
    // Hidden until setWarButtonBackSprite shows it. While a join request is pending that call is
    // skipped, so the backing stays hidden along with its label, and no war button is made.
    _warPanelBack->setVisible(false);
    _rewardWarPart->addChild(_warPanelBack);
    int tag = inactiveWarTag;
    if (!clans->isJoinPending()) {
        std::string frame;
        std::tie(tag, frame) = getClanWarButtonData();
        setWarButtonBackSprite(frame);
        engine::ui::Button* war =
            addButton(_rewardWarPart, frame.c_str(), kWarButtonPosition, tag);
        if (!war) {
            return false;
        }
        war->setEnabled(tag != disabledWarTag);
    }
    _warLabel = place(_warPanelBack,
                      gdLabel::createByKey("GD_CLAN_START_WAR", 10, LabelStyle::FirstOutline),
                      kWarLabelPosition);
    if (!_warLabel) {
        return false;
    }
    // Order matters: the queue text goes in first and the tag may replace it. It therefore remains
    // only for the start and cooldown tags; in-war and inactive set their own text. A cooldown
    // keeps what is here until updateCooldownTime writes the time.
    if (clans->getWarStatus()) {
        _warLabel->setStringByKey("GD_CLAN_IN_QUEUE");
    }
    if (tag == inWarTag) {
        _warLabel->setStringByKey("GD_CLAN_IN_WAR");
    } else if (tag == inactiveWarTag) {
        _warLabel->setStringByKey("GD_CLAN_START_WAR");
    }
    return true;
}

// Returns false without a valid record. The callers rely on that: they read detail() without a
// null test after this has succeeded.
bool GDClanInfoNode::addSignature(engine::Node* parent) {
    const GDClanDetail* clan = detail();
    auto* back = engine::Sprite::createWithSpriteFrameName(kDescBackFrame);
    if (!clan || !back) {
        return false;
    }
    back->setPosition(kDescBackPosition);
    parent->addChild(back);
    const engine::Size size = back->getContentSize();
    // The text box is 8 smaller than the backing both ways and centred, which leaves 4 on each
    // side: a 120 by 60 backing gives 112 by 52 for the text.
    return place(back,
                 gdLabel::create(clan->signature, 8,
                                 engine::Size(size.width - 8, size.height - 8),
                                 engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER,
                                 LabelStyle::FirstPlain),
                 centreOf(back)) != nullptr;
}

// Own clan view: signature, message and war log buttons, and one bottom button that serves either
// to leave or to deal with a pending request.
bool GDClanInfoNode::createMyClanInfo() {
    _descriptionPart = engine::Node::create();
    addChild(_descriptionPart);
    if (!addSignature(_descriptionPart)) {
        return false;
    }
    const GDClanSystem* clans = GDClanSystem::getInstance();
    engine::ui::Button* message = addButton(_descriptionPart, kShortRedButtonFrame,
                                            kClanInfoNodeMessagePosition, sendMessageTag);
    _warLogButton =
        addButton(_descriptionPart, kShortRedButtonFrame, kClanInfoNodeWarLogPosition, warLogTag);
    if (!addButtonText(message, "SEND_MESSAGE", 7, kSmallTextOffset) ||
        !addButtonText(_warLogButton, "WAR_INFO", 8, kSmallTextOffset)) {
        return false;
    }
    // Shown to the leader only. For the others the button still exists, so findButton returns it
    // although it is hidden.
    message->setVisible(clans->isMessageButtonOn());
    const bool pending = clans->isJoinPending();
    // A waiting player is not a member yet, so the button in this place carries joinOrPendingTag
    // instead of leaveTag, and the callback's owner can tell the two taps apart.
    engine::ui::Button* leave = addButton(_descriptionPart, kBigGrayButtonFrame, kLeavePosition,
                                          pending ? joinOrPendingTag : leaveTag);
    if (!leave) {
        return false;
    }
    if (pending) {
        leave->setColor(engine::Color3B::GREEN);
        return addButtonText(leave, "PENDING", 7, kBigTextOffset);
    }
    leave->setColor(engine::Color3B::RED);
    const int phase = detail()->getClanWarStatus();
    // Leaving is blocked in phases 1 and 2, the same two that getClanWarButtonData treats as in
    // war.
    leave->setEnabled(phase != 1 && phase != 2);
    return addButtonText(leave, "LEAVE", 10, kBigTextOffset);
}

bool GDClanInfoNode::createPublicClanInfo() {
    _descriptionPart = engine::Node::create();
    addChild(_descriptionPart);
    if (!addSignature(_descriptionPart)) {
        return false;
    }
    const GDClanSystem* clans = GDClanSystem::getInstance();
    const int64_t ownClanId = clans->getClanId();
    // The stored clan id may belong to a pending request, so an id of 1 or more proves membership
    // only when nothing is pending. With no clan the join button appears. A member of clan 7
    // viewing clan 9 gets none, while a player still waiting for clan 7 does get it on clan 9.
    // Viewing the stored clan itself shows none. Leaving the button out counts as success.
    if (detail()->id == ownClanId || (ownClanId >= 1 && !clans->isJoinPending())) {
        return true;
    }
    engine::ui::Button* join =
        addButton(_descriptionPart, kBigGrayButtonFrame, kJoinPosition, joinOrPendingTag);
    if (!join) {
        return false;
    }
    join->setColor(engine::Color3B::GREEN);
    return addButtonText(join, "GD_CLAN_JOIN", 10, kBigTextOffset);
}

// Reacts only to a touch that ends on the control, not to its start, movement or cancellation. The
// clan id is read at the time of the tap, so once the record is gone, taps are dropped.
void GDClanInfoNode::buttonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    const GDClanDetail* clan = detail();
    if (type == engine::ui::Widget::TouchEventType::ENDED && node && _callback && clan) {
        _callback(node->getTag(), clan->id);
    }
}

// The comparison is by text, so any button using the inactive frame, cooldown included, gets the
// grey backing. This call also makes the backing visible. It does nothing when the card has no war
// section.
void GDClanInfoNode::setWarButtonBackSprite(const std::string& buttonFrame) {
    if (!_warPanelBack) {
        return;
    }
    _warPanelBack->setSpriteFrame(buttonFrame == kInactiveWarFrame ? kWarBackGrayFrame
                                                                   : kWarBackFrame);
    _warPanelBack->setVisible(true);
}

// The war log button exists only in the own clan view; in the other states the call has no effect.
void GDClanInfoNode::setWarlogButtonEnabled(bool enabled) {
    if (_warLogButton) {
        _warLogButton->setEnabled(enabled);
    }
}

// A negative time is ignored and the last text stays, while 0 is still written. Without a war
// label there is nothing to update.
void GDClanInfoNode::updateCooldownTime(int64_t remaining) {
    if (remaining < 0 || !_warLabel) {
        return;
    }
    _warLabel->setString(remaining < kClanInfoNodeShortTimeLimit
                             ? GameHelpers::GetTimeFormattedShort(remaining)
                             : GameHelpers::getFutureDaysString(remaining));
}

// Null when the current state did not build a button with this tag. Hidden and disabled buttons
// are found too, so a result does not mean the player can press it.
engine::ui::Button* GDClanInfoNode::findButton(int tag) const {
    return findButtonIn(this, tag);
}

}  // namespace Galdora
