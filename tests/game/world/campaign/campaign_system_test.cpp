/*
 * Checks the campaign's data and progress logic without a screen: parsing the fixture campaign,
 * finding the position from the last passed level, stepping through it, objective flags and locks,
 * and the cached copy on disk. Tests follow the order of a session: login gives the last passed
 * level, init takes the campaign reply, and updateCurrentCampaignProgress then turns both into a
 * position. All of them work on one CampaignSystem singleton, and its cache spans a file and two
 * stored keys, a version and a tag. Purging clears the memory but not that cache, which several
 * tests rely on.
 */
#include "game/world/campaign/campaign_system.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/storage/file_utils.h"
#include "engine/storage/key_value_store.h"
#include "game/roosters/roosters_test.h"

namespace {

using Galdora::CampaignRewardType;
using Galdora::CampaignSystem;

// The fixture campaign: world 1 with districts "1" (levels 1 to 4, level 3 without an
// objective) and "02" (levels 5, 6); world 2 with district "1" (levels 7, 8).
class CampaignSystemTest : public roosters_test::RoostersTest {
  protected:
    void SetUp() override {
        RoostersTest::SetUp();
        loadCatalogue();
    }
    void TearDown() override {
        // The system goes before the base fixture takes down what it was set up on.
        CampaignSystem::destroyInstance();
        RoostersTest::TearDown();
    }
    static CampaignSystem* campaign() { return CampaignSystem::getInstance(); }
    static rapidjson::Document campaignData() {
        return fixture("world/campaign/campaign_data.json");
    }
    // A "game_campaign" reply's data carrying the fixture campaign.
    static rapidjson::Document replyWithWorld(const char* progress = "{}") {
        // The progress is pasted in as raw JSON, so a test can pass a value of any type, even one
        // that init must refuse.
        rapidjson::Document data = parse(std::string(R"({"campaignProgress": )") + progress + "}");
        rapidjson::Document world = campaignData();
        // The world is deep-copied with the receiving document's allocator, because the document
        // it was read into dies when this function returns.
        data.AddMember("world", rapidjson::Value(world, data.GetAllocator()), data.GetAllocator());
        return data;
    }
    static void login(const char* data) { campaign()->initCampaignProgress(parse(data)); }
    // A failed assertion here ends only this helper; the test that called it goes on with an
    // unloaded campaign.
    static void loadCampaign() { ASSERT_TRUE(campaign()->init(replyWithWorld())); }
    // The default fallback differs from the "NA" that a reset writes, so a key that was never
    // stored cannot pass for a reset one.
    static std::string stored(const char* key, const char* fallback = "absent") {
        return engine::KeyValueStore::getInstance()->getStringForKey(key, fallback);
    }
    static std::vector<int> levelIds(const Galdora::CampaignDistrictData& district) {
        std::vector<int> ids;
        for (const auto& level : district.getAllLevels()) {
            // An empty slot becomes 0, which keeps the later ids at their true indexes.
            ids.push_back(level ? level->getId() : 0);
        }
        return ids;
    }
};

TEST_F(CampaignSystemTest, RecordsKeepTheirSlotsAndSerialNumbers) {
    loadCampaign();
    const auto& worlds = campaign()->getWorlds();
    ASSERT_EQ(worlds.size(), 2u);
    EXPECT_EQ(worlds[0]->getId(), 1);
    EXPECT_EQ(worlds[0]->getName(), "1");
    const auto* harbour = worlds[0]->getDistrictDataByIndex(0);
    const auto* market = worlds[0]->getDistrictDataByIndex(1);
    ASSERT_TRUE(harbour && market);
    EXPECT_EQ(market->getId(), 2);  // key "02"
    EXPECT_EQ(market->getName(), "Market");
    // Level 3 has no objective: its slot stays empty and the counter skips it.
    EXPECT_EQ(levelIds(*harbour), (std::vector<int>{1, 2, 0, 4}));
    EXPECT_EQ(harbour->getLevelDataByIndex(2), nullptr);
    // Serial numbers count only levels with a record: 1 and 2 keep theirs, and level 4 in slot 3
    // becomes number 3.
    EXPECT_EQ(harbour->getLevelDataByIndex(3)->getSerialNumber(), 3);
    // The count runs on across districts: level 5 is number 4, so level 6 is number 5.
    EXPECT_EQ(market->getLevelDataByIndex(1)->getSerialNumber(), 5);
    // A district needs a name and "roosters"; "roosters" that is not a list gives no levels.
    Galdora::CampaignDistrictData district;
    EXPECT_FALSE(district.init(parse(R"({"roosters": []})"), 1));
    EXPECT_FALSE(district.init(parse(R"({"name": "A"})"), 1));
    EXPECT_TRUE(district.init(parse(R"({"name": "A", "roosters": 5})"), 1));
    EXPECT_TRUE(district.getAllLevels().empty());
    // The argument is a count to compare with the number of districts, which is 2 here.
    EXPECT_TRUE(worlds[0]->isDistricstsFinished(2));
    // The empty slot counts as well: the district has four slots, so 3 is not yet the end although
    // only three levels have records.
    EXPECT_FALSE(harbour->isLevelsFinished(3));
    EXPECT_TRUE(harbour->isLevelsFinished(4));

    const auto* first = campaign()->getLevelDataById(1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getDialog(), "Welcome");
    EXPECT_EQ(first->getReward(CampaignRewardType::Gold), 100);
    // A reward the level does not list reads as 0.
    EXPECT_EQ(first->getReward(CampaignRewardType::Gem), 0);
    EXPECT_EQ(first->getOpponent()->getId(), 1);
    EXPECT_EQ(campaign()->getLevelDataById(4)->getReward(CampaignRewardType::Chest), 2);
    // Lookups reach every world.
    EXPECT_EQ(campaign()->getLevelIndexAddressById(8), (std::vector<int>{1, 0, 1}));
    // A slot without a record cannot be found by its id, and the answer is an empty address.
    EXPECT_EQ(campaign()->getLevelIndexAddressById(3), std::vector<int>{});
}

TEST_F(CampaignSystemTest, KeysReadAsDecimalNumbers) {
    // Leading zeros are dropped and reading stops at the first character that is no digit. A key
    // without leading digits gives 0, and so does 99999999999, which does not fit in an int.
    const std::vector<std::pair<std::string, int>> cases = {
        {"1", 1}, {"02", 2}, {"12abc", 12}, {"abc", 0}, {"", 0}, {"99999999999", 0}};
    for (const auto& [key, id] : cases) {
        EXPECT_EQ(Galdora::campaignKeyNumber(key), id) << key;
    }
}

TEST_F(CampaignSystemTest, ObjectiveTexts) {
    loadCampaign();
    const std::vector<std::pair<int, std::string>> cases = {
        {1, "Win The Rooster"},         // type 0 has no text
        {2, "Win in 3 rounds"},         // a number
        {4, "Wear a rare item"},        // a rarity
        {5, "Fight with Iron Helmet"},  // an item of the catalogue
        {6, "Fight with %s"},           // an item the catalogue lacks: the text unchanged
    };
    for (const auto& [id, text] : cases) {
        const auto* level = campaign()->getLevelDataById(id);
        ASSERT_NE(level, nullptr) << id;
        // The item names come from the catalogue loaded in SetUp, so the text of level 5 depends
        // on it.
        EXPECT_EQ(level->getObjectiveString(), text) << id;
    }
}

TEST_F(CampaignSystemTest, ThePositionAfterLogin) {
    struct Case {
        const char* login;
        std::vector<int> position;
        int current;
        bool shipArrived;
        bool finished;
    };
    // The login value is the last passed level and the position is the one after it. Level 4 sits
    // in the last of four slots, so the next is district 1, slot 0, which is level 5. After level
    // 8 there is nothing further: the position stays on it and the campaign counts as finished. An
    // id the campaign lacks gives no position but is kept as the current id.
    const std::vector<Case> cases = {
        {"{}", {0, 0, 0}, 1, false, false},                         // nothing passed yet
        {R"({"campProgress": null})", {0, 0, 0}, 1, false, false},  // not an integer: none
        {R"({"campProgress": 1})", {0, 0, 1}, 2, true, false},
        {R"({"campProgress": 4})", {0, 1, 0}, 5, true, false},  // last of a district
        {R"({"campProgress": 6})", {1, 0, 0}, 7, true, false},  // last of a world
        {R"({"campProgress": 8})", {1, 0, 1}, 8, true, true},   // last of all
        {R"({"campProgress": 77})", {}, 77, true, false},       // unknown level
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.login);
        // Each case needs a fresh start, since a position that is already computed would not be
        // computed again.
        campaign()->purge();
        login(c.login);
        loadCampaign();
        campaign()->updateCurrentCampaignProgress();
        EXPECT_EQ(campaign()->getPosition(), c.position);
        EXPECT_EQ(campaign()->getCurrentLevelId(), c.current);
        EXPECT_EQ(campaign()->shipArrived, c.shipArrived);
        EXPECT_EQ(campaign()->campaignFinished, c.finished);
        // Set even for the unknown level, so an empty position can also be a finished answer.
        EXPECT_TRUE(campaign()->positionReady);
    }
}

