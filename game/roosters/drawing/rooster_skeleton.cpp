/*
 * Draws one rooster record as a dressed race skeleton and hangs the fight's extras around it as
 * further children. While the node is on screen it is bound to its record, and a change there runs
 * refreshPresentation, which lays body parts and then armour over the setup pose. Animations
 * started through this node carry a listener that turns their events into redraws, impact calls or
 * attachment swaps. The glow and the level label take the inverse of the node's scale when they
 * are toggled, so the size has to be set first. The shader centres are static and shared by the
 * instances.
 */
#include "game/roosters/drawing/rooster_skeleton.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/actions/composite_actions.h"
#include "engine/actions/instant_actions.h"
#include "engine/actions/interval_actions.h"
#include "engine/runtime/director.h"
#include "engine/runtime/random.h"
#include "engine/scene/gl_program.h"
#include "engine/scene/texture_cache.h"
#include "game/core/data/game_helpers.h"
#include "game/core/data/game_options.h"
#include "game/roosters/armor_shop_item.h"
#include "game/roosters/rooster_system.h"
#include "game/roosters/shop_system.h"

namespace Galdora {

namespace {

constexpr Race kSmallRace = 2;
constexpr Race kLargeRace = 3;
constexpr float kBaseScale = 0.24f;
constexpr float kSmallRaceScale = 0.76f;
constexpr float kLargeRaceScale = 1.01f;

constexpr float kStartMix = 0.2f;
constexpr float kDefenseMix = 0.5f;

// Each pair holds the skeleton file and then its atlas, the order in which makeEffect passes them
// on.
const char* const kBackStandFiles[] = {"Stand/Back/stand.json", "Stand/Back/stand.atlas"};
const char* const kFrontStandFiles[] = {"Stand/Front/stand.json", "Stand/Front/stand.atlas"};
const char* const kStageFiles[] = {"Stand/Stage/stand.json", "Stand/Stage/stand.atlas"};
constexpr const char* kBackStandAnimation = "stand_down";
constexpr const char* kFrontStandAnimation = "stand_up";
constexpr float kStandFileScale = 2.2f;
// The back stand and back glow go behind the skeleton and the front ones before it; the stage lies
// behind them all.
constexpr int kBackStandZ = -1;
constexpr int kFrontStandZ = 1;
constexpr int kStageZ = -2;
constexpr float kStandOffset = 130;
constexpr float kSmallRaceStandOffset = 145;
constexpr float kStageScaleX = 8;
constexpr float kSmallRaceStandScaleX = 10.5f;

constexpr const char* kGlowSheet = "FightScene";
constexpr const char* kGlowAttackBack = "FIGHTSCENE_GlowAttackBack.png";
constexpr const char* kGlowAttackFront = "FIGHTSCENE_GlowAttackFront.png";
constexpr const char* kGlowDefenseBack = "FIGHTSCENE_GlowDefenseBack.png";
constexpr const char* kGlowDefenseFront = "FIGHTSCENE_GlowDefenseFront.png";
const engine::Vec2 kGlowFrontPosition(0, -50);
const engine::Vec2 kGlowBackPosition(0, -80);
const engine::Vec2 kRoosterSkeletonAnchorBottomMiddle(0.5f, 0);

constexpr const char* kRoosterSkeletonLevelKey = "LEVEL_NUMBER";
constexpr float kRoosterSkeletonLevelSize = 12;
const engine::Vec2 kRoosterSkeletonLevelPosition(0, -100);
const engine::Color4B kRoosterSkeletonLevelColor(250, 120, 8, 255);

const char* const kRageHitFiles[] = {"Fight/RageHitEffect/skeleton.json",
                                     "Fight/RageHitEffect/skeleton.atlas"};
constexpr int kRageHitZ = 5;
constexpr float kRageHitSeconds = 2;
constexpr int kRageHitCount = 4;

constexpr const char* kReloadEvent = "reload";
constexpr const char* kRoosterSkeletonImpactEvent = "impact";
constexpr const char* kAttackEventPrefix = "att";
// An "impact" event with a higher value than this is dropped without a call.
constexpr int kHighestImpact = 9;
constexpr const char* kEmptyAttachment = "null";
constexpr char kAttackPartSeparator = '#';

constexpr const char* kShaderVertex = "shaders/shader12.vsh";
constexpr const char* kShaderFragment = "shaders/shader12.fsh";
constexpr float kLevelUpDiscard = 0.018f;
constexpr float kTopBarDiscard = 0.008f;
constexpr float kGameEndingDiscard = 0.01f;
const engine::Vec2 kTopBarOffset(43.25f, -10.6f);
// The top-bar centre is still unset while its x is this or more.
constexpr float kUnsetCenter = 10;
const engine::Vec2 kInitialCenter(20, 20);

engine::Color3B toColor3B(const engine::Color4F& color) {
    // Clamping comes first because a channel outside 0 to 1 would not fit the byte: 1.2 would give
    // 306. Rounding makes 0.5 into 128 where a plain cast would give 127.
    const auto channel = [](float value) {
        return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255));
    };
    return {channel(color.r), channel(color.g), channel(color.b)};
}

