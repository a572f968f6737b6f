#pragma once

#include <rapidjson/document.h>

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "game/roosters/rooster_body_parts_data.h"

namespace Galdora {

class RoosterShopItem;
class ShopItemBase;

// The four base stats of a rooster; the server may send more, which are kept by number.
enum class RoosterStat : int { HP = 0, Strength = 1, Charisma = 2, Agility = 3 };

// The six item slots: three armour slots (armour subtypes 20, 21 and 22), two weapons and the
// consumable.
enum class RoosterItemSlot : int {
    FirstArmor = 0,
    SecondArmor = 1,
    ThirdArmor = 2,
    FirstWeapon = 3,
    SecondWeapon = 4,
    Consumable = 5,
};

inline constexpr int kRoosterItemSlotCount = 6;

// A node that draws a rooster record while it is bound to it. The record calls it after every
// change of its items or body parts (the node redraws as on entering the screen), and when the
// record itself goes (the node forgets it and draws nothing more).
class RoosterDrawing {
  public:
    virtual void onRoosterDataChanged() = 0;
    virtual void onRoosterDataDestroyed() = 0;

  protected:
    ~RoosterDrawing() = default;
};

// One rooster: the player's roosters, fight opponents and the gym clone. Plain data filled from
// the server's JSON, made new for a race, or copied from another record.
class RoosterData {
  public:
    using BodyParts = std::map<Slot, std::pair<int, int>>;  // slot -> (part id, colour index)
    using AssignedItems = std::array<int, kRoosterItemSlotCount>;

    RoosterData() = default;
    // Tells the drawings still bound that the record goes.
    ~RoosterData();
    // Drawings stay bound to the record they were bound to; a copy starts with none.
    RoosterData(const RoosterData&) = delete;
    RoosterData& operator=(const RoosterData&) = delete;

    // Stores the race and resets stats, boosts, body parts, items, level, id and the training
    // end; name, xp, durability and tickets stay.
    void initCommon(Race race);
    // A server rooster object. False on a missing required member or a wrong type, with the
    // fields read so far kept; never throws.
    bool initWithJson(const rapidjson::Value& rooster);
    // A server reply's rooster applied over this record only when it reads whole and is of
    // this record's race (and id, once the record has one); otherwise the record stays as it
    // was and the result is false.
    bool updateWithJson(const rapidjson::Value& rooster);
    // A new rooster of a race: default stats from server configuration 36 and random body
    // parts. False when the configuration has no four stats for the race.
    bool initWithRace(Race race);
    // A copy of another record without its bound drawings; false for none.
    bool initWithRoosterData(const RoosterData* other);

    // Reads "train": [strength, charisma, agility boosts, end time, durability, tickets], as many
    // as present. False (and no change) when it is missing or null.
    bool setTrainingData(const rapidjson::Value& rooster);
    // Overwrites the existing base stats with the integers of a non-null "stats" array.
    void updateRoosterStats(const rapidjson::Value& rooster);

    Race getRace() const { return _race; }
    const std::string& getName() const { return _name; }
    int64_t getId() const { return _id; }
    int getLevel() const { return _level; }
    int getXp() const { return _xp; }
    int getDurability() const { return _durability; }
    int getTickets() const { return _tickets; }
    int64_t getEndTrainTime() const { return _endTrainTime; }
    const BodyParts& getBodyParts() const { return _bodyParts; }
    const AssignedItems& getAssignedItems() const { return _assignedItems; }
    // The id in a slot; 0 for an empty slot or one out of range.
    int getAssignedItemId(RoosterItemSlot slot) const;

    // 0 when absent.
    int getRoosterStat(RoosterStat stat) const;
    // 0 while durability is 0 or when the stat has no boost.
    int getRoosterTrainingStat(RoosterStat stat) const;
    // HP and stats above agility: the base value; strength, charisma and agility: base + boost.
    int getRoosterTotalStat(RoosterStat stat) const;
    // The catalogue item in the slot; none for an empty slot or an id the catalogue lacks.
    RoosterShopItem* getAllocatedItem(RoosterItemSlot slot) const;
    // The slot an item takes in this record's eyes: weapons 3 (first) or 4, armour subtype - 20
    // when that is 0 to 2, consumables 5, everything else 0.
    static int getRoosterSlot(const ShopItemBase* item, bool firstWeaponSlot);
    // Random body parts for a race, as randomizeBodyParts draws them.
    static BodyParts getRandomBodyParts(Race race);

    // The changes below redraw the bound drawings.
    void assignItem(RoosterShopItem* item, RoosterItemSlot slot);
    void unassignItem(RoosterItemSlot slot);
    void unassignItemByItemId(int itemId);
    // The first min(size, 6) ids go into slots 0 onwards; later slots keep theirs.
    void setAssignedItems(const std::vector<int>& itemIds);
    // Change one half of an existing body-part entry; a slot without an entry is left alone.
    void setSlotAttachment(Slot slot, int partId);
    void setSlotColorIndex(Slot slot, int colorIndex);
    void randomizeBodyParts();
    // Dresses the rooster in the gym armour of a room level 1 to 9; other levels change nothing.
    void setGymArmor(int level);
    // Takes the gym armour off: a non-empty list of saved ids goes back into the slots; an empty
    // one copies the armour slots of the player's rooster of the same race.
    void clearGymArmor(const std::vector<int>& savedItemIds);
    void clearGymArmor() { clearGymArmor({}); }

    // Setters that do not redraw.
    void setName(const std::string& name) { _name = name; }
    void setLevel(int level) { _level = level; }
    void setXp(int xp) { _xp = xp; }
    void setDurability(int durability) { _durability = durability; }
    void setTickets(int tickets) { _tickets = tickets; }
    void setEndTrainTime(int64_t time) { _endTrainTime = time; }
    void setBodyParts(const BodyParts& bodyParts) { _bodyParts = bodyParts; }
    // Overwrite an existing entry only.
    void setRoosterStat(RoosterStat stat, int value);
    void setRoosterTrainingStat(RoosterStat stat, int value);

    // A drawing is bound at most once. The record never owns its drawings; a drawing unbinds
    // itself before it goes.
    void bindWithSkeleton(RoosterDrawing* drawing);
    void unbindWithSkeleton(RoosterDrawing* drawing);
    void updateBoundSkeletons();
    size_t getBoundSkeletonCount() const { return _boundSkeletons.size(); }

    // Every equipped item's owned record loses one use (never below 0).
    void increaseItemsUsecount();
    void increaseArmorsUsecount() {}
    // Replaces each equipped id by the class member the player owns, and empties slots whose
    // item is not owned at that level, has no uses left, is broken or under repair.
    void validateAssignedItems();
    // Whether the other rooster is stronger than this one.
    bool compareRooster(const RoosterData& other) const;

  private:
    bool readJson(const rapidjson::Value& rooster);
    static bool validItemSlot(RoosterItemSlot slot);

    Race _race = 0;
    std::string _name;
    int64_t _id = 0;
    int _level = 0;
    int _xp = 0;
    int _durability = 0;
    int _tickets = 0;
    int64_t _endTrainTime = 0;
    std::map<RoosterStat, int> _stats;
    std::map<RoosterStat, int> _trainingStats;
    AssignedItems _assignedItems{};
    BodyParts _bodyParts;
    std::vector<RoosterDrawing*> _boundSkeletons;
};

}  // namespace Galdora