TEST_F(CampaignSystemTest, SteppingWalksLevelsDistrictsAndWorldsAndStopsAtTheEnd) {
    login(R"({"campProgress": 2})");
    loadCampaign();
    campaign()->updateCurrentCampaignProgress();
    // Level 3's empty slot: no level to play there.
    ASSERT_EQ(campaign()->getPosition(), (std::vector<int>{0, 0, 2}));
    // The position is valid although no level is there, so callers have to expect null for the
    // current level.
    EXPECT_EQ(campaign()->getCurrentLevelData(), nullptr);
    std::vector<std::vector<int>> walk;
    // One step more than there are places to go: the sixth must repeat the last position instead
    // of running past the end.
    for (int i = 0; i < 6; ++i) {
        walk.push_back(campaign()->goToNextLevel());
    }
    EXPECT_EQ(walk, (std::vector<std::vector<int>>{
                        {0, 0, 3}, {0, 1, 0}, {0, 1, 1}, {1, 0, 0}, {1, 0, 1}, {1, 0, 1}}));
    EXPECT_EQ(campaign()->getCurrentLevelId(), 8);
    EXPECT_TRUE(campaign()->getLastLevelFinished());
    // The position is computed once per login.
    campaign()->updateCurrentCampaignProgress();
    // A new computation from the login's level 2 would have gone back to {0, 0, 2}; the steps
    // taken since then are kept.
    EXPECT_EQ(campaign()->getPosition(), (std::vector<int>{1, 0, 1}));
}

