/*
 * Holds the quest definitions and the player's progress, both read from JSON replies.
 * initBaseQuests fills the definitions, and updateData then passes each progress entry to
 * updateNormalObjectData, which updates the quest of that kind or starts one from its definition.
 * Definitions therefore have to be loaded first: progress for an unknown kind is dropped. Each
 * quest carries its own copy of the definition, so loading definitions again does not alter quests
 * already started. The star getters are worked out from progress and thresholds on each call.
 */
#include "game/shop/quest_system.h"

#include <algorithm>
#include <string>

#include "game/core/data/game_options.h"
#include "game/core/data/parser_helper.h"
#include "game/core/screens/request_hooks.h"
#include "game/core/services/analytics_wrapper.h"
#include "game/core/services/notification_system.h"
#include "game/shop/member_name_number.h"

namespace Galdora {

namespace {

using Json = rapidjson::Value;

constexpr const char* kQuestDoneKey = "QUEST_DONE";
// Followed by the quest kind.
constexpr const char* kQuestCompletePrefix = "quest_complete_";
// The done flag of a progress entry.
constexpr int kDone = 1;

std::unique_ptr<QuestSystem>& questSystemInstanceSlot() {
    static std::unique_ptr<QuestSystem> instance;
    return instance;
}

}  // namespace

// --- Definitions and progress ----------------------------------------------------------------

bool QuestBaseObject::init(NormalQuestTypes questType, const Json& value) {
    // Tested before the reset, so a value of the wrong kind leaves the object unchanged.
    if (!value.IsArray()) {
        return false;
    }
    // Must come before the type is set, as it clears that too. It also drops old thresholds, which
    // the loop below would otherwise add to.
    reset();
    type = questType;
    // For [[5, 100, 20], [10, 50, 200]] the rewards are 5 gems, 100 gold and 20 xp, with three
    // thresholds. Either part may be missing, leaving zero rewards or no thresholds.
    if (!value.Empty() && value[0].IsArray() && !value[0].Empty()) {
        const Json& rewards = value[0];
        gemReward = ParserHelper::tryGetArrayItem<int>(rewards, 0, 0);
        goldReward = ParserHelper::tryGetArrayItem<int>(rewards, 1, 0);
        xpReward = ParserHelper::tryGetArrayItem<int>(rewards, 2, 0);
    }
    if (value.Size() > 1 && value[1].IsArray()) {
        const Json& steps = value[1];
        for (unsigned i = 0; i < steps.Size(); ++i) {
            // Entries that are not numbers are left out. Stored as 0 they would count as a star
            // reached from the start.
            if (steps[i].IsNumber()) {
                thresholds.push_back(ParserHelper::tryGetArrayItem<int>(steps, i, 0));
            }
        }
    }
    return true;
}

// newDefinition must not be this quest's own definition, because the reset would clear it before
// it is copied.
void QuestNormalObject::init(const QuestBaseObject& newDefinition, int newProgress) {
    reset();
    definition = newDefinition;
    progress = newProgress;
}

bool QuestNormalObject::updateData(const Json& value) {
    if (!value.IsArray() || value.Empty()) {
        return false;
    }
    progress = ParserHelper::tryGetArrayItem<int>(value, 0, progress);
    // [7, 1] sets the progress to 7 and announces completion, while [7] and [7, 0] only set the
    // progress. No announcement is remembered, so each entry with done 1 makes one.
    if (value.Size() > 1 && ParserHelper::tryGetArrayItem<int>(value, 1, 0) == kDone) {
        RequestHooks::get().showMessage(
            GameOptions::getInstance()->getLocalizedString(std::string(kQuestDoneKey)));
        NotificationSystem::getInstance()->setUINotification(UI_NOTIFICATION_QUESTS, true);
        AnalyticsWrapper::trackEvent(kQuestCompletePrefix + std::to_string(definition.type));
    }
    return true;
}

// A threshold counts as soon as it is met exactly: with 10, 50, 200 and progress 50 the result is
// 2.
int QuestNormalObject::getAchieveStars() const {
    return static_cast<int>(std::count_if(definition.thresholds.begin(),
                                          definition.thresholds.end(),
                                          [this](int threshold) { return threshold <= progress; }));
}

// With thresholds 10, 50, 200, progress 60 gives 50, progress 5 gives 0 and progress 200 gives 0.
// The test against the beginning also keeps next - 1 inside the list. This relies on ascending
// thresholds.
int QuestNormalObject::getPreviousMaxValue() const {
    const auto& steps = definition.thresholds;
    const auto next =
        std::find_if(steps.begin(), steps.end(), [this](int step) { return step > progress; });
    if (next == steps.end() || next == steps.begin()) {
        return 0;
    }
    return *(next - 1);
}

// With the same thresholds, progress 60 gives 200, so the current star shows 10 of 150. At
// progress 250 this returns the first threshold and getPreviousMaxValue returns 0, so the pair
// reads 250 of 10, a full bar.
int QuestNormalObject::getCurrentMaxValue() const {
    const auto& steps = definition.thresholds;
    if (steps.empty()) {
        return 0;
    }
    const auto next =
        std::find_if(steps.begin(), steps.end(), [this](int step) { return step > progress; });
    return next == steps.end() ? steps.front() : *next;
}

// --- The system ------------------------------------------------------------------------------

QuestSystem* QuestSystem::getInstance() {
    auto& instance = questSystemInstanceSlot();
    if (!instance) {
        instance.reset(new QuestSystem());
    }
    return instance.get();
}

void QuestSystem::destroyInstance() {
    questSystemInstanceSlot().reset();
}

bool QuestSystem::initBaseQuests(const Json& data) {
    if (!ParserHelper::memberValid(data, "quests") || !data["quests"].IsObject()) {
        return false;
    }
    _baseQuests.clear();
    for (const auto& member : data["quests"].GetObject()) {
        QuestBaseObject definition;
        // A definition that is not an array is skipped without failing the rest, so true does not
        // mean that every kind was read.
        if (definition.init(memberNameNumber(member.name), member.value)) {
            _baseQuests.push_back(std::move(definition));
        }
    }
    return true;
}

// True says that a "questProgress" object was there, not that any entry in it was applied.
bool QuestSystem::updateData(const Json& data) {
    if (!ParserHelper::memberValid(data, "questProgress") || !data["questProgress"].IsObject()) {
        return false;
    }
    for (const auto& member : data["questProgress"].GetObject()) {
        updateNormalObjectData(memberNameNumber(member.name), member.value);
    }
    return true;
}

void QuestSystem::updateNormalObjectData(QuestBaseObject::NormalQuestTypes type,
                                         const Json& value) {
    // A known quest ends the search even when its entry is malformed; updateData then leaves it
    // unchanged.
    for (QuestNormalObject& quest : _quests) {
        if (quest.definition.type == type) {
            quest.updateData(value);
            return;
        }
    }
    const QuestBaseObject definition = getBaseQuestByType(type);
    // getBaseQuestByType answers an unknown kind with kind 0, so 0 serves as "no definition" and a
    // quest of kind 0 is never started.
    if (definition.type == 0 || !value.IsArray() || value.Empty()) {
        return;
    }
    QuestNormalObject quest;
    quest.init(definition, ParserHelper::tryGetArrayItem<int>(value, 0, 0));
    _quests.push_back(std::move(quest));
}

QuestBaseObject QuestSystem::getBaseQuestByType(QuestBaseObject::NormalQuestTypes type) const {
    for (const QuestBaseObject& definition : _baseQuests) {
        if (definition.type == type) {
            return definition;
        }
    }
    return QuestBaseObject();
}

// Afterwards progress entries start no quests until initBaseQuests has run again.
void QuestSystem::purge() {
    _baseQuests.clear();
    _quests.clear();
}

}  // namespace Galdora