// Each attachment draws its own picture, loaded on first use.
std::string loadAttachmentPicture(const engine::SkeletonSlotData&,
                                  const engine::SkeletonAttachmentData& attachment) {
    // An attachment path of "2/head-3" becomes "roosters/2/head-3.pvr.ccz". The texture is put
    // into the cache before the name goes back to the skeleton.
    std::string picture = std::string(RoosterSkeleton::kPictureFolder) + attachment.path +
                          RoosterSkeleton::kPictureExtension;
    engine::TextureCache::getInstance()->addImage(picture);
    return picture;
}

engine::SkeletonAnimation* makeEffect(const char* const files[2], float scale) {
    return engine::SkeletonAnimation::createWithJsonFile(files[0], files[1], scale);
}

template <class T>
void removeAndForget(T*& child) {
    // The pointer is taken by reference so that the member itself becomes null. The parent may
    // hold the last reference to the child, so the pointer must not be used after the removal.
    if (child) {
        child->removeFromParent();
        child = nullptr;
    }
}

// A screen point in the shader's coordinates (-1 to 1 across the visible area).
engine::Vec2 normalised(const engine::Vec2& point) {
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    // An empty visible area would divide by zero. The unset value is returned instead, which also
    // lets setTopbarOverlayCenter take a point later.
    if (visible.width <= 0 || visible.height <= 0) {
        return kInitialCenter;
    }
    // In a visible area 800 wide, x = 600 gives 600 / 800 * 2 - 1 = 0.5, and the middle, x = 400,
    // gives 0.
    return {point.x / visible.width * 2 - 1, point.y / visible.height * 2 - 1};
}

}  // namespace

// kInitialCenter stands earlier in this same file, so it is constructed before these three copy
// it.
engine::Vec2 RoosterSkeleton::TOPBAR_OVERLAY_CENTER = kInitialCenter;
engine::Vec2 RoosterSkeleton::GAME_ENDING_CENTER = kInitialCenter;
engine::Vec2 RoosterSkeleton::LEVELUP_CENTER = kInitialCenter;

RoosterSkeleton* RoosterSkeleton::create(RoosterData* rooster) {
    return engine::createRef(new RoosterSkeleton(),
                             [&](RoosterSkeleton* skeleton) { return skeleton->init(rooster); });
}

bool RoosterSkeleton::init(RoosterData* rooster) {
    if (!Node::init() || !rooster) {
        return false;
    }
    // A random start from 1 to 4 keeps roosters from all opening with the same rage hit animation.
    _rageCounter = engine::Random::uniformInt(1, kRageHitCount);
    if (!changeRoosterData(rooster)) {
        return false;
    }
    // Applies the race's own size, so it has to follow changeRoosterData, which sets the record
    // the race is read from.
    setScale(1, false);
    return true;
}

RoosterSkeleton::~RoosterSkeleton() {
    // The record must let go of this node before it is gone, or its next change would call into a
    // dead object.
    unbind();
    // The skeleton's listeners call back into this node.
    if (_skeleton) {
        _skeleton->cleanup();
    }
}

bool RoosterSkeleton::changeRoosterData(RoosterData* rooster) {
    const bool hadRooster = _rooster != nullptr;
    // Has to run while _rooster is still the old record, since unbind works on that member.
    unbind();
    _rooster = rooster;
    // Off screen the new record is only stored; onEnter binds it later.
    if (isRunning()) {
        bind();
    }
    if (!initDefaultSkeletonForRace()) {
        return false;
    }
    // During init there was no earlier record, and the dressing is left to onEnter.
    if (hadRooster) {
        refreshPresentation();
    }
    return true;
}