TEST_F(CampaignSystemTest, ProgressFlagsAndLocks) {
    ASSERT_TRUE(campaign()->init(replyWithWorld(
        R"({"1": [true, false, true], "2": [false, true, false], "7": "done", "8": [true]})")));
    // Each flag list becomes a bit mask with the first objective lowest: true, false, true is 1 +
    // 4 = 5, and false, true, false is 2. A value that is no list gives 0, while the list with a
    // single flag leaves no entry at all.
    EXPECT_EQ(campaign()->getProgress(), (std::map<int, int>{{1, 5}, {2, 2}, {7, 0}}));
    EXPECT_TRUE(campaign()->getObjectiveDone(1, 2));
    // Objectives are numbered from 0, so level 1's mask of 5 has numbers 0 and 2 done and 1 open.
    EXPECT_FALSE(campaign()->getObjectiveDone(1, 1));
    EXPECT_FALSE(campaign()->getObjectiveDone(1, 3));
    // Counts set bits over all levels: two in 5, one in 2 and none in 0.
    EXPECT_EQ(campaign()->getTotalNumberOfPassedObjectives(), 3);
    EXPECT_FALSE(campaign()->getLevelIsLockedById(1, 1, 1));
    EXPECT_FALSE(campaign()->getLevelIsLockedById(1, 1, 2));  // level 1's first objective done
    EXPECT_TRUE(campaign()->getLevelIsLockedById(1, 1, 4));   // level 2's is not
    // A district that does not exist reads as locked, and so does the unknown world 3 below.
    EXPECT_TRUE(campaign()->getLevelIsLockedById(1, 9, 1));
    EXPECT_FALSE(campaign()->getDistrictIsLockedById(1, 1));
    // Locks look only inside a district: every district's first level is open.
    EXPECT_FALSE(campaign()->getDistrictIsLockedById(1, 2));
    EXPECT_FALSE(campaign()->getWorldIsLockedById(2));
    EXPECT_TRUE(campaign()->getWorldIsLockedById(3));
    EXPECT_TRUE(campaign()->getDistrictIsPassedbyId(1, 1));
    EXPECT_FALSE(campaign()->getDistrictIsPassedbyId(1, 2));
    // The two lookups differ in what 1 means: as an id it is the first world with two districts,
    // as an index it is the second world with one.
    EXPECT_EQ(campaign()->getAllWorldDistrictIdsById(1), (std::vector<int>{1, 2}));
    EXPECT_EQ(campaign()->getAllWorldDistrictIdsByIndex(1), (std::vector<int>{1}));
}

