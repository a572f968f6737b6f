#include "game/roosters/shop_item_base.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <stdexcept>

#include "game/core/data/game_helpers.h"
#include "game/core/data/game_options.h"
#include "game/core/data/parser_helper.h"
#include "game/core/services/user_system.h"
#include "game/roosters/inventory_system.h"
#include "game/roosters/json_reading.h"

namespace Galdora {

namespace {

using Json = rapidjson::Value;

constexpr int kFirstPriceCurrency = 1;
constexpr int kLastPriceCurrency = 6;
constexpr int kIranianFlavor = 1;

// Catalogue icons are file names under the icon folder; anything that could reach another
// folder is refused.
bool isPlainFileName(const std::string& name) {
    return name.find('/') == std::string::npos && name.find("..") == std::string::npos;
}

// Catalogue prices are shown in whole units and kept in micros: a price at or beyond 2^31 in
// either direction (or not a number) is no price the shop can hold.
constexpr float kPriceLimit = 2147483648.0f;

void checkPrices(const std::array<float, 7>& prices) {
    for (const float price : prices) {
        if (!(price >= -kPriceLimit && price < kPriceLimit)) {
            throw std::invalid_argument("price out of range");
        }
    }
}

// A whole-number conversion that saturates instead of overflowing; 0 for NaN.
template <class Integer>
Integer saturatingWhole(double value) {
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

}  // namespace

bool ShopItemBase::initFromJson(const Json& json) {
    return readsWithoutError([&] { readBase(json); });
}

bool ShopItemBase::updateWithUserData(const Json&) {
    return true;
}

void ShopItemBase::oneSecondUpdate(float) {}

void ShopItemBase::readBase(const Json& json) {
    _id = ParserHelper::getValueByKey<long long>(json, "id");
    _uniqueId = _id;
    if (const Json* typeMember = ParserHelper::findMember(json, "t")) {
        const Json& type = ParserHelper::getValue<const Json&>(*typeMember);
        _type = static_cast<ShopItemType>(ParserHelper::getArrayItem<int>(type, 0));
        _subType = ParserHelper::getArrayItem<int>(type, 1);
    }
    _name = ParserHelper::getValueByKey<std::string>(json, "n");
    readOptional(json, "des", _description);

    std::string icon = kDefaultIcon;
    if (const Json* iconsMember = ParserHelper::findMember(json, "ic")) {
        const Json& icons = ParserHelper::getValue<const Json&>(*iconsMember);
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
    _icon = iconFileName(icon);

    readPerCurrency(ParserHelper::getValueByKey<const Json&>(json, "p"), _prices);
    checkPrices(_prices);
    readPerCurrency(ParserHelper::getValueByKey<const Json&>(json, "o"), _offPercents);
    const Json& saleDates = ParserHelper::getArray(ParserHelper::getMember(json, "od"));
    _saleStart = ParserHelper::tryGetArrayItem<long long>(saleDates, 0, 0);
    _saleEnd = ParserHelper::tryGetArrayItem<long long>(saleDates, 1, 0);
    if (const Json* levelsMember = ParserHelper::findMember(json, "li")) {
        const Json& levels = ParserHelper::getValue<const Json&>(*levelsMember);
        _minLevel = ParserHelper::getArrayItem<int>(levels, 0);
        _secondLevelValue = ParserHelper::getArrayItem<int>(levels, 1);
        _requiredVersion = ParserHelper::getArrayItem<int>(levels, 2);
    }
    if (const Json* flagsMember = ParserHelper::findMember(json, "a")) {
        const Json& flags = ParserHelper::getValue<const Json&>(*flagsMember);
        _visible = ParserHelper::getArrayItem<bool>(flags, 0);
        _isNew = ParserHelper::getArrayItem<bool>(flags, 1);
    }
    readOptional(json, "m", _marketMask);
    readOptional(json, "or", _order);
    if (const Json* skusMember = ParserHelper::findMember(json, "sku")) {
        const Json& skus = ParserHelper::getValue<const Json&>(*skusMember);
        const unsigned count = ParserHelper::getArraySize(skus);
        if (count > 0) {
            _sku = ParserHelper::getArrayItem<std::string>(skus, 0);
        }
        if (count > 1) {
            _secondSku = ParserHelper::getArrayItem<std::string>(skus, 1);
        }
    }

    const int flavor = GameOptions::getInstance()->getFlavor();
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

bool ShopItemBase::validPriceCurrency(Currency currency) {
    const int n = static_cast<int>(currency);
    return n >= kFirstPriceCurrency && n <= kLastPriceCurrency;
}

std::string ShopItemBase::realMoneyText(float price) const {
    char text[64];
    if (GameOptions::getInstance()->getFlavor() == kIranianFlavor) {
        std::snprintf(text, sizeof text, "%d", saturatingWhole<int>(price));
    } else {
        std::snprintf(text, sizeof text, "%.2f", static_cast<double>(price));
    }
    return text;
}

bool ShopItemBase::saleWindowOpen() const {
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
        return _storePrice * (100.0f + static_cast<float>(getOffPercentage(currency))) / 100.0f;
    }
    return _prices[static_cast<int>(currency)];
}

float ShopItemBase::getFinalPrice(Currency currency) const {
    if (currency == Currency::RealMoney && _storePrice > 0) {
        return _storePrice;
    }
    return getOriginalPrice(currency) * (100.0f - static_cast<float>(getOffPercentage(currency))) /
           100.0f;
}

int ShopItemBase::getOffPercentage(Currency currency) const {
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
    return _marketMask == 0 || (_marketMask & options->getMarketBits()) == 0;
}

int ShopItemBase::getOwnedCount() const {
    return _id == static_cast<int>(_id) &&
                   InventorySystem::getInstance()->getUserHasItem(static_cast<int>(_id))
               ? 1
               : 0;
}

ShopItemLockState ShopItemBase::getLockState() const {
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
        if (micros != details.MemberEnd() && micros->value.IsInt64()) {
            _priceMicros = micros->value.GetInt64();
            if (_priceMicros > 0) {
                _storePrice = static_cast<float>(static_cast<double>(_priceMicros) / 1000000.0);
            }
        }
    }
    if (auto code = ParserHelper::tryGetValueByKey<std::string>(details, "price_currency_code")) {
        _currencyCode = *code;
    }
    _purchasable = true;
}

}  // namespace Galdora
