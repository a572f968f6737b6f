/*
 * Checks the rooster store from login to logout: reading server roosters, choosing the current and
 * default one, filling fight slots, the level table and the skeleton cache. The tests share
 * singletons that the base fixture destroys afterwards, and a restart in mid-test leaves only what
 * reached the settings store. Tests that look at worn items load the catalogue before the login,
 * while those about ids alone use a minimal generated login.
 */
#include "game/roosters/rooster_system.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/media/skeleton_data.h"
#include "engine/storage/file_utils.h"
#include "engine/storage/key_value_store.h"
#include "game/roosters/armor_shop_item.h"
#include "roosters_test.h"
#include "support/temp_dir.h"

namespace {

using Galdora::RoosterData;
using Galdora::RoosterItemSlot;
using Galdora::RoosterStat;
using Galdora::RoosterSystem;

// Both ids are too big for a signed 32-bit integer, whose maximum is 2147483647. The second also
// exceeds 32 unsigned bits, so cutting it short anywhere would turn it into 42 and the comparisons
// would fail.
constexpr int64_t kFirstId = 3000000001;
constexpr int64_t kSecondId = 4294967338;  // 42 in its low 32 bits

class RoosterSystemTest : public roosters_test::RoostersTest {
  protected:
    static std::vector<int64_t> ids() { return roosters()->getUserRoosters(); }
    // A login with roosters of these ids, all of race 1.
    static void loginWith(const std::vector<int64_t>& roosterIds) {
        // Builds the array text by hand, with a comma before every entry but the first; ids 5 and
        // 6 give two objects. The assertion below is fatal only to this helper, so a failed login
        // still returns to the calling test.
        std::string list;
        for (int64_t id : roosterIds) {
            list += std::string(list.empty() ? "" : ",") + R"({"roosterRace": 1, "id": )" +
                    std::to_string(id) + R"(, "levelInfo": [1], "stats": [], "equipment": []})";
        }
        ASSERT_TRUE(roosters()->addUserRoostersDataArray(parse(R"({"roosters": [)" + list + "]}")));
    }
};

TEST_F(RoosterSystemTest, TheLoginRoostersWithBodyPartsAndItems) {
    loadCatalogue();
    loadLogin();
    EXPECT_EQ(ids(), (std::vector<int64_t>{kFirstId, kSecondId})) << "race 9 is dropped";

    const RoosterData* first = roosters()->getUserRoostersData(0);
    EXPECT_EQ(first->getName(), "Crimson");
    EXPECT_EQ(first->getLevel(), 7);
    EXPECT_EQ(first->getRoosterTotalStat(RoosterStat::Strength), 12);
    EXPECT_EQ(first->getEndTrainTime(), 4102444800);
    EXPECT_EQ(first->getBodyParts(), (RoosterData::BodyParts{{1, {2, 1}}, {3, {5, 0}}}));
    // The spear (201) has no uses left and comes off; the helmet is worn at its owned level.
    EXPECT_EQ(first->getAssignedItems(), (RoosterData::AssignedItems{102, 0, 0, 0, 0, 301}));
    const auto* helmet = dynamic_cast<const Galdora::ArmorShopItem*>(
        first->getAllocatedItem(RoosterItemSlot::FirstArmor));
    // The cast gives null both for an empty slot and for an item of another type, so this must
    // stop the test before the name is read.
    ASSERT_NE(helmet, nullptr);
    EXPECT_EQ(helmet->getName(), "Iron Helmet II");
    EXPECT_EQ(first->getAllocatedItem(RoosterItemSlot::SecondArmor), nullptr);

    const RoosterData* second = roosters()->getUserRoostersData(1);
    EXPECT_EQ(second->getRace(), 2);
    EXPECT_EQ(second->getName(), "");
    // Unlike the used-up spear, an item the client is too old for stays assigned; only
    // isValidItems reports it.
    EXPECT_EQ(second->getAssignedItems(), (RoosterData::AssignedItems{0, 0, 0, 202, 0, 0}));
    EXPECT_FALSE(roosters()->isValidItems(second)) << "202 needs client version 9";
    EXPECT_TRUE(roosters()->isValidItems(first));
    EXPECT_FALSE(roosters()->isValidItems(nullptr));
    EXPECT_EQ(roosters()->getRoosterDataByRace(2), second);
    EXPECT_EQ(roosters()->getRoosterDataByRace(4), nullptr);
    EXPECT_EQ(roosters()->getMaxRoosterLevel(), 7);
    // Two roosters were kept, so index 2 is one past the end and gives null.
    EXPECT_EQ(roosters()->getUserRoostersData(2), nullptr);

    EXPECT_FALSE(roosters()->addUserRoostersDataArray(parse("{}")));
}

TEST_F(RoosterSystemTest, TheCurrentRoosterSurvivesARestartWithALargeId) {
    loadCatalogue();
    loadLogin();
    EXPECT_EQ(roosters()->getCurrentRoosterData()->getId(), kFirstId) << "the first by default";
    roosters()->setCurrentRooster(kSecondId);
    roosters()->setCurrentRooster(77);
    EXPECT_EQ(roosters()->getCurrentRoosterId(), kSecondId) << "an id no rooster has is ignored";
    restart();
    // restart() destroyed the store object, so the full 64-bit value read here must have come back
    // from disk.
    EXPECT_EQ(
        engine::KeyValueStore::getInstance()->getInt64ForKey(RoosterSystem::kCurrentRoosterKey),
        kSecondId);
    loadCatalogue();
    loadLogin();
    EXPECT_EQ(roosters()->getCurrentRoosterData()->getId(), kSecondId);

    // Once the rooster is gone, the first one is current again.
    restart();
    // The stored id matches neither 5 nor 6. The current id then reads 0, while
    // getCurrentRoosterData still falls back to the first rooster, so the two getters can
    // disagree.
    loginWith({5, 6});
    EXPECT_EQ(roosters()->getCurrentRoosterId(), 0);
    EXPECT_EQ(roosters()->getCurrentRoosterData()->getId(), 5);
}

TEST_F(RoosterSystemTest, SwitchingAndForcingTheCurrentRooster) {
    loginWith({11, 12, 13});
    EXPECT_TRUE(roosters()->changeCurrentRooster());
    EXPECT_EQ(roosters()->getCurrentRoosterId(), 12) << "without a current one, the second";
    roosters()->setCurrentRooster(13);
    // Switching wraps around: from 13, the last of three, it goes to 11.
    EXPECT_TRUE(roosters()->changeCurrentRooster());
    EXPECT_EQ(roosters()->getCurrentRoosterId(), 11);
    EXPECT_EQ(
        engine::KeyValueStore::getInstance()->getInt64ForKey(RoosterSystem::kCurrentRoosterKey), 13)
        << "switching is not stored";
    // Succeeds while roosters are loaded and leaves the switched choice at 11; after the purge
    // below it returns false.
    EXPECT_TRUE(roosters()->setForceCurrentRooster());
    EXPECT_EQ(roosters()->getCurrentRoosterId(), 11);

    roosters()->purge();
    EXPECT_EQ(roosters()->getCurrentRoosterData(), nullptr);
    EXPECT_FALSE(roosters()->setForceCurrentRooster());
    // With a single rooster there is nothing to switch to, so the call returns false.
    loginWith({21});
    EXPECT_FALSE(roosters()->changeCurrentRooster());
}

TEST_F(RoosterSystemTest, AnUnknownIdFallsBackToTheDefaultRooster) {
    loginWith({11, 12});
    EXPECT_EQ(roosters()->getRoosterById(99), nullptr);
    // The default answers only for ids that are not found: 99 now yields rooster 12, while 11
    // still yields itself.
    roosters()->setDefaultRoosterId(12);
    EXPECT_EQ(roosters()->getRoosterById(99)->getId(), 12);
    EXPECT_EQ(roosters()->getRoosterById(11)->getId(), 11);
    EXPECT_EQ(roosters()->getDefaultRoosterData()->getId(), 12);
}

TEST_F(RoosterSystemTest, FightSlotsHoldCopies) {
    loginWith({11});
    RoosterData* own = roosters()->getUserRoostersData(0);
    ASSERT_TRUE(roosters()->initPlayerRoostersData(own));
    ASSERT_NE(roosters()->getPlayerRoosterData(), own);
    EXPECT_EQ(roosters()->getPlayerRoosterData()->getId(), 11);
    // Source and destination are the same object here, so the copy has to be made before the old
    // slot content is released.
    EXPECT_TRUE(roosters()->initPlayerRoostersData(roosters()->getPlayerRoosterData()))
        << "a slot can be refilled from itself";
    EXPECT_FALSE(roosters()->initPlayerRoostersData(static_cast<const RoosterData*>(nullptr)));
    EXPECT_NE(roosters()->getPlayerRoosterData(), nullptr) << "none given leaves the slot";

    // A false result does not mean an empty slot: the opponent object exists although race 7 was
    // refused. Callers must check the return value, not the pointer.
    EXPECT_FALSE(roosters()->initOpponentRoostersData(parse(R"({"roosterRace": 7})")));
    EXPECT_NE(roosters()->getOpponentRoosterData(), nullptr) << "kept even when unread";
    roosters()->releaseOpponentRoostersData();
    EXPECT_EQ(roosters()->getOpponentRoosterData(), nullptr);

    roosters()->purge();
    EXPECT_NE(roosters()->getPlayerRoosterData(), nullptr) << "fight slots outlive a logout";
}

TEST_F(RoosterSystemTest, TheLevelTableTakesNumericMembers) {
    // Members with a text value or a non-numeric key are skipped, 120.5 is cut to 120, and "05"
    // counts as level 5. A level without an entry reads 0, the same as level 1's real value, so 0
    // alone does not show that a level is missing.
    roosters()->initRoosterLevelXp(
        parse(R"({"1": 0, "2": 50, "3": "many", "x": 9, "4": 120.5, "05": 300})"));
    EXPECT_EQ(roosters()->getRoosterLevelXp(2), 50);
    EXPECT_EQ(roosters()->getRoosterLevelXp(3), 0);
    EXPECT_EQ(roosters()->getRoosterLevelXp(4), 120);
    EXPECT_EQ(roosters()->getRoosterLevelXp(5), 300);
    roosters()->initRoosterLevelXp(parse(R"({"2": 60})"));
    EXPECT_EQ(roosters()->getRoosterLevelXp(4), 0) << "replaced, not merged";
}

class RoosterSkeletonTest : public RoosterSystemTest {
  protected:
    void SetUp() override {
        // The base SetUp sets the resource root and loads the options, so the search path below is
        // added after it.
        RoosterSystemTest::SetUp();
        // The race 1 skeleton copied where the test may take it away again.
        std::filesystem::create_directories(assets.path() / "roosters");
        for (const char* name : {"skeleton-1.atlas", "skeleton-1.skel"}) {
            std::filesystem::copy_file(testing_support::fixturePath("game/roosters/") + name,
                                       assets.path() / "roosters" / name);
        }
        // Passing true puts the temporary folder ahead of the other search paths.
        engine::FileUtils::getInstance()->addSearchPath(assets.str(), true);
    }
    void removeSkeletonFiles() { std::filesystem::remove_all(assets.path() / "roosters"); }

