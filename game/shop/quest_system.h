#pragma once

#include <rapidjson/document.h>

#include <memory>
#include <vector>

namespace Galdora {

// One quest definition of the base-info reply: [[gem, gold, xp], [threshold, ...]].
struct QuestBaseObject {
    // The quest's kind, a number the server defines ("QUEST_P_TYPE_<n>" names it).
    using NormalQuestTypes = int;

    // Reads one definition of the kind; false when the value is not an array.
    bool init(NormalQuestTypes questType, const rapidjson::Value& value);
    void reset() { *this = QuestBaseObject(); }

    int gemReward = 0;
    int goldReward = 0;
    int xpReward = 0;
    NormalQuestTypes type = 0;
    // The progress of each star, ascending.
    std::vector<int> thresholds;
};

// The player's progress in one quest.
struct QuestNormalObject {
    void init(const QuestBaseObject& definition, int newProgress);
    void reset() { *this = QuestNormalObject(); }
    // A progress entry [progress, done]: takes the progress; done 1 announces the quest as
    // completed (a message, the quest badge and the analytics event). False for an empty or
    // non-array value.
    bool updateData(const rapidjson::Value& value);

    // Thresholds reached.
    int getAchieveStars() const;
    // The threshold below the next one; 0 below the first and once all are reached.
    int getPreviousMaxValue() const;
    // The next threshold; the first once all are reached; 0 without thresholds.
    int getCurrentMaxValue() const;
    // Progress and target within the current star.
    int getValueStartFromZero() const { return progress - getPreviousMaxValue(); }
    int getCurrentMaxValueFromZero() const { return getCurrentMaxValue() - getPreviousMaxValue(); }

    QuestBaseObject definition;
    int progress = 0;
};

// The quests: definitions from the base-info reply and the player's progress, which every
// server reply's "questProgress" may move. Main thread only.
class QuestSystem {
  public:
    static QuestSystem* getInstance();
    // Drops the system (tests).
    static void destroyInstance();

    // The definitions of the base-info data's "quests" {"<kind>": definition}; the progress
    // stays. False, with everything kept, when "quests" is missing, null or no object.
    bool initBaseQuests(const rapidjson::Value& data);
    // Applies a reply data's "questProgress" {"<kind>": [progress, done]}; false without one.
    bool updateData(const rapidjson::Value& data);
    // An existing progress takes the entry; otherwise a kind with a definition starts one
    // (which never announces completion).
    void updateNormalObjectData(QuestBaseObject::NormalQuestTypes type,
                                const rapidjson::Value& value);

    std::vector<QuestBaseObject> getAllBaseQuests() const { return _baseQuests; }
    std::vector<QuestNormalObject> getAllQuests() const { return _quests; }
    // The first definition of the kind, or a default one (kind 0).
    QuestBaseObject getBaseQuestByType(QuestBaseObject::NormalQuestTypes type) const;

    // Both lists emptied; at logout.
    void purge();

  private:
    QuestSystem() = default;

    std::vector<QuestBaseObject> _baseQuests;
    std::vector<QuestNormalObject> _quests;
};

}  // namespace Galdora
