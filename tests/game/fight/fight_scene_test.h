#pragma once

#include <rapidjson/document.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/host/host_classes.h"
#include "engine/net/http_client.h"
#include "engine/net/scripted_http_transport.h"
#include "engine/runtime/director.h"
#include "engine/runtime/gl_view.h"
#include "engine/runtime/scheduler.h"
#include "engine/scene/scene.h"
#include "engine/scene/texture_cache.h"
#include "engine/testing/frame_driver.h"
#include "fight_rules_config.h"
#include "fight_test.h"
#include "game/core/screens/error_cache.h"
#include "game/core/screens/screen_openers.h"
#include "game/fight/classic/fight_hud.h"
#include "game/fight/classic/fight_scene.h"

namespace fight_test {

// A rooster record of the race with [HP, strength, charisma, agility] and items in slots 0 to 5.
inline std::string roosterJson(int64_t id, int race, const std::string& stats,
                               const std::string& equipment) {
    return "{\"roosterRace\": " + std::to_string(race) + ", \"id\": " + std::to_string(id) +
           ", \"name\": \"R" + std::to_string(id % 100) +
           "\", \"levelInfo\": [5, 0], \"stats\": " + stats + ", \"equipment\": " + equipment + "}";
}

// One action of a fight as the test saw it when its animation ended.
struct Turn {
    bool left = true;
    Galdora::FightAction action = Galdora::FightAction::Punch;
    int damage = 0;
    int leftHp = 0;
    int rightHp = 0;
};

// The fight screen with a record of every finished action.
class RecordingFightScene : public Galdora::FightScene {
  public:
    static RecordingFightScene* create(Galdora::GameType gameType, int64_t fightId) {
        return engine::createRef(new RecordingFightScene(), [&](RecordingFightScene* scene) {
            return scene->initWithFightId(gameType, fightId);
        });
    }
    void attackAnimationFinishedCallback(int track, int loops) override {
        if (getState() == AttackRunning) {
            turns.push_back({getLeftAttacks(), getLastAction(), getActionDamage(), getLeftSide().hp,
                             getRightSide().hp});
        }
        FightScene::attackAnimationFinishedCallback(track, loops);
    }
    std::vector<Turn> turns;

  private:
    RecordingFightScene() = default;
};

// The fight catalogue and the fight art (tests/fixtures/game/fight: backgrounds, sheets, the
// rage orb; art/: rooster skeletons with attack, hit and ending animations; the shared fight
// sheet of the gallery) on the
// design view, a signed-in player of fight variety 1 with rage on, the fight rules' server
// values, a scripted HTTP transport and a seeded Mersenne source.
class FightSceneTest : public FightTest {
  protected:
    static constexpr const char* kBase = "https://us2.test:22222/v1";
    static constexpr int64_t kFightId = 9000000000123;
    static constexpr const char* kCampCommit = "/fight/camp/commit";

    void SetUp() override {
        FightTest::SetUp();
        auto* view = engine::GLView::create("test");
        view->setFrameSize(1024, 576);
        view->setDesignResolutionSize(480, 320, engine::ResolutionPolicy::FIXED_WIDTH);
        director()->setOpenGLView(view);
        scene = engine::Scene::create();
        director()->runWithScene(scene);
        frames.tick();

        // The options read the commit requests' table from the fight fixtures, then search
        // their own folders; the fight's art is searched first.
        auto* files = engine::FileUtils::getInstance();
        files->setSearchPaths({"fight"});
        core_test::CoreTest::loadOptions("en");
        for (const std::string& path :
             {std::string("fight"), testing_support::fixturePath("gallery/fight"),
              std::string("fight/art")}) {
            files->addSearchPath(path, true);
        }
        ASSERT_TRUE(loadFightRulesConfig());
        ASSERT_TRUE(roosters()->init());
        for (Galdora::Race race = 1; race <= 4; ++race) {
            ASSERT_TRUE(roosters()->loadSkeletonData(race)) << race;
        }
        for (int i = 1; i <= 40; ++i) {
            host->addAnswer(engine::PLATFORM_LINK_CLASS, "getGUID", "guid-" + std::to_string(i));
        }
        auto scripted = std::make_unique<engine::ScriptedHttpTransport>();
        http = scripted.get();
        engine::HttpClient::getInstance()->setTransport(std::move(scripted));
        login(1);
        engine::Random::seed(20240601);
        engine::Random::seedLrand48(11);
    }
    void TearDown() override {
        Galdora::ScreenOpeners::reset();
        engine::HttpClient::destroyInstance();
        Galdora::ErrorCache::destroyInstance();
        engine::TextureCache::destroyInstance();
        scene = nullptr;
        FightTest::TearDown();
    }

    static engine::Director* director() { return engine::Director::getInstance(); }
    static float timeScale() { return director()->getScheduler()->getTimeScale(); }

    // A signed-in player with the fight variety (and rage on).
    void login(int variety) {
        ASSERT_TRUE(user()->init(parse(R"({"id": 42, "token": "token-1", "levelInfo": [10, 0],
            "isRage": true, "fightVariety": )" +
                                       std::to_string(variety) + "}")));
    }

    // The player's fight rooster and the opponent, as the pre-fight screen stores them.
    void setFighters(const std::string& player, const std::string& opponent) {
        ASSERT_TRUE(roosters()->initPlayerRoostersData(parse(player)));
        ASSERT_TRUE(roosters()->initOpponentRoostersData(parse(opponent)));
    }
    // A fight of the game type in the running scene, entered.
    RecordingFightScene* startFight(Galdora::GameType type = Galdora::GameType::Campaign) {
        RecordingFightScene* fight = RecordingFightScene::create(type, kFightId);
        if (fight != nullptr) {
            scene->addChild(fight);
        }
        return fight;
    }
    // Frames until done, at most maxFrames; false when it never happened.
    bool runUntil(const std::function<bool()>& done, int maxFrames = 60 * 600) {
        return frames.runUntil(done, maxFrames);
    }
    void scriptCommit(const std::string& path, engine::ScriptedHttpTransport::Reply reply) {
        http->reply(engine::HttpRequest::Type::POST, kBase + path, std::move(reply));
    }
    std::vector<engine::ScriptedHttpTransport::SentRequest> sentTo(const std::string& path) const {
        std::vector<engine::ScriptedHttpTransport::SentRequest> found;
        for (const auto& request : http->sent()) {
            if (request.url.rfind(kBase + path, 0) == 0) {
                found.push_back(request);
            }
        }
        return found;
    }

    engine::Scene* scene = nullptr;
    engine::FrameDriver frames;
    engine::ScriptedHttpTransport* http = nullptr;
};

}  // namespace fight_test
