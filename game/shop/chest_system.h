#pragma once

#include <rapidjson/document.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/shop/chest.h"

namespace Galdora {

// The player's chests: a list of slot entries of which at most eight hold a chest, the
// one-second tick that turns started chests ready and tells every chest display about it
// ("chest_timer_event"), and the one-time offer chest of the login reply. Filled at login,
// grown by rewards, shrunk by openings. Main thread only.
class ChestSystem {
  public:
    // Posted once a second, without payload, while the list has entries.
    static constexpr const char* kChestTimerEvent = "chest_timer_event";
    static constexpr const char* kTimerKey = "chest_system_one_sec_update";
    // Occupied entries at most.
    static constexpr int kMaxChests = 8;

    static ChestSystem* getInstance();
    // Drops the system and its timer (tests).
    static void destroyInstance();
    ~ChestSystem();

    // Rebuilds the slots from the login data's "chests" (elements that do not read are
    // skipped), pads the list to eight entries and starts the tick. Throws
    // std::invalid_argument, with the slots unchanged, when "chests" is missing or no array.
    void initFromServer(const rapidjson::Value& userData);
    // Appends a server chest object after the last entry. False when eight are held (the
    // resources bar then shows the full warning) or the object does not read.
    bool addNewChest(const rapidjson::Value& chest);
    // Put into the first empty entry, or appended when there is none; false when eight are
    // held. The chest's slotIndex becomes its entry.
    bool addNewChest(const Chest& chest);
    bool addNewChest(int id, ChestType type, int level, int64_t breakTime);
    // Appends eight empty entries.
    void manualInit();
    // The first empty entry, -1 when there is none.
    int getFirstEmptyPlace() const;
    // Removes the first chest with the id and moves the chests behind it one entry forward.
    bool removeChestById(int id);
    // Every chest after index moves one entry forward; empty entries stay.
    void shiftChests(int index);
    // Empties the entry without moving the others.
    void removeChestByListIndex(int index);
    // addNewChest for each element of data's "chests"; nothing without that array.
    void addChestsByJson(const rapidjson::Value& data);
    void onOpenChest(int) {}

    int getCurrentChestsCount() const;
    // One pointer per entry, null for empty ones; the system keeps ownership.
    std::vector<Chest*> getChests() const;
    Chest* getChestById(int id) const;
    // The entry of the chest, -1 when none has the id.
    int getChestListIndexById(int id) const;
    // The first chest that is opening.
    bool isAnyChestInProgress() const { return getInProgressChest() != nullptr; }
    int getInProgressChestId() const;
    Chest* getInProgressChest() const;
    // The gems that finish the opening chest of the entry; -1 for any other entry.
    int getChestInProgressGemAmount(int index) const;
    // The gems that open the chest of the entry now; 0 for an empty entry.
    int calculateGemCost(int index) const;
    // The localization key of a chest type, also its skeleton folder; empty outside 1 to 21.
    static std::string getChestTypeString(ChestType type);
    // The key of the look a chest is drawn with: its own, or "CHEST_VERY_COMMON" for a type
    // without one.
    static std::string getChestLookString(ChestType type);

    // The offer of the login data: its chest, expiry and id; sets the offer-popup-pending flag.
    // Throws std::invalid_argument when a non-null "offer" has no "chest".
    void initSpecialOfferChest(const rapidjson::Value& userData);
    // The offer chest was read and its expiry lies ahead.
    bool getOfferAvailable() const;
    // Opens the offer chest at once with the purchase confirmation's data when it is of the
    // bought package's chest type.
    void openOfferChestImmediately(const rapidjson::Value& data, ChestType type);
    // Drops the offer chest after the offer package was bought.
    void resetOffer();
    const Chest* getOfferChest() const { return _offerChest.get(); }
    int64_t getOfferExpiry() const { return _offerExpiry; }
    int getOfferId() const { return _offerId; }
    // The town map shows the one-time offer popup while this is set; the popup clears it.
    bool getOfferPopupPending() const { return _offerPopupPending; }
    void setOfferPopupPending(bool pending) { _offerPopupPending = pending; }

    // Refreshes every chest's state; a chest that became ready is announced once.
    void oneSecondUpdate(float);
    // Empties every entry (the entries stay) and drops the offer; at logout.
    void purge();

  private:
    ChestSystem() = default;
    // Puts a filled chest into the first empty entry, appending when there is none.
    void placeInFirstEmpty(std::unique_ptr<Chest> chest);
    // The entry of the first chest with the id, -1 when none.
    int findChest(int id) const;

    std::vector<std::unique_ptr<Chest>> _slots;
    std::unique_ptr<Chest> _offerChest;
    int64_t _offerExpiry = 0;
    bool _offerLoaded = false;
    int _offerId = 0;
    bool _offerPopupPending = false;
};

}  // namespace Galdora
