/*
 * Keeps the daily login rewards, the chain rewards and the player's progress through them, as read
 * from JSON. The two init methods fill the reward lists through readRewards, setDailyLoginInfo
 * reads the progress, and canClaim compares the next claim time with the game's clock. A reward is
 * a set of plain ints, and the kFields table drives its parsing, its kind and its scaling. A new
 * kind of reward therefore needs a row there in the right place.
 */
#include "game/shop/daily_login_system.h"

#include <array>
#include <cmath>
#include <type_traits>
#include <utility>

#include "game/core/data/game_helper.h"
#include "game/core/data/outside_number.h"
#include "game/core/data/parser_helper.h"
#include "game/core/services/user_system.h"
#include "game/roosters/shop_item_base.h"
#include "game/roosters/shop_system.h"

namespace Galdora {

namespace {

using Json = rapidjson::Value;
using Reward = DailyLoginSystem::DailyRewardBase;

constexpr const char* kDailyLoginSystemItemIconFolder = "item_icons/";

// The instance sits in a static inside the function, so it exists before its first use.
// destroyInstance empties the slot; pointers obtained earlier then dangle, and the next
// getInstance starts with a blank system.
std::unique_ptr<DailyLoginSystem>& dailyLoginSystemInstanceSlot() {
    static std::unique_ptr<DailyLoginSystem> instance;
    return instance;
}

// The fields by JSON key, in the order that decides a reward's kind (iteration decides none).
struct Field {
    const char* key;
    // A pointer to member, which lets one loop read or write whichever int the row names.
    int Reward::*member;
    DailyRewardType kind;
};
// The first row with a value above 0 wins: a reward with itemId 7 and gold 100 is an Item, and its
// gold doesn't affect the kind.
constexpr std::array<Field, 8> kFields = {{
    {"itemId", &Reward::itemId, DailyRewardType::Item},
    {"chest", &Reward::chest, DailyRewardType::Chest},
    {"iteration", &Reward::iteration, DailyRewardType::Nothing},
    {"gem", &Reward::gem, DailyRewardType::Gem},
    {"gold", &Reward::gold, DailyRewardType::Gold},
    {"goldFeather", &Reward::goldFeather, DailyRewardType::GoldFeather},
    {"silverFeather", &Reward::silverFeather, DailyRewardType::SilverFeather},
    {"bronzeFeather", &Reward::bronzeFeather, DailyRewardType::BronzeFeather},
}};

bool isAmount(DailyRewardType kind) {
    // Relies on the currency kinds standing together in DailyRewardType, from Gem to
    // BronzeFeather. A kind placed between them would be scaled as an amount.
    return kind >= DailyRewardType::Gem && kind <= DailyRewardType::BronzeFeather;
}

}  // namespace

// --- One reward ------------------------------------------------------------------------------

void Reward::initData(const Json& value) {
    *this = Reward();
    // The reset has already happened, so a value that isn't an object leaves an empty reward
    // rather than the old one.
    if (!value.IsObject()) {
        return;
    }
    for (const auto& member : value.GetObject()) {
        if (member.value.IsNumber()) {
            if (auto number = ParserHelper::tryGetValueByKey<int>(value, member.name.GetString())) {
                // Keys without a row in kFields are ignored here, as the returned false goes
                // unused.
                setValueByKey(member.name.GetString(), *number);
            }
        }
    }
}

bool Reward::setValueByKey(const std::string& key, int value) {
    for (const Field& field : kFields) {
        if (key == field.key) {
            this->*field.member = value;
            return true;
        }
    }
    return false;
}

DailyRewardType Reward::getRewardType() const {
    for (const Field& field : kFields) {
        // Zero and negative values count as absent.
        if (field.kind != DailyRewardType::Nothing && this->*field.member > 0) {
            return field.kind;
        }
    }
    return DailyRewardType::Nothing;
}

int Reward::getReward() const {
    const DailyRewardType kind = getRewardType();
    for (const Field& field : kFields) {
        if (field.kind == kind && kind != DailyRewardType::Nothing) {
            // What the number means depends on the kind: an amount for currencies, but the item's
            // id for an Item.
            return this->*field.member;
        }
    }
    return 0;
}

bool Reward::getRewardFileName(std::string& out) const {
    const DailyRewardType kind = getRewardType();
    if (kind == DailyRewardType::Item) {
        const ShopItemBase* item = ShopSystem::getInstance()->getItemById(itemId);
        // An id the catalogue doesn't know yields false and leaves out untouched. So do chests and
        // empty rewards further down.
        if (!item) {
            return false;
        }
        out = kDailyLoginSystemItemIconFolder + item->getIcon();
        return true;
    }
    if (!isAmount(kind)) {
        return false;
    }
    // The amount kinds follow the currencies gem to bronze feather.
    out = GameHelper::getCurrencyIconName(
        static_cast<Currency>(static_cast<int>(kind) - static_cast<int>(DailyRewardType::Gem) +
                              static_cast<int>(Currency::Gem)));
    return true;
}

void Reward::setFactorMultiplier(float factor) {
    // Factor 0.5 turns 5 gems into ceil(1.5 * 5) = 8. The amounts change in place, so a second
    // call compounds: 8 becomes 12.
    const float growth = 1.0f + factor;
    for (const Field& field : kFields) {
        int& amount = this->*field.member;
        // Item ids, chests and iterations are not amounts and must stay as they are.
        if (isAmount(field.kind) && amount > 0) {
            // In floats as before; a growth beyond the int range saturates.
            amount =
                OutsideNumber::clampDouble<int>(std::ceil(growth * static_cast<float>(amount)));
        }
    }
}

bool Reward::isNumberContainer() const {
    return isAmount(getRewardType());
}

// --- The system ------------------------------------------------------------------------------

DailyLoginSystem* DailyLoginSystem::getInstance() {
    auto& instance = dailyLoginSystemInstanceSlot();
    if (!instance) {
        instance.reset(new DailyLoginSystem());
    }
    return instance.get();
}

void DailyLoginSystem::destroyInstance() {
    dailyLoginSystemInstanceSlot().reset();
}

void DailyLoginSystem::readRewards(const Json& rewards, std::vector<Reward>& out) {
    out.clear();
    if (!rewards.IsObject()) {
        return;
    }
    for (const auto& member : rewards.GetObject()) {
        Reward reward;
        reward.initData(member.value);
        // Rewards keep the order of the JSON members and the member names are dropped. A malformed
        // entry still takes its place as an empty reward, so later indexes don't shift.
        out.push_back(reward);
    }
}

bool DailyLoginSystem::initDailyRewards(const Json& rewards) {
    readRewards(rewards, _dailyRewards);
    return true;
}

bool DailyLoginSystem::initDailyChainRewards(const Json& chainInfos, float chainFactor) {
    // The factor is only stored here; the chain rewards keep the amounts they were sent with.
    _chainFactor = chainFactor;
    readRewards(chainInfos, _chainRewards);
    return true;
}

void DailyLoginSystem::setDailyLoginInfo(const Json& userData) {
    if (!ParserHelper::memberValid(userData, "dailyInteractions")) {
        return;
    }
    const Json& interactions = userData["dailyInteractions"];
    // Expected is [[position, next claim], [multiplier, iteration]]. From [[3, 5000], [2, 1]] come
    // position 3, next claim time 5000, multiplier 2 and iteration 1.
    if (!interactions.IsArray() || interactions.Empty()) {
        return;
    }
    // Each value is read only when it is a number of its size; others keep the field.
    const auto readPair = [](const Json& pair, int& first, auto& second) {
        if (!pair.IsArray() || pair.Empty()) {
            return;
        }
        first = ParserHelper::tryGetArrayItem<int>(pair, 0, first);
        if (pair.Size() > 1) {
            second = ParserHelper::tryGetArrayItem<std::remove_reference_t<decltype(second)>>(
                pair, 1, second);
        }
    };
    // The copy starts with the present time, so a missing or unreadable second value writes the
    // old time back.
    long long nextClaim = _nextClaimTime;
    readPair(interactions[0], _dailyLoginPosition, nextClaim);
    _nextClaimTime = nextClaim;
    // The chain fields change only when there are exactly two pairs.
    if (interactions.Size() == 2) {
        readPair(interactions[1], _chainMultiplier, _chainIteration);
    }
}

const Reward& DailyLoginSystem::getReward(int index) const {
    // An index past the end throws std::out_of_range, and so does a negative one, which becomes a
    // huge size_t.
    return _dailyRewards.at(static_cast<size_t>(index));
}

const Reward& DailyLoginSystem::getChainReward(int index) const {
    return _chainRewards.at(static_cast<size_t>(index));
}

bool DailyLoginSystem::canClaim() const {
    // Strictly less: with a next claim time of 5000, claiming opens at 5001.
    return _nextClaimTime < UserSystem::getInstance()->getNowTime();
}

void DailyLoginSystem::purge() {
    // Clears the data but keeps the instance, so pointers from getInstance stay valid.
    _chainFactor = 0;
    _dailyLoginPosition = 0;
    _nextClaimTime = 0;
    _chainMultiplier = 0;
    _chainIteration = 0;
    _dailyRewards.clear();
    _chainRewards.clear();
}

}  // namespace Galdora
