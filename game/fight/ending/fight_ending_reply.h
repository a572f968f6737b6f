#pragma once

#include <rapidjson/document.h>

#include <optional>

#include "game/fight/rules/game_type.h"

namespace Galdora {

// What a fight's commit reply ("data") says about the fight's outcome, read and checked whole
// before anything of it is applied. The online fight reads nothing (every value 0).
struct FightEndingReply {
    // Nullopt when a required member is missing, of the wrong type or a too short array, or
    // when an optional member that is present would not read ("chests", "piggyBankGem", the
    // wallet arrays). Never throws.
    static std::optional<FightEndingReply> read(const rapidjson::Value& data, GameType gameType);

    // "roosterLevelInfo" [[level, xp, ...], [..., level-up gold]].
    int roosterLevel = 0;
    int roosterXp = 0;
    int levelUpGold = 0;
    // "walletChange" [gems, gold, ...].
    int gemsWon = 0;
    int goldWon = 0;
    // "score" [score, shown score].
    int score = 0;
    int shownScore = 0;
    std::optional<int> crown;
    // Clan fights: "hasTotem" and the second element of "clanMemberScore".
    bool hasTotem = false;
    int clanScore = 0;
    // "levelUp" [player, rooster].
    bool playerLevelUp = false;
    bool roosterLevelUp = false;
    // "chests" is an object that reads as a chest.
    bool hasChest = false;
    // "piggyBankGem" [gems of this fight, gems for the next rooster level-up].
    int piggyBankGems = 0;
    int piggyBankLevelUpGems = 0;
    // Campaign fights: the level that is now current.
    std::optional<int> nextLevel;
    // Tournament fights: the hit points left.
    int remainingHp = 0;
};

}  // namespace Galdora
