/*
 * Builds the popup once, in init, from a single WarLogEntry and keeps no reference to that entry.
 * The panel and its heading come first, then addClans, one addXpRow call per stage, another for
 * the sums, and addRewards last. Nearly everything hangs on the panel, in coordinates of its 198
 * by 210 area. A part that cannot be made ends init with false, and create then gives null, so a
 * caller has to check the result before pushing the popup.
 */
#include "game/legacy_clans/war_log_info_popup.h"

#include <numeric>
#include <string>

#include "engine/runtime/director.h"
#include "engine/scene/scale9_sprite.h"
#include "engine/scene/sprite.h"
#include "game/core/data/game_helpers.h"
#include "game/core/services/gd_label.h"
#include "game/core/ui/popup_parts.h"

namespace Galdora {

namespace {

// The root and the panel both take this size, and the positions below are fitted to it: x = 99 is
// half of 198, so those parts are centred across. Changing the size means moving them too.
const engine::Size kWarLogInfoPanelSize(198, 210);
constexpr float kWarLogInfoPanelDrop = 21.5f;
const engine::Vec2 kWarLogInfoClosePosition(186.23f, 199.4f);
constexpr int kWarLogInfoCloseZOrder = 10;
const engine::Vec2 kHeadingPosition(99, 186);
constexpr float kHeadingSize = 14;
const engine::Vec2 kClansPosition(99, 154.5f);
const engine::Vec2 kRewardsPosition(99, 38.73f);
constexpr float kWarLogInfoNameSize = 8;
constexpr float kStarsSize = 7;
constexpr float kWarLogInfoVersusSize = 14;
const engine::Color4B kVersusColour(90, 54, 30, 255);
const engine::Vec2 kWarLogInfoClaimPosition(99, 14);
// The x is the left edge of the row labels and the y is the height of the first row. The icon and
// amount offsets are added to this x: the icon is centred at 13.7 + 165.33 = 179.03 and the amount
// ends at 13.7 + 158.01 = 171.71.
const engine::Vec2 kWarLogInfoFirstRow(13.7f, 123.27f);
constexpr float kWarLogInfoRowStep = 16;
constexpr float kWarLogInfoRowTextSize = 8;
constexpr float kXpIconX = 165.33f;
constexpr float kXpTextX = 158.01f;
const engine::Color4B kXpColour(250, 120, 8, 255);
const engine::Color4B kGreyLabel(140, 140, 140, 255);
const engine::Color4B kGreyXpText(120, 80, 40, 255);
const engine::Vec2 kTotalRewardsPosition(99, 53.37f);
constexpr float kTotalRewardsSize = 9;
const engine::Vec2 kGoldIconPosition(52.8f, 38.83f);
const engine::Vec2 kWarLogInfoGemIconPosition(116.51f, 38.83f);
const engine::Vec2 kGoldAmountPosition(62.14f, 38.1f);
const engine::Vec2 kGemAmountPosition(127.56f, 38.1f);
constexpr float kRewardIconScale = 0.64f;
const engine::Vec2 kWarLogInfoLeftMiddle(0, 0.5f);
const engine::Vec2 kWarLogInfoRightMiddle(1, 0.5f);

// A value that is neither victory nor defeat counts as a draw. resultColour splits the cases in
// the same way, so that the word and its colour agree; a new result has to be added to both.
const char* resultKey(int result) {
    switch (result) {
        case WarLogEntry::Victory:
            return "VICTORY";
        case WarLogEntry::Defeat:
            return "LOSE";
        default:
            return "DRAW_LOWER";
    }
}

engine::Color4B resultColour(int result) {
    switch (result) {
        case WarLogEntry::Victory:
            return engine::Color4B(engine::Color3B::GREEN, 255);
        case WarLogEntry::Defeat:
            return engine::Color4B(engine::Color3B::RED, 255);
        default:
            return engine::Color4B::WHITE;
    }
}

// Passes a null label on, so that callers can create several parts and test them together.
gdLabel* whiteLabel(const std::string& text, float size) {
    gdLabel* label = gdLabel::create(text, size, LabelStyle::FirstPlain);
    if (label) {
        label->setTextColor(engine::Color4B::WHITE);
    }
    return label;
}

// Accepts a null child and reports it, which lets a create call stand directly in the argument.
// Callers that have checked the child beforehand ignore the result. The parent must not be null.
bool place(engine::Node* parent, engine::Node* child, const engine::Vec2& position) {
    if (!child) {
        return false;
    }
    child->setPosition(position);
    parent->addChild(child);
    return true;
}

}  // namespace

WarLogInfoPopup* WarLogInfoPopup::create(const WarLogEntry& entry) {
    return engine::createRef(new WarLogInfoPopup(),
                             [&](WarLogInfoPopup* popup) { return popup->init(entry); });
}

bool WarLogInfoPopup::init(const WarLogEntry& entry) {
    if (!LayerExtension::init()) {
        return false;
    }
    // The sheets come before the first sprite is made, because the frames below are looked up by
    // name among the loaded ones.
    PopupParts::loadSheets({"CommonAssets", "Quests", "SharedPopup", "WarResult"});
    setBlur(true);

    auto* root = engine::Node::create();
    auto* panel = engine::Scale9Sprite::createWithSpriteFrameName(kPanelFrame);
    // The lambda keeps a plain pointer to this popup, which holds because the button is placed
    // inside the popup's own panel.
    auto* close = PopupParts::createCloseButton(
        [this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
            closeCallback(sender, type);
        });
    if (!root || !panel || !close) {
        return false;
    }
    const auto* director = engine::Director::getInstance();
    const engine::Size visible = director->getVisibleSize();
    root->setContentSize(kWarLogInfoPanelSize);
    root->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
    // Centres the root on the visible area, then lowers it: with a visible size of 480 by 320 and
    // the origin at zero, it lands at (240, 160 - 21.5) = (240, 138.5).
    root->setPosition(director->getVisibleOrigin() +
                      engine::Vec2(visible.width / 2, visible.height / 2 - kWarLogInfoPanelDrop));
    addChild(root);
    setContentNode(root);
    panel->setContentSize(kWarLogInfoPanelSize);
    // Half the size puts the panel's middle at (99, 105), so it covers the root exactly and both
    // share the same coordinates.
    panel->setPosition(
        engine::Vec2(kWarLogInfoPanelSize.width / 2, kWarLogInfoPanelSize.height / 2));
    root->addChild(panel);
    close->setPosition(kWarLogInfoClosePosition);
    // The raised order keeps the button above the parts that are added to the panel later with the
    // default order.
    panel->addChild(close, kWarLogInfoCloseZOrder);

    gdLabel* heading =
        gdLabel::createByKey(resultKey(entry.result), kHeadingSize, LabelStyle::FirstOutline);
    if (!heading) {
        return false;
    }
    heading->setTextColor(resultColour(entry.result));
    place(panel, heading, kHeadingPosition);
    // The claim text is only created once the clans have been added; either failure abandons the
    // whole popup.
    if (!addClans(panel, entry) ||
        !place(panel,
               gdLabel::createByKey("CLAIM_THE_REWARD_FROM_CLAN", kWarLogInfoRowTextSize,
                                    LabelStyle::FirstPlain),
               kWarLogInfoClaimPosition)) {
        return false;
    }

    // y is declared outside the loop because the total row needs it afterwards. Three stages stand
    // at 123.27, 107.27 and 91.27, which leaves 75.27 for the total; without stages the total
    // takes the first row's place.
    float y = kWarLogInfoFirstRow.y;
    for (size_t i = 0; i < entry.xpEarned.size(); ++i, y -= kWarLogInfoRowStep) {
        // xpEarned decides how many rows there are. A stage without a matching total shows 0 after
        // the slash instead of reading past the end of xpTotals.
        const int total = i < entry.xpTotals.size() ? entry.xpTotals[i] : 0;
        // The localized text is itself the format and receives the stage number, counted from 1
        // while i counts from 0.
        const std::string label = GameHelpers::formatLocalized(
            GameHelpers::getLocalString(kStageKey), static_cast<int>(i) + 1);
        if (!addXpRow(panel, label, entry.xpEarned[i], total, y)) {
            return false;
        }
    }
    // The 0LL start value makes the additions run in long long; with a plain 0 they would run in
    // int. The row takes int, so the sums themselves still have to fit one.
    const long long earned = std::accumulate(entry.xpEarned.begin(), entry.xpEarned.end(), 0LL);
    const long long totals = std::accumulate(entry.xpTotals.begin(), entry.xpTotals.end(), 0LL);
    return addXpRow(panel, GameHelpers::getLocalString(kTotalKey), static_cast<int>(earned),
                    static_cast<int>(totals), y) &&
           addRewards(panel, entry);
}

// Creates all six parts before attaching the first, so a missing one leaves the panel without a
// half-filled clan box.
bool WarLogInfoPopup::addClans(engine::Node* panel, const WarLogEntry& entry) {
    auto* back = engine::Sprite::createWithSpriteFrameName(kClansFrame);
    gdLabel* first = whiteLabel(entry.firstClanName, kWarLogInfoNameSize);
    gdLabel* firstStars = whiteLabel(std::to_string(entry.firstClanStars), kStarsSize);
    gdLabel* second = whiteLabel(entry.secondClanName, kWarLogInfoNameSize);
    gdLabel* secondStars = whiteLabel(std::to_string(entry.secondClanStars), kStarsSize);
    gdLabel* versus = gdLabel::create("VS", kWarLogInfoVersusSize, LabelStyle::FirstPlain);
    if (!back || !first || !firstStars || !second || !secondStars || !versus) {
        return false;
    }
    place(panel, back, kClansPosition);
    // The texts are children of the back picture and are placed by fractions of its size. 0.22 and
    // 0.78 lie equally far from the middle: on a picture 200 wide, the clans are at 44 and 156
    // with the versus text at 100.
    const engine::Size size = back->getContentSize();
    versus->setTextColor(kVersusColour);
    place(back, versus, engine::Vec2(size.width / 2, size.height / 2));
    place(back, first, engine::Vec2(size.width * 0.22f, size.height * 0.65f));
    place(back, firstStars, engine::Vec2(size.width * 0.22f, size.height * 0.3f));
    place(back, second, engine::Vec2(size.width * 0.78f, size.height * 0.65f));
    place(back, secondStars, engine::Vec2(size.width * 0.78f, size.height * 0.3f));
    return true;
}

// Serves both the stage rows and the total row; y is in panel coordinates and the caller moves it
// down between calls.
bool WarLogInfoPopup::addXpRow(engine::Node* panel, const std::string& text, int earned, int total,
                               float y) {
    gdLabel* label = whiteLabel(text, kWarLogInfoRowTextSize);
    auto* icon = engine::Sprite::createWithSpriteFrameName(kXpFrame);
    gdLabel* amount = gdLabel::create(GameHelpers::formatLocalized("%d/%d", earned, total),
                                      kWarLogInfoRowTextSize, LabelStyle::FirstPlain);
    if (!label || !icon || !amount) {
        return false;
    }
    // Anchored at its left edge, the label starts at the same x whatever its length. The amount
    // below is anchored at its right edge, so that "5/10" and "120/300" end in line beside the
    // icon.
    label->setAnchorPoint(kWarLogInfoLeftMiddle);
    place(panel, label, engine::Vec2(kWarLogInfoFirstRow.x, y));
    place(panel, icon, engine::Vec2(kWarLogInfoFirstRow.x + kXpIconX, y));
    amount->setAnchorPoint(kWarLogInfoRightMiddle);
    amount->setHorizontalAlignment(engine::TextHAlignment::RIGHT);
    amount->setTextColor(earned == 0 ? kGreyXpText : kXpColour);
    place(panel, amount, engine::Vec2(kWarLogInfoFirstRow.x + kXpTextX, y));
    // Zero earned greys the label and the icon as well as the amount coloured above. The total row
    // follows the same rule when the sum is 0.
    if (earned == 0) {
        label->setTextColor(kGreyLabel);
        icon->setColor(engine::Color3B(kGreyLabel.r, kGreyLabel.g, kGreyLabel.b));
    }
    return true;
}

// The title, icons and amounts are added to the panel and not to the back picture, so their
// positions are panel coordinates. The back picture has to be added first, or it would cover them.
bool WarLogInfoPopup::addRewards(engine::Node* panel, const WarLogEntry& entry) {
    auto* back = engine::Sprite::createWithSpriteFrameName(kRewardsFrame);
    gdLabel* title =
        gdLabel::createByKey("CLAN_TOTAL_REWARDS", kTotalRewardsSize, LabelStyle::FirstPlain);
    auto* gold = engine::Sprite::createWithSpriteFrameName(kGoldFrame);
    auto* gem = engine::Sprite::createWithSpriteFrameName(kGemFrame);
    gdLabel* goldAmount = whiteLabel(std::to_string(entry.gold), kWarLogInfoRowTextSize);
    gdLabel* gemAmount = whiteLabel(std::to_string(entry.gem), kWarLogInfoRowTextSize);
    if (!back || !title || !gold || !gem || !goldAmount || !gemAmount) {
        return false;
    }
    place(panel, back, kRewardsPosition);
    title->setTextColor(engine::Color4B::WHITE);
    place(panel, title, kTotalRewardsPosition);
    gold->setScale(kRewardIconScale);
    gem->setScale(kRewardIconScale);
    place(panel, gold, kGoldIconPosition);
    place(panel, gem, kWarLogInfoGemIconPosition);
    // Left-anchored amounts grow away from their icons, so longer numbers do not run into them.
    goldAmount->setAnchorPoint(kWarLogInfoLeftMiddle);
    gemAmount->setAnchorPoint(kWarLogInfoLeftMiddle);
    place(panel, goldAmount, kGoldAmountPosition);
    place(panel, gemAmount, kGemAmountPosition);
    return true;
}

void WarLogInfoPopup::closeCallback(engine::Ref*, engine::ui::Widget::TouchEventType type) {
    // A touch reports several phases; acting on the end alone closes the popup once, and not when
    // the touch is cancelled.
    if (type == engine::ui::Widget::TouchEventType::ENDED) {
        popThis();
    }
}

}  // namespace Galdora
