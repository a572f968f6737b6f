#pragma once

#include <rapidjson/document.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "game/core/data/currency.h"

namespace Galdora {

// Item types as the server sends them; 8 for an item without a type.
enum class ShopItemType : int {
    Weapon = 1,
    Armor = 2,
    Consumable = 3,
    Package = 7,
    Untyped = 8,
};

// Subtypes the game tests for; the server may send others.
enum class ShopItemSubType : int {
    PlainWeapon = 0,
    SpecialWeapon = 3,
    FirstArmor = 20,
    SecondArmor = 21,
    ThirdArmor = 22,
    FirstConsumable = 31,
    SecondConsumable = 32,
    FirstPackage = 41,
    SecondPackage = 42,
    OfferPackage = 43,
    ThirdPackage = 50,
    FourthPackage = 60,
};

enum class ShopItemLockState : int {
    Available = 0,
    LevelTooLow = 1,
    Owned = 2,
    WaitingForStoreDetails = 3,
};

// Card rarities; 0 for none.
enum class CardRarity : int { None = 0, Common = 1, Rare = 2, Epic = 4, Legendary = 8 };

// The root of the item catalogue: what every item has (names, icons, prices and sales per
// currency, visibility, ordering, store product). Subclasses read their own keys from the same
// JSON object after this class read the base keys. Items are owned by ShopSystem.
class ShopItemBase {
  public:
    // The icon of an item without one; ".png" names become ".pvr.ccz" like every icon.
    static constexpr const char* kDefaultIcon = "no.png";

    ShopItemBase() = default;
    ShopItemBase(const ShopItemBase&) = delete;
    ShopItemBase& operator=(const ShopItemBase&) = delete;
    virtual ~ShopItemBase() = default;

    // Reads one catalogue object; false when a required key is missing or of the wrong type.
    // Never throws.
    bool initFromJson(const rapidjson::Value& json);
    // A new, unread item of the same class (a catalogue re-read replaces an item whole).
    virtual std::unique_ptr<ShopItemBase> createBlank() const {
        return std::make_unique<ShopItemBase>();
    }
    // An "inventories" entry of the player's data; the catalogue classes keep nothing of it.
    virtual bool updateWithUserData(const rapidjson::Value& entry);
    virtual void oneSecondUpdate(float elapsed);

    // Prices. For real money with a known store price, the store price is the final price and
    // the list price adds the sale back; other prices are the list price minus the sale now.
    float getOriginalPrice(Currency currency) const;
    float getFinalPrice(Currency currency) const;
    float getFinalPriceInRealMoney() const { return getFinalPrice(Currency::RealMoney); }
    float getFinalPriceInGold() const { return getFinalPrice(Currency::Gold); }
    float getFinalPriceInGem() const { return getFinalPrice(Currency::Gem); }

    // The sale percentage of a currency now (0 outside a sale window whose two ends are both
    // set; the window includes both ends). Currency::Any gives the highest of currencies 1 to
    // 6; 0 and other values give 0.
    int getOffPercentage(Currency currency) const;
    int getOffInGold() const { return getOffPercentage(Currency::Gold); }
    int getOffInGem() const { return getOffPercentage(Currency::Gem); }
    int getOffInRealMoney() const { return getOffPercentage(Currency::RealMoney); }
    bool isOnSale() const;
    bool getIsOnSale(Currency currency) const;
    bool isOnSaleGold() const { return getIsOnSale(Currency::Gold); }
    bool isOnSaleGem() const { return getIsOnSale(Currency::Gem); }
    bool isOnSaleRealMoney() const { return getIsOnSale(Currency::RealMoney); }
    // The currency number 1 to 6 with the highest sale now (the first wins a tie); 0 for none.
    int getMaximumOffCurrency() const;
    // 1 for a store product, else the first currency number with a list price; 0 for none.
    int getPriceCurrency() const;

    // Hidden when switched off, newer than the client, or masked for the client's market.
    bool isVisible() const;
    // 3 while the store's details are awaited, 2 for an owned weapon or armour, 1 below the
    // minimum level, else 0; tested in that order.
    ShopItemLockState getLockState() const;
    // Applies the store's details of the item's product ("price", "price_amount_micros",
    // "price_currency_code"); the item becomes purchasable.
    void updateFromMarket(const rapidjson::Value& details);

