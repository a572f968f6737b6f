/*
 * Reads one catalogue entry into a shop item and works out its price, sale, visibility and lock
 * state. Reading collects the known JSON members in a single pass, fills the fields from them and
 * finally derives the real-money texts and amounts, which need the prices, percentages and sale
 * dates already in place. Final prices are built from the original price and the discount, and
 * discounts count only while the sale window is open. Store details can arrive later through
 * updateFromMarket; a positive store price then takes precedence over the catalogue's real-money
 * price.
 */
#include "game/roosters/shop_item_base.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <stdexcept>
#include <string_view>

#include "game/core/data/game_helpers.h"
#include "game/core/data/game_options.h"
#include "game/core/data/parser_helper.h"
#include "game/core/services/user_system.h"
#include "game/roosters/inventory_system.h"
#include "game/roosters/json_reading.h"

namespace Galdora {

namespace {

using Json = rapidjson::Value;

// Currency numbers index the price and discount arrays directly. Index 0 is not a price currency,
// which lets the methods below return 0 for "none".
constexpr int kFirstPriceCurrency = 1;
constexpr int kLastPriceCurrency = 6;
constexpr int kIranianFlavor = 1;

// Catalogue icons are file names under the icon folder; anything that could reach another
// folder is refused.
bool isPlainFileName(const std::string& name) {
    // "sword.png" passes; "a/b.png" and "a..b.png" do not. An empty name passes as well.
    return name.find('/') == std::string::npos && name.find("..") == std::string::npos;
}

// Catalogue prices are shown in whole units and kept in micros: a price at or beyond 2^31 in
// either direction (or not a number) is no price the shop can hold.
constexpr float kPriceLimit = 2147483648.0f;

void checkPrices(const std::array<float, 7>& prices) {
    for (const float price : prices) {
        // Written as a negated range test because every comparison with NaN is false: NaN fails
        // the inner test and is refused along with infinities. Testing for "too small or too
        // large" would let it through.
        if (!(price >= -kPriceLimit && price < kPriceLimit)) {
            throw std::invalid_argument("price out of range");
        }
    }
}

// A whole-number conversion that saturates instead of overflowing; 0 for NaN.
template <class Integer>
Integer saturatingWhole(double value) {
    // Casting NaN or an out-of-range double to an integer is undefined behaviour, so those cases
    // are answered before the cast. For int, 3000000000.0 gives 2147483647, and 1234.7 gives 1234
    // because the cast cuts the fraction.
    if (std::isnan(value)) {
        return 0;
    }
    // min() is a power of two, so -min() is the exclusive upper bound as a double.
    const double low = static_cast<double>(std::numeric_limits<Integer>::min());
    if (value <= low) {
        return std::numeric_limits<Integer>::min();
    }
    if (value >= -low) {
        return std::numeric_limits<Integer>::max();
    }
    return static_cast<Integer>(value);
}

std::string iconFileName(std::string name) {
    GameHelpers::replaceAll(name, ".png", ".pvr.ccz");
    return name;
}

// A member key of up to three bytes as one number: its length and its bytes. Longer keys are
// none that the catalogue reads.
constexpr uint32_t keyCode(std::string_view key) {
    // The length goes in the top byte and the characters below it, first one lowest: "id" is
    // 0x02000000 + 0x69 + 0x6400 = 0x02006469. Being constexpr, the function can supply case
    // labels, and two equal keys in the switch would not compile.
    uint32_t code = static_cast<uint32_t>(key.size()) << 24;
    for (size_t k = 0; k < key.size() && k < 3; ++k) {
        // The step through unsigned char matters where char is signed: a byte above 127 would
        // otherwise widen to a negative number and set all the higher bits.
        code |= static_cast<uint32_t>(static_cast<unsigned char>(key[k])) << (8 * k);
    }
    return code;
}

}  // namespace

// Stores pointers into the parsed JSON instead of copies, so the JSON value must outlive this
// object and stay unmodified while it is in use.
ShopItemBase::Members::Members(const Json& object) {
    if (!object.IsObject()) {
        return;
    }
    for (auto member = object.MemberBegin(); member != object.MemberEnd(); ++member) {
        const std::string_view key(member->name.GetString(), member->name.GetStringLength());
        // Needed before keyCode, which looks at three bytes only: longer keys of equal length that
        // start alike would get the same code.
        if (key.size() > 3) {
            continue;
        }
        const Json** slot = nullptr;
        switch (keyCode(key)) {
            case keyCode("id"): slot = &id; break;
            case keyCode("t"): slot = &t; break;
            case keyCode("n"): slot = &n; break;
            case keyCode("des"): slot = &des; break;
            case keyCode("ic"): slot = &ic; break;
            case keyCode("p"): slot = &p; break;
            case keyCode("o"): slot = &o; break;
            case keyCode("od"): slot = &od; break;
            case keyCode("li"): slot = &li; break;
            case keyCode("a"): slot = &a; break;
            case keyCode("m"): slot = &m; break;
            // The field cannot be named after its key, because "or" is a reserved word in C++.
            case keyCode("or"): slot = &order; break;
            case keyCode("sku"): slot = &sku; break;
            case keyCode("sr"): slot = &sr; break;
            case keyCode("rr"): slot = &rr; break;
            case keyCode("v"): slot = &v; break;
            case keyCode("i"): slot = &i; break;
            case keyCode("ano"): slot = &ano; break;
            case keyCode("upi"): slot = &upi; break;
            case keyCode("s"): slot = &s; break;
            case keyCode("ap"): slot = &ap; break;
            case keyCode("an"): slot = &an; break;
            case keyCode("sa"): slot = &sa; break;
            case keyCode("pt"): slot = &pt; break;
            case keyCode("mai"): slot = &mai; break;
            case keyCode("cur"): slot = &cur; break;
            case keyCode("che"): slot = &che; break;
            default: break;
        }
        // The first member of a name counts, as with ParserHelper::findMember.
        if (slot && !*slot) {
            *slot = &member->value;
        }
    }
}

bool ShopItemBase::initFromJson(const Json& json) {
    const Members members(json);
    // readMembers is virtual, so a derived item such as RoosterShopItem reads its own members
    // through this same call. Fields assigned before a read breaks off keep their new values, so
    // an item whose initFromJson returned false should not be used.
    return readsWithoutError([&] { readMembers(members); });
}

// The base item takes nothing from user data; derived items override this.
bool ShopItemBase::updateWithUserData(const Json&) {
    return true;
}

void ShopItemBase::oneSecondUpdate(float) {}

// The id, name, prices, discounts and sale dates are required, the other members optional. The
// order matters at the end, where the real-money values are computed from fields read further up.
void ShopItemBase::readMembers(const Members& members) {
    _id = ParserHelper::getValue<long long>(requiredMember(members.id, "id"));
    _uniqueId = _id;
    if (members.t) {
        const Json& type = ParserHelper::getValue<const Json&>(*members.t);
        _type = static_cast<ShopItemType>(ParserHelper::getArrayItem<int>(type, 0));
        _subType = ParserHelper::getArrayItem<int>(type, 1);
    }
    _name = ParserHelper::getValue<std::string>(requiredMember(members.n, "n"));
    readOptional(members.des, _description);

    // The default serves both a missing icon list and a first name that is not plain. A second
    // name that is not plain is just cleared: "a.png" with "../b.png" gives the icon "a.pvr.ccz"
    // and no second icon. Only the first name has its extension converted.
    std::string icon = kDefaultIcon;
    if (members.ic) {
        const Json& icons = ParserHelper::getValue<const Json&>(*members.ic);
        icon = ParserHelper::getArrayItem<std::string>(icons, 0);
        if (ParserHelper::getArraySize(icons) > 1) {
            _secondIcon = ParserHelper::getArrayItem<std::string>(icons, 1);
        }
    }
    if (!isPlainFileName(icon)) {
        icon = kDefaultIcon;
    }
    if (!isPlainFileName(_secondIcon)) {
        _secondIcon.clear();
    }
    _icon = iconFileName(std::move(icon));

    readPerCurrency(ParserHelper::getValue<const Json&>(requiredMember(members.p, "p")), _prices);
    // Checked before the prices are used below; a throw here ends the reading.
    checkPrices(_prices);
    readPerCurrency(ParserHelper::getValue<const Json&>(requiredMember(members.o, "o")),
                    _offPercents);
    const Json& saleDates = ParserHelper::getArray(requiredMember(members.od, "od"));
    // A missing date reads as 0, which saleWindowOpen takes as a sale without time limits.
    _saleStart = ParserHelper::tryGetArrayItem<long long>(saleDates, 0, 0);
    _saleEnd = ParserHelper::tryGetArrayItem<long long>(saleDates, 1, 0);
    if (members.li) {
        const Json& levels = ParserHelper::getValue<const Json&>(*members.li);
        _minLevel = ParserHelper::getArrayItem<int>(levels, 0);
        _secondLevelValue = ParserHelper::getArrayItem<int>(levels, 1);
        _requiredVersion = ParserHelper::getArrayItem<int>(levels, 2);
    }
    if (members.a) {
        const Json& flags = ParserHelper::getValue<const Json&>(*members.a);
        _visible = ParserHelper::getArrayItem<bool>(flags, 0);
        _isNew = ParserHelper::getArrayItem<bool>(flags, 1);
    }
    readOptional(members.m, _marketMask);
    readOptional(members.order, _order);
    if (members.sku) {
        const Json& skus = ParserHelper::getValue<const Json&>(*members.sku);
        const unsigned count = ParserHelper::getArraySize(skus);
        if (count > 0) {
            _sku = ParserHelper::getArrayItem<std::string>(skus, 0);
        }
        if (count > 1) {
            _secondSku = ParserHelper::getArrayItem<std::string>(skus, 1);
        }
    }

    const int flavor = GameOptions::getInstance()->getFlavor();
    // Needs _prices, _offPercents and the sale dates. With a price of 5, 20 percent off, an open
    // sale and no store price, this is 4; outside the Iranian flavour the texts become "4.00" and
    // "5.00", and the micros 4000000.
    const float realPrice = getFinalPrice(Currency::RealMoney);
    if (realPrice > 0) {
        _realPriceText = realMoneyText(realPrice);
        _originalRealPriceText = realMoneyText(getOriginalPrice(Currency::RealMoney));
    }
    _currencyCode = flavor == kIranianFlavor ? "IRR" : "NON";
    // A store product of the global flavour waits for the store's details.
    _purchasable = !(flavor == 0 && realPrice > 0);
    _priceMicros = saturatingWhole<int64_t>(static_cast<double>(realPrice) * 1000000.0);
}

// Callers' currency values pass through here before they index the arrays, since an enum can hold
// numbers outside 1 to 6.
bool ShopItemBase::validPriceCurrency(Currency currency) {
    const int n = static_cast<int>(currency);
    return n >= kFirstPriceCurrency && n <= kLastPriceCurrency;
}

std::string ShopItemBase::realMoneyText(float price) const {
    char text[64];
    if (GameOptions::getInstance()->getFlavor() == kIranianFlavor) {
        // The Iranian flavour shows whole numbers, with the fraction cut and not rounded: 1999.9
        // gives "1999". Other flavours show two decimals.
        std::snprintf(text, sizeof text, "%d", saturatingWhole<int>(price));
    } else {
        std::snprintf(text, sizeof text, "%.2f", static_cast<double>(price));
    }
    return text;
}

bool ShopItemBase::saleWindowOpen() const {
    // One date of 0 is enough to keep the window open, even if the other is set. With both set the
    // ends are inclusive: for 100 to 200, times 100 and 200 are inside and 201 is outside.
    if (_saleStart == 0 || _saleEnd == 0) {
        return true;
    }
    const int64_t now = UserSystem::getInstance()->getNowTime();
    return now >= _saleStart && now <= _saleEnd;
}

float ShopItemBase::getOriginalPrice(Currency currency) const {
    if (!validPriceCurrency(currency)) {
        return 0;
    }
    if (currency == Currency::RealMoney && _storePrice > 0) {
        // The store reports the price to pay, so the price before the discount is marked up from
        // it: 4 with 25 percent off gives 4 * 125 / 100 = 5.
        return _storePrice * (100.0f + static_cast<float>(getOffPercentage(currency))) / 100.0f;
    }
    return _prices[static_cast<int>(currency)];
}

float ShopItemBase::getFinalPrice(Currency currency) const {
    if (currency == Currency::RealMoney && _storePrice > 0) {
        // Returned as it is; taking the percentage off here would discount the store's price a
        // second time.
        return _storePrice;
    }
    const float original = getOriginalPrice(currency);
    // No price, no sale to look up (the sale window reads the clock).
    if (original == 0) {
        return 0;
    }
    // A catalogue price of 200 with 25 percent off gives 200 * 75 / 100 = 150. Outside the sale
    // window the percentage is 0 and the price stays 200.
    return original * (100.0f - static_cast<float>(getOffPercentage(currency))) / 100.0f;
}

int ShopItemBase::getOffPercentage(Currency currency) const {
    // Handled before the range check: the answer is the percentage of the currency with the
    // largest discount, or 0 when there is none.
    if (currency == Currency::Any) {
        const int best = getMaximumOffCurrency();
        return best == 0 ? 0 : getOffPercentage(static_cast<Currency>(best));
    }
    if (!validPriceCurrency(currency) || !saleWindowOpen()) {
        return 0;
    }
    return _offPercents[static_cast<int>(currency)];
}

int ShopItemBase::getMaximumOffCurrency() const {
    if (!saleWindowOpen()) {
        return 0;
    }
    int best = 0;
    for (int c = kFirstPriceCurrency; c <= kLastPriceCurrency; ++c) {
        // The strict comparison keeps the lowest currency number on a tie: with 10 percent for
        // currency 1 and 30 for both 3 and 5, the result is 3. Percentages of 0 or below never
        // count.
        if (_offPercents[c] > 0 && (best == 0 || _offPercents[c] > _offPercents[best])) {
            best = c;
        }
    }
    return best;
}

bool ShopItemBase::isOnSale() const {
    return getMaximumOffCurrency() != 0;
}

bool ShopItemBase::getIsOnSale(Currency currency) const {
    return currency == Currency::Any ? isOnSale() : getOffPercentage(currency) > 0;
}

int ShopItemBase::getPriceCurrency() const {
    // A store product counts as real money whatever other prices it has. Without a sku, the lowest
    // currency number with a price above 0 wins, and 0 means the item has no price.
    if (!_sku.empty()) {
        return static_cast<int>(Currency::RealMoney);
    }
    for (int c = kFirstPriceCurrency; c <= kLastPriceCurrency; ++c) {
        if (getOriginalPrice(static_cast<Currency>(c)) > 0) {
            return c;
        }
    }
    return 0;
}

bool ShopItemBase::isVisible() const {
    if (!_visible) {
        return false;
    }
    const GameOptions* options = GameOptions::getInstance();
    if (options->getMinServerVersion() < _requiredVersion) {
        return false;
    }
    // The mask lists markets where the item is hidden. Mask 6 hides it when the market bits are 2,
    // since 6 & 2 is not 0, but not when they are 1; mask 0 hides it nowhere.
    return _marketMask == 0 || (_marketMask & options->getMarketBits()) == 0;
}

int ShopItemBase::getOwnedCount() const {
    // The inventory takes int ids while catalogue ids are wider. Without the round-trip
    // comparison, 4294967297 would be cut to 1 and report the ownership of another item. The
    // result says whether the item is owned, not how many.
    return _id == static_cast<int>(_id) &&
                   InventorySystem::getInstance()->getUserHasItem(static_cast<int>(_id))
               ? 1
               : 0;
}

ShopItemLockState ShopItemBase::getLockState() const {
    // The first matching state is reported, so the order sets the priority: waiting for the store
    // hides ownership, and ownership hides a level that is too low. Ownership locks weapons and
    // armour only.
    if (!_purchasable) {
        return ShopItemLockState::WaitingForStoreDetails;
    }
    if ((_type == ShopItemType::Weapon || _type == ShopItemType::Armor) && getOwnedCount() > 0) {
        return ShopItemLockState::Owned;
    }
    if (UserSystem::getInstance()->level < _minLevel) {
        return ShopItemLockState::LevelTooLow;
    }
    return ShopItemLockState::Available;
}

void ShopItemBase::updateFromMarket(const Json& details) {
    if (auto price = ParserHelper::tryGetValueByKey<std::string>(details, "price")) {
        _realPriceText = *price;
    } else {
        _realPriceText = realMoneyText(getFinalPrice(Currency::RealMoney));
    }
    if (details.IsObject()) {
        const auto micros = details.FindMember("price_amount_micros");
        // GetInt64 may be called only on a value that holds such an integer, so the type is tested
        // first. FindMember likewise needs the object check above.
        if (micros != details.MemberEnd() && micros->value.IsInt64()) {
            _priceMicros = micros->value.GetInt64();
            // 4990000 micros become a store price of 4.99. An amount of 0 or less leaves
            // _storePrice unchanged.
            if (_priceMicros > 0) {
                _storePrice = static_cast<float>(static_cast<double>(_priceMicros) / 1000000.0);
            }
        }
    }
    if (auto code = ParserHelper::tryGetValueByKey<std::string>(details, "price_currency_code")) {
        _currencyCode = *code;
    }
    // Ends the wait that readMembers set up for store products, even if the details carried none
    // of the expected members.
    _purchasable = true;
}

}  // namespace Galdora
