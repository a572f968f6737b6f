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

using clan_layout::centreOf;
using clan_layout::place;

constexpr const char* kSheet = "GDClanDonation";
constexpr const char* kOkFrame = "BUTTON_N1.png";
constexpr const char* kOkDisabledFrame = "BUTTON_N3.png";
constexpr const char* kProgressBackFrame = "GC_cardProgress01.png";
constexpr const char* kProgressBarFrame = "GC_cardProgress02.png";
constexpr const char* kProgressFrontFrame = "GC_cardProgress03.png";
constexpr const char* kCardFrame = "SHOP_Card.png";
constexpr const char* kIconFolder = "item_icons/";
const engine::Vec2 kOkPosition(120.01f, 28.64f);
const engine::Vec2 kProgressPosition(119.68f, 64.42f);
constexpr float kProgressTextSize = 9.8f;
const engine::Vec2 kGiveCardsPosition(172.23f, 82.75f);
constexpr float kGiveCardsSize = 8.4f;
constexpr float kGiveCardsScale = 1.17f;
const engine::Vec2 kCardPosition(119.86f, 140.93f);
constexpr float kCardScale = 0.66f;
constexpr float kIconAboveCentre = 10;
constexpr float kNameBelowCentre = 53;
constexpr float kNameSize = 18.36f;

}  // namespace

GDClanDonatedCardsPanel* GDClanDonatedCardsPanel::create(const GDClanDonationData& donation) {
    return engine::createRef(new GDClanDonatedCardsPanel(), [&](GDClanDonatedCardsPanel* panel) {
        return panel->init(donation);
    });
}

int GDClanDonatedCardsPanel::getDonationLimit(int shopItemId) {
    const auto* item = ShopSystem::getInstance()->getItemById<RoosterShopItem>(shopItemId);
    return item ? GDClanSystem::getInstance()->getClanDonationDetail(item->getRarity(), 0) : 0;
}

engine::Node* GDClanDonatedCardsPanel::getItemIcon(int shopItemId) {
    auto* card = engine::Sprite::createWithSpriteFrameName(kCardFrame);
    if (!card) {
        return nullptr;
    }
    const ShopItemBase* item = ShopSystem::getInstance()->getItemById(shopItemId);
    if (!item) {
        return card;
    }
    const engine::Vec2 centre = centreOf(card);
    if (auto* icon = engine::Sprite::create(kIconFolder + item->getIcon())) {
        icon->setPosition(centre + engine::Vec2(0, kIconAboveCentre));
        card->addChild(icon);
    }
    if (gdLabel* name = gdLabel::create(item->getName(), kNameSize, LabelStyle::FirstOutline)) {
        name->setPosition(centre - engine::Vec2(0, kNameBelowCentre));
        card->addChild(name);
    }
    return card;
}

bool GDClanDonatedCardsPanel::init(const GDClanDonationData& donation) {
    if (!PopupPanel::init(POPUP_TYPE_DONATED_CARDS, engine::Size(kWidth, 0), true, false)) {
        return false;
    }
    GameHelpers::addLocalizedSpriteFrames(kSheet);
    auto* ok = engine::ui::Button::create(kOkFrame, "", kOkDisabledFrame,
                                          engine::ui::TextureResType::PLIST);
    auto* back = engine::Sprite::createWithSpriteFrameName(kProgressBackFrame);
    _progressBar =
        engine::ui::LoadingBar::create(kProgressBarFrame, engine::ui::TextureResType::PLIST);
    auto* front = engine::Sprite::createWithSpriteFrameName(kProgressFrontFrame);
    _progressLabel = gdLabel::create("0 / 10", kProgressTextSize, LabelStyle::FirstOutline);
    gdLabel* giveCards =
        gdLabel::createByKey("GD_CLAN_GIVE_CARDS", kGiveCardsSize, LabelStyle::FirstPlain);
    engine::Node* card = getItemIcon(donation.shopItemId);
    if (!ok || !back || !_progressBar || !front || !_progressLabel || !giveCards || !card ||
        !PopupParts::addCentredLabel(ok, GameHelpers::getLocalString("OK"))) {
        return false;
    }
    ok->setPosition(kOkPosition);
    ok->addTouchEventListener(
        [this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
            okButtonCallback(sender, type);
        });
    _frame->addChild(ok);

    back->setPosition(kProgressPosition);
    _frame->addChild(back);
    const engine::Vec2 centre = centreOf(back);
    _progressBar->setPosition(centre);
    back->addChild(_progressBar);
    front->setPosition(centre);
    back->addChild(front);
    const int limit = getDonationLimit(donation.shopItemId);
    _progressLabel->setString(GameHelpers::formatLocalized("%d / %d", donation.count, limit));
    _progressLabel->setPosition(centre);
    back->addChild(_progressLabel);
    _progressBar->setPercent(
        limit > 0 ? std::clamp(static_cast<float>(donation.count) * 100 / limit, 0.0f, 100.0f)
                  : 0.0f);

    giveCards->setTextColor(engine::Color4B::WHITE);
    giveCards->setScale(kGiveCardsScale);
    giveCards->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE_RIGHT);
    giveCards->setPosition(kGiveCardsPosition);
    _frame->addChild(giveCards);

    card->setPosition(kCardPosition);
    card->setScale(kCardScale);
    _frame->addChild(card);
    return true;
}

void GDClanDonatedCardsPanel::okButtonCallback(engine::Ref*,
                                               engine::ui::Widget::TouchEventType type) {
    if (type == engine::ui::Widget::TouchEventType::ENDED) {
        popThis();
    }
}

}  // namespace Galdora
