/*
 * Turns a JSON list of reward bands into a popup table, one row per rank or rank range. The init
 * method builds the background, title and close button, then walks the bands from top to bottom,
 * while addRow draws each row and records its text for getRowLabels. Everything hangs on
 * _background, so that sprite must exist before the first addRow call. A missing picture or label
 * in either method ends the build with false.
 */
#include "game/legacy_clans/clan_events_info_popup.h"

#include <array>
#include <optional>
#include <string>
#include <utility>

#include "engine/runtime/director.h"
#include "engine/ui/menu.h"
#include "game/core/data/game_helpers.h"
#include "game/core/data/parser_helper.h"
#include "game/core/services/gd_label.h"
#include "game/core/ui/popup_parts.h"

namespace Galdora {

namespace {

constexpr float kClanEventsInfoTitleRise = 90;
constexpr float kClanEventsInfoCloseInset = 10;
constexpr int kMenuZOrder = 3;
// The tint multiplies the picture's colours, so the pressed close button shows at about 55%
// brightness (140 of 255).
const engine::Color3B kClanEventsInfoPressedTint(140, 140, 140);
constexpr float kClanEventsInfoFirstRowDrop = 55;
constexpr float kClanEventsInfoRowStep = 28;
constexpr float kClanEventsInfoLabelSize = 10;
// The text is right-aligned in this box, so a longer rank text grows leftwards, toward the
// rewards.
const engine::Size kLabelBox(60, 30);
// 14 further right than the art's 62: in our font a band's "11-50" reached back into the
// first reward's amount.
constexpr float kClanEventsInfoLabelOffset = 76;
constexpr float kFirstRewardOffset = 32;
constexpr float kClanEventsInfoRewardStep = 49;
constexpr float kClanEventsInfoRewardIconScale = 0.8f;
constexpr float kClanEventsInfoRewardAmountSize = 8;
constexpr float kRewardAmountOffset = 7;

// A band's five integers, or nothing when the element is not such an array.
std::optional<std::array<int, 5>> bandOf(const rapidjson::Value& element) {
    std::array<int, 5> band{};
    for (unsigned i = 0; i < band.size(); ++i) {
        // Checking the size at each index lets an array longer than five pass, with its further
        // items unread. An array of four is refused at index 4.
        if (ParserHelper::getArraySize(element) <= i) {
            return std::nullopt;
        }
        band[i] = ParserHelper::tryGetArrayItem<int>(element, i, 0);
    }
    return band;
}

}  // namespace

ClanEventsInfoPopup* ClanEventsInfoPopup::create(const rapidjson::Value& bands) {
    return engine::createRef(new ClanEventsInfoPopup(),
                             [&](ClanEventsInfoPopup* popup) { return popup->init(bands); });
}

bool ClanEventsInfoPopup::init(const rapidjson::Value& bands) {
    if (!LayerExtension::init()) {
        return false;
    }
    PopupParts::loadSheets({"CommonAssets", "Quests"});
    _background = engine::Sprite::createWithSpriteFrameName(kBackgroundFrame);
    auto* title = engine::Sprite::createWithSpriteFrameName(kTitleFrame);
    // The button needs two sprites of the same frame, because a node has one parent and only the
    // pressed copy is tinted.
    auto* normal = engine::Sprite::createWithSpriteFrameName(kCloseFrame);
    auto* pressed = engine::Sprite::createWithSpriteFrameName(kCloseFrame);
    if (!_background || !title || !normal || !pressed) {
        return false;
    }
    // Centred on the screen: at the layer's origin only a quarter of it would show.
    const auto* director = engine::Director::getInstance();
    const engine::Size visible = director->getVisibleSize();
    _background->setPosition(director->getVisibleOrigin() +
                             engine::Vec2(visible.width / 2, visible.height / 2));
    addChild(_background);
    const engine::Size size = _background->getContentSize();
    title->setPosition(engine::Vec2(size.width / 2, size.height / 2 + kClanEventsInfoTitleRise));
    _background->addChild(title);
    pressed->setColor(kClanEventsInfoPressedTint);
    auto* close = engine::ui::MenuItemSprite::create(
        normal, pressed, [this](engine::Ref* sender) { backCallback(sender); });
    auto* menu = engine::ui::Menu::create(close);
    if (!close || !menu) {
        return false;
    }
    close->setPosition(engine::Vec2(size.width - kClanEventsInfoCloseInset,
                                    size.height - kClanEventsInfoCloseInset));
    // With the menu at zero, the close button's position counts from the background's bottom left
    // corner, like the other children.
    menu->setPosition(engine::Vec2::ZERO);
    _background->addChild(menu, kMenuZOrder);

    // Each row's height is measured down from the top: on a background 300 high the rows stand at
    // 245, 217, 189 and so on.
    float y = size.height - kClanEventsInfoFirstRowDrop;
    bool first = true;
    for (unsigned i = 0; i < ParserHelper::getArraySize(bands); ++i) {
        const auto band = bandOf(bands[i]);
        // A band whose last rank is below its first takes up no row and leaves the first flag set,
        // so the next good band is the one spelled out rank by rank.
        if (!band || (*band)[1] < (*band)[0]) {
            continue;
        }
        // The names follow the array's order. The band [1, 3, 50, 200, 10] as the first one gives
        // the rows "1", "2" and "3", each with 50 clan experience, 200 gold and 10 gems.
        const auto [from, to, clanXp, gold, gems] = *band;
        if (first) {
            // The first band names each of its ranks.
            for (int rank = from; rank <= to; ++rank, y -= kClanEventsInfoRowStep) {
                if (!addRow(std::to_string(rank), clanXp, gold, gems, y)) {
                    return false;
                }
            }
            first = false;
        } else {
            // A later band gets a single row for its whole range, so [4, 10, ...] reads "4-10" and
            // a band of one rank reads "5-5".
            if (!addRow(GameHelpers::formatLocalized("%d-%d", from, to), clanXp, gold, gems, y)) {
                return false;
            }
            y -= kClanEventsInfoRowStep;
        }
    }
    return true;
}

bool ClanEventsInfoPopup::addRow(const std::string& text, int clanXp, int gold, int gems, float y) {
    auto* field = engine::Sprite::createWithSpriteFrameName(kFieldFrame);
    gdLabel* label =
        gdLabel::create(text, kClanEventsInfoLabelSize, kLabelBox, engine::TextHAlignment::RIGHT,
                        engine::TextVAlignment::CENTER, LabelStyle::FirstPlain);
    if (!field || !label) {
        return false;
    }
    const float x = _background->getContentSize().width / 2;
    field->setPosition(engine::Vec2(x, y));
    _background->addChild(field);
    label->setPosition(engine::Vec2(x + kClanEventsInfoLabelOffset, y));
    _background->addChild(label);
    _rowLabels.push_back(text);

    // Rewards are laid from right to left: gems at 32 right of the middle, gold at 17 left of it,
    // clan experience at 66 left. The position moves only after a reward is drawn, so without gems
    // the gold takes the place at 32 and no gap is left.
    float rewardX = x + kFirstRewardOffset;
    for (const auto& [frame, amount] : {std::pair{kGemFrame, gems}, std::pair{kGoldFrame, gold},
                                        std::pair{kClanXpFrame, clanXp}}) {
        if (amount <= 0) {
            continue;
        }
        auto* icon = engine::Sprite::createWithSpriteFrameName(frame);
        gdLabel* value = gdLabel::create(std::to_string(amount), kClanEventsInfoRewardAmountSize,
                                         LabelStyle::FirstPlain);
        if (!icon || !value) {
            return false;
        }
        icon->setScale(kClanEventsInfoRewardIconScale);
        icon->setPosition(engine::Vec2(rewardX, y));
        _background->addChild(icon);
        // Anchored at its left edge, the amount grows away from its icon however many digits it
        // has.
        value->setAnchorPoint(engine::Vec2(0, 0.5f));
        value->setPosition(engine::Vec2(rewardX + kRewardAmountOffset, y));
        _background->addChild(value);
        rewardX -= kClanEventsInfoRewardStep;
    }
    return true;
}

void ClanEventsInfoPopup::backCallback(engine::Ref*) {
    popThis();
}

}  // namespace Galdora
