#include <chrono>
#include <thread>

#include "engine/net/scripted_http_transport.h"
#include "engine/runtime/director.h"
#include "engine/scene/scene.h"
#include "engine/storage/file_utils.h"
#include "engine/testing/node_query.h"
#include "gallery/gallery.h"
#include "game/app/credits_scene.h"
#include "game/app/loading_scene.h"
#include "game/app/logo_scene.h"

namespace {

using gallery::GallerySession;
using Reply = engine::ScriptedHttpTransport::Reply;

// Frames the loading scene runs before the gallery's own (the skeletons load in far fewer).
constexpr int kSkeletonFrames = 200;

// Runs the scene in place of the gallery's and gives its first layer of type T.
template <class T>
engine::Node* runScene(engine::Scene* scene) {
    if (!scene) {
        return nullptr;
    }
    engine::Director::getInstance()->replaceScene(scene);
    const auto layers = engine::NodeQuery::findAllOf<T>(scene);
    return layers.empty() ? nullptr : layers.front();
}

// The rooster skeletons load on a worker thread, as fast as the machine allows: frames (each
// a little real time apart) run until the chain is done, then up to a fixed count, so that
// the bar and the spinner stand the same on every run.
engine::Node* afterTheSkeletons(GallerySession& session, engine::Node* node) {
    auto* loading = dynamic_cast<Galdora::LoadingScene*>(node);
    int frames = 0;
    for (; loading && frames < kSkeletonFrames * 10 &&
           (frames < kSkeletonFrames || !loading->areSkeletonsDone());
         ++frames) {
        session.runFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return node;
}

// The start-up replies the gallery's session is signed in from.
std::string startupReply(const std::string& name) {
    return engine::FileUtils::getInstance()->getStringFromFile(std::string(GALDORA_FIXTURES_DIR) +
                                                               "/game/roosters/" + name);
}

const bool coreScenesRegistered = gallery::registerCases({
    {"core/logo_scene",
     [](GallerySession&) { return runScene<Galdora::LogoScene>(Galdora::LogoScene::scene()); }},
    // The splash and the bar while the login is on its way: the base information is in, the
    // login reply comes later than the gallery looks.
    {"core/loading_scene",
     [](GallerySession& s) {
         s.http().reply(engine::HttpRequest::Type::POST, s.baseUrl() + "/game/baseinfo",
                        Reply::of(200, startupReply("base_info.json")));
         s.http().reply(engine::HttpRequest::Type::POST, s.baseUrl() + "/player/login",
                        Reply::of(200, startupReply("login.json")).after(100000));
         return afterTheSkeletons(
             s, runScene<Galdora::LoadingScene>(Galdora::LoadingScene::createScene()));
     }},
    // The retry state after a start-up request found no server: the retry button in place of
    // the bar, the reason above it.
    {"core/loading_scene_no_answer",
     [](GallerySession& s) -> engine::Node* {
         s.http().reply(engine::HttpRequest::Type::POST, s.baseUrl() + "/game/baseinfo",
                        Reply::of(200, startupReply("base_info.json")).after(100000));
         engine::Node* node = runScene<Galdora::LoadingScene>(Galdora::LoadingScene::createScene());
         if (auto* loading = dynamic_cast<Galdora::LoadingScene*>(node)) {
             loading->loginFailed(Galdora::LoadingScene::kNoAnswerKey);
         }
         return node;
     }},
    // Lines roll up from below the screen one every half second: four seconds in, every line
    // of the fixture credits is on screen.
    {"core/credits_scene",
     [](GallerySession& s) -> engine::Node* {
         Galdora::CreditsScene* credits = Galdora::CreditsScene::create();
         if (credits) {
             s.scene()->addChild(credits);
         }
         return credits;
     },
     {},
     240},
});

}  // namespace
