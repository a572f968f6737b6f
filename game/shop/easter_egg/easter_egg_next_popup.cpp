/*
 * Builds the question box for one turn and acts on the answer. init looks up the price, gives up
 * on a turn without one, and lays out the buttons and the price; setActions has to supply the
 * screen's steps before a button is touched, or the answers run none. The balance is checked when
 * the price is drawn and again when yes is touched, which leads either to a purchase offer or to
 * the yes action and the closing of the popup. No and the back key share noCallback, which runs
 * the no action and does not pop the popup itself.
 */
#include "game/shop/easter_egg/easter_egg_next_popup.h"

#include <array>
#include <utility>

#include "engine/actions/action_ease.h"
#include "engine/actions/interval_actions.h"
#include "engine/runtime/director.h"
#include "game/core/data/game_options.h"
#include "game/core/services/analytics_wrapper.h"
#include "game/core/services/user_system.h"
#include "game/core/ui/popup_parts.h"
#include "game/shop/please_buy_popup.h"

namespace Galdora {

namespace {

using engine::Vec2;

const engine::Color4B kEasterEggNextBackdrop(0, 0, 0, 150);
constexpr float kDialogX = 156.73f;
constexpr float kEasterEggNextGrowSeconds = 0.5f;
constexpr float kEasterEggNextStartScale = 0.01f;
const Vec2 kQuestionAt(115.44f, 123.99f);
constexpr float kEasterEggNextQuestionSize = 12;
constexpr float kQuestionWidthShare = 0.7f;
const engine::Color3B kQuestionColor(40, 40, 40);
const Vec2 kYesAt(85.44f, 38);
const Vec2 kNoAt(145.44f, 38);
const Vec2 kLoneNoAt(115.44f, 38);
constexpr float kEasterEggNextButtonScale = 0.65f;
constexpr float kButtonTitleSize = 11;
const Vec2 kEasterEggNextPriceAt(58.18f, 77.84f);
const Vec2 kAmountAt(75.96f, 10);
constexpr float kEasterEggNextAmountSize = 14;
// The analytics event of each turn that has a yes.
constexpr std::array<const char*, 6> kTurnEvents = {"first_egg", "second_egg", "third_egg",
                                                    "forth_egg", "fifth_egg",  "sixth_egg"};

// Turns the configured pair into a whole amount and a Currency; the cast to int drops any fraction
// of the amount.
std::pair<int, Currency> priceOf(int turn) {
    const auto [amount, currency] = GameOptions::getInstance()->getEasterEggGemCost(turn);
    return {static_cast<int>(amount), static_cast<Currency>(static_cast<int>(currency))};
}

}  // namespace

EasterEggNextPopup* EasterEggNextPopup::create(int turn) {
    return engine::createRef(new EasterEggNextPopup(),
                             [&](EasterEggNextPopup* p) { return p->init(turn); });
}

// Only amount 0 together with currency 0 means no price. Amount 0 with any other currency still
// counts as priced, so such a turn gets its popup and costs nothing.
bool EasterEggNextPopup::isTurnPriced(int turn) {
    const auto [amount, currency] = priceOf(turn);
    return amount != 0 || currency != Currency{0};
}

bool EasterEggNextPopup::init(int turn) {
    if (!isTurnPriced(turn) || !initWithColor(kEasterEggNextBackdrop)) {
        return false;
    }
    setOpenAnimation(false);
    setCloseAnimation(false);
    setTouchMode(ClaimAllTouches);
    PopupParts::loadSheets({"EasterEggScene", "CommonAssets", "Buttons"});
    _turn = turn;
    // Both members must be set before the price is drawn, because the choice of picture and
    // holdsPrice read them.
    std::tie(_cost, _costCurrency) = priceOf(turn);

    _dialog = engine::Sprite::createWithSpriteFrameName(kDialogFrame);
    if (!_dialog) {
        return false;
    }
    auto* director = engine::Director::getInstance();
    // The x is a fixed distance from the left edge of the visible area, while the y follows the
    // screen's height to stay in the middle.
    _dialog->setPosition(director->getVisibleOrigin() +
                         Vec2(kDialogX, director->getVisibleSize().height / 2));
    addChild(_dialog);
    setContentNode(_dialog);
    const engine::Size size = _dialog->getContentSize();

    // Turn 6 gets neither question nor yes button. Its no button moves to x 115.44, halfway
    // between the usual 85.44 and 145.44. A question label that cannot be made is skipped, but a
    // missing button makes init fail.
    if (turn != kLastTurn) {
        if (gdLabel* question = gdLabel::createByKey(
                kQuestionKey, kEasterEggNextQuestionSize,
                engine::Size(size.width * kQuestionWidthShare, 0), engine::TextHAlignment::CENTER,
                engine::TextVAlignment::CENTER, LabelStyle::FirstPlain)) {
            question->setTextColor(engine::Color4B(kQuestionColor, 255));
            question->setPosition(kQuestionAt);
            _dialog->addChild(question);
        }
        _yesButton = addButton(kYesFrame, kYesKey, kYesAt, &EasterEggNextPopup::yesCallback);
        if (!_yesButton) {
            return false;
        }
    }
    _noButton = addButton(kNoFrame, kNoKey, turn == kLastTurn ? kLoneNoAt : kNoAt,
                          &EasterEggNextPopup::noCallback);
    if (!_noButton) {
        return false;
    }

    // Any currency other than Gem gets the gold picture.
    auto* price = engine::Sprite::createWithSpriteFrameName(
        _costCurrency == Currency::Gem ? kGemFrame : kGoldFrame);
    if (!price) {
        return false;
    }
    price->setPosition(kEasterEggNextPriceAt);
    _dialog->addChild(price);
    _priceLabel =
        gdLabel::create(std::to_string(_cost), kEasterEggNextAmountSize, LabelStyle::FirstOutline);
    if (_priceLabel) {
        _priceLabel->setPosition(kAmountAt);
        // The grey is decided once, while the popup is built. A later change of the balance does
        // not recolour the label, but yesCallback asks holdsPrice afresh.
        if (!holdsPrice()) {
            _priceLabel->setTextColor(engine::Color4B(engine::Color3B::GRAY, 255));
        }
        price->addChild(_priceLabel);
    }

    // Starts at a hundredth of the full size; the exponential ease-out grows the box fast at first
    // and then lets it settle.
    _dialog->setScale(kEasterEggNextStartScale);
    _dialog->runAction(
        engine::EaseExponentialOut::create(engine::ScaleTo::create(kEasterEggNextGrowSeconds, 1)));
    return true;
}

// Needs _dialog to exist, since the button becomes its child. The handler is a member pointer, so
// yes and no share this code and the listener calls the right one on this popup. Returns null,
// with nothing attached, when the button cannot be made.
engine::ui::Button* EasterEggNextPopup::addButton(
    const char* frame, const char* key, const Vec2& at,
    void (EasterEggNextPopup::*handler)(engine::Ref*, engine::ui::Widget::TouchEventType)) {
    auto* button = engine::ui::Button::create(frame, "", "", engine::ui::TextureResType::PLIST);
    if (!button) {
        return nullptr;
    }
    button->setScale(kEasterEggNextButtonScale);
    button->setPosition(at);
    button->addTouchEventListener(
        [this, handler](engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
            (this->*handler)(sender, type);
        });
    PopupParts::addCentredLabel(button, GameOptions::getInstance()->getLocalizedString(key),
                                kButtonTitleSize);
    _dialog->addChild(button);
    return button;
}

void EasterEggNextPopup::setActions(std::function<void()> yesAction,
                                    std::function<void()> noAction) {
    _yesAction = std::move(yesAction);
    _noAction = std::move(noAction);
}

bool EasterEggNextPopup::holdsPrice() const {
    // Holding exactly the price is enough: at a cost of 30, a balance of 30 passes and 29 does
    // not.
    return UserSystem::getInstance()->getCurrency(_costCurrency) >= _cost;
}

// --- Buttons ---------------------------------------------------------------------------------

void EasterEggNextPopup::yesCallback(engine::Ref*, engine::ui::Widget::TouchEventType type) {
    // The listener passes on every touch phase; acting on ENDED alone makes one tap count once.
    if (type != engine::ui::Widget::TouchEventType::ENDED) {
        return;
    }
    // Nothing is deducted here, the balance is only compared. Gold leads to the gold offer and
    // every other currency to the gem offer.
    if (!holdsPrice()) {
        // After a currency purchase the popup asks again, as if yes were touched.
        auto* offer = PleaseBuyPopup::create(
            _costCurrency == Currency::Gold ? PleaseBuyPopupType::GoldMissing
                                            : PleaseBuyPopupType::GemsMissing,
            [this](engine::Ref* sender, engine::ui::Widget::TouchEventType touch) {
                // Goes through the whole check again, so a purchase that is too small leads to
                // another offer: at a cost of 50, a player with 10 who buys 20 still lacks 20.
                yesCallback(sender, touch);
            });
        if (offer) {
            // The tag is what keyBack looks for, so the back key does not decline the turn while
            // the offer is open.
            offer->setTag(kBlockingChildTag);
            pushPopup(offer);
        }
        return;
    }
    UserSystem::getInstance()->resourceCollectRequested = true;
    // A copy: the action may remove this popup's screen.
    std::function<void()> action = _yesAction;
    if (action) {
        action();
    }
    // Turn 0 reports "first_egg" and turn 5 "sixth_egg"; turn 6 has no event and is kept out of
    // the array by the size test. The sign is tested first because a negative turn would become a
    // huge size_t.
    if (_turn >= 0 && static_cast<size_t>(_turn) < kTurnEvents.size()) {
        AnalyticsWrapper::trackEvent(kTurnEvents[static_cast<size_t>(_turn)]);
    }
    pop();
}

void EasterEggNextPopup::noCallback(engine::Ref*, engine::ui::Widget::TouchEventType type) {
    if (type != engine::ui::Widget::TouchEventType::ENDED) {
        return;
    }
    // The turn equals the number of eggs opened before, so declining at turn 0 starts no waiting
    // time, while declining from turn 1 on does. The counter starts before the action, which
    // leaves the game.
    if (_turn > 0) {
        UserSystem::getInstance()->startNextEasterCounter();
    }
    // The local copy keeps the function alive should the action destroy the popup that owns
    // _noAction; no member is read after the call.
    std::function<void()> action = _noAction;
    if (action) {
        action();
    }
}

// Passes ENDED because noCallback ignores the other phases; the sender is not used.
void EasterEggNextPopup::keyBack() {
    if (!getChildByTag(kBlockingChildTag)) {
        noCallback(this, engine::ui::Widget::TouchEventType::ENDED);
    }
}

}  // namespace Galdora
