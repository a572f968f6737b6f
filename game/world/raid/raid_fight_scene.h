#pragma once

#include <rapidjson/document.h>

#include <array>
#include <cstdint>
#include <string>

#include "engine/runtime/random.h"
#include "engine/scene/scene.h"
#include "game/fight/classic/fight_scene.h"

namespace engine {
class SkeletonAnimation;
class Sprite;
namespace ui {
class ProgressTimer;
}
}  // namespace engine

namespace Galdora {

// The fight screen of a raid fight: the classic fight against the guardians of RaidSystem, one
// after another. Every beaten guardian adds its points to the kill bar; when the guardians are
// all beaten, or when the player falls once the kill bar reached the first boss stage (an ankh
// revives him), the guardians' result is committed. The server then ends the fight or sends the
// boss, whose turn is one rage spree of the pattern game; its tap count is committed as the
// damage for the raid's ranking.
class RaidFightScene : public FightScene {
  public:
    // The raid's own fight states, after the classic fight's.
    enum RaidState : int {
        BossTurnSetUp = 12,
        GuardianBeaten = 13,
        WaitingForGuardiansCommit = 14,
    };

    static constexpr const char* kGuardiansCommit = "raid_guardian_finish_commit";
    static constexpr const char* kFightCommit = "raid_fight_commit";
    static constexpr const char* kSheet = "Raid";
    static constexpr const char* kBarBackgroundFrame = "RD_Bar_Bg.png";
    static constexpr const char* kBarFrame = "RD_Bar.png";
    static constexpr const char* kBarFrontFrame = "RD_Bar_Front.png";
    static constexpr const char* kThresholdFrame = "RD_Treshold_Bg.png";
    static constexpr const char* kTickFrame = "RD_Tik.png";
    // The boss of a raid, by its number; the binary ".skel" name is read in the skeleton
    // stand-in's format.
    static constexpr const char* kBossSkeletonFormat = "roosters/raid/raid_%d/skeleton.skel";
    static constexpr const char* kBossAtlasFormat = "roosters/raid/raid_%d/skeleton.atlas";
    static constexpr const char* kHitTimeKey = "RAID_INCREASE_SECOND";
    static constexpr int kMarkerCount = 2;

    // Null when the fight cannot be made (no guardian, no player rooster, no boss).
    static engine::Scene* createScene(int64_t fightId);
    static RaidFightScene* create(GameType gameType, int64_t fightId);

    // The automatic choice over the side's initial chances: the punch share (0 for -10, 1 for
    // other values of 0 or less) and the first weapon's form one band, then the second weapon,
    // then the consumable; a total of 1 or less punches without drawing.
    static FightAction drawAction(const DrawChanceHolder& chances, engine::RandomSource& random);

    bool initWithFightId(GameType gameType, int64_t fightId) override;
    bool initWithGameType(GameType gameType) override;
    void doAction(FightAction action, float attackGrade, float defenseGrade) override;
    void startAnimationFinishedCallback(int track, int loops) override;
    void attackAnimationFinishedCallback(int track, int loops) override;
    void endingAnimationFinishedCallback(int track, int loops) override;
    void impactTime(int hits) override;
    void updateDrawChances() override;
    // No rage orbs in the raid.
    void addRageOrb(int, bool, bool) override {}
    FightAction decideAttackingRoosterAction() override;
    void showDamageLabel(const engine::Vec2& point, int value, bool critical) override;
    bool checkFightFinished() override;
    void concludeFight() override;
    RoosterData* getOpponent() override;

    // Both sides' draw tables and weapon counters for a new opponent (the player keeps his HP).
    void resetPlayersChanceState(RoosterData* opponent);

    bool isBossPhase() const { return _bossPhase; }
    bool isBossEnding() const { return _bossEnding; }
    bool isAnkhForBoss() const { return _ankhForBoss; }
    bool isPotionUsed() const { return _potionUsed; }
    int getDamage() const { return _damage; }
    engine::ui::ProgressTimer* getKillBar() const { return _killBar; }
    engine::Sprite* getThresholdMarker(int index) const;
    engine::SkeletonAnimation* getBoss() const { return _boss; }

    void update(float dt) override;
    void sendRequestSuccedded(const std::string& apiName, const rapidjson::Value& reply) override;
    void sendRequestFailed(const std::string& apiName, FetchFailCause cause,
                           const rapidjson::Value& reply) override;

    const char* getTypeName() const override { return "RaidFightScene"; }

  private:
    RaidFightScene() = default;

    bool initKillBar();
    bool initBoss();
    void increaseGuardianKillBar();
    void checkThreshodTicks();
    void showThreshold(int index);
    void useAnkh();
    void loadNextRooster();
    void commitGuardians();
    // The fight log document with the raid's members, sent as the commit (again on a retry).
    void sendCommit(const char* apiName);
    void guardiansCommitted(const rapidjson::Value& reply);
    void switchRoosters();
    void changeOpponentRoosterApearance();
    void bossEnters();
    void onSwitchRoostersFinished();
    void resetRoosterStates();
    void setUpBossTurn();
    void bossImpact();
    void shakeScene(unsigned times);
    void showRaidEnding();

    bool _bossPhase = false;
    bool _potionUsed = false;
    bool _bossEnding = false;
    bool _ankhForBoss = false;
    int _stateAfterCommit = Start;
    int _damage = 0;
    int _retryCount = 0;
    rapidjson::Document _raidCommitBody;
    engine::Vec2 _guardianPlace;
    std::array<bool, kMarkerCount> _thresholdShown{};

    // Children of this screen or of the camera node, or null.
    engine::Sprite* _killBarBackground = nullptr;
    engine::ui::ProgressTimer* _killBar = nullptr;
    std::array<engine::Sprite*, kMarkerCount> _markers{};
    engine::SkeletonAnimation* _boss = nullptr;
};

}  // namespace Galdora
