/*
 * Checks the rooster record from server JSON to the drawings that show it. A record is read from
 * JSON, copied from another record or made new for a race, and then holds stats, training boosts,
 * body parts and six equipment slots: three for armour, two for weapons and one for a consumable.
 * Total stats add the boosts while durability lasts, and comparisons, gym armour and validation
 * work on the same fields. Changes to equipment and body parts redraw the bound drawings at once.
 * Tests that depend on items load the catalogue first, and those that need random parts initialise
 * the rooster system.
 */
#include "game/roosters/rooster_data.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <rapidjson/pointer.h>

#include <memory>
#include <string>
#include <vector>

#include "game/core/data/game_configs.h"
#include "game/roosters/armor_shop_item.h"
#include "roosters_test.h"

namespace {

using Galdora::RoosterData;
using Galdora::RoosterItemSlot;
using Galdora::RoosterStat;
using Items = std::array<int, 6>;

// The id is 2 to the power of 33, so it does not survive a 32-bit read. "levelInfo" is level and
// experience. "train" holds the boosts for strength, charisma and agility, then the end time,
// durability and tickets. "bodyParts" is JSON inside a string, hence the escaped quotes: "pn" is
// the slot, "cat" the part and "col" the colour index.
const char* const kRoosterDataRooster = R"({
    "roosterRace": 3, "id": 8589934592, "name": "Ash", "levelInfo": [4, 77],
    "stats": [120, 11, 6, 9], "train": [1, 2, 3, 4102444800, 5, 6],
    "equipment": [101, 0, 0, 201, 0, 301],
    "bodyParts": "[{\"pn\":2,\"cat\":4,\"col\":0},{\"pn\":3,\"cat\":7,\"col\":2}]"})";

// Counts the redraws a record asks for.
class CountingDrawing : public Galdora::RoosterDrawing {
  public:
    void onRoosterDataChanged() override { ++redraws; }
    // Set when a record is destroyed while this drawing is still bound to it.
    void onRoosterDataDestroyed() override { forgotten = true; }
    int redraws = 0;
    bool forgotten = false;
};

class RoosterDataTest : public roosters_test::RoostersTest {
  protected:
    // The rooster fixture with one member removed or replaced.
    static rapidjson::Document changedRooster(const char* pointer, const char* replacement) {
        rapidjson::Document document = parse(kRoosterDataRooster);
        if (replacement) {
            const rapidjson::Document parsed = parse(replacement);
            // The parsed replacement owns its memory and ends with this branch, so the value is
            // copied with the allocator of the document that is returned.
            rapidjson::Value copy(parsed, document.GetAllocator());
            rapidjson::Pointer(pointer).Set(document, copy, document.GetAllocator());
        } else {
            rapidjson::Pointer(pointer).Erase(document);
        }
        return document;
    }
    static std::unique_ptr<RoosterData> rooster(const char* json = kRoosterDataRooster) {
        auto record = std::make_unique<RoosterData>();
        // EXPECT is used because an ASSERT cannot stand in a function that returns a value.
        EXPECT_TRUE(record->initWithJson(parse(json)));
        return record;
    }
    // Makes a record without a "train" member, so no boosts blur the numbers given. The consumable
    // goes into the last of the six slots, and 0 leaves it empty.
    static std::unique_ptr<RoosterData> withStats(int hp, int strength, int charisma, int agility,
                                                  int consumable = 0) {
        auto record = std::make_unique<RoosterData>();
        const std::string json = R"({"roosterRace": 1, "id": 1, "levelInfo": [], "stats": [)" +
                                 std::to_string(hp) + "," + std::to_string(strength) + "," +
                                 std::to_string(charisma) + "," + std::to_string(agility) +
                                 R"(], "equipment": [0, 0, 0, 0, 0, )" +
                                 std::to_string(consumable) + "]}";
        EXPECT_TRUE(record->initWithJson(parse(json)));
        return record;
    }
};

