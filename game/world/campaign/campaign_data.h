#pragma once

#include <rapidjson/document.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "game/roosters/rooster_data.h"

namespace Galdora {

enum class CampaignRewardType : int { Gem = 0, Gold = 1, Chest = 2 };

// What a level asks of the player; the text is built by CampaignBaseData::getObjectiveString.
struct CampaignObjective {
    int type = 0;
    int value = 0;
    std::string text;
};

// One level of the campaign: its opponent, dialog, rewards and objective. The level object of
// the campaign data is at the same time the opponent's rooster record.
class CampaignBaseData {
  public:
    // Reads the opponent and the level's keys; false when the rooster cannot be read or
    // "objective" is missing. A level read takes the next serial number of the campaign.
    bool init(const rapidjson::Value& level);

    int getId() const { return _id; }
    // 1, 2, 3 ... over the whole campaign in reading order, skipping rejected levels.
    int getSerialNumber() const { return _serialNumber; }
    const RoosterData* getOpponent() const { return _opponent.get(); }
    const std::string& getDialog() const { return _dialog; }
    // The amount; for the chest, the chest type (0 for none).
    int getReward(CampaignRewardType type) const { return _rewards[static_cast<int>(type)]; }
    const CampaignObjective& getObjective() const { return _objective; }
    // The mission text of the level popup, localized and filled with the objective's value.
    std::string getObjectiveString() const;

  private:
    int _id = -1;
    int _serialNumber = 0;
    std::unique_ptr<RoosterData> _opponent;
    std::string _dialog;
    std::array<int, 3> _rewards{};
    CampaignObjective _objective;
};

// One district: its levels in play order. A level that cannot be read leaves an empty slot, so
// indices match the numbering of the campaign's tiled map.
class CampaignDistrictData {
  public:
    // False when "name" is missing or not a text, or "roosters" is missing; a "roosters" that is
    // not an array gives a district without levels.
    bool init(const rapidjson::Value& district, int id);

    int getId() const { return _id; }
    const std::string& getName() const { return _name; }
    // None out of range and for an empty slot.
    const CampaignBaseData* getLevelDataByIndex(int index) const;
    // The first level with that id.
    const CampaignBaseData* getLevelDataById(int id) const;
    const std::vector<std::unique_ptr<CampaignBaseData>>& getAllLevels() const { return _levels; }
    // True when index is at or past the end of the levels.
    bool isLevelsFinished(int index) const;

  private:
    int _id = 0;
    std::string _name;
    std::vector<std::unique_ptr<CampaignBaseData>> _levels;
};

// One world: its districts in display order, keyed by their member names.
class CampaignWorldData {
  public:
    // The id is the key read as a decimal number (0 when it is not one), the name the key
    // itself. A district that cannot be read leaves an empty slot.
    bool init(const rapidjson::Value& world, const std::string& key);

    int getId() const { return _id; }
    const std::string& getName() const { return _name; }
    const CampaignDistrictData* getDistrictDataByIndex(int index) const;
    const CampaignDistrictData* getDistrictDataById(int id) const;
    const CampaignBaseData* getLevelDataByIndex(int districtIndex, int levelIndex) const;
    // The first match over the districts in order.
    const CampaignBaseData* getLevelDataById(int id) const;
    const std::vector<std::unique_ptr<CampaignDistrictData>>& getAllDistricts() const {
        return _districts;
    }
    // True when index is at or past the end of the districts.
    bool isDistricstsFinished(int index) const;

  private:
    int _id = 0;
    std::string _name;
    std::vector<std::unique_ptr<CampaignDistrictData>> _districts;
};

// A world or district key read as a decimal number, as the standard conversion reads it:
// leading digits, 0 when there are none.
int campaignKeyNumber(const std::string& key);

}  // namespace Galdora