bool RoosterSkeleton::initDefaultSkeletonForRace() {
    // The old skeleton goes first, so after a failure below _skeleton is null and the methods that
    // need it do nothing. A direction or cut-off shader set earlier sat on the old node and has to
    // be set again on the new one.
    if (_skeleton) {
        _skeleton->removeFromParent();
        _skeleton = nullptr;
    }
    if (!_rooster) {
        return false;
    }
    auto data = RoosterSystem::getInstance()->getSkeletonData(_rooster->getRace());
    if (!data) {
        return false;
    }
    auto* skeleton =
        engine::SkeletonAnimation::createWithData(std::move(data), loadAttachmentPicture);
    if (!skeleton) {
        return false;
    }
    skeleton->setTimeScale(1);
    // Blend times for the changes between animations: the start of a fight blends in faster than
    // the move into and out of defence.
    skeleton->setMix(kIdleAnimation, "Start", kStartMix);
    skeleton->setMix(kIdleAnimation, "Defense", kDefenseMix);
    skeleton->setMix("Defense", kIdleAnimation, kDefenseMix);
    // Started straight on the skeleton, so this idle loop does not have the event listener that
    // setAnimation of this class attaches.
    skeleton->setAnimation(0, kIdleAnimation, true);
    addChild(skeleton);
    _skeleton = skeleton;
    return true;
}

void RoosterSkeleton::onEnter() {
    Node::onEnter();
    bind();
    // Changes to the record were not reported while the node was unbound, so it is dressed anew
    // each time it enters.
    refreshPresentation();
}

void RoosterSkeleton::onExit() {
    Node::onExit();
    unbind();
}

void RoosterSkeleton::onRoosterDataDestroyed() {
    // The record is going away by itself, so it is not asked to unbind. With both members cleared,
    // a later unbind or refresh leaves it alone, and the skeleton keeps its last look.
    _bound = false;
    _rooster = nullptr;
}

void RoosterSkeleton::bind() {
    // The flag keeps the node from being bound twice, for instance when a record set on a running
    // node is followed by another call.
    if (_rooster && !_bound) {
        _rooster->bindWithSkeleton(this);
        _bound = true;
    }
}

void RoosterSkeleton::unbind() {
    if (_rooster && _bound) {
        _rooster->unbindWithSkeleton(this);
    }
    _bound = false;
}

// ---- dressing -------------------------------------------------------------------------------

void RoosterSkeleton::refreshPresentation() {
    // The order matters: the setup pose clears what the last dressing or an attack event left in
    // the slots, body parts fill them, and armour comes last so that it can cover or hide a body
    // part.
    if (_skeleton) {
        _skeleton->setSlotsToSetupPose();
    }
    updateBodyParts();
    updateAssignedItems();
}

void RoosterSkeleton::resetSkeleton() {
    if (_skeleton) {
        _skeleton->setBonesToSetupPose();
        _skeleton->setSlotsToSetupPose();
    }
}

void RoosterSkeleton::updateBodyParts() {
    if (!_skeleton || !_rooster) {
        return;
    }
    const RoosterBodyPartsData* bodyParts = RoosterSystem::getInstance()->getBodyPartsData();
    const RoosterSlotData* slots =
        bodyParts ? bodyParts->getRoosterSlotData(_rooster->getRace()) : nullptr;
    if (!slots) {
        return;
    }
    constexpr Slot kFirstSlot = 1;
    constexpr Slot kLastSlot = 7;
    for (Slot slot = kFirstSlot; slot <= kLastSlot; ++slot) {
        // Slots the race has no data for keep the setup pose.
        if (!slots->getDataValidForSlot(slot)) {
            continue;
        }
        const auto& parts = _rooster->getBodyParts();
        const auto found = parts.find(slot);
        // A slot the record says nothing about counts as part 0 with colour 0. That part is still
        // checked against the race's list below.
        const auto [partId, colorIndex] =
            found == parts.end() ? std::pair<int, int>(0, 0) : found->second;
        const std::vector<std::string>& names = slots->getSlotNames(slot);

        const std::vector<engine::Color4F>& colors = slots->getColors(slot);
        // The colour index comes from the record, so it is checked against the race's list before
        // use. An index outside it leaves the tint as it was, while the part may still be changed.
        if (slots->getTintFlag(slot) && colorIndex >= 0 &&
            colorIndex < static_cast<int>(colors.size())) {
            for (const std::string& name : names) {
                if (engine::SkeletonSlot* skeletonSlot = _skeleton->findSlot(name)) {
                    skeletonSlot->setColor(toColor3B(colors[colorIndex]));
                }
            }
        }
        const std::vector<int>& partIds = slots->getPartIds(slot);
        // Only a part the race lists is attached. Race 2 with part 3 in a slot named "head" asks
        // for "2/head-3"; one body slot may cover several skeleton slots, each with its own name
        // in the attachment.
        if (std::find(partIds.begin(), partIds.end(), partId) != partIds.end()) {
            for (const std::string& name : names) {
                _skeleton->setAttachment(name, std::to_string(_rooster->getRace()) + "/" + name +
                                                   "-" + std::to_string(partId));
            }
        }
    }
}