TEST_F(RoosterDataTest, AServerRoosterReadsEveryField) {
    const auto record = rooster();
    EXPECT_EQ(record->getRace(), 3);
    EXPECT_EQ(record->getId(), 8589934592);
    EXPECT_EQ(record->getName(), "Ash");
    EXPECT_EQ(record->getLevel(), 4);
    EXPECT_EQ(record->getXp(), 77);
    EXPECT_EQ(record->getRoosterStat(RoosterStat::HP), 120);
    EXPECT_EQ(record->getRoosterStat(RoosterStat::Agility), 9);
    EXPECT_EQ(record->getRoosterTrainingStat(RoosterStat::Charisma), 2);
    EXPECT_EQ(record->getEndTrainTime(), 4102444800) << "a time after 2038";
    EXPECT_EQ(record->getDurability(), 5);
    EXPECT_EQ(record->getTickets(), 6);
    EXPECT_EQ(record->getAssignedItems(), (Items{101, 0, 0, 201, 0, 301}));
    EXPECT_EQ(record->getBodyParts(), (RoosterData::BodyParts{{2, {4, 0}}, {3, {7, 2}}}));
}

TEST_F(RoosterDataTest, ReadingVariants) {
    // Id, level info, stats and equipment are required, while name, training and body parts may be
    // missing. The race has an upper limit of 4 but no lower one, as -1 reads. Body parts, when
    // present and not null, must be a string that holds a JSON array with complete entries: one
    // without "col" fails the whole record, and so does a plain array outside a string.
    const struct {
        const char* pointer;
        const char* replacement;  // null removes the member
        bool reads;
    } cases[] = {
        {"/roosterRace", "5", false},
        {"/roosterRace", "4", true},
        {"/roosterRace", "-1", true},
        {"/roosterRace", "\"1\"", false},
        {"/id", nullptr, false},
        {"/name", nullptr, true},
        {"/name", "7", true},
        {"/levelInfo", nullptr, false},
        {"/levelInfo", "[]", true},
        {"/stats", "{}", false},
        {"/equipment", nullptr, false},
        {"/bodyParts", nullptr, true},
        {"/bodyParts", "null", true},
        {"/bodyParts", "\"[{\\\"pn\\\":1,\\\"cat\\\":2}]\"", false},
        {"/bodyParts", "\"not json\"", false},
        {"/bodyParts", "\"{}\"", false},
        {"/bodyParts", "[]", false},
        {"/train", "\"soon\"", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.pointer) + " = " + (c.replacement ? c.replacement : "(none)"));
        RoosterData record;
        EXPECT_EQ(record.initWithJson(changedRooster(c.pointer, c.replacement)), c.reads);
    }
    // A name of the wrong type does not fail the read; it leaves the name empty.
    RoosterData unnamed;
    ASSERT_TRUE(unnamed.initWithJson(changedRooster("/name", "7")));
    EXPECT_EQ(unnamed.getName(), "");
}

TEST_F(RoosterDataTest, EquipmentFillsSixSlotsAtMost) {
    RoosterData record;
    ASSERT_TRUE(record.initWithJson(changedRooster("/equipment", "[1, 2, 3, 4, 5, 6, 7, 8]")));
    EXPECT_EQ(record.getAssignedItems(), (Items{1, 2, 3, 4, 5, 6}));
    // The same record is read again, so the last two slots held 5 and 6. A short array clears them
    // to 0 instead of leaving the old items in place.
    ASSERT_TRUE(record.initWithJson(changedRooster("/equipment", "[1, 2, 3, 4]")));
    EXPECT_EQ(record.getAssignedItems(), (Items{1, 2, 3, 4, 0, 0}));
}

TEST_F(RoosterDataTest, AShortTrainArrayLeavesTheRestAlone) {
    auto record = rooster();
    // Unlike equipment, missing training values are not cleared: three numbers replace the three
    // boosts, while end time, durability and tickets keep what the first read gave them.
    ASSERT_TRUE(record->setTrainingData(parse(R"({"train": [7, 8, 9]})")));
    EXPECT_EQ(record->getRoosterTrainingStat(RoosterStat::Strength), 7);
    EXPECT_EQ(record->getRoosterTrainingStat(RoosterStat::Agility), 9);
    EXPECT_EQ(record->getEndTrainTime(), 4102444800);
    EXPECT_EQ(record->getDurability(), 5);
    EXPECT_EQ(record->getTickets(), 6);
    // A null or missing array is refused before anything changes, so the boost of 7 is still there
    // below.
    EXPECT_FALSE(record->setTrainingData(parse(R"({"train": null})")));
    EXPECT_FALSE(record->setTrainingData(parse("{}")));
    EXPECT_EQ(record->getRoosterTrainingStat(RoosterStat::Strength), 7);
}