    testing_support::TempDir assets;
};

TEST_F(RoosterSkeletonTest, ARaceIsReadOnceAndKeptAcrossALogout) {
    ASSERT_TRUE(roosters()->loadSkeletonData(1));
    const auto data = roosters()->getSkeletonData(1);
    ASSERT_NE(data, nullptr);
    EXPECT_GE(data->findSlotIndex("head"), 0);
    removeSkeletonFiles();
    EXPECT_TRUE(roosters()->loadSkeletonData(1)) << "served from the cache, files not read";
    // Getting the same data back shows that the second load did not replace what others may
    // already hold.
    EXPECT_EQ(roosters()->getSkeletonData(1), data);
    roosters()->purge();
    EXPECT_EQ(roosters()->getSkeletonData(1), data) << "drawings may still use it";

    // A failed load leaves no entry behind, so the getter gives null for race 2.
    EXPECT_FALSE(roosters()->loadSkeletonData(2));
    EXPECT_EQ(roosters()->getSkeletonData(2), nullptr);
}

TEST_F(RoosterSkeletonTest, AWorkerThreadLoadsWithFilesResolvedBeforehand) {
    // Paths are looked up and the singleton fetched on the main thread; the worker gets both
    // ready-made and only runs the load.
    const RoosterSystem::SkeletonFiles files = RoosterSystem::getSkeletonFiles(1);
    ASSERT_FALSE(files.atlasPath.empty());
    RoosterSystem* system = roosters();
    bool loaded = false;
    std::thread worker([&] { loaded = system->loadSkeletonData(1, files); });
    // The join must come before loaded is read, since the worker writes that variable through a
    // reference without a lock.
    worker.join();
    EXPECT_TRUE(loaded);
    EXPECT_NE(roosters()->getSkeletonData(1), nullptr);
    EXPECT_FALSE(roosters()->loadSkeletonData(3, RoosterSystem::getSkeletonFiles(3)));
}

}  // namespace