void RoosterSkeleton::updateAssignedItems() {
    if (!_skeleton || !_rooster) {
        return;
    }
    // Items are laid on in the record's order, so when two name the same skeleton slot the later
    // one wins. Items that are unknown or not armour are passed over.
    for (const int itemId : _rooster->getAssignedItems()) {
        const auto* armor = ShopSystem::getInstance()->getItemById<ArmorShopItem>(itemId);
        if (!armor || !armor->isOfType(ShopItemType::Armor)) {
            continue;
        }
        for (const auto& [slotName, attachment] : armor->getAttachments()) {
            // The hidden mark becomes an empty name, which empties the slot; other attachments get
            // the race as their folder, as in "2/helmet".
            _skeleton->setAttachment(slotName,
                                     attachment == ArmorShopItem::kHiddenAttachment
                                         ? std::string()
                                         : std::to_string(_rooster->getRace()) + "/" + attachment);
        }
    }
}

// ---- size and direction ---------------------------------------------------------------------

void RoosterSkeleton::setScale(float factor, bool stage) {
    const Race race = _rooster ? _rooster->getRace() : 0;
    // At factor 1, race 2 comes to 0.24 * 0.76 = 0.1824 and race 3 to 0.24 * 1.01 = 0.2424; other
    // races stay at 0.24.
    float scale = factor * kBaseScale;
    if (race == kSmallRace) {
        scale *= kSmallRaceScale;
    } else if (race == kLargeRace) {
        scale *= kLargeRaceScale;
    }
    // Children are multiplied by the node's scale, so the stands get its inverse: at 0.24 they are
    // set to about 4.17 and come out at size 1. It is worked out from the new scale because the
    // node still has the old one here. A scale of 0 falls back to 1 to avoid the division.
    const float standScale = scale != 0 ? 1 / scale : 1;
    for (engine::Node* stand : {_backStand, _frontStand, _stage}) {
        if (stand) {
            stand->setScale(standScale);
        }
    }
    // Comes after the loop, which has just given the stage an even scale; only its x is stretched
    // here. The offset is negative, so this call puts the stage to the left whatever side
    // toggleStandAnimation chose.
    if (stage && _stage) {
        const bool small = race == kSmallRace;
        _stage->setScaleX(small ? kSmallRaceStandScaleX : kStageScaleX);
        _stage->setPosition(engine::Vec2(small ? -kSmallRaceStandOffset : -kStandOffset, 0));
    }
    Node::setScale(scale);
}

float RoosterSkeleton::inverseScale() const {
    return getScale() != 0 ? 1 / getScale() : 1;
}

// Starts from the absolute x scale, so asking for the same side twice does not flip the rooster
// back: 1 becomes -1 for the opponent and stays -1 on the next call.
void RoosterSkeleton::setDirection(RoosterDirection direction) {
    if (!_skeleton) {
        return;
    }
    const float magnitude = std::trunc(std::fabs(_skeleton->getScaleX()));
    _skeleton->setScaleX(direction == RoosterDirection::OpponentSide ? -magnitude : magnitude);
}

// ---- animations and their events ------------------------------------------------------------

