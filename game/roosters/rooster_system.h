#pragma once

#include <rapidjson/document.h>

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "game/roosters/rooster_body_parts_data.h"
#include "game/roosters/rooster_data.h"

namespace engine {
class SkeletonData;
}

namespace Galdora {

// The player's roosters and what all roosters share: the body-parts data, each race's skeleton
// data, the rooster level table, the current and the default rooster, and the three fight
// slots (player, opponent, second opponent). Main thread only, except the skeleton cache
// (loadSkeletonData with resolved files, getSkeletonData), which worker threads may use once
// the singleton exists.
class RoosterSystem {
  public:
    static constexpr const char* kCurrentRoosterKey = "CurrentRoosterId";

    // Full paths of a race's skeleton files.
    struct SkeletonFiles {
        std::string atlasPath;
        std::string skeletonPath;
    };

    static RoosterSystem* getInstance();
    // Drops the singleton with everything it holds (tests).
    static void destroyInstance();

    // Loads the body-parts data; false only when an exception escapes.
    bool init();
    // Reads "roosters/body_parts_data.json"; data that does not parse leaves the old data.
    bool initBodyPartsData();
    const RoosterBodyPartsData* getBodyPartsData() const { return _bodyPartsData.get(); }

    // "roosters/skeleton-<race>.atlas" and ".skel" through the resource search paths; empty
    // paths for a file that is not found. Main thread.
    static SkeletonFiles getSkeletonFiles(Race race);
    // Loads and caches a race's skeleton data once; true when it is cached afterwards. The
    // first form resolves the files and runs on the main thread; the second may run on a
    // worker thread.
    bool loadSkeletonData(Race race);
    bool loadSkeletonData(Race race, const SkeletonFiles& files);
    // Null when the race is not loaded. Drawings keep the data they were made with.
    std::shared_ptr<const engine::SkeletonData> getSkeletonData(Race race) const;

    // Replaces the level table with the numeric members of the object (member name = level).
    void initRoosterLevelXp(const rapidjson::Value& levels);
    int getRoosterLevelXp(int level) const;
    // The game's highest rooster level: the last level of the table (0 without a table).
    int getMaxLevel() const { return _levelXp.empty() ? 0 : _levelXp.rbegin()->first; }

    // Logout: the player's roosters go and there is no current rooster. The skeleton data, fight
    // slots, default id, level table and body-parts data stay.
    void purge();

    // Appends the roosters of the login data's "roosters" that read, drops equipped items that
    // are used up, and makes the stored current rooster current. False without "roosters".
    bool addUserRoostersDataArray(const rapidjson::Value& data);
    bool addUserRoostersData(const rapidjson::Value& rooster);
    std::vector<int64_t> getUserRoosters() const;
    int getUserRoostersDataSize() const { return static_cast<int>(_roosters.size()); }
    RoosterData* getUserRoostersData(int index) const;
    // The rooster with the id, else the default rooster, else none.
    RoosterData* getRoosterById(int64_t id) const;
    RoosterData* getRoosterDataByRace(Race race) const;
    int getMaxRoosterLevel() const;
    void unassignBrokenItems();
    void updateAllUserRoostersItems();
    // False for none and when an equipped item needs a newer client.
    bool isValidItems(const RoosterData* rooster) const;

    // Makes an owned rooster current and stores its id; other ids change nothing.
    void setCurrentRooster(int64_t id);
    int64_t getCurrentRoosterId() const { return _currentRoosterId; }
    // The current rooster, else the first one; none without roosters.
    RoosterData* getCurrentRoosterData() const;
    // The next rooster in list order becomes current (not stored); false with fewer than two.
    bool changeCurrentRooster();
    // The first rooster of the first race 1 to 4 the player has becomes current.
    bool setForceCurrentRooster();
    void setDefaultRoosterId(int64_t id) { _defaultRoosterId = id; }
    int64_t getDefaultRoosterId() const { return _defaultRoosterId; }
    RoosterData* getDefaultRoosterData() const;

    // Fight slots. From JSON the slot keeps the new record even when it did not read; from a
    // record the slot takes a copy (none given: false, slot unchanged).
    bool initPlayerRoostersData(const rapidjson::Value& rooster);
    bool initPlayerRoostersData(const RoosterData* rooster);
    bool initOpponentRoostersData(const rapidjson::Value& rooster);
    bool initOpponentRoostersData(const RoosterData* rooster);
    bool initOpponentSecondRoostersData(const rapidjson::Value& rooster);
    bool initOpponentSecondRoostersData(const RoosterData* rooster);
    RoosterData* getPlayerRoosterData() const { return _playerRooster.get(); }
    RoosterData* getOpponentRoosterData() const { return _opponentRooster.get(); }
    RoosterData* getOpponentSecondRoosterData() const { return _opponentSecondRooster.get(); }
    void releasePlayerRoostersData() { _playerRooster.reset(); }
    void releaseOpponentRoostersData() { _opponentRooster.reset(); }
    void releaseOpponentSecondRoostersData() { _opponentSecondRooster.reset(); }

  private:
    RoosterSystem();
    ~RoosterSystem();
    friend struct std::default_delete<RoosterSystem>;

    static bool initSlotFromJson(std::unique_ptr<RoosterData>& slot,
                                 const rapidjson::Value& rooster);
    static bool initSlotFromRecord(std::unique_ptr<RoosterData>& slot, const RoosterData* rooster);

    std::unique_ptr<RoosterBodyPartsData> _bodyPartsData;
    std::vector<std::unique_ptr<RoosterData>> _roosters;
    mutable std::mutex _skeletonMutex;
    std::map<Race, std::shared_ptr<const engine::SkeletonData>> _skeletons;
    std::unique_ptr<RoosterData> _playerRooster;
    std::unique_ptr<RoosterData> _opponentRooster;
    std::unique_ptr<RoosterData> _opponentSecondRooster;
    int64_t _currentRoosterId = 0;
    int64_t _defaultRoosterId = 0;
    std::map<int, int> _levelXp;
};

}  // namespace Galdora
