#pragma once

#include <rapidjson/document.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Galdora {

// The kind of a chest, 1 to 21 (ChestSystem::getChestTypeString names them). The server may
// send any number; a type without a name is drawn with the very common look.
enum class ChestType : int {};

// 0 locked (not started), 1 opening (timer running), 2 ready, 3 opened.
enum class ChestState : int { Locked = 0, Opening = 1, Ready = 2, Opened = 3 };

// One chest as the server describes it: its state follows the server clock, and it prices the
// skip of its opening and its sale in the chest shop. A plain value; ChestSystem owns the
// chests of the slots and the offer chest, screens keep their own copies.
class Chest {
  public:
    // Fills the record from a server chest object. A missing key or a value of the wrong type
    // gives false and leaves the record partly filled (the owner drops it).
    bool init(const rapidjson::Value& chest, int slotIndex);
    // Sets these five fields and the state; isValid stays as it was.
    bool init(int id, ChestType type, int level, int64_t breakTime, int slotIndex);
    // Copies the chest's own fields, not its guaranteed cards nor its sale; sets isValid.
    bool init(const Chest& other);

    // Locked while breakTime is 0, ready once the server time reached it, opening before.
    void setState();
    // breakTime is set and the server time is at or past it.
    bool canOpenChest() const;
    // The time until breakTime in the short form; empty while the chest is not started.
    std::string getRemainingTimeString() const;
    // 0 to 1, 1 to 2, 2 to 3; no screen calls it.
    void goToNextState();
    void setStateManual(ChestState newState) { state = newState; }

    // The gems that open the chest now: the remaining time priced by the server's skip cost;
    // 0 once the time is up, and 0 for a locked chest.
    int calculateGem() const;
    std::vector<int> getRarityList() const { return rarityFixed; }
    // A chest with a list price is a shop chest everywhere.
    bool getIsForShop() const { return priceInGem > 0; }
    // The list price, less the chest's own offPercent while a chest-sale live event is held.
    int getPriceInGemForShop() const;
    // A 15-second 20 percent sale from now, for trying the shop display; no screen calls it.
    void initShopMock();

    ChestType type{0};
    int64_t breakTime = 0;
    int id = 0;
    int level = 0;
    int totalCard = 0;
    int playerXp = 0;
    int priceInGem = 0;
    int secToOpen = 0;
    std::pair<float, float> gemRange{0, 0};
    std::pair<float, float> goldRange{0, 0};
    int slotIndex = 0;
    bool isValid = false;
    ChestState state = ChestState::Locked;
    // Guaranteed card counts by rarity: element i counts cards of rarity 2 to the power i.
    std::vector<int> rarityFixed;
    int64_t offStart = 0;
    int64_t offEnd = 0;
    int offPercent = 0;
};

}  // namespace Galdora