TEST_F(RoosterDataTest, BoostsCountOnlyWhileDurabilityLasts) {
    auto record = rooster();
    EXPECT_EQ(record->getRoosterTotalStat(RoosterStat::HP), 120) << "HP is never boosted";
    // Strength is 11 plus a boost of 1, and agility 9 plus 3; the fixture's durability of 5 makes
    // the boosts count.
    EXPECT_EQ(record->getRoosterTotalStat(RoosterStat::Strength), 12);
    EXPECT_EQ(record->getRoosterTotalStat(RoosterStat::Agility), 12);
    // At durability 0 the totals fall back to the plain stats. The boosts are not needed for HP,
    // which has none.
    record->setDurability(0);
    for (int stat = 0; stat < 4; ++stat) {
        EXPECT_EQ(record->getRoosterTotalStat(static_cast<RoosterStat>(stat)),
                  record->getRoosterStat(static_cast<RoosterStat>(stat)))
            << stat;
    }
    EXPECT_EQ(record->getRoosterTotalStat(static_cast<RoosterStat>(4)), 0) << "absent";
    record->setRoosterStat(static_cast<RoosterStat>(4), 3);
    EXPECT_EQ(record->getRoosterStat(static_cast<RoosterStat>(4)), 0) << "setters never add";

    // The update takes the four known stats; the fifth number, 99, has no stat to go to and is
    // ignored.
    record->updateRoosterStats(parse(R"({"stats": [200, 20, 10, 18, 99]})"));
    EXPECT_EQ(record->getRoosterStat(RoosterStat::HP), 200);
    EXPECT_EQ(record->getRoosterStat(static_cast<RoosterStat>(4)), 0);
}

TEST_F(RoosterDataTest, ACopyTakesEverythingButTheDrawings) {
    auto source = rooster();
    CountingDrawing drawing;
    source->bindWithSkeleton(&drawing);
    RoosterData copy;
    EXPECT_FALSE(copy.initWithRoosterData(nullptr));
    ASSERT_TRUE(copy.initWithRoosterData(source.get()));
    EXPECT_EQ(copy.getId(), source->getId());
    EXPECT_EQ(copy.getName(), "Ash");
    EXPECT_EQ(copy.getAssignedItems(), source->getAssignedItems());
    EXPECT_EQ(copy.getBodyParts(), source->getBodyParts());
    EXPECT_EQ(copy.getEndTrainTime(), 4102444800);
    // Charisma is 6 plus a boost of 2, so the copy has both the durability and the boosts.
    EXPECT_EQ(copy.getRoosterTotalStat(RoosterStat::Charisma), 8);
    // Bindings stay with the source: changes to the copy must not redraw a skeleton that shows the
    // original.
    EXPECT_EQ(copy.getBoundSkeletonCount(), 0u);
    // With durability 0 the source's boosts count as 0, and that is what the copy stores. Raising
    // the copy's durability afterwards does not bring back the boost of 2.
    source->setDurability(0);
    copy.initWithRoosterData(source.get());
    copy.setDurability(1);
    EXPECT_EQ(copy.getRoosterTrainingStat(RoosterStat::Charisma), 0)
        << "boosts are copied as they count";
    // The drawing is declared after the source and so is destroyed before it. A record that goes
    // calls its bound drawings, so this one has to be unbound first.
    source->unbindWithSkeleton(&drawing);

    auto self = rooster();
    ASSERT_TRUE(self->initWithRoosterData(self.get()));
    EXPECT_EQ(self->getRoosterStat(RoosterStat::HP), 120) << "a copy into itself changes nothing";
    EXPECT_EQ(self->getRoosterTotalStat(RoosterStat::Strength), 12);
}

