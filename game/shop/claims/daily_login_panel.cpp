/*
 * Shows the daily login calendar with a chain reward below it, and turns closing the panel into
 * claiming. The OK button goes through popThis, which first sends a waiting daily claim, then
 * points out a full chain once, and only then closes. Replies feed the reward data into the user,
 * shop and chest systems and move the login position or chain counters in DailyLoginSystem. The
 * chain part is thrown away and built anew from those counters, so they must be updated before a
 * rebuild.
 */
#include "game/shop/claims/daily_login_panel.h"

#include <cmath>

#include "engine/actions/composite_actions.h"
#include "engine/actions/instant_actions.h"
#include "engine/actions/interval_actions.h"
#include "engine/media/skeleton_animation.h"
#include "engine/runtime/director.h"
#include "game/core/data/game_configs.h"
#include "game/core/data/game_helpers.h"
#include "game/core/data/game_options.h"
#include "game/core/screens/screen_openers.h"
#include "game/core/services/analytics_wrapper.h"
#include "game/core/services/game_analytics_helper.h"
#include "game/core/services/gd_label.h"
#include "game/core/services/user_system.h"
#include "game/roosters/shop_system.h"
#include "game/shop/chest_system.h"
#include "game/shop/purchase_manager.h"

namespace Galdora {

namespace {

const char* const kDailyLoginSheets[] = {"CommonAssets", "DailyLogin"};
const char* const kDailyLoginPanelFrame = "DL_panel.png";
const char* const kDailyLoginCellFrame = "DL_itemBack.png";
const char* const kGreenCellFrame = "DL_itemBackGreen.png";
const char* const kTickFrame = "DL_tick.png";
const char* const kAmountFrame = "DL_rewardContainer.png";
const char* const kBottomPanelFrame = "DL_bottomPanel.png";
const char* const kDailyLoginProgressFrame = "DL_progressBar.png";
const char* const kCircleFrame = "DL_iconCircle.png";
const char* const kGlowFrame = "DL_iconCircleGlow.png";
const char* const kOkFrame = "BUTTON_N1.png";
const char* const kHeaderKey = "DAILY_LOGIN_HEADER";
const char* const kDayKey = "DAILY_LOGIN_DAY";
const char* const kCollectKey = "DAILY_CHAIN_COLLECT";
const char* const kStepsKey = "DAILY_CHAIN_STEPSTO_COLLECT";
const char* const kDailyLoginOkKey = "OK";
const char* const kDailyClaimEvent = "daily_login_claim";
const char* const kChainClaimEvent = "daily_chain_claim";

// Marks both the day labels of claimed and claimable cells and the chain's progress label.
const engine::Color3B kDailyLoginGreen(60, 189, 71);
constexpr float kPanelAboveCentre = 20;
constexpr float kDailyLoginHeaderBelowTop = 18.51f;
constexpr float kDailyLoginHeaderSize = 12;
// Centre of the first cell in panel coordinates; columns step right and rows step down. Row 1,
// column 2 lies at x 34.97 + 2 * 44.2333 = 123.44 and y 126.7 - 46.48 = 80.22.
constexpr float kCellX = 34.97f;
constexpr float kCellStepX = 44.2333f;
constexpr float kCellY = 126.7f;
constexpr float kCellStepY = 46.48f;
constexpr float kDaySize = 9;
const engine::Vec2 kTickPosition(27.82f, 5.59f);
constexpr float kCellChestY = 8.58f;
constexpr float kCellChestScale = 0.1f;
constexpr float kCellCurrencyY = 12.4f;
constexpr float kCellCurrencyScale = 0.75f;
constexpr float kCellItemY = 6.73f;
constexpr float kCellItemScale = 0.25f;
constexpr float kDailyLoginAmountY = 9.77f;
constexpr float kAmountLabelY = 3.77f;
constexpr float kDailyLoginAmountSize = 9;
// The first grid shows days 1 to 30; from position 30 on, days 31 to 60.
constexpr int kSecondGridPosition = 30;

// Negative in the panel's own coordinates, so the chain part is centred below the panel's bottom
// edge.
constexpr float kBottomPanelY = -20.9f;
constexpr float kBarOffsetX = 1.64f;
constexpr float kBarY = 28.69f;
constexpr float kBarFillTime = 0.6f;
const engine::Vec2 kCirclePosition(295.56f, 28.75f);
constexpr float kChainChestY = 5.94f;
constexpr float kChainChestScale = 0.16f;
const engine::Vec2 kChainAmountPosition(28.42f, 6.8f);
constexpr float kChainAmountSize = 10;
const engine::Vec2 kMultiplierPosition(74.41f, 40.65f);
constexpr float kMultiplierSize = 12;
const engine::Vec2 kDailyLoginProgressLabelPosition(74.41f, 27.17f);
constexpr float kDailyLoginProgressLabelSize = 10;
constexpr float kChainTextY = 41.17f;
constexpr float kChainTextSize = 9;
constexpr float kOkY = 5;
constexpr float kOkScale = 0.8f;
constexpr float kOkTextSize = 12;
// Degrees for one turn step. Over 0.4 seconds this gives 200 degrees a second, and over the
// highlight's 0.15 seconds about 533.
constexpr float kGlowTurn = -80;
constexpr float kGlowTurnTime = 0.4f;
constexpr float kHighlightTurnTime = 0.15f;
constexpr float kPulseScale = 1.4f;
constexpr float kPulseTime = 0.1f;
constexpr float kCloseDelay = 1;
constexpr int64_t kRetryDelay = 86400;

constexpr int kDailyLoginHintStep = 38;
constexpr int kDailyLoginHintPosition = 2;
// The analytics item of a wallet change by a daily-login claim.
constexpr int kDailyLoginClaimItemType = 3;
constexpr int kDailyLoginClaimItemId = 5;

// The chain reward's chest at a scale, or null.
engine::SkeletonAnimation* createChest(int chestType, float scale) {
    const std::string folder = ChestSystem::getChestLookString(static_cast<ChestType>(chestType));
    // The load scale and the node scale multiply: with a content scale factor of 2 the skeleton is
    // loaded at half size, and the given scale then applies on top of that.
    auto* chest = engine::SkeletonAnimation::createWithJsonFile(
        "chests/" + folder + "/skeleton.json", "chests/" + folder + "/skeleton.atlas",
        1 / engine::Director::getInstance()->getContentScaleFactor());
    if (chest) {
        chest->setScale(scale);
    }
    return chest;
}

engine::RepeatForever* turnForever(float seconds) {
    return engine::RepeatForever::create(engine::RotateBy::create(seconds, kGlowTurn));
}

}  // namespace

DailyLoginPanel* DailyLoginPanel::create() {
    return engine::createRef(new DailyLoginPanel(), [](DailyLoginPanel* p) { return p->init(); });
}

// Relies on the order of the enum: the types shown with a number must stay together from Gem to
// BronzeFeather. A type added inside that range gets an amount plate in its cell, one added
// outside does not.
bool DailyLoginPanel::isNumberContainer(DailyRewardType type) {
    return type >= DailyRewardType::Gem && type <= DailyRewardType::BronzeFeather;
}

bool DailyLoginPanel::init() {
    // The configuration switch is tested first, so with the feature off nothing is loaded and the
    // panel cannot be created.
    if (!GameConfigs::getInstance()->getConfig(kAccessSwitch).asBool() || !LayerExtension::init()) {
        return false;
    }
    setBlur(true);
    // Both the grid and the chain part take their frames from these sheets, so loading comes
    // before any building.
    for (const char* sheet : kDailyLoginSheets) {
        GameHelpers::addLocalizedSpriteFrames(sheet);
    }
    _panel = engine::Sprite::createWithSpriteFrameName(kDailyLoginPanelFrame);
    if (!_panel) {
        return false;
    }
    auto* director = engine::Director::getInstance();
    const engine::Size view = director->getVisibleSize();
    _panel->setPosition(director->getVisibleOrigin() +
                        engine::Vec2(view.width / 2, view.height / 2 + kPanelAboveCentre));
    addChild(_panel);
    setContentNode(_panel);
    const engine::Size size = _panel->getContentSize();
    if (auto* header =
            gdLabel::createByKey(kHeaderKey, kDailyLoginHeaderSize, LabelStyle::FirstOutline)) {
        header->setPosition(size.width / 2, size.height - kDailyLoginHeaderBelowTop);
        _panel->addChild(header);
    }
    buildGrid();
    buildChainPart();
    ScreenOpeners::get().hintButton(_panel, this, kDailyLoginHintStep, kDailyLoginHintPosition);
    return true;
}

// Building

engine::Node* DailyLoginPanel::getCell(int index) const {
    // The index is the reward's position in the whole calendar, not its place in the visible grid.
    // With the second grid shown, index 30 is the first cell and index 0 gives null.
    return _panel ? _panel->getChildByTag(kCellTagBase + index) : nullptr;
}

void DailyLoginPanel::buildGrid() {
    DailyLoginSystem* system = DailyLoginSystem::getInstance();
    // Position 29 still shows the grid starting at index 0; position 30 switches to the one
    // starting at index 30.
    const int start =
        system->getDailyLoginPosition() < kSecondGridPosition ? 0 : kSecondGridPosition;
    const int64_t now = UserSystem::getInstance()->getNowTime();
    for (int row = 0; row < kGridRows; ++row) {
        for (int column = 0; column < kGridColumns; ++column) {
            const int index = start + kGridColumns * row + column;
            // Indexes only grow from here on, so the first one past the rewards ends the whole
            // grid, not just the row.
            if (index >= system->getRewardSize()) {
                return;
            }
            buildCell(index, row, column, now);
        }
    }
}

void DailyLoginPanel::buildCell(int index, int row, int column, int64_t now) {
    DailyLoginSystem* system = DailyLoginSystem::getInstance();
    // At most one cell can be claimable: the one at the login position, once the clock is strictly
    // past the next claim time. _claimableToday also records the result for popThis, which sends
    // the claim while it is set.
    const bool claimable = !_claimableToday && system->getNextClaimTime() < now &&
                           index == system->getDailyLoginPosition();
    auto* cell = engine::Sprite::createWithSpriteFrameName(kDailyLoginCellFrame);
    if (!cell) {
        return;
    }
    cell->setPosition(kCellX + kCellStepX * static_cast<float>(column),
                      kCellY - kCellStepY * static_cast<float>(row));
    // getCell finds the cell again by this tag.
    cell->setTag(kCellTagBase + index);
    _panel->addChild(cell);
    const engine::Size size = cell->getContentSize();
    auto* day = gdLabel::create(
        GameHelpers::formatLocalized(GameHelpers::getLocalString(kDayKey), index + 1), kDaySize,
        LabelStyle::FirstOutline);
    if (day) {
        day->setPosition(size.width / 2, size.height);
        cell->addChild(day);
    }
    // With position 4 the cells 0 to 3 are claimed. Cell 4 is claimable if its time has come and
    // plain otherwise, and later cells are plain too.
    const bool claimed = !claimable && index < system->getDailyLoginPosition();
    if (claimable || claimed) {
        if (auto* tick = engine::Sprite::createWithSpriteFrameName(kTickFrame)) {
            tick->setPosition(kTickPosition);
            // The claimable cell gets its tick now but hidden; the successful claim reply makes it
            // visible. Its z order of 1 keeps it above the reward picture that is added later.
            tick->setVisible(claimed);
            cell->addChild(tick, 1);
            if (claimable) {
                _claimTick = tick;
            }
        }
        if (day) {
            day->setColor(kDailyLoginGreen);
        }
    }
    if (claimable) {
        // Added before the reward picture, so it lies behind it. The claim does not depend on this
        // sprite: _claimableToday is set even when the frame cannot be made.
        _greenBack = engine::Sprite::createWithSpriteFrameName(kGreenCellFrame);
        if (_greenBack) {
            _greenBack->setPosition(size.width / 2, size.height / 2);
            _greenBack->setTag(index);
            cell->addChild(_greenBack);
        }
        _claimableToday = true;
    }

    const DailyLoginSystem::DailyRewardBase& reward = system->getReward(index);
    const DailyRewardType type = reward.getRewardType();
    std::string icon;
    // A chest is drawn as an animated skeleton and has no icon name; other types are asked for a
    // file name, and the cell stays without a picture if they have none.
    if (type == DailyRewardType::Chest) {
        if (auto* chest = createChest(reward.chest, kCellChestScale)) {
            chest->setPosition(size.width / 2, kCellChestY);
            cell->addChild(chest);
        }
    } else if (reward.getRewardFileName(icon)) {
        const bool item = type == DailyRewardType::Item;
        // An item's icon is an image file of its own, while the other icons are frames from the
        // loaded sheets, so the two need different factory calls.
        auto* sprite =
            item ? engine::Sprite::create(icon) : engine::Sprite::createWithSpriteFrameName(icon);
        if (sprite) {
            // Anchored at the bottom centre, so the y values give the picture's lower edge
            // whatever its height.
            sprite->setAnchorPoint(engine::Vec2(0.5f, 0));
            sprite->setPosition(size.width / 2, item ? kCellItemY : kCellCurrencyY);
            sprite->setScale(item ? kCellItemScale : kCellCurrencyScale);
            cell->addChild(sprite);
        }
    }
    if (isNumberContainer(type)) {
        if (auto* container = engine::Sprite::createWithSpriteFrameName(kAmountFrame)) {
            container->setPosition(size.width / 2, kDailyLoginAmountY);
            if (auto* amount = gdLabel::create(std::to_string(reward.getReward()),
                                               kDailyLoginAmountSize, LabelStyle::FirstOutline)) {
                amount->setPosition(container->getContentSize().width / 2, kAmountLabelY);
                container->addChild(amount);
            }
            cell->addChild(container);
        }
    }
}

// Removing the old part also takes its bar, buttons and icon out of the tree. buildChainPart has
// to follow at once because it resets the member pointers to them.
void DailyLoginPanel::updateBottomPanel() {
    if (_bottomPanel) {
        _bottomPanel->removeFromParent();
    }
    buildChainPart();
}

void DailyLoginPanel::buildChainPart() {
    // Reset before the early return below, so a failed rebuild leaves null rather than pointers to
    // removed nodes. The chest type falls back to -1, meaning the chain reward is no chest.
    _bottomPanel = nullptr;
    _progressBar = nullptr;
    _glowButton = nullptr;
    _okButton = nullptr;
    _chainIcon = nullptr;
    _chainChestType = -1;
    auto* bottom = engine::Sprite::createWithSpriteFrameName(kBottomPanelFrame);
    if (!bottom) {
        return;
    }
    bottom->setPosition(_panel->getContentSize().width / 2, kBottomPanelY);
    _panel->addChild(bottom);
    _bottomPanel = bottom;
    const engine::Size size = bottom->getContentSize();

    DailyLoginSystem* system = DailyLoginSystem::getInstance();
    const int multiplier = system->getChainMultiplier();
    DailyLoginSystem::DailyRewardBase reward;
    // The size test guards the modulo against zero, and a negative multiplier would give a
    // negative index. If either test fails the default reward stays in use.
    if (system->getChainRewardSize() > 0 && multiplier >= 0) {
        // The rewards repeat once the multiplier passes their number: with 4 rewards, multiplier 5
        // picks index 1.
        reward = system->getChainReward(multiplier % system->getChainRewardSize());
    }
    reward.setFactorMultiplier(system->getFactor() * static_cast<float>(multiplier));
    const int needed = reward.iteration;
    const int progress = system->getChainIteration();
    // A reward that needs no claims has no bar to fill and cannot be claimed.
    _chainFull = needed > 0 && progress == needed;

    if (auto* barSprite = engine::Sprite::createWithSpriteFrameName(kDailyLoginProgressFrame)) {
        _progressBar = engine::ui::ProgressTimer::create(barSprite);
        _progressBar->setType(engine::ui::ProgressTimer::Type::BAR);
        // The midpoint at the left edge and a change rate in x only make the bar grow from left to
        // right at full height.
        _progressBar->setMidpoint(engine::Vec2(0, 0.5f));
        _progressBar->setBarChangeRate(engine::Vec2(1, 0));
        _progressBar->setPosition(size.width / 2 + kBarOffsetX, kBarY);
        bottom->addChild(_progressBar);
    }

    auto* circle = engine::Sprite::createWithSpriteFrameName(kCircleFrame);
    if (circle) {
        circle->setPosition(kCirclePosition);
        bottom->addChild(circle);
        const engine::Size circleSize = circle->getContentSize();
        _glowButton =
            engine::ui::Button::create(kGlowFrame, "", "", engine::ui::TextureResType::PLIST);
        if (_glowButton) {
            _glowButton->setPosition(engine::Vec2(circleSize.width / 2, circleSize.height / 2));
            // Hidden until the bar has filled up to a full chain or highlightChain shows it; a
            // touch on it sends the chain claim.
            _glowButton->setVisible(false);
            _glowButton->addTouchEventListener(
                [this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
                    chainClaimCallback(sender, type);
                });
            circle->addChild(_glowButton);
        }
        std::string icon;
        if (reward.getRewardType() == DailyRewardType::Chest) {
            _chainChestType = reward.chest;
            if (auto* chest = createChest(reward.chest, kChainChestScale)) {
                chest->setPosition(circleSize.width / 2, kChainChestY);
                circle->addChild(chest, 1);
                _chainIcon = chest;
            }
        } else if (reward.getRewardFileName(icon)) {
            if (auto* sprite = engine::Sprite::createWithSpriteFrameName(icon)) {
                sprite->setPosition(circleSize.width / 2, circleSize.height / 2);
                circle->addChild(sprite, 1);
                _chainIcon = sprite;
            }
            if (auto* amount = gdLabel::create(std::to_string(reward.getReward()), kChainAmountSize,
                                               LabelStyle::FirstOutline)) {
                amount->setPosition(kChainAmountPosition);
                circle->addChild(amount, 2);
            }
        } else {
            // A reward that is no chest and has no icon name cannot be offered, so the chain
            // counts as not full and popThis does not stop to highlight it.
            _chainFull = false;
        }
    }

    if (_progressBar && needed > 0) {
        // The bar runs from the previous step to the current one. Progress 3 of 5 fills from 40 to
        // 60 percent, and progress 1 of 5 from 0 to 20.
        const float target = static_cast<float>(progress) / static_cast<float>(needed) * 100;
        const float from = static_cast<float>(progress - 1) / static_cast<float>(needed) * 100;
        // This value stands when there is no progress yet. Otherwise the bar is set back to the
        // previous step below and animated up to here.
        _progressBar->setPercentage(target);
        if (progress > 0 && from >= 0) {
            _progressBar->setPercentage(from);
            std::vector<engine::FiniteTimeAction*> steps{
                engine::ProgressFromTo::create(kBarFillTime, from, target)};
            if (_chainFull && _glowButton) {
                // The callback fires after the 0.6 second fill, and by then a rebuild may have
                // removed the button. The reference keeps the object valid for it.
                engine::RefPtr<engine::ui::Button> glow(_glowButton);
                steps.push_back(engine::CallFunc::create([glow] {
                    glow->setVisible(true);
                    glow->runAction(turnForever(kGlowTurnTime));
                }));
            }
            _progressBar->runAction(engine::Sequence::create(steps));
        }
    }

    auto addLabel = [bottom](const std::string& text, float fontSize, const engine::Vec2& at) {
        auto* label = gdLabel::create(text, fontSize, LabelStyle::FirstOutline);
        if (label) {
            label->setPosition(at);
            bottom->addChild(label);
        }
        return label;
    };
    // The stored multiplier counts from zero, so a fresh chain with 0 shows "x1".
    addLabel("x" + std::to_string(multiplier + 1), kMultiplierSize, kMultiplierPosition);
    if (auto* label = addLabel(std::to_string(progress) + "/" + std::to_string(needed),
                               kDailyLoginProgressLabelSize, kDailyLoginProgressLabelPosition)) {
        label->setColor(kDailyLoginGreen);
    }
    // A full chain shows the collect text, an unfinished one the claims still needed: progress 3
    // of 5 gives 2.
    addLabel(_chainFull ? GameHelpers::getLocalString(kCollectKey)
                        : GameHelpers::formatLocalized(GameHelpers::getLocalString(kStepsKey),
                                                       needed - progress),
             kChainTextSize, engine::Vec2(size.width / 2, kChainTextY));

    _okButton = engine::ui::Button::create(kOkFrame, "", "", engine::ui::TextureResType::PLIST);
    if (_okButton) {
        _okButton->setPosition(engine::Vec2(size.width / 2, kOkY));
        _okButton->setScale(kOkScale);
        // Goes through popThis rather than closeNow, so OK claims a waiting reward before it can
        // close the panel.
        _okButton->addTouchEventListener(
            [this](engine::Ref*, engine::ui::Widget::TouchEventType type) {
                if (type == engine::ui::Widget::TouchEventType::ENDED) {
                    popThis();
                }
            });
        if (auto* label =
                gdLabel::createByKey(kDailyLoginOkKey, kOkTextSize, LabelStyle::FirstOutline)) {
            const engine::Size buttonSize = _okButton->getContentSize();
            label->setPosition(buttonSize.width / 2, buttonSize.height / 2);
            _okButton->addChild(label);
        }
        bottom->addChild(_okButton);
    }
}

void DailyLoginPanel::highlightChain() {
    if (_glowButton) {
        // The slower turn may already be running from the filled bar; without stopping it both
        // rotations would add up.
        _glowButton->stopAllActions();
        _glowButton->setVisible(true);
        _glowButton->runAction(turnForever(kHighlightTurnTime));
    }
    // Only a plain sprite pulses. It was placed at scale 1, which the pulse returns to, whereas a
    // chest stands at 0.16 and would be blown up by these absolute scales.
    if (auto* sprite = dynamic_cast<engine::Sprite*>(_chainIcon)) {
        sprite->runAction(engine::RepeatForever::create(
            engine::Sequence::create(engine::ScaleTo::create(kPulseTime, kPulseScale),
                                     engine::ScaleTo::create(kPulseTime, 1))));
    }
    // Set even when there was no button or icon to animate, so the next popThis closes the panel
    // instead of highlighting again.
    _chainHighlighted = true;
}

// Touches

void DailyLoginPanel::popThis() {
    // The order is the rule of the panel: a daily claim is sent first and the panel stays open for
    // the reply, a full chain is then highlighted one time, and after that the panel closes. With
    // no claim waiting and the chain not full, the first call closes it.
    if (_claimableToday) {
        sendRequest(kDailyClaimRequest, rapidjson::Value(rapidjson::kObjectType), true);
    } else if (_chainFull && !_chainHighlighted) {
        highlightChain();
    } else {
        closeNow();
    }
}

// Calls the base version by name, because a plain popThis would come back to the override above
// and its claim checks.
void DailyLoginPanel::closeNow() {
    LayerExtension::popThis();
}

void DailyLoginPanel::chainClaimCallback(engine::Ref*, engine::ui::Widget::TouchEventType type) {
    if (type == engine::ui::Widget::TouchEventType::ENDED) {
        // The reply is recognised by the request name, not by the separate path given here.
        sendRequest(kChainClaimRequest, rapidjson::Value(rapidjson::kObjectType), true,
                    kChainClaimPath);
    }
}

// Replies

void DailyLoginPanel::sendRequestSuccedded(const std::string& apiName,
                                           const rapidjson::Value& reply) {
    // A reply without usable data goes only to the base class. _claimableToday then stays set, so
    // the next popThis sends the daily claim again.
    const bool hasData = reply.IsObject() && reply.HasMember("data") && !reply["data"].IsNull();
    if (apiName == kDailyClaimRequest && hasData) {
        AnalyticsWrapper::trackEvent(kDailyClaimEvent);
        applyRewardData(reply["data"], false);
        if (_greenBack) {
            _greenBack->setVisible(false);
        }
        if (_claimTick) {
            _claimTick->setVisible(true);
        }
        // From here on popThis no longer sends the claim and moves on to the chain or to closing.
        _claimableToday = false;
        // Moves the local position on, so a panel created later shows this day as claimed and
        // looks at the next one.
        DailyLoginSystem::getInstance()->addDailyLoginPosition(1);
        if (_chainFull) {
            highlightChain();
        } else {
            // The delayed callback holds a reference, so the panel still exists when it runs one
            // second later.
            engine::RefPtr<DailyLoginPanel> self(this);
            runAction(
                engine::Sequence::create(engine::DelayTime::create(kCloseDelay),
                                         engine::CallFunc::create([self] { self->closeNow(); })));
        }
    } else if (apiName == kChainClaimRequest && hasData) {
        AnalyticsWrapper::trackEvent(kChainClaimEvent);
        // The base class is called here, ahead of the reward handling, and the return below keeps
        // it from being called a second time at the end.
        LayerExtension::sendRequestSuccedded(apiName, reply);
        applyRewardData(reply["data"], true);
        // Has to come after applyRewardData, since the rebuild reads the new multiplier and
        // iteration from DailyLoginSystem.
        updateBottomPanel();
        return;
    }
    LayerExtension::sendRequestSuccedded(apiName, reply);
}

void DailyLoginPanel::sendRequestFailed(const std::string& apiName, FetchFailCause cause,
                                        const rapidjson::Value& reply) {
    LayerExtension::sendRequestFailed(apiName, cause, reply);
    // A failed chain claim gets only the base handling: the panel stays open and its chain part
    // unchanged, so the glowing button can be touched again.
    if (apiName != kDailyClaimRequest) {
        return;
    }
    // A refusal waits a day; without an answer at all the claim stays open for the next try.
    if (cause != FetchFailCause::HostUnavailable) {
        DailyLoginSystem* system = DailyLoginSystem::getInstance();
        system->setNextClaimTime(system->getNextClaimTime() + kRetryDelay);
    }
    // Cleared so that a further popThis does not send the failed claim again. closeNow itself does
    // not look at the flag.
    _claimableToday = false;
    closeNow();
}

// The flag chooses which server state is taken over: chain counters for a chain claim, the next
// claim time for a daily one. Wallet, level, items, cards and chests are handled alike for both.
// Data that is not an object changes nothing.
void DailyLoginPanel::applyRewardData(const rapidjson::Value& data, bool chainClaim) {
    if (!data.IsObject()) {
        return;
    }
    DailyLoginSystem* system = DailyLoginSystem::getInstance();
    if (chainClaim) {
        const auto info = data.FindMember("chainInfo");
        if (info != data.MemberEnd() && info->value.IsArray()) {
            const auto& list = info->value;
            // Entries that are missing or not integers read as 0, so a short list resets the
            // counters it leaves out.
            const auto at = [&list](rapidjson::SizeType i) {
                return i < list.Size() && list[i].IsInt() ? list[i].GetInt() : 0;
            };
            // The counters are changed by difference here, so the old value is taken off before
            // the new one is added. With chainInfo [4, 0] and a stored multiplier of 3, it goes 3,
            // 0, 4.
            system->decreaseChainMultiplier(system->getChainMultiplier());
            system->addChainMultiplier(at(0));
            system->decreaseChainIteration(system->getChainIteration());
            system->addChainIteration(at(1));
        }
    } else {
        const auto time = data.FindMember("time");
        // If the time is missing or not an integer, the stored claim time stays as it was.
        if (time != data.MemberEnd() && time->value.IsInt64()) {
            system->setNextClaimTime(time->value.GetInt64());
        }
    }
    UserSystem* user = UserSystem::getInstance();
    user->updateWallet(data, static_cast<EGAItemTypes>(kDailyLoginClaimItemType),
                       static_cast<EGAItemId>(kDailyLoginClaimItemId), true);
    user->setPlayerLevelInfo(data);
    const auto items = data.FindMember("items");
    if (items != data.MemberEnd() && items->value.IsArray()) {
        // Each known item id counts as one purchase, so an id listed twice is handed over twice.
        // Ids that are no integers or that the shop does not know are skipped.
        for (const auto& id : items->value.GetArray()) {
            if (!id.IsInt()) {
                continue;
            }
            if (ShopItemBase* item = ShopSystem::getInstance()->getItemById(id.GetInt())) {
                PurchaseManager::getInstance()->shopItemPurchased(item, 1);
            }
        }
    }
    const auto cards = data.FindMember("cards");
    if (cards != data.MemberEnd() && !cards->value.IsNull()) {
        if (_bottomPanel) {
            updateBottomPanel();
        }
        // With cards in the reply the whole data goes to the opening scene, and the return means
        // "chests" is not read.
        ScreenOpeners::get().chestOpeningScene(data, _chainChestType, -1);
        return;
    }
    const auto chests = data.FindMember("chests");
    if (chests != data.MemberEnd() && !chests->value.IsNull()) {
        ChestSystem::getInstance()->addNewChest(chests->value);
    }
}

}  // namespace Galdora