    int64_t getId() const { return _id; }
    int64_t getUniqueId() const { return _uniqueId; }
    ShopItemType getType() const { return _type; }
    int getSubType() const { return _subType; }
    bool isOfType(ShopItemType type) const { return _type == type; }
    const std::string& getName() const { return _name; }
    const std::string& getDescription() const { return _description; }
    const std::string& getIcon() const { return _icon; }
    const std::string& getSecondIcon() const { return _secondIcon; }
    int64_t getSaleStart() const { return _saleStart; }
    int64_t getSaleEnd() const { return _saleEnd; }
    int getMinLevel() const { return _minLevel; }
    int getSecondLevelValue() const { return _secondLevelValue; }
    int getRequiredVersion() const { return _requiredVersion; }
    bool getIsNew() const { return _isNew; }
    int getMarketMask() const { return _marketMask; }
    int getOrder() const { return _order; }
    const std::string& getSku() const { return _sku; }
    const std::string& getSecondSku() const { return _secondSku; }
    const std::string& getRealPriceText() const { return _realPriceText; }
    const std::string& getOriginalRealPriceText() const { return _originalRealPriceText; }
    void setOriginalRealPriceText(const std::string& text) { _originalRealPriceText = text; }
    const std::string& getCurrencyCode() const { return _currencyCode; }
    float getStorePrice() const { return _storePrice; }
    bool isPurchasable() const { return _purchasable; }
    int64_t getPriceMicros() const { return _priceMicros; }
    // 1 when the player owns this item (InventorySystem: its upgrade class reached it), else 0.
    int getOwnedCount() const;

  protected:
    // The members of one catalogue object that any item class reads, found in one walk over the
    // object: each the first member of its name, null when absent (or when the value is not an
    // object).
    struct Members {
        explicit Members(const rapidjson::Value& object);

        using Json = rapidjson::Value;
        const Json* id = nullptr;
        const Json* t = nullptr;
        const Json* n = nullptr;
        const Json* des = nullptr;
        const Json* ic = nullptr;
        const Json* p = nullptr;
        const Json* o = nullptr;
        const Json* od = nullptr;
        const Json* li = nullptr;
        const Json* a = nullptr;
        const Json* m = nullptr;
        const Json* order = nullptr;  // "or"
        const Json* sku = nullptr;
        const Json* sr = nullptr;
        const Json* rr = nullptr;
        const Json* v = nullptr;
        const Json* i = nullptr;
        const Json* ano = nullptr;
        const Json* upi = nullptr;
        const Json* s = nullptr;
        const Json* ap = nullptr;
        const Json* an = nullptr;
        const Json* sa = nullptr;
        const Json* pt = nullptr;
        const Json* mai = nullptr;
        const Json* cur = nullptr;
        const Json* che = nullptr;
    };

    // Reads this class's keys, after its base class read its own; throws std::invalid_argument
    // like ParserHelper.
    virtual void readMembers(const Members& members);

  private:
    static bool validPriceCurrency(Currency currency);
    // The final real-money price as the shop shows it: whole units for the Iranian flavour,
    // else two decimals.
    std::string realMoneyText(float price) const;
    bool saleWindowOpen() const;

    int64_t _id = -1;
    int64_t _uniqueId = -1;
    ShopItemType _type = ShopItemType::Untyped;
    int _subType = 0;
    std::string _name;
    std::string _description;
    std::string _icon;
    std::string _secondIcon;
    // Indexed by currency number 1 to 6; entry 0 is unused.
    std::array<float, 7> _prices{};
    std::array<int, 7> _offPercents{};
    int64_t _saleStart = 0;
    int64_t _saleEnd = 0;
    int _minLevel = 0;
    int _secondLevelValue = 1000;
    int _requiredVersion = 0;
    bool _visible = true;
    bool _isNew = false;
    int _marketMask = 0;
    int _order = 0;
    std::string _sku;
    std::string _secondSku;
    std::string _realPriceText;
    std::string _originalRealPriceText;
    std::string _currencyCode;
    float _storePrice = -1;
    bool _purchasable = false;
    int64_t _priceMicros = 0;
};

}  // namespace Galdora