TEST_F(RoosterDataTest, ANewRoosterTakesTheRaceDefaultsAndRandomParts) {
    // Two sources are needed: the server configuration for the race's default stats and the
    // rooster system for the body parts on offer.
    ASSERT_TRUE(
        Galdora::GameConfigs::getInstance()->initFromServer(fixture("base_info_config.json")));
    ASSERT_TRUE(roosters()->init());
    RoosterData record;
    ASSERT_TRUE(record.initWithRace(2));
    EXPECT_EQ(record.getId(), 0);
    EXPECT_EQ(record.getRoosterStat(RoosterStat::HP), 90);
    EXPECT_EQ(record.getRoosterStat(RoosterStat::Charisma), 4);
    // The outcome is fixed in spite of the random draw, because this race has a single choice of
    // part and colour.
    EXPECT_EQ(record.getBodyParts(), (RoosterData::BodyParts{{3, {9, 0}}}))
        << "race 2 only offers slot 3";
    EXPECT_FALSE(record.initWithRace(3)) << "no defaults for race 3";
}

TEST_F(RoosterDataTest, BodyPartsDrawTheColourFirstThenThePart) {
    ASSERT_TRUE(roosters()->init());
    // Records the first six numbers of the seeded generator. Seeding again with the same value
    // makes the code under test draw the same six, two for each of the three slots.
    engine::Random::seedLrand48(1234);
    std::vector<long> draws;
    for (int i = 0; i < 6; ++i) {
        draws.push_back(engine::Random::lrand48());
    }
    engine::Random::seedLrand48(1234);
    const RoosterData::BodyParts parts = RoosterData::getRandomBodyParts(1);
    // Race 1 offers slots 1 (parts 1-3, 2 colours), 2 (parts 4-5, 1 colour) and 3 (parts 5-8,
    // 3 colours); slot 0 is never drawn.
    const int partIds1[] = {1, 2, 3}, partIds2[] = {4, 5}, partIds3[] = {5, 6, 7, 8};
    // Slots are drawn in ascending order. For slot 1, draws[0] % 2 picks the colour index and
    // draws[1] % 3 the part. Slot 2 has a single colour but still uses up draws[2]; skipping that
    // draw would shift the results of slot 3.
    EXPECT_EQ(parts, (RoosterData::BodyParts{
                         {1, {partIds1[draws[1] % 3], static_cast<int>(draws[0] % 2)}},
                         {2, {partIds2[draws[3] % 2], 0}},
                         {3, {partIds3[draws[5] % 4], static_cast<int>(draws[4] % 3)}}}));
    EXPECT_TRUE(RoosterData::getRandomBodyParts(4).empty()) << "race 4 has no data";
}

TEST_F(RoosterDataTest, StrengthComparison) {
    loadCatalogue();
    // The leads belong to the other rooster, and the result says whether that one is stronger. Its
    // HP lead has to exceed 50, or 100 when the own rooster carries the consumable 301: 51 is
    // enough without it and 101 with it. The weapon 201 in the same slot does not raise the limit.
    // A lead of 1 in strength, charisma or agility is enough by itself, even when other stats are
    // behind.
    const struct {
        int hpLead;
        int consumable;
        int strength, charisma, agility;  // the other rooster's lead
        bool stronger;
    } cases[] = {
        {101, 301, 0, 0, 0, true},  {100, 301, 0, 0, 0, false}, {100, 0, 0, 0, 0, true},
        {51, 0, 0, 0, 0, true},     {51, 201, 0, 0, 0, true},   {51, 301, 0, 0, 0, false},
        {50, 0, 0, 0, 0, false},    {0, 0, 1, -5, -5, true},    {0, 0, -5, -5, 1, true},
        {0, 0, 0, 1, 0, true},      {0, 0, -1, 1, 0, true},     {0, 0, 0, 0, 0, false},
        {-200, 0, 0, 0, -1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.hpLead) + " with " + std::to_string(c.consumable));
        const auto own = withStats(100, 10, 10, 10, c.consumable);
        const auto other =
            withStats(100 + c.hpLead, 10 + c.strength, 10 + c.charisma, 10 + c.agility);
        EXPECT_EQ(own->compareRooster(*other), c.stronger);
    }
}

