/*
 * Checks the gym state reached through training(): the room table read from the catalogue, the
 * player's current room, the roosters in training and the rooster clone. Room values are looked up
 * by position in the table, while the current room is chosen by its id. Tests that read rooms call
 * loadCatalogue() first, and the clone test also needs the login data and a current room before it
 * asks for a clone.
 */
#include "game/roosters/training_system.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <string>

#include "game/roosters/rooster_data.h"
#include "roosters_test.h"

namespace {

using Galdora::TrainingRoom;

class TrainingSystemTest : public roosters_test::RoostersTest {};

TEST_F(TrainingSystemTest, TheGymRoomsOfTheBaseInfo) {
    loadCatalogue();
    ASSERT_EQ(training()->getRoomSize(), 3);
    // Expected values in ContentIndices order, so a new or moved index must be matched here. On a
    // mismatch the streamed kKeys entry names the value that differs.
    const int room1[TrainingRoom::ContentIndicesCount] = {
        1, 3, 100, 0, 1000, 2, 5, 3, 600, 100, 2, 10, 6, 4, 700, 110, 3, 11, 7, 5, 800, 120, 4, 12};
    for (int i = 0; i < TrainingRoom::ContentIndicesCount; ++i) {
        EXPECT_EQ(
            training()->getTrainingRoomValueByKey(0, static_cast<TrainingRoom::ContentIndices>(i)),
            room1[i])
            << TrainingRoom::kKeys[static_cast<size_t>(i)];
    }
    EXPECT_EQ(training()->getTrainingRoomValueByKey(1, TrainingRoom::maxXp), 250);
    EXPECT_EQ(training()->getTrainingRoomValueByKey(1, TrainingRoom::attackMaxSlot), 0)
        << "an absent value is 0";
    EXPECT_EQ(training()->getTrainingRoomValueByKey(2, TrainingRoom::attack), 0)
        << "a text is not a number";
    EXPECT_EQ(training()->getTrainingRoomValueByKey(2, TrainingRoom::defense), 12);
    // Position 3 is one past the last of three rooms and ContentIndicesCount is one past the last
    // key; both read as 0 instead of failing.
    EXPECT_EQ(training()->getTrainingRoomValueByKey(3, TrainingRoom::id), 0);
    EXPECT_EQ(training()->getTrainingRoomValueByKey(0, TrainingRoom::ContentIndicesCount), 0);

    EXPECT_FALSE(training()->isHaveRoom());
    // From here rooms are picked by id: id 1 is the room at position 0, and "next" is the room
    // after it, whose attack is 8.
    training()->setCurrentRoomId(1);
    EXPECT_EQ(training()->getCurrentTrainingRoomValueByKey(TrainingRoom::attack), 5);
    EXPECT_EQ(training()->getNextTrainingRoomValueByKey(TrainingRoom::attack), 8);
    EXPECT_TRUE(training()->isValidNextTrainingRoom());
    // Room 3 is the last, so its successor reads as 0 and is reported as not valid.
    training()->setCurrentRoomId(3);
    EXPECT_EQ(training()->getCurrentTrainingRoomValueByKey(TrainingRoom::maxXp), 600);
    EXPECT_EQ(training()->getNextTrainingRoomValueByKey(TrainingRoom::maxXp), 0);
    EXPECT_FALSE(training()->isValidNextTrainingRoom());

    // Erasing goes by position. Position 7 does not exist and changes nothing; position 0 drops
    // the room with id 1, so id 2 moves up to position 0.
    training()->eraseTrainingRoom(7);
    training()->eraseTrainingRoom(0);
    EXPECT_EQ(training()->getRoomSize(), 2);
    EXPECT_EQ(training()->getTrainingRoomValueByKey(0, TrainingRoom::id), 2);
}

TEST_F(TrainingSystemTest, TheRoomInfoOfTheGameData) {
    // An object is refused with false. A one-element array returns true yet leaves the room id at
    // 0, so true does not mean that a room was set.
    EXPECT_FALSE(training()->initTrainingRoomInfo(parse("{}")));
    EXPECT_TRUE(training()->initTrainingRoomInfo(parse("[5]")));
    EXPECT_EQ(training()->getCurrentRoomId(), 0);
    EXPECT_TRUE(training()->initTrainingRoomInfo(parse("[2, 340]")));
    EXPECT_EQ(training()->getCurrentRoomId(), 2);
    EXPECT_EQ(training()->getTrainingRoomXp(), 340);
    EXPECT_TRUE(training()->isHaveRoom());
    // The id 3 is readable but the experience is a text. The id stays 2, so both values must be
    // read before either is stored.
    EXPECT_THROW(training()->initTrainingRoomInfo(parse(R"([3, "x"])")), std::invalid_argument);
    EXPECT_EQ(training()->getCurrentRoomId(), 2) << "nothing is half read";
}

TEST_F(TrainingSystemTest, RoostersInTrainingKeepTheirOrder) {
    for (int rooster : {4, 2, 4, 9}) {
        training()->addRoosterToTraining(rooster);
    }
    // Rooster 7 was never added, so kicking it must leave the list as it is.
    training()->kickRoosterFromTraining(7);
    training()->kickRoosterFromTraining(2);
    EXPECT_TRUE(training()->isRoosterInTraining(4));
    EXPECT_TRUE(training()->isRoosterInTraining(9));
    EXPECT_FALSE(training()->isRoosterInTraining(2));
    training()->clonePlayerArmorItems({1, 2, 3});
    training()->purge();
    EXPECT_FALSE(training()->isRoosterInTraining(4));
    EXPECT_EQ(training()->getPlayerArmorItems(), (std::vector<int>{1, 2, 3}))
        << "saved armour outlives a purge";
}

TEST_F(TrainingSystemTest, TheCloneWearsTheRoomsArmour) {
    loadCatalogue();
    loadLogin();
    training()->setCurrentRoomId(1);
    training()->setCurrentRoosterClone();
    const Galdora::RoosterData* clone = training()->getCurrentRoosterClone();
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->getId(), roosters()->getCurrentRoosterData()->getId());
    EXPECT_EQ(clone->getAssignedItems(),
              (Galdora::RoosterData::AssignedItems{29911, 29931, 0, 0, 0, 301}));
    EXPECT_EQ(roosters()->getCurrentRoosterData()->getAssignedItems()[0], 102)
        << "the rooster itself keeps its armour";
}

TEST_F(TrainingSystemTest, TheMinimumTrainingLevelComesFromTheConfiguration) {
    rapidjson::Document config = fixture("base_info_config.json");
    // The new member takes its memory from the document's own allocator, which has to happen
    // before initFromServer() reads the document. The limit is inclusive: level 3 fails and level
    // 4 passes.
    config["config"].AddMember("trainingMinRoosterLvl", 4, config.GetAllocator());
    ASSERT_TRUE(Galdora::GameConfigs::getInstance()->initFromServer(config));
    EXPECT_FALSE(training()->isValidRoosterLevel(3));
    EXPECT_TRUE(training()->isValidRoosterLevel(4));
}

}  // namespace