engine::TrackEntry* RoosterSkeleton::setAnimation(int track, const std::string& name, bool loop) {
    return _skeleton ? listenTo(_skeleton->setAnimation(track, name, loop)) : nullptr;
}

engine::TrackEntry* RoosterSkeleton::addAnimation(int track, const std::string& name, bool loop) {
    return _skeleton ? listenTo(_skeleton->addAnimation(track, name, loop, 0)) : nullptr;
}

engine::TrackEntry* RoosterSkeleton::listenTo(engine::TrackEntry* entry) {
    // The skeleton is this node's child and drops the listener when it is cleaned up.
    if (entry) {
        // The listener belongs to this one track entry, so each animation played or queued needs
        // its own.
        entry->setEventListener(
            [this](engine::TrackEntry* played, const engine::SkeletonEvent& event) {
                attackAnimationEvent(played, event);
            });
    }
    return entry;
}

void RoosterSkeleton::attackAnimationEvent(engine::TrackEntry*,
                                           const engine::SkeletonEvent& event) {
    const std::string& name = event.name;
    // True for names that do not begin with "att"; these are the redraw and impact events, and
    // they end here.
    if (name.rfind(kAttackEventPrefix, 0) != 0) {
        if (name == kReloadEvent) {
            refreshPresentation();
        } else if (name == kRoosterSkeletonImpactEvent && event.intValue <= kHighestImpact &&
                   _impactCallback) {
            // A copy: the callback may replace itself.
            const std::function<void(int)> callback = _impactCallback;
            // An impact without a number arrives as 0 and is reported as 1.
            callback(event.intValue == 0 ? 1 : event.intValue);
        }
        return;
    }
    const size_t prefix = std::char_traits<char>::length(kAttackEventPrefix);
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    // Both digits must be there before they are read: "att7" is ignored and "att07" gives 7.
    if (name.size() < prefix + 2 || !isDigit(name[prefix]) || !isDigit(name[prefix + 1])) {
        return;
    }
    const int number = (name[prefix] - '0') * 10 + (name[prefix + 1] - '0');
    // The event's text is "slot#attachment" or "slot#attachment#item". With fewer than two parts
    // there is nothing to swap.
    const std::vector<std::string> parts =
        GameHelpers::split(event.stringValue, kAttackPartSeparator);
    if (parts.size() < 2) {
        return;
    }
    // The two-part form belongs to one weapon's attack: with attackNumber 7, "att07" is applied
    // and "att08" is passed over. The three-part form does not look at this number but at the item
    // worn.
    if (parts.size() == 2 && number != attackNumber) {
        return;
    }
    if (parts.size() == 3) {
        // Only for the rooster wearing that item in its second armour slot.
        const int wornId = _rooster ? _rooster->getAssignedItemId(RoosterItemSlot::SecondArmor) : 0;
        int itemId = 0;
        const std::string& text = parts[2];
        const auto read = std::from_chars(text.data(), text.data() + text.size(), itemId);
        // Without the test for 0, a text of "0" would match a rooster with nothing in that slot.
        // Text that does not start with a number fails the read and is ignored, with no exception
        // thrown.
        if (wornId == 0 || read.ec != std::errc() || itemId != wornId) {
            return;
        }
    }
    applyAttackEvent(parts[0], parts[1]);
}

void RoosterSkeleton::applyAttackEvent(const std::string& slot, const std::string& value) {
    if (!_skeleton) {
        return;
    }
    std::string attachment = value;
    // Line breaks in the event's text would otherwise become part of the name, and neither "null"
    // nor a real attachment would match.
    std::erase(attachment, '\n');
    _skeleton->setAttachment(slot, attachment == kEmptyAttachment ? std::string() : attachment);
}

// ---- fight extras ---------------------------------------------------------------------------

