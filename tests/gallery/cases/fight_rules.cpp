// Gallery cases of the action rolls: the wheel an action popup shows before its pattern.

#include <functional>

#include "engine/runtime/director.h"
#include "engine/scene/scene.h"
#include "gallery/gallery.h"
#include "game/fight/roll/fight_roll.h"
#include "game/fight/roll/fight_roll_ex.h"
#include "game/roosters/rooster_system.h"

namespace {

using Galdora::DrawChanceHolder;
using Galdora::FightAction;

// Punch 20, first weapon 30, second weapon 20 and consumable 10 of 80.
DrawChanceHolder fourBands() {
    DrawChanceHolder chances;
    chances.initialPunch = 20;
    chances.initialFirstWeapon = 30;
    chances.initialSecondWeapon = 20;
    chances.initialConsumable = 10;
    return chances;
}

// The roll in the middle of the design area, without a finish callback so that it stays.
engine::Node* showRoll(gallery::GallerySession& session, Galdora::FightRoll* roll) {
    if (roll == nullptr) {
        return nullptr;
    }
    roll->setPosition(engine::Vec2(240, 180));
    session.scene()->addChild(roll);
    return roll;
}

const Galdora::RoosterData* currentRooster() {
    return Galdora::RoosterSystem::getInstance()->getCurrentRoosterData();
}

// A case that shows one roll; frames run before the checks.
gallery::GalleryCase rollCase(const char* name,
                              const std::function<Galdora::FightRoll*()>& makeRoll, int frames) {
    return {name,
            [makeRoll](gallery::GallerySession& session) { return showRoll(session, makeRoll()); },
            {},
            frames};
}

const bool fightRulesRegistered = gallery::registerCases({
    // Mid-spin: the wheel still turns towards the first weapon's band.
    rollCase(
        "fight/fight_roll_attack",
        [] {
            return Galdora::FightRoll::create(FightAction::FirstWeapon, fourBands(),
                                              currentRooster(), true);
        },
        20),
    rollCase(
        "fight/fight_roll_defense",
        [] {
            return Galdora::FightRoll::create(FightAction::Punch, fourBands(), currentRooster(),
                                              false);
        },
        40),
    rollCase(
        "fight/fight_roll_rage",
        [] {
            return Galdora::FightRoll::create(FightAction::Rage, fourBands(), currentRooster(),
                                              true);
        },
        40),
    rollCase(
        "fight/fight_roll_ex",
        [] {
            return Galdora::FightRollEx::create(FightAction::Consumable, fourBands(),
                                                currentRooster(), true,
                                                Galdora::FightAbility::Heal);
        },
        40),
});

}  // namespace
