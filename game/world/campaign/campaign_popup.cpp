/*
 * Builds the popup of one campaign level and acts on its battle button. init looks the level up in
 * CampaignSystem, sorts it into passed, current or ahead by comparing positions, and lays out
 * mission, star, reward badges and, for the current level, the button on one panel. A tap on the
 * button either hands the opponent's id to the fight loader or, when the level gives a chest and
 * the slots are full, replaces the popup with a message box on the parent layer. That box outlasts
 * the popup, so its callbacks work from the parent and a tag alone.
 */
#include "game/world/campaign/campaign_popup.h"

#include "engine/media/skeleton_animation.h"
#include "engine/runtime/director.h"
#include "engine/scene/sprite.h"
#include "game/core/data/currency.h"
#include "game/core/data/game_helper.h"
#include "game/core/data/game_helpers.h"
#include "game/core/data/game_options.h"
#include "game/core/screens/screen_openers.h"
#include "game/core/services/gd_label.h"
#include "game/core/ui/message_box_popup.h"
#include "game/shop/chest.h"
#include "game/shop/chest_system.h"
#include "game/world/campaign/campaign_system.h"

namespace Galdora {

namespace {

// Loaded in init before the first sprite is made, since panel, star and badges are created by
// frame name.
const char* const kCampaignSheets[] = {"SettingsScene", "SharedPopup",  "Quests",
                                       "Buttons",       "CommonAssets", "CampaignPopup"};
const char* const kCampaignPanelFrame = "9Slice2.png";
const char* const kStarOnFrame = "CM_Star_On.png";
const char* const kStarOffFrame = "CM_Star_Off.png";
const char* const kGiftFrame = "CM_giftBG.png";
const char* const kBattleFrame = "BUTTON_N5.png";
const char* const kBattleKey = "BATTLE";
const char* const kNoSlotTitleKey = "DN_EMPTY_NAME";
const char* const kNoSlotTextKey = "CAMP_NO_CHEST_SLOT";
const char* const kOkKey = "OK";
const char* const kSlotsKey = "MS_BUILDING_SLOTS";

// Shares of the panel art's own size. The current level gets the taller panel, as it alone has a
// button at the bottom: art 400 high gives 260 for it and 188 for the others.
constexpr float kPanelWidthShare = 0.78f;
constexpr float kCurrentHeightShare = 0.65f;
constexpr float kOtherHeightShare = 0.47f;
// Mission and row are measured down from the panel's top, so they keep their place whichever
// height the panel has.
constexpr float kMissionTop = 22;
constexpr float kMissionSize = 11;
constexpr float kStarLeft = 20;
constexpr float kRowTop = 62;
constexpr float kBadgeStep = 40;
constexpr float kBattleBottom = 15;
constexpr float kBattleScale = 0.88f;
constexpr float kCampaignButtonTextSize = 10;
constexpr float kGiftScale = 1.2f;
constexpr float kChestScale = 0.13f;
constexpr float kCampaignCurrencyScale = 0.7f;
constexpr float kAmountGap = 4;
// The chest slots a fight with a chest reward needs one of.
constexpr int kFullChestSlots = ChestSystem::kMaxChests;

// -1, 0 or 1 as a is before, at or after b, comparing world, district and level.
int comparePositions(const std::vector<int>& a, const std::vector<int>& b) {
    // The first index that differs decides: {0, 2, 1} is before {1, 0, 0} because the world
    // differs. Three entries of both lists are read without a check, so callers must make sure of
    // the sizes.
    for (size_t i = 0; i < 3; ++i) {
        if (a[i] != b[i]) {
            return a[i] < b[i] ? -1 : 1;
        }
    }
    return 0;
}

}  // namespace

CampaignPopup* CampaignPopup::create(LayerExtension* parent, int levelId) {
    return engine::createRef(new CampaignPopup(),
                             [&](CampaignPopup* p) { return p->init(parent, levelId); });
}

// Settles the level's state first and makes nodes only afterwards, so a level that may not be
// opened is refused before anything is built.
bool CampaignPopup::init(LayerExtension* parent, int levelId) {
    CampaignSystem* campaign = CampaignSystem::getInstance();
    _parent = parent;
    _levelId = levelId;
    _position = campaign->getLevelIndexAddressById(levelId);
    // Any size other than three counts as an unknown id, and comparePositions relies on this
    // check. The parent is needed later to show the message box.
    if (!parent || _position.size() != 3) {
        return false;
    }
    const std::vector<int>& current = campaign->getPosition();
    // Once the last level is finished the current position is not looked at, so its size does not
    // matter in this case.
    if (campaign->getLastLevelFinished()) {
        _state = LevelState::Passed;
    } else if (current.size() != 3) {
        return false;
    } else if (comparePositions(_position, current) < 0) {
        _state = LevelState::Passed;
    } else if (comparePositions(_position, current) == 0) {
        _state = LevelState::Current;
    } else if (_position[0] == current[0] && _position[1] == current[1]) {
        // Later levels open only within the current district. With the current position {0, 1, 3},
        // level {0, 1, 5} is ahead, while {0, 2, 0} is refused below.
        _state = LevelState::Ahead;
    } else {
        return false;
    }
    // Used during init only; the touch callback looks the level up again by its id instead of
    // keeping this pointer.
    const CampaignBaseData* level = campaign->getLevelDataById(levelId);
    if (!level || !LayerExtension::init()) {
        return false;
    }
    for (const char* sheet : kCampaignSheets) {
        GameHelpers::addLocalizedSpriteFrames(sheet);
    }
    setCloseOnOutsideTouch(true);

    _panel = engine::Scale9Sprite::createWithSpriteFrameName(kCampaignPanelFrame);
    if (!_panel) {
        return false;
    }
    // Taken before the resize, because setContentSize replaces the art's native size from which
    // the panel's size is worked out.
    const engine::Size art = _panel->getContentSize();
    const bool current0 = _state == LevelState::Current;
    const engine::Size size(art.width * kPanelWidthShare,
                            art.height * (current0 ? kCurrentHeightShare : kOtherHeightShare));
    _panel->setContentSize(size);
    auto* director = engine::Director::getInstance();
    const engine::Size view = director->getVisibleSize();
    _panel->setPosition(director->getVisibleOrigin() +
                        engine::Vec2(view.width / 2, view.height / 2));
    addChild(_panel);
    setContentNode(_panel);

    if (auto* mission = gdLabel::create(level->getObjectiveString(), kMissionSize,
                                        LabelStyle::FirstOutlineShadow)) {
        mission->setAnchorPoint(engine::Vec2(0.5f, 1));
        mission->setPosition(size.width / 2, size.height - kMissionTop);
        _panel->addChild(mission);
    }
    if (auto* star = engine::Sprite::createWithSpriteFrameName(
            _state == LevelState::Passed ? kStarOnFrame : kStarOffFrame)) {
        star->setAnchorPoint(engine::Vec2(0, 0.5f));
        star->setPosition(kStarLeft, size.height - kRowTop);
        _panel->addChild(star);
    }
    for (const CampaignRewardType type :
         {CampaignRewardType::Gem, CampaignRewardType::Gold, CampaignRewardType::Chest}) {
        const int amount = level->getReward(type);
        // For the chest, 0 means no chest. A skipped kind takes no place in the row.
        if (amount <= 0) {
            continue;
        }
        if (engine::Node* badge = createRewardLayout(type, amount)) {
            // Counts the badges really made, so the row has no gaps: the first sits 40 from the
            // right edge, the second 80.
            const float n = static_cast<float>(_badges.size() + 1);
            badge->setPosition(size.width - kBadgeStep * n, size.height - kRowTop);
            _panel->addChild(badge);
            _badges.push_back(badge);
        }
    }
    if (current0) {
        _battleButton =
            engine::ui::Button::create(kBattleFrame, "", "", engine::ui::TextureResType::PLIST);
        if (_battleButton) {
            _battleButton->setAnchorPoint(engine::Vec2(0.5f, 0));
            _battleButton->setPosition(engine::Vec2(size.width / 2, kBattleBottom));
            _battleButton->setTag(kBattleTag);
            _battleButton->setScale(kBattleScale);
            _battleButton->addTouchEventListener(
                [this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
                    buttonTouchCallback(sender, type);
                });
            if (auto* label = gdLabel::createByKey(kBattleKey, kCampaignButtonTextSize,
                                                   LabelStyle::FirstOutline)) {
                // The label is a child of the button, so it is placed by the button's unscaled
                // size and shrinks along with it.
                const engine::Size buttonSize = _battleButton->getContentSize();
                label->setPosition(buttonSize.width / 2, buttonSize.height / 2);
                _battleButton->addChild(label);
            }
            _panel->addChild(_battleButton);
        }
    }
    return true;
}

// Null only when the background frame is missing; without its icon, chest or label the badge is
// still returned. The caller places it and adds it to the panel.
engine::Node* CampaignPopup::createRewardLayout(CampaignRewardType type, int amount) const {
    auto* background = engine::Sprite::createWithSpriteFrameName(kGiftFrame);
    if (!background) {
        return nullptr;
    }
    background->setScale(kGiftScale);
    const engine::Size size = background->getContentSize();
    if (type == CampaignRewardType::Chest) {
        // The amount is the type number here and is cast straight to ChestType. The look string
        // names the folder that holds both skeleton files.
        const std::string folder = ChestSystem::getChestLookString(static_cast<ChestType>(amount));
        if (auto* chest = engine::SkeletonAnimation::createWithJsonFile(
                "chests/" + folder + "/skeleton.json", "chests/" + folder + "/skeleton.atlas",
                kChestScale)) {
            chest->setPosition(size.width / 2, 0);
            background->addChild(chest);
        }
    } else {
        const Currency currency = type == CampaignRewardType::Gem ? Currency::Gem : Currency::Gold;
        if (auto* icon = engine::Sprite::createWithSpriteFrameName(
                GameHelper::getCurrencyIconName(currency))) {
            icon->setScale(kCampaignCurrencyScale);
            icon->setPosition(size.width / 2, size.height / 2);
            background->addChild(icon);
        }
    }
    if (auto* label = gdLabel::create("+" + std::to_string(amount), kCampaignButtonTextSize,
                                      LabelStyle::FirstOutline)) {
        label->setAnchorPoint(engine::Vec2(0.5f, 1));
        label->setPosition(size.width / 2, kAmountGap);
        background->addChild(label);
    }
    return background;
}

void CampaignPopup::buttonTouchCallback(engine::Ref* sender,
                                        engine::ui::Widget::TouchEventType type) {
    if (type != engine::ui::Widget::TouchEventType::ENDED ||
        static_cast<engine::Node*>(sender)->getTag() != kBattleTag) {
        return;
    }
    const CampaignBaseData* level = CampaignSystem::getInstance()->getLevelDataById(_levelId);
    if (!level || !level->getOpponent()) {
        return;
    }
    const bool chestReward = level->getReward(CampaignRewardType::Chest) >= 1;
    // A chest needs a free slot before the fight starts; levels without one never ask for the
    // count.
    if (!chestReward || ChestSystem::getInstance()->getCurrentChestsCount() < kFullChestSlots) {
        // The fight is started with the opponent's id, not the level's.
        ScreenOpeners::get().fightSceneLoader(kCampaignGameType, level->getOpponent()->getId());
        pop();
        return;
    }
    // The popup closes first, so the message is pushed onto the map. The parent is copied to a
    // local because the lambdas must not reach through this popup, which has closed by the time
    // they run.
    popThis();
    LayerExtension* parent = _parent;
    auto* box = MessageBoxPopup::create(
        GameHelpers::getLocalString(kNoSlotTitleKey), GameHelpers::getLocalString(kNoSlotTextKey),
        [parent](engine::Ref*) { onConfirmNoChestCallback(parent); },
        [parent](engine::Ref*) { onOpenChestSceneCallback(parent); }, ButtonType::Positive,
        ButtonType::Positive, kOkKey, kSlotsKey, {}, LabelStyle::FirstOutlineShadow);
    if (box) {
        // onConfirmNoChestCallback finds the box by this tag; without it neither button could
        // close the message.
        box->setTag(kNoSlotMessageTag);
        parent->pushPopup(box);
    }
}

void CampaignPopup::onOpenChestSceneCallback(LayerExtension* parent) {
    // The message goes before the chest screen opens, so it does not stay behind on the map.
    onConfirmNoChestCallback(parent);
    ScreenOpeners::get().chestScene();
}

void CampaignPopup::onConfirmNoChestCallback(LayerExtension* parent) {
    // The cast gives null for a missing box as well as for a node of another type with the same
    // tag, and then nothing happens.
    if (auto* box = dynamic_cast<LayerExtension*>(parent->getChildByTag(kNoSlotMessageTag))) {
        box->popThis();
    }
}

}  // namespace Galdora
