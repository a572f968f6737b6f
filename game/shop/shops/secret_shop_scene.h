#pragma once

#include <array>
#include <optional>
#include <string>

#include "engine/media/skeleton_animation.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "engine/ui/button.h"
#include "game/core/data/currency.h"
#include "game/core/screens/layer_extension.h"
#include "game/core/services/gd_label.h"

namespace Galdora {

// The secret shop of the town map: a shopkeeper's stall with up to six items sold for gold,
// silver and bronze feathers until a server-given time. It asks for the current offer when it
// opens and again when the offer runs out, at most three times in its life; a touched item
// goes to the purchase confirmation popup.
class SecretShopScene : public LayerExtension {
  public:
    static constexpr const char* kItemsRequest = "secretshop_getItems";
    static constexpr const char* kTimerKey = "secret_shop_one_sec_update";
    static constexpr const char* kBackgroundFrame = "SHOP_Background.png";
    static constexpr const char* kSkeletonFile = "SecretShop/secretShop.json";
    static constexpr const char* kAtlasFile = "SecretShop/secretShop.atlas";
    static constexpr const char* kTutorialFlagPrefix = "TutSecretShop";
    static constexpr const char* kTutorialKey = "TUT_SECRET_SHOP_01";
    static constexpr int kEnabledConfig = 71;
    static constexpr int kMaxFetches = 3;
    static constexpr int kPlaces = 6;
    static constexpr int kKeeperZOrder = 300;
    static constexpr int kTopBarZOrder = 301;
    // The offers of the plus buttons: packages of this subtype.
    static constexpr int kFeatherPackageSubType = 60;

    // A feather code of the server's offer as the currency it stands for; none for another
    // code.
    static std::optional<Currency> featherCurrency(int code);

    // None when the secret shop is switched off or its bar cannot be built.
    static engine::Scene* scene();
    static SecretShopScene* create();

    // Asks for the offer, unless three requests were sent already.
    void fetchSecretShopItems();
    // Draws the six places from ShopSystem's offer; with reveal their covers slide away one by
    // one.
    void loadItems(bool reveal);
    void updateFeatherLabels();

    void itemCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void backButtonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void plusButtonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);

    void sendRequestSuccedded(const std::string& apiName, const rapidjson::Value& reply) override;
    void sendRequestFailed(const std::string& apiName, FetchFailCause cause,
                           const rapidjson::Value& reply) override;
    void refreshPopup() override;
    void onEnter() override;
    void onExit() override;

    int getFetchCount() const { return _fetchCount; }
    gdLabel* getTimerLabel() const { return _timerLabel; }
    // The label of gold (0), silver (1) or bronze (2) feathers.
    gdLabel* getFeatherLabel(int index) const {
        return _featherLabels.at(static_cast<size_t>(index));
    }
    engine::Node* getItemContainer() const { return _items; }
    // The item button of a place, or null when the place is empty.
    engine::ui::Button* getItemButton(int place) const {
        return _itemButtons.at(static_cast<size_t>(place));
    }
    engine::SkeletonAnimation* getKeeper() const { return _keeper; }

    const char* getTypeName() const override { return "SecretShopScene"; }

  private:
    SecretShopScene() = default;
    bool init() override;
    bool setTopBar();
    void addKeeper();
    void readOffer(const rapidjson::Value& reply);
    // The item of the place and its cover, price and level; false for an empty place.
    bool fillPlace(int place, engine::Sprite* back);
    void oneSecondUpdate();
    void showTutorialOnce();

    int _fetchCount = 0;
    engine::Sprite* _background = nullptr;
    engine::SkeletonAnimation* _keeper = nullptr;  // child, or null without the skeleton
    engine::Node* _items = nullptr;
    std::array<engine::ui::Button*, kPlaces> _itemButtons{};
    gdLabel* _timerLabel = nullptr;
    std::array<gdLabel*, 3> _featherLabels{};
};

}  // namespace Galdora