TEST_F(CampaignSystemTest, PurgeForgetsTheAccount) {
    login(R"({"campProgress": 4})");
    ASSERT_TRUE(campaign()->init(replyWithWorld(R"({"1": [true, true, true]})")));
    campaign()->updateCurrentCampaignProgress();
    // Nothing else in this test sets the flag, so it is raised by hand to show that purging lowers
    // it.
    campaign()->advancePending = true;
    campaign()->purge();
    EXPECT_TRUE(campaign()->getWorlds().empty());
    EXPECT_TRUE(campaign()->getProgress().empty());
    EXPECT_TRUE(campaign()->getPosition().empty());
    // After purging, -1 stands for no current level, unlike the 1 that a login with nothing passed
    // leads to.
    EXPECT_EQ(campaign()->getCurrentLevelId(), -1);
    EXPECT_FALSE(campaign()->shipArrived || campaign()->positionReady ||
                 campaign()->advancePending || campaign()->campaignFinished);
}

TEST_F(CampaignSystemTest, TheCacheServesARepliesWithoutWorldAndRefusesAChangedFile) {
    loadCampaign();
    // Loading a reply that carries a world also writes the cache: the file, its tag and the
    // version taken from the world.
    EXPECT_EQ(stored(CampaignSystem::kVersionKey), "c7");
    const std::string path = CampaignSystem::cachePath();
    auto* files = engine::FileUtils::getInstance();
    const std::string text = files->getStringFromFile(path);
    EXPECT_EQ(text.find('\n'), std::string::npos);  // compact
    // The tag is computed over the exact text of the file, so any change to its bytes makes the
    // two disagree.
    EXPECT_EQ(stored(CampaignSystem::kTagKey), *campaign()->getIntegrityHash(text));

    campaign()->purge();
    // With the memory purged and no world in the reply, level 8 can only have come from the file.
    ASSERT_TRUE(campaign()->init(parse(R"({"campaignProgress": {}})")));
    EXPECT_NE(campaign()->getLevelDataById(8), nullptr);

    // One byte changed: refused, left for the map to discard.
    std::string edited = text;
    // Only the case of one letter in a name changes, so the text is still valid JSON and the tag
    // is the only thing that can give it away.
    edited[edited.find("Harbour")] = 'h';
    ASSERT_TRUE(files->writeStringToFile(edited, path));
    campaign()->purge();
    EXPECT_FALSE(campaign()->init(parse("{}")));
    EXPECT_TRUE(campaign()->getWorlds().empty());
    // Discarding takes an explicit call, which removes the file and puts the version back to "NA".
    campaign()->resetCache();
    EXPECT_FALSE(files->isFileExist(path));
    EXPECT_EQ(stored(CampaignSystem::kVersionKey), "NA");
}

