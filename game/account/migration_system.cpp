#include "game/account/migration_system.h"

#include <memory>
#include <utility>

#include "game/core/data/parser_helper.h"
#include "game/core/services/service_hooks.h"

namespace Galdora {

namespace {

std::unique_ptr<MigrationSystem>& migrationSystemInstanceSlot() {
    static std::unique_ptr<MigrationSystem> instance;
    return instance;
}

}  // namespace

MigrationSystem* MigrationSystem::getInstance() {
    auto& instance = migrationSystemInstanceSlot();
    if (!instance) {
        instance.reset(new MigrationSystem());
    }
    return instance.get();
}

void MigrationSystem::destroyInstance() {
    migrationSystemInstanceSlot().reset();
}

void MigrationSystem::install() {
    ServiceHooks& hooks = ServiceHooks::get();
    hooks.setSavedPlayerId = [](const std::string& playerId) {
        getInstance()->savedGameUserId = playerId;
    };
    hooks.takeSavedGameLoadRequest = [] {
        return std::exchange(getInstance()->loadSavedDataAfterSignIn, false);
    };
    hooks.initConfirmationStatus = [](const rapidjson::Value& data) {
        getInstance()->initConfirmationStatus(data);
    };
    hooks.purgeMigration = [] { getInstance()->purge(); };
}

void MigrationSystem::purge() {
    confirmationStatus = 0;
}

void MigrationSystem::initConfirmationStatus(const rapidjson::Value& data) {
    confirmationStatus =
        ParserHelper::tryGetValueByKey<int>(data, "confirmationStatus").value_or(0);
}

void MigrationSystem::loadCenterSavedGameData(const rapidjson::Value& data) {
    if (auto name = ParserHelper::tryGetValueByKey<std::string>(data, "Username")) {
        savedGameUserName = *name;
    }
    if (auto level = ParserHelper::tryGetValueByKey<int>(data, "MaxLevel")) {
        savedGameMaxLevel = *level;
    }
}

void MigrationSystem::resetCenterSavedGameData() {
    savedGameMaxLevel = -1;
    savedGameUserName.clear();
    savedGameUserId.clear();
}

}  // namespace Galdora
