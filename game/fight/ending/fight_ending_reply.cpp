/*
 * Reads a fight's commit reply into a FightEndingReply in one pass, first the members common to
 * all modes, then those of single modes. The ParserHelper getters report a bad member by throwing
 * std::invalid_argument, and read catches that in one place. The half-filled result is dropped
 * there, so a caller gets either a complete reply or none.
 */
#include "game/fight/ending/fight_ending_reply.h"

#include <stdexcept>

#include "game/core/data/parser_helper.h"
#include "game/shop/chest.h"

namespace Galdora {

namespace {

using Json = rapidjson::Value;

// The wallet arrays are read by UserSystem::updateWallet, which takes five integers.
constexpr unsigned kWalletSize = 5;

const Json& fightEndingReplyArrayMember(const Json& data, const char* key) {
    return ParserHelper::getArray(ParserHelper::getMember(data, key));
}

// An array member of at least count integers (the ones read must all be integers).
void requireIntegers(const Json& array, unsigned count) {
    for (unsigned i = 0; i < count; ++i) {
        ParserHelper::getArrayItem<int>(array, i);
    }
}

// Covers the integers that updateWallet reads later, beyond the two that read itself takes. An
// absent member passes. HasMember comes first because rapidjson does not allow operator[] with a
// missing key.
void requireWalletArray(const Json& data, const char* key) {
    if (data.HasMember(key) && data[key].IsArray()) {
        requireIntegers(data[key], kWalletSize);
    }
}

}  // namespace

std::optional<FightEndingReply> FightEndingReply::read(const Json& data, GameType gameType) {
    FightEndingReply reply;
    // Comes before the object check, so an online fight accepts any data, even null.
    if (gameType == GameType::Online) {
        return reply;
    }
    if (!data.IsObject()) {
        return std::nullopt;
    }
    try {
        const Json& levelInfo = fightEndingReplyArrayMember(data, "roosterLevelInfo");
        const Json& level = ParserHelper::getArrayItem<const Json&>(levelInfo, 0);
        const Json& levelReward = ParserHelper::getArrayItem<const Json&>(levelInfo, 1);
        // For [[7, 120], [0, 50]] this gives level 7, experience 120 and level-up gold 50. The
        // first element of the second array is not read.
        reply.roosterLevel = ParserHelper::getArrayItem<int>(level, 0);
        reply.roosterXp = ParserHelper::getArrayItem<int>(level, 1);
        reply.levelUpGold = ParserHelper::getArrayItem<int>(levelReward, 1);

        const Json& walletChange = fightEndingReplyArrayMember(data, "walletChange");
        requireWalletArray(data, "walletChange");
        requireWalletArray(data, "wallet");
        reply.gemsWon = ParserHelper::getArrayItem<int>(walletChange, 0);
        reply.goldWon = ParserHelper::getArrayItem<int>(walletChange, 1);

        const Json& score = fightEndingReplyArrayMember(data, "score");
        reply.score = ParserHelper::getArrayItem<int>(score, 0);
        reply.shownScore = ParserHelper::getArrayItem<int>(score, 1);
        reply.crown = ParserHelper::tryGetValueByKey<int>(data, "crown");

        if (gameType == GameType::Clan) {
            reply.hasTotem = ParserHelper::tryGetValueByKey<bool>(data, "hasTotem").value_or(false);
            const Json& clanScore = fightEndingReplyArrayMember(data, "clanMemberScore");
            // In a clan fight the array itself is required, but one with fewer than two elements
            // leaves the score at 0.
            if (clanScore.Size() > 1) {
                reply.clanScore = ParserHelper::getArrayItem<int>(clanScore, 1);
            }
        }

        const Json& levelUp = fightEndingReplyArrayMember(data, "levelUp");
        reply.playerLevelUp = ParserHelper::getArrayItem<bool>(levelUp, 0);
        reply.roosterLevelUp = ParserHelper::getArrayItem<bool>(levelUp, 1);

        if (ParserHelper::memberValid(data, "chests")) {
            // This chest serves only as a trial parse and is thrown away. The popup adds the real
            // one from the raw data, relying on hasChest to know that it reads.
            Chest chest;
            if (!chest.init(ParserHelper::getObject(data["chests"]), 0)) {
                return std::nullopt;
            }
            reply.hasChest = true;
        }
        // Optional as a whole, but once present it needs both integers, or the entire reply is
        // refused.
        if (ParserHelper::memberValid(data, "piggyBankGem")) {
            const Json& piggyBank = fightEndingReplyArrayMember(data, "piggyBankGem");
            reply.piggyBankGems = ParserHelper::getArrayItem<int>(piggyBank, 0);
            reply.piggyBankLevelUpGems = ParserHelper::getArrayItem<int>(piggyBank, 1);
        }
        if (gameType == GameType::Campaign) {
            reply.nextLevel = ParserHelper::tryGetValueByKey<int>(data, "next");
        }
        if (gameType == GameType::Tournament) {
            reply.remainingHp =
                ParserHelper::tryGetValueByKey<int>(data, "RemainingHp").value_or(0);
        }
    } catch (const std::invalid_argument&) {
        return std::nullopt;
    }
    return reply;
}

}  // namespace Galdora