TEST_F(CampaignSystemTest, AnEmptyOrNullProgressIsNoProgressAndAnotherTypeRefusesTheReply) {
    // An empty list is taken like an empty object, but a list with content, a number or a string
    // makes init fail even though the world beside it is good.
    for (const char* progress : {"[]", "null", "{}"}) {
        campaign()->purge();
        EXPECT_TRUE(campaign()->init(replyWithWorld(progress))) << progress;
        EXPECT_NE(campaign()->getLevelDataById(8), nullptr) << progress;
    }
    for (const char* progress : {"[1]", "5", "\"x\""}) {
        campaign()->purge();
        EXPECT_FALSE(campaign()->init(replyWithWorld(progress))) << progress;
    }
}

TEST_F(CampaignSystemTest, AWorldTheWriterRefusesIsNotCachedAsItsCutText) {
    // Leaves a good cache of version c7 first, so the test also shows what becomes of an older
    // file when the new one cannot be written.
    loadCampaign();
    rapidjson::Document data = replyWithWorld();
    rapidjson::Value& world = data["world"];
    world["version"].SetString("c8", data.GetAllocator());
    // 2e308 reads as infinity, which the JSON writer refuses.
    world.AddMember("scale", rapidjson::Value(std::numeric_limits<double>::infinity()),
                    data.GetAllocator());
    // With the memory emptied, the level found below has to come from the new reply.
    campaign()->purge();
    // Failing to write the cache does not fail the reply: the campaign is usable in memory.
    EXPECT_TRUE(campaign()->init(data));
    EXPECT_NE(campaign()->getLevelDataById(8), nullptr);
    // Neither the cut text nor the older file remains, and the version is reset with them, so the
    // stored version never names data that is not on disk.
    EXPECT_FALSE(engine::FileUtils::getInstance()->isFileExist(CampaignSystem::cachePath()));
    EXPECT_EQ(stored(CampaignSystem::kVersionKey), "NA");
}

TEST_F(CampaignSystemTest, CachesThatCannotBeUsed) {
    auto* files = engine::FileUtils::getInstance();
    auto* store = engine::KeyValueStore::getInstance();
    const std::string path = CampaignSystem::cachePath();
    // No file.
    EXPECT_FALSE(campaign()->loadFromCache());
    // A file without a stored tag.
    ASSERT_TRUE(files->writeStringToFile(R"({"worlds": {}})", path));
    EXPECT_FALSE(campaign()->loadFromCache());
    // A tagged file that is not JSON: refused, kept.
    ASSERT_TRUE(files->writeStringToFile("not json", path));
    // The tag is made to match, so the text passes that check and it is the parsing that refuses
    // it.
    store->setStringForKey(CampaignSystem::kTagKey, *campaign()->getIntegrityHash("not json"));
    EXPECT_FALSE(campaign()->loadFromCache());
    EXPECT_TRUE(files->isFileExist(path));
    // A tagged JSON file without "worlds": deleted, version "NA".
    ASSERT_TRUE(files->writeStringToFile("{}", path));
    // Tagged correctly again, so only the missing "worlds" is left as a reason. Unlike the text
    // that would not parse, this file is removed.
    store->setStringForKey(CampaignSystem::kTagKey, *campaign()->getIntegrityHash("{}"));
    EXPECT_FALSE(campaign()->loadFromCache());
    EXPECT_FALSE(files->isFileExist(path));
    EXPECT_EQ(stored(CampaignSystem::kVersionKey), "NA");
}

TEST_F(CampaignSystemTest, AnotherServerInvalidatesTheCache) {
    loadCampaign();
    const std::string text =
        engine::FileUtils::getInstance()->getStringFromFile(CampaignSystem::cachePath());
    // Taken under the first server, for the same text that is hashed again after the change.
    const auto before = campaign()->getIntegrityHash(text);
    rapidjson::Document options = fixture("options.json");
    // Only the server differs between the two option sets, so it has to be part of what the hash
    // covers.
    options["server"].SetString("us-1", options.GetAllocator());
    Galdora::GameOptions::getInstance()->init(options);
    EXPECT_NE(campaign()->getIntegrityHash(text), before);
    campaign()->purge();
    // The file and its stored tag are untouched, but the tag computed now differs from the stored
    // one, so a campaign cached from one server is not used on another.
    EXPECT_FALSE(campaign()->loadFromCache());
}

}  // namespace