TEST_F(RoosterDataTest, ServerStatsAtTheEdgesOfIntNeitherOverflowNorFlipTheComparison) {
    loadCatalogue();
    // The smallest int is written as a subtraction because 2147483648 does not fit an int literal.
    // The HP lead here is 4294967295, which an int difference cannot hold.
    const auto weak = withStats(-2147483647 - 1, 0, 0, 0);
    const auto strong = withStats(2147483647, 0, 0, 0);
    EXPECT_TRUE(weak->compareRooster(*strong)) << "a lead beyond int is still a lead";
    EXPECT_FALSE(strong->compareRooster(*weak));

    // A boost on top of the largest stat saturates.
    RoosterData boosted;
    // The fixture's strength boost of 1 and durability of 5 still apply, so the plain sum would be
    // one past the largest int.
    ASSERT_TRUE(boosted.initWithJson(changedRooster("/stats", "[1, 2147483647, 1, 1]")));
    EXPECT_EQ(boosted.getRoosterTotalStat(RoosterStat::Strength), 2147483647);
}

TEST_F(RoosterDataTest, TheTwoSlotRulesDifferOutsideTheArmourSubtypes) {
    // Both rules agree for subtypes 20 to 22 and for weapons, where the flag picks slot 3 or 4.
    // They part on an unknown subtype, 23, which gives 0 against 2, and on type 7, which gives 0
    // against 5. Code that swaps one function for the other would move such items to another slot.
    const struct {
        const char* type;
        bool firstWeapon;
        int rosterSlot;  // RoosterData::getRoosterSlot
        int itemSlot;    // RoosterShopItem::getRoosterSlotIndex
    } cases[] = {
        {"[2, 20]", true, 0, 0},  {"[2, 21]", true, 1, 1},  {"[2, 22]", true, 2, 2},
        {"[2, 23]", true, 0, 2},  {"[1, 0]", true, 3, 3},   {"[1, 0]", false, 4, 4},
        {"[3, 31]", false, 5, 5}, {"[7, 41]", false, 0, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        Galdora::RoosterShopItem item;
        ASSERT_TRUE(item.initFromJson(parse(std::string(R"({"id": 1, "n": "x", "p": [], "o": [],
                                                            "od": [], "t": )") +
                                            c.type + "}")));
        EXPECT_EQ(RoosterData::getRoosterSlot(&item, c.firstWeapon), c.rosterSlot);
        EXPECT_EQ(item.getRoosterSlotIndex(c.firstWeapon), c.itemSlot);
    }
    // No item gives slot 0, the same number as the first armour slot, so the result alone does not
    // tell a caller that the item was null.
    EXPECT_EQ(RoosterData::getRoosterSlot(nullptr, true), 0);
}

TEST_F(RoosterDataTest, GymArmourGoesOnAndComesOff) {
    loadCatalogue();
    loadLogin();
    RoosterData clone;
    // Works on a copy, so the player's own rooster keeps its armour; the last step of this test
    // reads it from there.
    clone.initWithRoosterData(roosters()->getUserRoostersData(0));
    clone.setAssignedItems({101, 105, 103, 201, 0, 301});
    // 0 and 10 name no gym armour and leave the equipment as it is.
    clone.setGymArmor(0);
    EXPECT_EQ(clone.getAssignedItems(), (Items{101, 105, 103, 201, 0, 301}));
    clone.setGymArmor(10);
    EXPECT_EQ(clone.getAssignedItems(), (Items{101, 105, 103, 201, 0, 301}));
    // The three armour slots are replaced as a group: 1 supplies two pieces, so the third slot
    // becomes 0 and 103 is not kept. Weapons and consumable stay.
    clone.setGymArmor(1);
    EXPECT_EQ(clone.getAssignedItems(), (Items{29911, 29931, 0, 201, 0, 301}));
    clone.setGymArmor(2);
    EXPECT_EQ(clone.getAssignedItems(), (Items{0, 0, 0, 201, 0, 301})) << "not in the catalogue";

    // Given a list, clearing puts exactly that armour back. Without one it falls back to the
    // player's rooster of the same race, here 102 and two empty slots.
    clone.clearGymArmor({101, 105, 103});
    EXPECT_EQ(clone.getAssignedItems(), (Items{101, 105, 103, 201, 0, 301}));
    clone.setGymArmor(1);
    clone.clearGymArmor();
    EXPECT_EQ(clone.getAssignedItems(), (Items{102, 0, 0, 201, 0, 301}))
        << "the armour of the player's rooster of that race";
}

TEST_F(RoosterDataTest, ValidationKeepsOnlyUsableOwnedMembers) {
    loadCatalogue();
    // A class with no record is left alone, as 101 and 999 show. For an owned class the equipped
    // id is exchanged for the owned member: 101 and 103 both become 102 at level 2. The slot is
    // emptied when the level has no member, no uses are left or a repair is running. A worn item,
    // 5 of 12 uses, may stay on.
    const struct {
        const char* inventory;
        int equipped;
        int kept;
    } cases[] = {
        {"[101, 2, 12, 0, 0]", 101, 102}, {"[101, 2, 12, 0, 0]", 103, 102},
        {"[101, 1, 10, 0, 0]", 102, 0},   {"[101, 4, 10, 0, 0]", 101, 0},
        {"[101, 2, 0, 0, 0]", 102, 0},    {"[101, 2, 12, 0, 4102444800]", 102, 0},
        {"[101, 2, 5, 0, 0]", 102, 102},  {"[201, 1, 3, 0, 0]", 101, 101},
        {"[101, 2, 12, 0, 0]", 999, 999},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.inventory) + " equipped " + std::to_string(c.equipped));
        ASSERT_TRUE(
            inventory()->init(parse(std::string(R"({"inventories": [)") + c.inventory + "]}")));
        RoosterData record;
        // The helmet is put into a weapon slot and is still kept, so validation goes by the item
        // and not by the slot it sits in.
        record.setAssignedItems({0, 0, 0, c.equipped});
        record.validateAssignedItems();
        EXPECT_EQ(record.getAssignedItemId(RoosterItemSlot::FirstWeapon), c.kept);
    }
}