void RoosterSkeleton::toggleStandAnimation(bool showStands, bool showStage,
                                           const engine::Color3B& color, float scaleX, bool side) {
    // Larger content scale factors shrink the loaded files to match: a factor of 2 gives 1 / (2 *
    // 2.2), about 0.23.
    const float fileScale =
        1 / (engine::Director::getInstance()->getContentScaleFactor() * kStandFileScale);
    const auto makeStand = [&](engine::SkeletonAnimation*& stand, const char* const files[2],
                               const char* animation, int z) {
        // A stand that is already there is kept, so repeated calls only change its colour, scale
        // and place instead of restarting its animation.
        if (stand) {
            return;
        }
        stand = makeEffect(files, fileScale);
        if (!stand) {
            return;
        }
        if (animation) {
            stand->setAnimation(0, animation, true);
        }
        stand->setScale(scaleX);
        addChild(stand, z);
    };
    if (showStands) {
        makeStand(_backStand, kBackStandFiles, kBackStandAnimation, kBackStandZ);
        makeStand(_frontStand, kFrontStandFiles, kFrontStandAnimation, kFrontStandZ);
        // The colour goes to the two stands only; the stage keeps its own.
        for (engine::Node* stand : {_backStand, _frontStand}) {
            if (stand) {
                stand->setColor(color);
            }
        }
    } else {
        removeAndForget(_backStand);
        removeAndForget(_frontStand);
    }
    if (showStage) {
        makeStand(_stage, kStageFiles, nullptr, kStageZ);
    } else {
        removeAndForget(_stage);
    }

    const bool small = _rooster && _rooster->getRace() == kSmallRace;
    // Runs for old and new stands alike and replaces the scale given when they were made. Above 1,
    // the x scale and the place are set as well, and race 2 uses its fixed 10.5 in place of
    // scaleX. At 1 or below the place is not touched. The next setScale with a factor makes the
    // stands even again, so a stretch has to be asked for after it.
    for (engine::Node* stand : {_backStand, _frontStand, _stage}) {
        if (!stand) {
            continue;
        }
        stand->setScale(inverseScale());
        if (scaleX > 1) {
            const float offset = small ? kSmallRaceStandOffset : kStandOffset;
            stand->setScaleX(small ? kSmallRaceStandScaleX : scaleX);
            stand->setPosition(engine::Vec2(side ? offset : -offset, 0));
        }
    }
}

void RoosterSkeleton::toggleGlow(bool show, bool attack) {
    // Both glows are made anew on each call, because the pictures differ between attack and
    // defence. Hiding is just this removal.
    removeAndForget(_glowBack);
    removeAndForget(_glowFront);
    if (!show) {
        return;
    }
    GameHelpers::addLocalizedSpriteFrames(kGlowSheet);
    const auto makeGlow = [&](const char* frame, const engine::Vec2& position, int z) {
        engine::Sprite* glow = engine::Sprite::createWithSpriteFrameName(frame);
        if (glow) {
            glow->setAnchorPoint(kRoosterSkeletonAnchorBottomMiddle);
            glow->setPosition(position);
            glow->setScale(inverseScale());
            addChild(glow, z);
        }
        return glow;
    };
    _glowBack =
        makeGlow(attack ? kGlowAttackBack : kGlowDefenseBack, kGlowBackPosition, kBackStandZ);
    _glowFront =
        makeGlow(attack ? kGlowAttackFront : kGlowDefenseFront, kGlowFrontPosition, kFrontStandZ);
}

void RoosterSkeleton::toggleLevelLabel(bool show) {
    if (!show) {
        removeAndForget(_levelLabel);
        return;
    }
    if (!_rooster) {
        return;
    }
    // The label is made once and then reused; the text below is written on each call, so calling
    // again with show set brings a changed level up to date.
    if (!_levelLabel) {
        _levelLabel =
            gdLabel::create("", kRoosterSkeletonLevelSize, LabelStyle::FirstOutlineShadow);
        if (!_levelLabel) {
            return;
        }
        _levelLabel->setPosition(kRoosterSkeletonLevelPosition);
        _levelLabel->setTextColor(kRoosterSkeletonLevelColor);
        addChild(_levelLabel);
    }
    _levelLabel->setString(GameHelpers::formatLocalized(
        GameOptions::getInstance()->getLocalizedString(kRoosterSkeletonLevelKey),
        _rooster->getLevel()));
    _levelLabel->setScale(inverseScale());
}

