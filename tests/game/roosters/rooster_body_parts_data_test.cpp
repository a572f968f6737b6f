/*
 * Checks how body part data is read, from the file that the rooster system loads and from short
 * JSON texts. The data maps a race to its slots, and a slot is an array of four values in fixed
 * order: colours, part ids, slot names and a tint flag. Reading stops at the first bad value, and
 * the tests pin down what is kept at that point.
 */
#include "game/roosters/rooster_body_parts_data.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <string>
#include <vector>

#include "engine/storage/file_utils.h"
#include "roosters_test.h"
#include "support/temp_dir.h"

namespace {

using Galdora::RoosterBodyPartsData;
using Galdora::RoosterSlotData;

class RoosterBodyPartsDataTest : public roosters_test::RoostersTest {};

TEST_F(RoosterBodyPartsDataTest, TheFileGivesEachRaceItsSlots) {
    ASSERT_TRUE(roosters()->init());
    const RoosterBodyPartsData* data = roosters()->getBodyPartsData();
    ASSERT_NE(data, nullptr);

    const RoosterSlotData* first = data->getRoosterSlotData(1);
    ASSERT_NE(first, nullptr);
    // Slots 0 to 3 have data for this race; asking about 4 to 7 is allowed and answers false.
    for (int slot = 0; slot <= 7; ++slot) {
        EXPECT_EQ(first->getDataValidForSlot(slot), slot <= 3) << slot;
    }
    EXPECT_EQ(first->getColors(1), (std::vector<engine::Color4F>{{1, 0.5f, 0, 1}, {0, 0, 1, 1}}));
    EXPECT_EQ(first->getPartIds(1), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(first->getSlotNames(1), (std::vector<std::string>{"head", "neck"}));
    EXPECT_TRUE(first->getTintFlag(1));
    EXPECT_FALSE(first->getTintFlag(2));
    // A slot without data gives an empty list, so callers need no check before reading it.
    EXPECT_TRUE(first->getPartIds(6).empty());

    const RoosterSlotData* second = data->getRoosterSlotData(2);
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->getDataValidForSlot(3));
    EXPECT_FALSE(second->getDataValidForSlot(1));
    EXPECT_EQ(data->getRoosterSlotData(3), nullptr) << "a race that does not read is left out";
    EXPECT_EQ(data->getRoosterSlotData(4), nullptr);
}

// Slots read before the bad value stay filled even though the call returns false: in the second
// case slot 1 is valid and slot 2 fails on a colour of two numbers. The flag must be a real
// boolean, so 1 is refused. An entry that is no object reads as a race without slots.
TEST_F(RoosterBodyPartsDataTest, ARaceEntryStopsAtItsFirstBadValue) {
    const struct {
        const char* race;
        bool reads;
        bool slot1, slot2;
    } cases[] = {
        {R"({"slot_1": [[[1, 1, 1]], [1], ["a"], true]})", true, true, false},
        {R"({"slot_1": [[[1, 1, 1]], [1], ["a"], true], "slot_2": [[[1, 1]], [1], ["b"], false]})",
         false, true, false},
        {R"({"slot_1": [[[1, 1, 1]], [1], ["a"]]})", false, false, false},
        {R"({"slot_1": [[[1, 1, 1]], ["1"], ["a"], true]})", false, false, false},
        {R"({"slot_1": [[[1, 1, 1]], [1], ["a"], 1]})", false, false, false},
        {R"([1, 2])", true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.race);
        // A fresh object per case, so slots kept from a failed read cannot show up in the next
        // one.
        RoosterSlotData data;
        EXPECT_EQ(data.initWithJson(parse(c.race)), c.reads);
        EXPECT_EQ(data.getDataValidForSlot(1), c.slot1);
        EXPECT_EQ(data.getDataValidForSlot(2), c.slot2);
    }
    RoosterBodyPartsData file;
    EXPECT_FALSE(file.initWithText("{"));
    EXPECT_FALSE(file.initWithText(R"({"races": {}})"));
    // The member has to be called "race". An empty race object still gets its own data, just
    // without slots.
    EXPECT_TRUE(file.initWithText(R"({"race": {"2": {}}})"));
    EXPECT_NE(file.getRoosterSlotData(2), nullptr);
}

TEST_F(RoosterBodyPartsDataTest, AFileThatDoesNotReadKeepsTheOldData) {
    ASSERT_TRUE(roosters()->init());
    const RoosterBodyPartsData* before = roosters()->getBodyPartsData();
    testing_support::TempDir broken;
    std::filesystem::create_directories(broken.path() / "roosters");
    auto* files = engine::FileUtils::getInstance();
    ASSERT_TRUE(files->writeStringToFile(
        "{ not json", (broken.path() / "roosters" / "body_parts_data.json").string()));
    // The directory repeats the relative path of the real file, so the second read meets the
    // broken text if this path is searched first.
    files->addSearchPath(broken.str(), true);
    // The call reports success because usable data is still there. Comparing addresses shows that
    // the old object was kept and not rebuilt.
    EXPECT_TRUE(roosters()->initBodyPartsData());
    EXPECT_EQ(roosters()->getBodyPartsData(), before);
}

}  // namespace
