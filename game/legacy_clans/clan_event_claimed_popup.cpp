/*
 * Builds the small congratulation popup that shows the gems and gold of a claimed reward with an
 * OK button. The three create() overloads reduce different reward types to two amounts, so
 * createFor() and init() handle them all alike. init() loads the picture sheets, nests the frame
 * in a centred content node, and then adds one field per positive amount. It displays amounts and
 * marks the wallet as changed, but adds nothing to a balance itself.
 */
#include "game/legacy_clans/clan_event_claimed_popup.h"

#include <string>
#include <utility>

#include "engine/runtime/director.h"
#include "engine/scene/scale9_sprite.h"
#include "engine/scene/sprite.h"
#include "engine/ui/button.h"
#include "game/core/data/game_helpers.h"
#include "game/core/services/gd_label.h"
#include "game/core/services/user_system.h"
#include "game/core/ui/popup_parts.h"

namespace Galdora {

namespace {

// The container and the frame both take this size, so positions inside the frame are measured from
// the same lower left corner as the container's.
const engine::Size kClanEventClaimedFrameSize(ClanEventClaimedPopup::kFrameWidth, 190);
constexpr float kClanEventClaimedFrameDrop = 21.5f;
const engine::Vec2 kClanEventClaimedTitlePosition(125, 157.24f);
constexpr float kClanEventClaimedTitleSize = 12;
const engine::Vec2 kOkPosition(125, 56.61f);
// The reward fields join the frame after the button without an order of their own, so this higher
// one keeps the button drawn above them.
constexpr int kOkZOrder = 15;
constexpr float kClanEventClaimedOkScale = 0.65f;
constexpr float kClanEventClaimedRewardsY = 101;
constexpr float kClanEventClaimedIconX = 9.66f;
constexpr float kClanEventClaimedIconScale = 0.6f;
constexpr float kClanEventClaimedAmountX = 34.5f;
constexpr float kClanEventClaimedAmountSize = 9;
const engine::Color4B kAmountColour(80, 80, 80, 255);

}  // namespace

ClanEventClaimedPopup* ClanEventClaimedPopup::create(const ClanEventReward& reward) {
    return createFor(reward.gems, reward.gold);
}

ClanEventClaimedPopup* ClanEventClaimedPopup::create(const ClanWarReward& reward) {
    return createFor(reward.gems, reward.gold);
}

ClanEventClaimedPopup* ClanEventClaimedPopup::create(const TourReward& reward) {
    return createFor(reward.gems, reward.gold);
}

// The single place where the popup is made; a new reward type needs only another overload that
// passes its gems and gold, in that order.
ClanEventClaimedPopup* ClanEventClaimedPopup::createFor(int gems, int gold) {
    return engine::createRef(new ClanEventClaimedPopup(),
                             [&](ClanEventClaimedPopup* popup) { return popup->init(gems, gold); });
}

bool ClanEventClaimedPopup::init(int gems, int gold) {
    if (!LayerExtension::init()) {
        return false;
    }
    setBlur(true);
    // Has to come before any sprite or button is created, because those look up their pictures by
    // frame name in the loaded sheets.
    PopupParts::loadSheets({"CommonAssets", "Quests", "SharedPopup"});
    auto* container = engine::Node::create();
    auto* frame = engine::Scale9Sprite::createWithSpriteFrameName(kFrame);
    gdLabel* title = gdLabel::createByKey("QUEST_CONGRATS", kClanEventClaimedTitleSize,
                                          LabelStyle::FirstOutline);
    auto* ok = engine::ui::Button::create(kOkFrame, "", "", engine::ui::TextureResType::PLIST);
    // All four parts are checked together before the first is attached or positioned, so the
    // layout code below can use them without further tests.
    if (!container || !frame || !title || !ok) {
        return false;
    }
    const auto* director = engine::Director::getInstance();
    const engine::Size visible = director->getVisibleSize();
    container->setContentSize(kClanEventClaimedFrameSize);
    container->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
    // The visible origin is added because the visible area need not start at 0. With a visible
    // height of 320 the centre lies at 160 - 21.5 = 138.5 above that origin.
    container->setPosition(
        director->getVisibleOrigin() +
        engine::Vec2(visible.width / 2, visible.height / 2 - kClanEventClaimedFrameDrop));
    addChild(container);
    setContentNode(container);
    frame->setContentSize(kClanEventClaimedFrameSize);
    frame->setPosition(
        engine::Vec2(kClanEventClaimedFrameSize.width / 2, kClanEventClaimedFrameSize.height / 2));
    container->addChild(frame);
    title->setPosition(kClanEventClaimedTitlePosition);
    frame->addChild(title);
    ok->setScale(kClanEventClaimedOkScale);
    ok->setPosition(kOkPosition);
    if (!PopupParts::addCentredLabel(ok, GameHelpers::getLocalString("OK"))) {
        return false;
    }
    // The handler captures the popup itself, which holds the button through the frame and the
    // container. Closing goes through popThis(), like any other way of dismissing the popup by
    // that method.
    ok->addTouchEventListener(PopupParts::onTouchEnded([this] { popThis(); }));
    frame->addChild(ok, kOkZOrder);

    // The rewards shown share the frame's width in whole columns, gems first.
    std::vector<std::pair<const char*, int>> rewards;
    for (const auto& reward : {std::pair{kGemFrame, gems}, std::pair{kGoldFrame, gold}}) {
        // A zero or negative amount gets no field and no column, so a reward of gold alone is
        // centred instead of leaving a gap where the gems would be.
        if (reward.second > 0) {
            rewards.push_back(reward);
        }
    }
    // Dividing by one more than the number of rewards leaves equal margins on both sides. For a
    // width of 250, two rewards give 250 / 3 = 83 and stand at 83 and 166, and one stands at 125.
    // With no rewards the divisor is 1, so there is no division by zero, and the loop below does
    // not run.
    const int column =
        static_cast<int>(kClanEventClaimedFrameSize.width) / (1 + static_cast<int>(rewards.size()));
    for (size_t i = 0; i < rewards.size(); ++i) {
        auto* field = engine::Sprite::createWithSpriteFrameName(kFieldFrame);
        auto* icon = engine::Sprite::createWithSpriteFrameName(rewards[i].first);
        gdLabel* amount = gdLabel::create(std::to_string(rewards[i].second),
                                          kClanEventClaimedAmountSize, LabelStyle::FirstPlain);
        if (!field || !icon || !amount) {
            return false;
        }
        // The icon and the amount are children of the field, so their height is half of the
        // field's own, not a position in the frame.
        const float middle = field->getContentSize().height / 2;
        field->setPosition(engine::Vec2(static_cast<float>(column * static_cast<int>(i + 1)),
                                        kClanEventClaimedRewardsY));
        frame->addChild(field);
        icon->setScale(kClanEventClaimedIconScale);
        icon->setPosition(engine::Vec2(kClanEventClaimedIconX, middle));
        field->addChild(icon);
        amount->setTextColor(kAmountColour);
        amount->setPosition(engine::Vec2(kClanEventClaimedAmountX, middle));
        field->addChild(amount);
        _fields.push_back(field);
    }
    // Set only once the whole popup is built; every failed return above leaves the flag as it was.
    UserSystem::getInstance()->walletChanged = true;
    return true;
}

}  // namespace Galdora
