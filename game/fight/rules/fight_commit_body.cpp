/*
 * Turns the end state of a classic fight into the JSON object of its commit request and names that
 * request. build reads the two sides through getItemUses, then adds the ids, statistics and screen
 * values, with further members for some kinds and varieties of fight. It changes only the document
 * it is given and allocates from that document, so the values live as long as it does.
 */
#include "game/fight/rules/fight_commit_body.h"

#include "game/roosters/shop_system.h"

namespace Galdora {

namespace {

using Json = rapidjson::Value;

// An item without an entry in the map was not used and counts as 0.
int usesOf(const FightSide& side, int itemId) {
    const auto found = side.itemUses.find(itemId);
    return found == side.itemUses.end() ? 0 : found->second;
}

// Gives six pairs for either side, since getItemUses returns a fixed array with zeros in the
// unused places.
Json itemUsesJson(const FightSide& side, rapidjson::Document& document) {
    auto& allocator = document.GetAllocator();
    Json pairs(rapidjson::kArrayType);
    for (const auto& [id, uses] : FightCommitBody::getItemUses(side)) {
        Json pair(rapidjson::kArrayType);
        pair.PushBack(id, allocator).PushBack(uses, allocator);
        pairs.PushBack(pair, allocator);
    }
    return pairs;
}

bool sendsLog(int fightVariety) {
    return fightVariety >= 2 && fightVariety <= 4;
}

}  // namespace

const char* FightCommitBody::getApiName(GameType gameType) {
    switch (gameType) {
        case GameType::Arena:
            return "fight_arena_commit";
        case GameType::Campaign:
            return "fight_camp_commit";
        case GameType::Clan:
            return "gdfight_clan_commit";
        case GameType::Dungeon:
            return "fight_dungeon_commit";
        default:
            return nullptr;
    }
}

std::array<FightCommitBody::ItemUse, 6> FightCommitBody::getItemUses(const FightSide& side) {
    // The braces set each pair to zero, so a skipped slot is already the right answer for an empty
    // one.
    std::array<ItemUse, 6> pairs{};
    if (side.rooster == nullptr) {
        return pairs;
    }
    ShopSystem* shop = ShopSystem::getInstance();
    // The slot number doubles as the array index, so SecondWeapon must stay below 5, the place
    // kept for the consumable.
    for (int slot = 0; slot <= static_cast<int>(RoosterItemSlot::SecondWeapon); ++slot) {
        const int itemId = side.rooster->getAssignedItemId(static_cast<RoosterItemSlot>(slot));
        if (itemId == 0) {
            continue;
        }
        const bool armour = slot <= static_cast<int>(RoosterItemSlot::ThirdArmor);
        // The pair carries the parent id, but the uses are looked up under the assigned id.
        pairs[static_cast<size_t>(slot)] = {shop->getParentId(itemId),
                                            armour ? 1 : usesOf(side, itemId)};
    }
    if (side.consumableDrawable) {
        // The consumable goes out under its own id, not its parent's.
        pairs[5] = {side.consumableId, usesOf(side, side.consumableId)};
    }
    return pairs;
}

void FightCommitBody::build(const FightCommitState& state, rapidjson::Document& body) {
    // Drops what the document held before, so a reused one carries only this commit.
    body.SetObject();
    auto& allocator = body.GetAllocator();
    body.AddMember("playerItems", itemUsesJson(*state.player, body), allocator);
    body.AddMember("opponentItems", itemUsesJson(*state.opponent, body), allocator);
    body.AddMember("fightId", Json(static_cast<int64_t>(state.fightId)), allocator);
    body.AddMember("winner", state.won, allocator);
    const int64_t roosterId = state.player->rooster != nullptr ? state.player->rooster->getId() : 0;
    body.AddMember("roosterId", Json(roosterId), allocator);
    if (state.gameType == GameType::Dungeon) {
        body.AddMember("dungeonId", state.dungeonId, allocator);
    }
    if (state.gameType == GameType::Campaign) {
        const int64_t robotId =
            state.opponent->rooster != nullptr ? state.opponent->rooster->getId() : 0;
        body.AddMember("robotRoosterId", Json(robotId), allocator);
    }
    const FightStatistics& stats = state.statistics;
    Json info(rapidjson::kArrayType);
    // The array has no names, so a value added or moved here shifts the meaning of those after it.
    for (int value :
         {stats.criticalHits, stats.dodgedAttacks, stats.attacksTaken, stats.rageAttacks,
          stats.longestCombo, stats.perfectTargets, stats.highGradeActions}) {
        info.PushBack(value, allocator);
    }
    body.AddMember("fightInfo", info, allocator);
    body.AddMember("BackgroundType", state.backgroundType, allocator);
    body.AddMember("FightVariety", state.fightVariety, allocator);
    body.AddMember("PlayerRemainingHp", state.player->hp, allocator);
    if (sendsLog(state.fightVariety)) {
        Json steps(rapidjson::kArrayType);
        // Without a log the member is still sent, as an empty array.
        if (state.log != nullptr) {
            state.log->fillJson(steps, body);
        }
        body.AddMember("weaponUsage", steps, allocator);
    }
}

}  // namespace Galdora
