#pragma once

#include <rapidjson/document.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "reply_table.h"

namespace devserver {

// What the server tells the game about its world and its player, from the data folder:
// "base_info.json" (the "data" of the "game_baseinfo" reply: catalogue, gym rooms and the
// "config" object) and "player_login.json" (the "data" of the "player_login" reply without
// the fields made per login), and optionally "campaign.json" (the campaign's "version" and
// "worlds") and "fight_camp_commit.json" (the "data" of a won campaign fight's commit).
class GameData {
  public:
    // Nullopt, with `error` set, when a file is missing, not JSON, or lacks what every reply
    // needs (base info: text "version", object "config", arrays "armors", "weapons",
    // "consumable", "packages"; login: integer "id", arrays "levelInfo" and "roosters").
    static std::optional<GameData> loadFromDirectory(const std::string& directory,
                                                     std::string& error);

    // The "game_baseinfo" envelope. Its "data" is null when the game already holds this
    // version; otherwise the base info, with "config"."socketServerAddress" set to the Base64
    // of `socketUrl` when that is not empty.
    std::string baseInfoReply(const std::string& heldVersion, const std::string& socketUrl) const;
    // The "player_login" envelope with the session's token and the server time, for the player
    // of that id (the data's player, or another device's player with the same roosters) in
    // the clan of that id (-1: none).
    std::string loginReply(const std::string& token, int64_t serverTime, int64_t playerId,
                           int64_t clanId) const;
    // The "fight_camp_commit" envelope: the "data" of "fight_camp_commit.json" (a won campaign
    // fight), or an empty object when the data folder has no such file.
    std::string campaignCommitReply() const;
    // The "gdfight_clan_commit" envelope: the campaign commit's data with the clan fight's own
    // "clanMemberScore" [the member's war score, the score this fight won] and "hasTotem" false.
    std::string clanCommitReply(int memberScore, int scoreWon) const;

    // The "game_campaign" envelope: the player's objective flags, and the campaign when the game
    // holds another version; without a campaign file the data carries no campaign.
    std::string campaignReply(const std::string& heldVersion) const;
    // The "fight_camp_begin" envelope: the player's rooster of that id, the campaign's rooster of
    // the robot's id as the opponent, and the fight id. Nullopt when the player has no such
    // rooster or the campaign no such robot.
    std::optional<std::string> campaignBeginReply(int64_t roosterId, int64_t robotRoosterId,
                                                  int64_t fightId) const;
    // The "gdfight_clan_begin" envelope: the player's rooster of that id against another of the
    // data's roosters, and the fight id. Nullopt when the player has no such rooster.
    std::optional<std::string> clanBeginReply(int64_t roosterId, int64_t fightId) const;
    // The "fight_online_begin" envelope of one player: the fight id, its own two roosters as
    // "firstRooster" and "secondRooster", the opponent's as "opponentFirstRooster" and
    // "opponentSecondRooster" (every player has the data's roosters). Nullopt when a rooster
    // is not the data's.
    std::optional<std::string> onlineBeginReply(int64_t fightId,
                                                std::pair<int64_t, int64_t> ownTeam,
                                                std::pair<int64_t, int64_t> opponentTeam) const;

    // The "ad_visit" envelope: the prize in "Data", and in "data" the gold change and the
    // login's wallet with every prize granted so far (this one included) added to its gold.
    std::string adVisitReply(int prize, int prizesGranted) const;

    const std::string& getVersion() const { return _version; }
    // The id of the data's player, the first device's.
    int64_t getPlayerId() const { return _playerId; }
    // The player has a rooster of that id.
    bool hasRooster(int64_t roosterId) const;
    // The fixed replies of the APIs the server answers with data of their own.
    const ReplyTable& getReplies() const { return _replies; }
    // The store product ("sku"[0]) of the base info's package of that id; none when no package
    // has that id or it sells no store product.
    std::optional<std::string> packageSku(int64_t packageId) const;

  private:
    std::shared_ptr<const rapidjson::Document> _baseInfo;
    std::shared_ptr<const rapidjson::Document> _login;
    std::shared_ptr<const rapidjson::Document> _campaign;  // null without a campaign file
    std::shared_ptr<const rapidjson::Document> _campaignCommit;
    ReplyTable _replies;
    std::string _version;
    int64_t _playerId = 0;
};

// {"msg": msg} with "data" when given.
std::string envelope(const std::string& msg, const rapidjson::Value* data = nullptr);

}  // namespace devserver
