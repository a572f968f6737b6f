/*
 * Fills one chest record from server JSON, from single values or from another record, and derives
 * from it what screens show: the state, the remaining time and the gem prices. Each fill works out
 * the state from breakTime and the server clock, which UserSystem supplies. The state is stored,
 * so it ages until setState runs again, while the remaining time and the skip price read the clock
 * at the call. The shop price comes from priceInGem and not from the time left.
 */
#include "game/shop/chest.h"

#include <stdexcept>

#include "game/core/data/game_helpers.h"
#include "game/core/data/parser_helper.h"
#include "game/core/services/user_system.h"
#include "game/shop/live_ops_system.h"

namespace Galdora {

namespace {

using Json = rapidjson::Value;

// The sale of initShopMock.
constexpr int64_t kMockSaleSeconds = 15;
constexpr int kMockSalePercent = 20;

int64_t chestNow() {
    return UserSystem::getInstance()->getNowTime();
}

// A 64-bit number stored in 32 bits, as the server's counts are.
int narrowed(long long value) {
    return static_cast<int>(value);
}

// The first two integers of a range array; shorter arrays leave the range alone.
void readRange(const Json& chest, const char* key, std::pair<float, float>& range) {
    const Json& values = ParserHelper::getArray(ParserHelper::getMember(chest, key));
    // Items past the second are ignored.
    if (values.Size() >= 2) {
        range.first = static_cast<float>(ParserHelper::getArrayItem<int>(values, 0));
        range.second = static_cast<float>(ParserHelper::getArrayItem<int>(values, 1));
    }
}

}  // namespace

bool Chest::init(const Json& chest, int slot) {
    try {
        id = ParserHelper::getValueByKey<int>(chest, "id");
        type = ChestType{ParserHelper::getValueByKey<int>(chest, "type")};
        level = ParserHelper::getValueByKey<int>(chest, "level");
        breakTime = ParserHelper::getValueByKey<long long>(chest, "breakTime");
        totalCard = narrowed(ParserHelper::getValueByKey<long long>(chest, "totalCard"));
        playerXp = narrowed(ParserHelper::getValueByKey<long long>(chest, "playerXp"));
        secToOpen = narrowed(ParserHelper::getValueByKey<long long>(chest, "secToOpen"));
        readRange(chest, "gemRange", gemRange);
        readRange(chest, "goldRange", goldRange);
        const Json& rarities =
            ParserHelper::getArray(ParserHelper::getMember(chest, "rarityFixed"));
        for (unsigned i = 0; i < rarities.Size(); ++i) {
            // Kept in server order, because the position of a count tells its rarity.
            rarityFixed.push_back(ParserHelper::getArrayItem<int>(rarities, i));
        }
        slotIndex = slot;
        // Optional: without it the price is 0 and the chest does not count as a shop chest.
        priceInGem = ParserHelper::tryGetValueByKey<int>(chest, "priceInGem").value_or(0);
        if (chest.HasMember("priceInGemInfo")) {
            const Json& info = chest["priceInGemInfo"];
            // The order is price, percent off, sale start, sale end, and the price here replaces
            // priceInGem. [250, 20] sets 250 gems and 20 percent and leaves the sale times alone.
            if (info.IsArray() && !info.Empty()) {
                priceInGem = ParserHelper::getArrayItem<int>(info, 0);
                if (info.Size() > 1) {
                    offPercent = ParserHelper::getArrayItem<int>(info, 1);
                }
                if (info.Size() > 2) {
                    offStart = ParserHelper::getArrayItem<long long>(info, 2);
                }
                if (info.Size() > 3) {
                    offEnd = ParserHelper::getArrayItem<long long>(info, 3);
                }
            }
        }
    } catch (const std::invalid_argument&) {
        // The state and isValid are not touched on this path.
        return false;
    }
    setState();
    isValid = true;
    return true;
}

bool Chest::init(int newId, ChestType newType, int newLevel, int64_t newBreakTime, int slot) {
    id = newId;
    type = newType;
    level = newLevel;
    breakTime = newBreakTime;
    slotIndex = slot;
    setState();
    return true;
}

bool Chest::init(const Chest& other) {
    type = other.type;
    breakTime = other.breakTime;
    id = other.id;
    slotIndex = other.slotIndex;
    level = other.level;
    totalCard = other.totalCard;
    playerXp = other.playerXp;
    priceInGem = other.priceInGem;
    gemRange = other.gemRange;
    goldRange = other.goldRange;
    secToOpen = other.secToOpen;
    isValid = true;
    // Worked out again and not copied, so a state set by hand in the other record does not carry
    // over.
    setState();
    return true;
}

void Chest::setState() {
    // Opened is never the result: a chest moved there by hand returns to a time-based state at the
    // next call.
    if (breakTime == 0) {
        state = ChestState::Locked;
    } else {
        state = canOpenChest() ? ChestState::Ready : ChestState::Opening;
    }
}

bool Chest::canOpenChest() const {
    // The first test keeps a locked chest, whose breakTime is 0, from passing as long finished.
    return breakTime > 0 && chestNow() >= breakTime;
}

std::string Chest::getRemainingTimeString() const {
    if (breakTime <= 0) {
        return {};
    }
    return GameHelpers::GetTimeFormattedShort(breakTime - chestNow());
}

void Chest::goToNextState() {
    switch (state) {
        case ChestState::Locked:
            state = ChestState::Opening;
            break;
        case ChestState::Opening:
            state = ChestState::Ready;
            break;
        case ChestState::Ready:
            state = ChestState::Opened;
            break;
        default:
            break;
    }
}

int Chest::calculateGem() const {
    const int64_t remaining = breakTime - chestNow();
    // A locked chest ends here too, since 0 minus the current time is negative.
    if (remaining < 0) {
        return 0;
    }
    return static_cast<int>(UserSystem::getInstance()->getChestSkipGemCost(remaining));
}

int Chest::getPriceInGemForShop() const {
    if (!LiveOpsSystem::getInstance()->getLiveOpsData(LiveOpsType::ChestSale)) {
        return priceInGem;
    }
    // Worked out in double and cut to whole gems: 99 at 20 percent off is 7920 / 100 = 79.2, so
    // 79.
    return static_cast<int>(static_cast<double>(priceInGem) * (100 - offPercent) / 100.0);
}

void Chest::initShopMock() {
    // The list price stays as it is, and getPriceInGemForShop applies the percentage only while
    // the live event is held.
    offStart = chestNow();
    offEnd = offStart + kMockSaleSeconds;
    offPercent = kMockSalePercent;
}

}  // namespace Galdora
