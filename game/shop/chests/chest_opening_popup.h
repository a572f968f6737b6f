#pragma once

#include <rapidjson/document.h>

#include <vector>

#include "engine/base/ref_ptr.h"
#include "engine/media/skeleton_animation.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "game/core/screens/layer_extension.h"
#include "game/core/ui/icon_label_pair.h"
#include "game/shop/chest.h"

namespace Galdora {

class ShopItemCard;

// The full-screen show of an opened chest: the chest opens, then each touch brings one card
// out of it, which flies, flips and fills its level bar with the cards won; the revealed cards
// line up at the bottom, and once the last is shown a touch closes the show. Built from the
// server's opening reply: its cards go into the inventory and its wallet is applied when the
// popup is built, and the chest's slot empties.
class ChestOpeningPopup : public LayerExtension {
  public:
    // The show's state, shared by every instance (the cards set it too).
    enum OpeningState : int {
        ChestAnimation = 0,
        WaitingForTouch = 1,
        CardFlying = 2,
        BarFilling = 3,
        AllShown = 4,
    };

    // One card of the show.
    struct CardRecord {
        engine::RefPtr<ShopItemCard> card;  // once made
        int itemId = 0;
        int countBefore = 0;  // cards of the item owned before this chest
        int progress = 0;     // the count shown while the bar fills
        int countAdded = 0;
    };

    static constexpr const char* kBarTimerKey = "chest_opening_bar_update";
    static constexpr const char* kShadowFrame = "CHEST_OPENING_Shadow.png";
    static constexpr const char* kChestBackFrame = "CHEST_OPENING_Chest_Bg.png";
    static constexpr const char* kCounterFrame = "CHEST_OPENING_Cards.png";
    static constexpr const char* kOpenSound = "Fight/chest_openning";
    static constexpr const char* kRevealSound = "Fight/card_reveal";
    static constexpr const char* kOpenAnimation = "1";
    static constexpr const char* kIdleAnimation = "2";
    static constexpr float kBarInterval = 0.1f;
    static constexpr float kRowStep = 32;
    static constexpr float kRowScale = 0.36f;
    static constexpr int kCardZOrder = 4;

    // A new scene holding a new popup; null when the popup cannot be built.
    static engine::Scene* createScene(const rapidjson::Value& data, ChestType type, int chestId);
    // Null, with nothing changed, when the reply cannot be read. chestId -1 empties no slot.
    static ChestOpeningPopup* create(const rapidjson::Value& data, ChestType type, int chestId);
    // A preview without a reply: up to six armour and weapon cards of catalogue ids 1001 to
    // 1199, 10 to 60 each (engine::Random) added to the inventory, of the chest in the slot with
    // the id, which empties.
    static ChestOpeningPopup* createMock(int chestId);

    static int getOpeningState() { return s_openingState; }
    static void setOpeningState(int state) { s_openingState = state; }

    void chestAnimationFinishedCallback();
    // The next card, or the finish of the card in flight.
    void startCardAnimation();
    void onCardMoveAnimFinished() { s_openingState = BarFilling; }
    void onBarUpdate(float);
    // Closes only once every card is shown.
    void popThis() override;

    const std::vector<CardRecord>& getCards() const { return _cards; }
    int getCurrentIndex() const { return _currentIndex; }
    IconLabelPair* getCounter() const { return _counter; }
    engine::SkeletonAnimation* getChestSkeleton() const { return _chestSkeleton; }
    const engine::Vec2& getSpawnPoint() const { return _spawnPoint; }
    const engine::Vec2& getRowOrigin() const { return _rowOrigin; }

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onEnter() override;
    void onExit() override;

    const char* getTypeName() const override { return "ChestOpeningPopup"; }

  private:
    ChestOpeningPopup() = default;
    using LayerExtension::init;
    bool init(const rapidjson::Value& data, ChestType type, int chestId);
    bool initMock(int chestId);
    // The inventory cards of the records go into the inventory, which gives their counts before.
    void addCardsToInventory();
    // The scene and the show of the records, the chest's slot emptied.
    void start(ChestType type, int chestId, float barInterval);
    // The card records of the reply; false when "cards" or "currency" is malformed.
    bool readCards(const rapidjson::Value& data);
    void buildScene(ChestType type);
    ShopItemCard* createCard(CardRecord& record);

    static inline int s_openingState = ChestAnimation;

    std::vector<CardRecord> _cards;
    int _currentIndex = -1;
    engine::Sprite* _chestBack = nullptr;
    engine::SkeletonAnimation* _chestSkeleton = nullptr;
    IconLabelPair* _counter = nullptr;
    engine::Vec2 _spawnPoint;
    engine::Vec2 _rowOrigin;
};

}  // namespace Galdora
