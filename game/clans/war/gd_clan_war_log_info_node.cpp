/*
 * Parses one war of the log and answers who won, as seen by the clan stored first. The war's init
 * reads both clans and puts the player's own in front; result, text and colour all derive from
 * that order. Missing or wrongly typed fields fall back to defaults, and only a war without two
 * clan entries is rejected.
 */
#include "game/clans/war/gd_clan_war_log_info_node.h"

#include <rapidjson/document.h>

#include <optional>

#include "game/core/data/game_helpers.h"
#include "game/core/data/parser_helper.h"

namespace Galdora {

namespace {

using Json = rapidjson::Value;

// The integer part of a number member; 0 when it is missing, not a number or out of range.
template <class T>
T numberOr0(const Json& json, const char* key) {
    const Json* value = ParserHelper::findMember(json, key);
    if (!value || !value->IsNumber()) {
        return 0;
    }
    // getValue reports a value that does not fit T by throwing; catching it here keeps one bad
    // number from losing the whole war.
    try {
        return ParserHelper::getValue<T>(*value);
    } catch (const std::exception&) {
        return 0;
    }
}

const engine::Color3B kWinColour(102, 185, 97);
const engine::Color3B kDrawColour(113, 113, 113);
const engine::Color3B kLoseColour(158, 63, 66);

}  // namespace

// Resets first, so a value that is no object leaves defaults and nothing from an earlier war.
void GDClanWarLogInfoBase::init(const Json& json) {
    reset();
    if (!json.IsObject()) {
        return;
    }
    clanId = numberOr0<long long>(json, "clanId");
    clanFaction = numberOr0<int>(json, "clanFaction");
    clanFlag = numberOr0<int>(json, "clanFlag");
    clanScore = numberOr0<int>(json, "clanScore");
    clanTotem = numberOr0<int>(json, "clanTotem");
    if (const Json* name = ParserHelper::findMember(json, "clanName"); name && name->IsString()) {
        clanName = name->GetString();
    }
    const Json* xps = ParserHelper::findMember(json, "clanXps");
    // Exactly two numbers are expected, fights before totems: [120, 45] gives fightXp 120 and
    // totemXp 45. Another length leaves both as reset.
    if (xps && xps->IsArray() && xps->Size() == 2) {
        fightXp = ParserHelper::tryGetArrayItem<int>(*xps, 0, 0);
        totemXp = ParserHelper::tryGetArrayItem<int>(*xps, 1, 0);
    }
}

engine::Color3B GDClanWarLogInfoBase::getFlagColor() const {
    switch (clanFaction) {
        case 0:
            return engine::Color3B::BLUE;
        case 1:
            return engine::Color3B::RED;
        default:
            return engine::Color3B::WHITE;
    }
}

void GDClanWarLogInfoNode::reset() {
    id = 0;
    clans.clear();
    startWarTime = 0;
}

// On false the record stays empty, as reset left it. Entries after the second are ignored.
bool GDClanWarLogInfoNode::init(const Json& json, int64_t ownClanId) {
    reset();
    const Json* list = json.IsObject() ? ParserHelper::findMember(json, "clans") : nullptr;
    if (!list || !list->IsArray() || list->Size() < 2) {
        return false;
    }
    GDClanWarLogInfoBase first;
    GDClanWarLogInfoBase second;
    first.init((*list)[0]);
    second.init((*list)[1]);
    // With clans 7 and 9 in the reply, own id 7 keeps the order and 9 swaps it. An id matching
    // neither also swaps them, so the first clan is then simply the reply's second.
    if (first.clanId == ownClanId) {
        clans = {first, second};
    } else {
        clans = {second, first};
    }
    id = numberOr0<int>(json, "id");
    startWarTime = numberOr0<long long>(json, "startWarTime");
    return true;
}

GDClanWarLogInfoBase GDClanWarLogInfoNode::getClanByIndex(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= clans.size()) {
        return GDClanWarLogInfoBase();
    }
    return clans[static_cast<size_t>(index)];
}

// Compares scores from the first clan's side: 12 to 9 is a win, 9 to 9 a draw. A record without
// two clans counts as lost.
GDClanWarLogInfoNode::GDWarResult GDClanWarLogInfoNode::getWarReslut() const {
    if (clans.size() < 2) {
        return lose;
    }
    if (clans[0].clanScore > clans[1].clanScore) {
        return win;
    }
    return clans[0].clanScore == clans[1].clanScore ? draw : lose;
}

std::string GDClanWarLogInfoNode::getGameResultText() const {
    switch (getWarReslut()) {
        case win:
            return GameHelpers::getLocalString("WIN");
        case draw:
            return GameHelpers::getLocalString("DRAW");
        default:
            return GameHelpers::getLocalString("LOSE");
    }
}

// Uses the same result as the text, so the two cannot disagree.
engine::Color3B GDClanWarLogInfoNode::getResultColor() const {
    switch (getWarReslut()) {
        case win:
            return kWinColour;
        case draw:
            return kDrawColour;
        default:
            return kLoseColour;
    }
}

}  // namespace Galdora
