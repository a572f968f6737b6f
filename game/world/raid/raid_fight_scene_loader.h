#pragma once

#include <rapidjson/document.h>

#include <cstdint>
#include <string>

#include "engine/scene/scene.h"
#include "game/fight/loader/fight_scene_loader.h"

namespace Galdora {

// The pre-fight screen of a raid fight: the general fight entry with the raid's rules. The
// chosen rooster must carry two weapons; the fight begins with "raid_fight_begin", whose reply
// fills RaidSystem and the player's fight rooster; the opponent shown is the first guardian,
// and the raid fight screen replaces this one.
class RaidFightSceneLoader : public FightSceneLoader {
  public:
    static constexpr const char* kBeginRequest = "raid_fight_begin";
    static constexpr const char* kTwoWeaponsKey = "RAID_PLZ_CHOOSE_TWO_WAEPON";

    // Null when the screen cannot be made.
    static engine::Scene* createScene();
    static RaidFightSceneLoader* create();

    // A rooster is chosen and both its weapon slots hold an item.
    bool checkRoosterHasTwoWeapon() const;
    // The fight button is lit exactly when the chosen rooster carries two weapons.
    void checkFightButton();

    void sendFightBeginRequest() override;
    void showOpponent() override;
    void goToFightScene() override;
    void roosterCallback(int race) override;
    // Without a rooster with two weapons the controls stay and the message shows.
    void onFightButtonClickCallback() override;
    void sendRequestSuccedded(const std::string& apiName, const rapidjson::Value& reply) override;

    int64_t getRaidFightId() const { return _raidFightId; }
    const char* getTypeName() const override { return "RaidFightSceneLoader"; }

  protected:
    RaidFightSceneLoader() = default;
    bool init(GameType gameType, int64_t id) override;

  private:
    void showTwoWeaponsMessage() const;
    bool readBeginReply(const rapidjson::Value& reply);

    int64_t _raidFightId = 0;
    int64_t _roosterId = 0;
};

}  // namespace Galdora
