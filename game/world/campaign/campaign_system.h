#pragma once

#include <rapidjson/document.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/world/campaign/campaign_data.h"

namespace Galdora {

// The campaign model: the worlds, districts and levels sent by "game_campaign" (and kept in a
// cache file), the level to play next and where it sits on the map, the server's objective
// flags per level, and the flags through which the fight ending and the tutorial tell the
// campaign map to move on. Lives to the end of the process; emptied at log-out.
class CampaignSystem {
  public:
    static constexpr const char* kCacheFileName = "campaign_data.json";
    static constexpr const char* kVersionKey = "campaign_data_version";
    static constexpr const char* kTagKey = "campaign_data_hash";
    // The stored version after the cache was discarded: the server then sends the full data.
    static constexpr const char* kNoVersion = "NA";

    static CampaignSystem* getInstance();
    static void destroyInstance();

    // The login reply's "campProgress": the last level the player passed (0 when the value is
    // not an integer, nothing when the member is absent).
    void initCampaignProgress(const rapidjson::Value& loginData);
    // The data of a "game_campaign" reply: merges its progress, then reads its "world" (and
    // caches it) or, without one, loads the cache. False when no campaign data is available.
    bool init(const rapidjson::Value& data);
    // Merges {"<level id>": [bool, bool, bool], ...}; stops at the first entry that cannot be
    // read and returns false, keeping those merged before it.
    bool loadProgressFromJson(const rapidjson::Value& progress);
    // Flags of a level: bit n for objective n + 1; a value that is not an array gives 0.
    // Throws std::invalid_argument for an array without three booleans.
    void addCampaignProgress(int levelId, const rapidjson::Value& value);
    // Appends the worlds of the object's "worlds" (required); a world that cannot be read is
    // dropped.
    void loadBaseDataFromJson(const rapidjson::Value& object);

    // Computes the position of the level to play next, once per login.
    void updateCurrentCampaignProgress();
    // Moves the position and the current level one level on (to the next district or world at
    // their ends; nowhere past the last level) and returns the new position; an empty list
    // when the position does not hold three indices.
    std::vector<int> goToNextLevel();

    const CampaignBaseData* getLastLevelsOfAll() const;
    // True when the current level is the last of the whole campaign; then campaignFinished is
    // set too.
    bool getLastLevelFinished();
    // [world, district, level] indices of the first level with that id; empty when none.
    std::vector<int> getLevelIndexAddressById(int id) const;
    const CampaignBaseData* getLevelDataByIndex(int world, int district, int level) const;
    const CampaignBaseData* getLevelDataById(int id) const;
    // The level at the position; none without a current level or a full position.
    const CampaignBaseData* getCurrentLevelData() const;

    bool getObjectiveDone(int levelId, int objective) const;
    int getTotalNumberOfPassedObjectives() const;
    // Locked unless every earlier level of its district has its first objective done; the
    // very first level (ids 1, 1, 1) is always open; missing ids are locked.
    bool getLevelIsLockedById(int worldId, int districtId, int levelId) const;
    bool getDistrictIsLockedById(int worldId, int districtId) const;
    bool getWorldIsLockedById(int worldId) const;
    bool getDistrictIsPassedbyId(int worldId, int districtId) const;
    std::vector<int> getAllWorldDistrictIdsById(int worldId) const;
    std::vector<int> getAllWorldDistrictIdsByIndex(int worldIndex) const;

    // At log-out: the campaign data, the position, the flags and the progress go, so another
    // account never sees this one's.
    void purge();

    // Writes the cache file, its version and its integrity tag.
    void cacheData(const rapidjson::Value& world, const std::string& version);
    // Reads the worlds from the cache when its tag checks out; a cache that checks out but
    // cannot be read is discarded. False when nothing was loaded.
    bool loadFromCache();
    // MD5 (lower-case hex) of the server base address, the text and the build's campaign salt;
    // none when the digest cannot be computed (such a cache is never accepted).
    std::optional<std::string> getIntegrityHash(const std::string& text) const;
    // Deletes the cache file and stores the version "NA".
    void resetCache();
    static std::string cachePath();

    // The next serial number of a level being read (1 for the first of a load).
    int takeLevelSerialNumber() { return ++levelCount; }

    const std::vector<std::unique_ptr<CampaignWorldData>>& getWorlds() const { return worlds; }
    const std::map<int, int>& getProgress() const { return progress; }
    const std::vector<int>& getPosition() const { return position; }
    int getCurrentLevelId() const { return currentLevelId; }

    // Read and set by the campaign map, the fight ending and the tutorial.
    bool shipArrived = false;
    bool campaignFinished = false;
    bool positionReady = false;
    bool advancePending = false;
    bool tutorialShown = false;
    int hintStage = 0;

  private:
    CampaignSystem() = default;
    static bool isLevelId(int id) { return id != 0 && id != -1; }

    std::map<int, int> progress;
    std::vector<std::unique_ptr<CampaignWorldData>> worlds;
    int currentLevelId = -1;
    std::vector<int> position;
    int levelCount = 0;
};

}  // namespace Galdora
