/*
 * Lays out up to three reward amounts on a blurred popup that closes at the first touch. Creation
 * stores the amounts, loads the sprite sheets and then places one plate with icon and number for
 * each positive amount.
 */
#include "game/shop/claims/claim_panel.h"

#include "engine/runtime/director.h"
#include "engine/scene/sprite.h"
#include "game/core/data/game_helpers.h"
#include "game/core/services/gd_label.h"

namespace Galdora {

namespace {

const char* const kClaimSheets[] = {"CommonAssets", "ClaimPanel"};
const char* const kClaimBackFrame = "CP_claimBack.png";
const char* const kRewardFrame = "CP_claimReward.png";

constexpr float kFirstRowY = 70;
constexpr float kClaimRowStep = 22;
constexpr float kColumnOffset = 40;
constexpr float kClaimIconX = 8.93f;
constexpr float kIconY = 7.78f;
constexpr float kAmountX = 38.37f;
constexpr float kClaimAmountY = 6.52f;
constexpr float kClaimAmountSize = 8;

}  // namespace

ClaimPanel* ClaimPanel::create(int gem, int gold, int xp) {
    return engine::createRef(new ClaimPanel(),
                             [&](ClaimPanel* p) { return p->init(gem, gold, xp); });
}

std::string ClaimPanel::getRewardLogoName(int type) {
    switch (type) {
        case Gem:
            return "CA_Gem.png";
        case Gold:
            return "CA_Gold.png";
        case Experience:
            return "CA_Xp.png";
        default:
            return "";
    }
}

// Gem and gold icons are shrunk to 0.54; experience, like an unknown type, keeps its full size.
float ClaimPanel::getScale(int type) {
    return type == Gem || type == Gold ? 0.54f : 1.0f;
}

bool ClaimPanel::init(int gem, int gold, int xp) {
    if (!LayerExtension::init()) {
        return false;
    }
    _rewards = {gem, gold, xp};
    setBlur(true);
    setTouchMode(ClaimAllTouches);
    // The sheets have to be loaded before the first sprite is made from one of their frames;
    // without the background frame the popup fails to initialise.
    for (const char* sheet : kClaimSheets) {
        GameHelpers::addLocalizedSpriteFrames(sheet);
    }
    auto* back = engine::Sprite::createWithSpriteFrameName(kClaimBackFrame);
    if (!back) {
        return false;
    }
    auto* director = engine::Director::getInstance();
    const engine::Size view = director->getVisibleSize();
    back->setPosition(director->getVisibleOrigin() + engine::Vec2(view.width / 2, view.height / 2));
    addChild(back);
    setContentNode(back);
    _back = back;

    // Counted ahead of the layout loop because a plate must know whether another follows it. The
    // test has to match the loop's own skip of zero and negative amounts.
    int shown = 0;
    for (int amount : _rewards) {
        shown += amount > 0 ? 1 : 0;
    }
    const float centre = back->getContentSize().width / 2;
    float y = kFirstRowY;
    int placed = 0;
    for (int type = Gem; type <= Experience; ++type) {
        const int amount = _rewards[static_cast<size_t>(type)];
        if (amount <= 0) {
            continue;
        }
        // An odd place goes right of the centre, an even one left if a partner follows, otherwise
        // in the middle. With three amounts the plates lie at centre - 40 and centre + 40 on y 70,
        // then at the centre on y 48; a single amount is centred on y 70.
        float x = centre;
        if (placed % 2 == 1) {
            x = centre + kColumnOffset;
        } else if (placed + 1 < shown) {
            x = centre - kColumnOffset;
        }
        if (auto* plate = engine::Sprite::createWithSpriteFrameName(kRewardFrame)) {
            plate->setPosition(x, y);
            if (auto* icon = engine::Sprite::createWithSpriteFrameName(getRewardLogoName(type))) {
                icon->setPosition(kClaimIconX, kIconY);
                icon->setScale(getScale(type));
                plate->addChild(icon);
            }
            if (auto* label = gdLabel::create(std::to_string(amount), kClaimAmountSize,
                                              LabelStyle::FirstPlain)) {
                label->setPosition(kAmountX, kClaimAmountY);
                plate->addChild(label);
            }
            back->addChild(plate);
            _entries.push_back(plate);
        }
        // The row ends after its right-hand plate, so y drops only on odd places.
        if (placed % 2 == 1) {
            y -= kClaimRowStep;
        }
        ++placed;
    }
    return true;
}

bool ClaimPanel::onTouchBegan(engine::Touch*, engine::Event*) {
    popThis();
    return true;
}

}  // namespace Galdora
