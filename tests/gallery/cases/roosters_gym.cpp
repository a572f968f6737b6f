// Gallery cases of the gym: the gym screen idle and with a training running, the training
// panel in its two views (with the gym discount running), the gym's level-up popup, the result
// of a pattern-training run, and the level-up popup of the player and of a rooster after a
// fight.
#include <rapidjson/document.h>

#include <string>

#include "engine/storage/file_utils.h"
#include "gallery/gallery.h"
#include "game/core/screens/layer_extension.h"
#include "game/core/services/user_system.h"
#include "game/fight/fight_services.h"
#include "game/roosters/gym/levelup_popup.h"
#include "game/roosters/gym/train_ending_popup.h"
#include "game/roosters/gym/training_levelup_popup.h"
#include "game/roosters/gym/training_panel.h"
#include "game/roosters/gym/training_scene.h"
#include "game/roosters/rooster_data.h"
#include "game/roosters/rooster_system.h"
#include "game/roosters/training_system.h"
#include "game/shop/live_ops_system.h"
#include "support/temp_dir.h"

namespace {

using gallery::GalleryCase;
using gallery::GallerySession;

rapidjson::Document parseFile(const std::string& path) {
    rapidjson::Document document;
    document.Parse(engine::FileUtils::getInstance()
                       ->getStringFromFile(testing_support::fixturePath(path))
                       .c_str());
    return document;
}

// The ten rooms of the gym tests, the player in room 2 with its experience full, the race 1
// rooster shown, idle or training for another hour.
Galdora::RoosterData* useGym(bool training) {
    Galdora::TrainingSystem* gym = Galdora::TrainingSystem::getInstance();
    const rapidjson::Document rooms = parseFile("game/roosters/gym/rooms.json");
    gym->initTrainingRooms(rooms["trainingRooms"]);
    gym->setCurrentRoomId(2);
    gym->setTrainingRoomXp(200);
    Galdora::UserSystem* user = Galdora::UserSystem::getInstance();
    user->gold = 1200;
    user->gems = 5;
    // The rooster art (pictures of the body parts) after the gallery's own.
    engine::FileUtils::getInstance()->addSearchPath(
        testing_support::fixturePath("game/roosters/art"));
    Galdora::RoosterSystem* roosters = Galdora::RoosterSystem::getInstance();
    if (!roosters->getBodyPartsData()) {
        roosters->init();
    }
    for (Galdora::Race race = 1; race <= 4; ++race) {
        roosters->loadSkeletonData(race);
    }
    Galdora::RoosterData* rooster = roosters->getRoosterDataByRace(1);
    if (rooster) {
        roosters->setCurrentRooster(rooster->getId());
        rooster->setEndTrainTime(training ? user->getNowTime() + 3600 : 0);
        rooster->setDurability(training ? 2 : 0);
        rooster->setTickets(4);
    }
    return rooster;
}

engine::Node* buildGym(GallerySession& session, bool training) {
    useGym(training);
    // The gym's race chooser is the fight entry's, with its art.
    engine::FileUtils::getInstance()->addSearchPath(
        testing_support::fixturePath("game/fight/loader"));
    Galdora::FightServices::install();
    Galdora::TrainingScene* gym = Galdora::TrainingScene::create();
    if (gym) {
        session.scene()->addChild(gym);
    }
    return gym;
}

engine::Node* buildPanel(GallerySession& session, bool info) {
    Galdora::RoosterData* rooster = useGym(false);
    Galdora::LiveOpsSystem* liveOps = Galdora::LiveOpsSystem::getInstance();
    const int64_t now = Galdora::UserSystem::getInstance()->getNowTime();
    liveOps->setLiveOpsData(Galdora::LiveOpsType::GymDiscount, 15, now - 60, now + 5400);
    liveOps->oneSecondUpdate(1);
    Galdora::TrainingPanel* panel =
        rooster ? Galdora::TrainingPanel::create(rooster, rooster->getId(), 4, false) : nullptr;
    if (!panel) {
        return nullptr;
    }
    panel->getTrainingPanelEntity(0)->changeSelectedSlots(true);
    panel->getTrainingPanelEntity(0)->changeSelectedSlots(true);
    panel->getTrainingPanelEntity(1)->changeSelectedSlots(true);
    session.pushPopup(panel);
    if (info) {
        panel->changePanelType(Galdora::TrainingPanelInfo);
    }
    return panel;
}

engine::Node* buildTrainingLevelup(GallerySession& session) {
    useGym(false);
    Galdora::TrainingSystem::getInstance()->setCurrentRoomId(5);
    return session.pushPopup(Galdora::TrainingLevelupPopup::create());
}

engine::Node* buildTrainEnding(GallerySession& session) {
    rapidjson::Document reply(rapidjson::kObjectType);
    return session.pushPopup(Galdora::TrainEndingPopup::create(reply, {7, 2, 1}, 4));
}

engine::Node* buildUserLevelup(GallerySession& session) {
    Galdora::UserSystem::getInstance()->levelUpGemReward = 25;
    return session.pushPopup(Galdora::LevelupPopup::create(Galdora::LevelupType::User));
}

engine::Node* buildRoosterLevelup(GallerySession& session) {
    useGym(false);
    rapidjson::Document reply;
    reply.Parse(R"({"stats": [120, 14, 6, 4], "train": [1, 2, 3, 0, 0, 7],
                    "playerLevelInfo": [[8, 300, 45], [2, 0]],
                    "roosterLevelInfo": [[8, 10], [0, 150]]})");
    return session.pushPopup(Galdora::LevelupPopup::create(reply));
}

const bool roostersGymRegistered = gallery::registerCases({
    GalleryCase{"roosters/training_scene",
                [](GallerySession& session) { return buildGym(session, false); },
                {},
                40},
    GalleryCase{"roosters/training_scene_running",
                [](GallerySession& session) { return buildGym(session, true); },
                {},
                40},
    GalleryCase{"roosters/training_panel",
                [](GallerySession& session) { return buildPanel(session, false); },
                {},
                40},
    GalleryCase{"roosters/training_panel_info",
                [](GallerySession& session) { return buildPanel(session, true); },
                {},
                40},
    GalleryCase{"roosters/training_levelup_popup", buildTrainingLevelup, {}, 40},
    // The gallery's frame art is taller than the game's, which pushes the hint below the frame
    // off the screen.
    GalleryCase{"roosters/train_ending_popup",
                buildTrainEnding,
                {Galdora::TrainEndingPopup::kContinueName},
                60},
    GalleryCase{"roosters/levelup_popup_user", buildUserLevelup, {}, 40},
    GalleryCase{"roosters/levelup_popup_rooster", buildRoosterLevelup, {}, 40},
});

}  // namespace
