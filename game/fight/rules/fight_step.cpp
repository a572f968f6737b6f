/*
 * Decodes one JSON fight record into a step: integers go through ParserHelper, where a failed read
 * ends the call, and flags through isTrue, which cannot fail a record.
 */
#include "game/fight/rules/fight_step.h"

#include <stdexcept>

#include "game/core/data/parser_helper.h"

namespace Galdora {

namespace {

// A missing key, null, 1 or the string "true" all count as false, so an absent flag is accepted
// where an absent integer is not.
bool isTrue(const rapidjson::Value& step, const char* key) {
    const auto member = step.FindMember(key);
    return member != step.MemberEnd() && member->value.IsTrue();
}

}  // namespace

bool FightStep::init(const rapidjson::Value& step) {
    if (!step.IsObject()) {
        return false;
    }
    // Read whole into a copy first, so that a short record changes nothing.
    FightStep read;
    // A failed integer read arrives as std::invalid_argument and becomes a plain false; other
    // exception types pass on to the caller.
    try {
        read.action = ParserHelper::getValueByKey<int>(step, "Action");
        read.aggressorId = ParserHelper::getValueByKey<int>(step, "AggressorId");
        read.aggressorItemId = ParserHelper::getValueByKey<int>(step, "AggressorItemId");
        read.totalDamage = ParserHelper::getValueByKey<int>(step, "TotalDamage");
        read.playerHp = ParserHelper::getValueByKey<int>(step, "PlayerHp");
        read.opponentHp = ParserHelper::getValueByKey<int>(step, "OpponentHp");
        read.isCritical = isTrue(step, "IsCritical");
        read.isRevived = isTrue(step, "IsRevived");
        read.isDodge = isTrue(step, "IsDodge");
        read.animationCycle = ParserHelper::getValueByKey<int>(step, "AnimationCycle");
    } catch (const std::invalid_argument&) {
        return false;
    }
    *this = read;
    return true;
}

}  // namespace Galdora
