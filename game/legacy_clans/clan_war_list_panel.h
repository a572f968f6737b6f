#pragma once

#include <cstdint>
#include <string>

#include "engine/scene/scale9_sprite.h"
#include "game/core/screens/layer_extension.h"
#include "game/legacy_clans/clan_war_layer.h"
#include "game/legacy_clans/i_clan_war_home.h"

namespace Galdora {

// The rooster lists of an older clan war: the player's clan on the left, the opponent on the
// right, drawn from a war map fetched afresh each time the panel enters the stage. An attack on
// an opponent rooster fetches it and opens the clan fight's pre-fight screen. The panel closes
// itself when the war has ended and after kMaxFailures failed war maps in a row.
class ClanWarListPanel : public LayerExtension {
  public:
    static constexpr const char* kMapApi = "clan_map";
    static constexpr const char* kOpponentApi = "user_rooster";
    static constexpr const char* kFrame = "9Slice2.png";
    static constexpr const char* kCloseFrame = "Clan_War_Close.png";
    static constexpr const char* kMusic = "music/clan_war.mp3";
    static constexpr const char* kMenuMusic = "music/menu.mp3";
    static constexpr int kSpinnerTag = 10;
    static constexpr int kMaxFailures = 2;  // one more closes the panel
    static constexpr int kPhasePreparing = 3;
    static constexpr int kPhaseFighting = 4;

    // home: the clan home screen (none in tests of the panel alone); the war's start and end in
    // Unix seconds. Null when a picture is missing.
    static ClanWarListPanel* create(IClanWarHome* home, int64_t clanId, int64_t warStart,
                                    int64_t warEnd);

    // The attack rules; "user_rooster" of the entry's rooster when they allow the attack.
    void fetchOpponent(const ClanWarEntry& entry);
    void startFetching();
    void fetchWarRoosters();
    void fetchComplete();
    // Both columns empty again.
    void updateData();
    // A fresh war map unless one is being fetched.
    void setDataInvalid();
    void closeCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void backCallback();

    ClanWarLayer* getOwnColumn() const { return _ownColumn; }
    ClanWarLayer* getOpponentColumn() const { return _opponentColumn; }
    int getPhase() const { return _phase; }
    int64_t getPhaseTimeLeft() const { return _phaseTimeLeft; }
    int getFightCount() const { return _fightCount; }
    bool isLoaded() const { return _loaded; }
    bool isFetching() const { return _fetching; }

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    void sendRequestSuccedded(const std::string& apiName, const rapidjson::Value& reply) override;
    void sendRequestFailed(const std::string& apiName, FetchFailCause cause,
                           const rapidjson::Value& reply) override;

    const char* getTypeName() const override { return "ClanWarListPanel"; }

  private:
    ClanWarListPanel() = default;
    bool init(IClanWarHome* home, int64_t clanId, int64_t warStart, int64_t warEnd);
    bool warEnded() const;
    void showWarMap(const rapidjson::Value& data);
    void openFight(const rapidjson::Value& data);

    IClanWarHome* _home = nullptr;
    int64_t _clanId = 0;
    int64_t _warStart = 0;
    int64_t _warEnd = 0;
    engine::Scale9Sprite* _ownFrame = nullptr;
    engine::Scale9Sprite* _opponentFrame = nullptr;
    ClanWarLayer* _ownColumn = nullptr;
    ClanWarLayer* _opponentColumn = nullptr;
    std::string _ownName;
    std::string _opponentName;
    int _phase = kPhasePreparing;
    int64_t _phaseTimeLeft = 0;
    int _fightCount = 0;  // the current rooster's attacks
    int _failures = 0;
    bool _loaded = true;
    bool _fetching = false;
};

}  // namespace Galdora