void RoosterSkeleton::showRageHitEffect(const engine::Vec2& point) {
    const float fileScale = 1 / engine::Director::getInstance()->getContentScaleFactor();
    if (engine::SkeletonAnimation* effect = makeEffect(kRageHitFiles, fileScale)) {
        // The point is given in unscaled units around the rooster. At scale 0.24, (24, 0) becomes
        // (100, 0) inside the node and is drawn 24 away again.
        effect->setPosition(point * inverseScale());
        effect->setAnimation(0, std::to_string(_rageCounter), false);
        addChild(effect, kRageHitZ);
        // No member keeps the effect, so it has to remove itself. Several hits in a short time can
        // overlap.
        effect->runAction(engine::Sequence::create(engine::DelayTime::create(kRageHitSeconds),
                                                   engine::RemoveSelf::create()));
    }
    // Steps through 1, 2, 3, 4 and back to 1, since 4 % 4 + 1 = 1. It moves on even when the
    // effect could not be made.
    _rageCounter = _rageCounter % kRageHitCount + 1;
}

// ---- cut-off shader -------------------------------------------------------------------------

void RoosterSkeleton::resetGLShader(bool topBar, bool levelUp) {
    if (!_skeleton) {
        return;
    }
    engine::GLProgram* program =
        engine::GLProgram::createWithFilenames(kShaderVertex, kShaderFragment);
    if (!program) {
        return;
    }
    // OpenGL takes attribute locations into account only when the program is linked, so the three
    // bindings must come before link().
    program->bindAttribLocation(engine::GLProgram::ATTRIBUTE_NAME_POSITION,
                                engine::GLProgram::VERTEX_ATTRIB_POSITION);
    program->bindAttribLocation(engine::GLProgram::ATTRIBUTE_NAME_COLOR,
                                engine::GLProgram::VERTEX_ATTRIB_COLOR);
    program->bindAttribLocation(engine::GLProgram::ATTRIBUTE_NAME_TEX_COORD,
                                engine::GLProgram::VERTEX_ATTRIB_TEX_COORD);
    program->link();
    engine::GLProgramState* state = engine::GLProgramState::create(program);
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    // Height over width: 800 by 480 gives 0.6. Without a width it falls back to 1.
    state->setUniformFloat("u_ratio", visible.width > 0 ? visible.height / visible.width : 1);
    installShaderCenter(state, topBar, levelUp);
    _skeleton->setGLProgramState(state);
}

void RoosterSkeleton::setTopbarOverlayRoosterGLStatePos(bool topBar) {
    if (_skeleton && _skeleton->getGLProgramState()) {
        // Passes false for levelUp, so a skeleton showing the level-up cut-off also moves to one
        // of the other two centres.
        installShaderCenter(_skeleton->getGLProgramState(), topBar, false);
    }
}

void RoosterSkeleton::installShaderCenter(engine::GLProgramState* state, bool topBar,
                                          bool levelUp) const {
    // The level-up centre wins when both flags are set. Centre and discard size belong together
    // and are set as a pair.
    if (levelUp) {
        state->setUniformVec2("u_pointH", LEVELUP_CENTER);
        state->setUniformFloat("u_discardSize", kLevelUpDiscard);
    } else if (topBar) {
        state->setUniformVec2("u_pointH", TOPBAR_OVERLAY_CENTER);
        state->setUniformFloat("u_discardSize", kTopBarDiscard);
    } else {
        state->setUniformVec2("u_pointH", GAME_ENDING_CENTER);
        state->setUniformFloat("u_discardSize", kGameEndingDiscard);
    }
}

void RoosterSkeleton::setTopbarOverlayCenter(const engine::Vec2& point) {
    // Normalised points on the screen lie between -1 and 1, so an x of 10 or more can only be the
    // start value. Once a point is taken, later calls do nothing until resetCenters. In an area of
    // 800 by 480, (356.75, 250.6) plus the offset is (400, 240), which gives (0, 0).
    if (TOPBAR_OVERLAY_CENTER.x >= kUnsetCenter) {
        TOPBAR_OVERLAY_CENTER = normalised(point + kTopBarOffset);
    }
}

void RoosterSkeleton::setEndGameCenter(const engine::Vec2& point) {
    // Unlike the top-bar centre, this one is replaced on each call.
    GAME_ENDING_CENTER = normalised(point);
}

void RoosterSkeleton::setLevelupCenter(const engine::Vec2& point) {
    LEVELUP_CENTER = normalised(point);
}

void RoosterSkeleton::resetCenters() {
    TOPBAR_OVERLAY_CENTER = kInitialCenter;
    GAME_ENDING_CENTER = kInitialCenter;
    LEVELUP_CENTER = kInitialCenter;
}

}  // namespace Galdora
