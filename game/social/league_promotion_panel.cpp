/*
 * Builds a popup that shows a league result: a badge, the league's name and the gold, gem and
 * crown amounts. init reads all of it from LeagueSystem once and sets _claimable, which then
 * steers the input. While the flag is set, a touch or the close button sends the claim request
 * instead of closing. The reply, whether success or failure, clears the flag and pops the panel.
 * With the flag clear, input goes to PopupPanel's own handling.
 */
#include "game/social/league_promotion_panel.h"

#include <rapidjson/document.h>

#include <string>

#include "engine/scene/sprite.h"
#include "game/core/data/game_helpers.h"
#include "game/core/data/parser_helper.h"
#include "game/core/services/analytics_wrapper.h"
#include "game/core/services/game_analytics_helper.h"
#include "game/core/services/user_system.h"
#include "game/core/ui/popup_parts.h"
#include "game/social/league_system.h"

namespace Galdora {

namespace {

constexpr const char* kResultFrame = "LPP_back_1.png";
constexpr const char* kRewardsFrame = "LPP_back_2.png";
constexpr float kResultY = 133.22f;
constexpr float kTitleY = 151.17f;
const engine::Vec2 kBadgePosition(142.2f, 90.67f);
constexpr float kLeaguePromotionBadgeScale = 0.94f;
const engine::Vec2 kNamePosition(142.2f, 51.64f);
constexpr float kRewardsY = 49.25f;
constexpr float kCaptionY = 38.93f;
constexpr float kAmountY = 20.16f;
constexpr float kFirstAmountX = 31.6f;
// Three columns start at x = 31.6, 74.51 and 117.42 on the rewards picture.
constexpr float kAmountStep = 42.91f;
// Measured from the label's left edge at mid-height, so the first icon is centred at (22.6,
// 26.01).
const engine::Vec2 kIconOffset(-9, 5.85f);
constexpr float kLeaguePromotionIconScale = 0.64f;

// The default branch serves both Promoted and PromotedAgain, and would also title any state added
// later as a promotion.
const char* titleKey(int result) {
    switch (result) {
        case LeagueSystem::NoChange:
            return "LEAGUE_NO_CHANGE";
        case LeagueSystem::Relegated:
            return "LEAGUE_DOWNGRADE";
        default:
            return "LEAGUE_PROMOTION";
    }
}

}  // namespace

LeaguePromotionPanel* LeaguePromotionPanel::create() {
    return engine::createRef(new LeaguePromotionPanel(),
                             [](LeaguePromotionPanel* panel) { return panel->init(); });
}

bool LeaguePromotionPanel::init() {
    const LeagueSystem* league = LeagueSystem::getInstance();
    const int current = league->getCurrentLeague();
    // The league number picks the badge frame and the name key, so zero or less is refused before
    // the base class is set up. League 3, for example, uses LEAGUE_Badge3.png and
    // LEAGUE_GROUP_NAME_3.
    if (current <= 0 || !PopupPanel::init(POPUP_TYPE_LEAGUE_PROMOTION, true, false)) {
        return false;
    }
    const int result = league->getResultState();
    // Only the two promotion results lead to a claim. The amounts are still drawn for the other
    // results, but closing then sends nothing.
    _claimable = result == LeagueSystem::Promoted || result == LeagueSystem::PromotedAgain;
    setPosEnable(true, 10, 2);
    setBlur(true);
    // Must come before the sprites below, which look up their frames by name.
    PopupParts::loadSheets({"LeaguePromotionPanel", "CommonAssets", "LeaguePanel"});

    auto* top = engine::Sprite::createWithSpriteFrameName(kResultFrame);
    auto* bottom = engine::Sprite::createWithSpriteFrameName(kRewardsFrame);
    auto* badge = engine::Sprite::createWithSpriteFrameName(
        GameHelpers::formatLocalized("LEAGUE_Badge%d.png", current));
    gdLabel* title = gdLabel::createByKey(titleKey(result), 13, LabelStyle::FirstPlain);
    gdLabel* name =
        gdLabel::create(GameHelpers::getLocalString(
                            GameHelpers::formatLocalized("LEAGUE_GROUP_NAME_%d", current).c_str()),
                        15, LabelStyle::FirstPlain);
    gdLabel* caption = gdLabel::createByKey("RESULT", 12, LabelStyle::FirstPlain);
    // Checked before anything is attached to the frame, so a missing piece fails here with the
    // frame still empty.
    if (!top || !bottom || !badge || !title || !name || !caption) {
        return false;
    }
    top->setPosition(engine::Vec2(_frameSize.width / 2, kResultY));
    _frame->addChild(top);
    const engine::Size topSize = top->getContentSize();
    title->setPosition(engine::Vec2(topSize.width / 2, kTitleY));
    top->addChild(title);
    badge->setPosition(kBadgePosition);
    badge->setScale(kLeaguePromotionBadgeScale);
    top->addChild(badge);
    name->setPosition(kNamePosition);
    top->addChild(name);

    bottom->setPosition(engine::Vec2(_frameSize.width / 2, kRewardsY));
    _frame->addChild(bottom);
    caption->setPosition(engine::Vec2(bottom->getContentSize().width / 2, kCaptionY));
    bottom->addChild(caption);
    // The order here is the left-to-right order on screen; a zero amount is still drawn, as "0".
    const std::pair<int, const char*> rewards[] = {
        {league->getResultGoldReward(), "CA_Gold.png"},
        {league->getResultGemReward(), "CA_Gem.png"},
        {league->getResultCrownReward(), "CA_Crown.png"}};
    float x = kFirstAmountX;
    for (const auto& [amount, frame] : rewards) {
        gdLabel* label = gdLabel::create(std::to_string(amount), 8, LabelStyle::FirstPlain);
        auto* icon = engine::Sprite::createWithSpriteFrameName(frame);
        if (!label || !icon) {
            return false;
        }
        // Anchored at the left edge, so a longer number grows to the right, away from its icon.
        label->setAnchorPoint(engine::Vec2(0, 0.5f));
        label->setPosition(engine::Vec2(x, kAmountY));
        bottom->addChild(label);
        icon->setPosition(label->getPosition() + kIconOffset);
        icon->setScale(kLeaguePromotionIconScale);
        bottom->addChild(icon);
        x += kAmountStep;
    }
    return true;
}

void LeaguePromotionPanel::closeCallback(engine::Ref* sender,
                                         engine::ui::Widget::TouchEventType type) {
    // The button reports every phase of a touch; acting on the release alone gives one action per
    // press.
    if (type != engine::ui::Widget::TouchEventType::ENDED) {
        return;
    }
    if (_claimable) {
        sendClaimReward();
    } else {
        PopupPanel::closeCallback(sender, type);
    }
}

// While a reward is claimable, the touch position is not looked at: any touch that arrives here
// sends the claim and is consumed.
bool LeaguePromotionPanel::onTouchBegan(engine::Touch* touch, engine::Event* event) {
    if (_claimable) {
        sendClaimReward();
        return true;
    }
    return PopupPanel::onTouchBegan(touch, event);
}

// _claimable stays set until the reply arrives, so further touches come back here rather than
// closing the panel.
void LeaguePromotionPanel::sendClaimReward() {
    // The request layer refuses a second pending claim.
    sendRequest(kClaimApi, true);
}

void LeaguePromotionPanel::sendRequestSuccedded(const std::string& apiName,
                                                const rapidjson::Value& reply) {
    if (apiName == kClaimApi) {
        // A reply without "data" changes no wallet and tracks no event, yet the panel still closes
        // as after a full success.
        if (const rapidjson::Value* data = ParserHelper::findMember(reply, "data")) {
            AnalyticsWrapper::trackEvent(kClaimEvent);
            const int league = LeagueSystem::getInstance()->getCurrentLeague();
            UserSystem::getInstance()->updateWallet(
                *data, static_cast<EGAItemTypes>(kClaimItemType),
                static_cast<EGAItemId>(league + kClaimItemIdBase), true);
        }
        // Cleared first, so input handled from here on takes the normal closing path. popThis
        // comes last, and no member is used after it.
        _claimable = false;
        PopupPanel::sendRequestSuccedded(apiName, reply);
        popThis();
        return;
    }
    PopupPanel::sendRequestSuccedded(apiName, reply);
}

void LeaguePromotionPanel::sendRequestFailed(const std::string& apiName, FetchFailCause cause,
                                             const rapidjson::Value& reply) {
    // A failed claim also closes the panel, leaving the wallet untouched; this panel does not send
    // the request again.
    if (apiName == kClaimApi) {
        _claimable = false;
        PopupPanel::sendRequestFailed(apiName, cause, reply);
        popThis();
        return;
    }
    PopupPanel::sendRequestFailed(apiName, cause, reply);
}

}  // namespace Galdora
