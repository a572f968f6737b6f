/*
 * Builds a popup that shows how far a card-donation request has got: a progress bar with a "count
 * / limit" text, the requested card and an OK button that closes it. create hands the request to
 * init, which loads the sprite sheet, makes the parts, gives up if one is missing, and only then
 * places them on the frame. The limit is looked up from the rarity of the shop item, and the card
 * picture comes from the shop catalogue. The numbers are read once in init, so an open panel does
 * not follow later donations.
 */
#include "game/clans/clan_layout.h"
#include "game/clans/donations/gd_clan_donated_cards_panel.h"

#include <algorithm>

#include "engine/scene/sprite.h"
#include "game/clans/gd_clan_system.h"
#include "game/core/data/game_helpers.h"
#include "game/core/ui/popup_parts.h"
#include "game/roosters/rooster_shop_item.h"
#include "game/roosters/shop_system.h"

namespace Galdora {

namespace {

using clan_layout::place;

constexpr const char* kClanDonatedCardsSheet = "GDClanDonation";
constexpr const char* kClanDonatedCardsOkFrame = "BUTTON_N1.png";
constexpr const char* kOkDisabledFrame = "BUTTON_N3.png";
constexpr const char* kClanDonatedCardsProgressBackFrame = "GC_cardProgress01.png";
constexpr const char* kClanDonatedCardsProgressBarFrame = "GC_cardProgress02.png";
constexpr const char* kClanDonatedCardsProgressFrontFrame = "GC_cardProgress03.png";
constexpr const char* kClanDonatedCardsCardFrame = "SHOP_Card.png";
constexpr const char* kClanDonatedCardsIconFolder = "item_icons/";
const engine::Vec2 kClanDonatedCardsOkPosition(120.01f, 28.64f);
const engine::Vec2 kClanDonatedCardsProgressPosition(119.68f, 64.42f);
constexpr float kClanDonatedCardsProgressTextSize = 9.8f;
const engine::Vec2 kClanDonatedCardsGiveCardsPosition(172.23f, 82.75f);
constexpr float kClanDonatedCardsGiveCardsSize = 8.4f;
constexpr float kGiveCardsScale = 1.17f;
const engine::Vec2 kCardPosition(119.86f, 140.93f);
constexpr float kClanDonatedCardsCardScale = 0.66f;
constexpr float kClanDonatedCardsIconAboveCentre = 10;
constexpr float kClanDonatedCardsNameBelowCentre = 53;
constexpr float kClanDonatedCardsNameSize = 18.36f;

}  // namespace

GDClanDonatedCardsPanel* GDClanDonatedCardsPanel::create(const GDClanDonationData& donation) {
    return engine::createRef(new GDClanDonatedCardsPanel(), [&](GDClanDonatedCardsPanel* panel) {
        return panel->init(donation);
    });
}

int GDClanDonatedCardsPanel::getDonationLimit(int shopItemId) {
    const auto* item = ShopSystem::getInstance()->getItemById<RoosterShopItem>(shopItemId);
    // init takes a 0 as "no limit to measure against" and leaves the bar empty instead of dividing
    // by it.
    return item ? GDClanSystem::getInstance()->getClanDonationDetail(item->getRarity(), 0) : 0;
}

engine::Node* GDClanDonatedCardsPanel::getItemIcon(int shopItemId) {
    auto* card = engine::Sprite::createWithSpriteFrameName(kClanDonatedCardsCardFrame);
    if (!card) {
        return nullptr;
    }
    const ShopItemBase* item = ShopSystem::getInstance()->getItemById(shopItemId);
    // An item that is not in the catalogue still yields a card, so init does not fail because of
    // it.
    if (!item) {
        return card;
    }
    // Icon and name are placed in the card's own space and scale with it: at init's 0.66 the
    // icon's offset of 10 becomes 6.6 on the frame.
    const engine::Vec2 centre = centreOf(card);
    // The icon is optional: when its picture cannot be made, the card is returned without it.
    if (auto* icon = engine::Sprite::create(kClanDonatedCardsIconFolder + item->getIcon())) {
        icon->setPosition(centre + engine::Vec2(0, kClanDonatedCardsIconAboveCentre));
        card->addChild(icon);
    }
    if (gdLabel* name =
            gdLabel::create(item->getName(), kClanDonatedCardsNameSize, LabelStyle::FirstOutline)) {
        name->setPosition(centre - engine::Vec2(0, kClanDonatedCardsNameBelowCentre));
        card->addChild(name);
    }
    return card;
}

bool GDClanDonatedCardsPanel::init(const GDClanDonationData& donation) {
    if (!PopupPanel::init(POPUP_TYPE_DONATED_CARDS, engine::Size(kWidth, 0), true, false)) {
        return false;
    }
    // The sheet has to be loaded before the parts below are created, because they are looked up by
    // frame name.
    GameHelpers::addLocalizedSpriteFrames(kClanDonatedCardsSheet);
    auto* ok = engine::ui::Button::create(kClanDonatedCardsOkFrame, "", kOkDisabledFrame,
                                          engine::ui::TextureResType::PLIST);
    auto* back = engine::Sprite::createWithSpriteFrameName(kClanDonatedCardsProgressBackFrame);
    _progressBar = engine::ui::LoadingBar::create(kClanDonatedCardsProgressBarFrame,
                                                  engine::ui::TextureResType::PLIST);
    auto* front = engine::Sprite::createWithSpriteFrameName(kClanDonatedCardsProgressFrontFrame);
    // The text is a placeholder; the real count and limit replace it further down.
    _progressLabel =
        gdLabel::create("0 / 10", kClanDonatedCardsProgressTextSize, LabelStyle::FirstOutline);
    gdLabel* giveCards = gdLabel::createByKey("GD_CLAN_GIVE_CARDS", kClanDonatedCardsGiveCardsSize,
                                              LabelStyle::FirstPlain);
    engine::Node* card = getItemIcon(donation.shopItemId);
    // All parts are tested before the first one is attached, so a failure leaves nothing half
    // built on the frame. The OK label comes last in the chain because it needs a button that is
    // not null.
    if (!ok || !back || !_progressBar || !front || !_progressLabel || !giveCards || !card ||
        !PopupParts::addCentredLabel(ok, GameHelpers::getLocalString("OK"))) {
        return false;
    }
    ok->setPosition(kClanDonatedCardsOkPosition);
    ok->addTouchEventListener(
        [this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
            okButtonCallback(sender, type);
        });
    _frame->addChild(ok);

    back->setPosition(kClanDonatedCardsProgressPosition);
    _frame->addChild(back);
    const engine::Vec2 centre = centreOf(back);
    _progressBar->setPosition(centre);
    back->addChild(_progressBar);
    front->setPosition(centre);
    back->addChild(front);
    const int limit = getDonationLimit(donation.shopItemId);
    // The text shows the count as received, without the bar's limit: 12 cards of 10 read "12 / 10"
    // over a full bar.
    _progressLabel->setString(GameHelpers::formatLocalized("%d / %d", donation.count, limit));
    _progressLabel->setPosition(centre);
    back->addChild(_progressLabel);
    // The cast comes before the multiplication, so the division keeps its fraction: 1 of 8 gives
    // 12.5, not 12. The clamp holds 12 of 10 at 100 and a negative count at 0.
    _progressBar->setPercent(
        limit > 0 ? std::clamp(static_cast<float>(donation.count) * 100 / limit, 0.0f, 100.0f)
                  : 0.0f);

    giveCards->setTextColor(engine::Color4B::WHITE);
    giveCards->setScale(kGiveCardsScale);
    // Anchored at its right edge, the text grows to the left, so a longer translation still ends
    // at the same x.
    giveCards->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE_RIGHT);
    giveCards->setPosition(kClanDonatedCardsGiveCardsPosition);
    _frame->addChild(giveCards);

    card->setPosition(kCardPosition);
    card->setScale(kClanDonatedCardsCardScale);
    _frame->addChild(card);
    return true;
}

void GDClanDonatedCardsPanel::okButtonCallback(engine::Ref*,
                                               engine::ui::Widget::TouchEventType type) {
    // Other touch phases, such as the press itself or a cancelled touch, leave the panel open.
    if (type == engine::ui::Widget::TouchEventType::ENDED) {
        popThis();
    }
}

}  // namespace Galdora