TEST_F(RoosterDataTest, ChangesRedrawTheBoundDrawingsAtOnce) {
    loadCatalogue();
    auto record = rooster();
    CountingDrawing bound, unbound;
    record->bindWithSkeleton(&bound);
    // Binding the same drawing twice counts once. Otherwise the six changes below would redraw it
    // twelve times.
    record->bindWithSkeleton(&bound);
    EXPECT_EQ(record->getBoundSkeletonCount(), 1u);

    record->assignItem(shop()->getItemById<Galdora::RoosterShopItem>(105),
                       RoosterItemSlot::ThirdArmor);
    EXPECT_EQ(record->getAssignedItemId(RoosterItemSlot::ThirdArmor), 105);
    record->unassignItem(RoosterItemSlot::ThirdArmor);
    // 301 comes from the fixture's last slot; the item is found by its id, with no slot given.
    record->unassignItemByItemId(301);
    record->setAssignedItems({1});
    record->setSlotAttachment(3, 8);
    record->setSlotColorIndex(2, 1);
    EXPECT_EQ(bound.redraws, 6);
    // The new part replaces 7 and the colour index 2 stays, so part and colour can be set
    // independently.
    EXPECT_EQ(record->getBodyParts().at(3), std::make_pair(8, 2));
    // Slot 6 has no entry in this record. The setters change existing entries and do not create
    // one, so there is nothing to redraw.
    record->setSlotAttachment(6, 1);
    record->setSlotColorIndex(6, 1);
    EXPECT_EQ(bound.redraws, 6) << "a slot without parts changes nothing";
    EXPECT_FALSE(record->getBodyParts().count(6));
    record->setName("Cinder");
    record->setLevel(9);
    EXPECT_EQ(bound.redraws, 6) << "plain setters do not redraw";
    EXPECT_EQ(unbound.redraws, 0);

    record->unbindWithSkeleton(&bound);
    // Assigning no item is allowed, and after unbinding the change no longer reaches the drawing.
    record->assignItem(nullptr, RoosterItemSlot::FirstArmor);
    EXPECT_EQ(bound.redraws, 6);
    record->bindWithSkeleton(&bound);
    // Destroyed here while the drawing is alive. At the end of the test the drawing would go
    // first, and the record would call one that no longer exists.
    record.reset();
    EXPECT_TRUE(bound.forgotten) << "a record that goes tells its drawings";
}

}  // namespace
