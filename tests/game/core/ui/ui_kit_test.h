#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/snapshot_renderer.h"
#include "engine/scene/sprite_frame_cache.h"
#include "engine/testing/node_query.h"
#include "game/core/data/game_configs.h"
#include "game/core/screens/screen_test.h"

namespace ui_kit_test {

// The screen fixture with the UI kit's frames registered at known sizes, its strings
// (tests/fixtures/game/ui) and the default server configuration (the store page, 92).
class UiKitTest : public screen_test::ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        auto* files = engine::FileUtils::getInstance();
        files->setSearchPaths({"ui"});
        core_test::CoreTest::loadOptions("en");
        files->addSearchPath("ui", true);
        Galdora::GameConfigs::getInstance()->initDefault();
        auto* frames = engine::SpriteFrameCache::getInstance();
        for (const auto& [name, size] : kFrames) {
            frames->registerFrame(name, size);
        }
    }

    // Frame sizes the layouts are checked against.
    inline static const std::vector<std::pair<std::string, engine::Size>> kFrames = {
        {"9Slice2.png", {120, 80}},       {"9SliceMainCadr.png", {340, 210}},
        {"Title_Header.png", {120, 20}},  {"BUTTON_N1.png", {100, 40}},
        {"BUTTON_N2.png", {90, 36}},      {"CA_YesButton.png", {60, 30}},
        {"CA_NoButton.png", {50, 28}},    {"CloseBigIcon.png", {24, 24}},
        {"SP_Light.png", {200, 40}},      {"SP_Mail.png", {20, 20}},
        {"SP_Friends.png", {20, 20}},     {"SP_Treasury.png", {20, 20}},
        {"Sp_QuestHeader.png", {20, 20}}, {"Header_UnderLine.png", {300, 4}},
        {"LWait.png", {30, 30}},          {"SMP_Reporter.png", {80, 120}},
        {"SMP_Reporter2.png", {80, 120}}, {"SMP_Reporter3.png", {80, 130}},
        {"SMP_Reporter4.png", {80, 120}}, {"SMP_Reporter5.png", {80, 120}},
        {"SMP_Reporter6.png", {80, 120}}, {"SMP_Reporter7.png", {80, 120}},
        {"MP_Background.png", {280, 56}}, {"CA_Full_Upgrade.png", {30, 30}},
        {"coin.png", {20, 16}},           {"gem.png", {24, 18}},
    };

    template <class T = engine::Node>
    static T* named(const engine::Node* root, std::string_view name) {
        return dynamic_cast<T*>(engine::NodeQuery::findByName(root, name));
    }
    // Where a node's anchor point is on the screen (a button's middle).
    static engine::Vec2 onScreen(const engine::Node* node) {
        return node->convertToWorldSpaceAR(engine::Vec2::ZERO);
    }
    // The calls the host received for one method, and forgets them.
    std::vector<engine::HostCall> hostCalls(const std::string& method) {
        std::vector<engine::HostCall> calls = host->getCalls(method);
        host->clearCalls();
        return calls;
    }
    // Runs the open animation of whatever was pushed.
    void settle() { frames.runSeconds(0.5f); }

    // Writes the running scene for people to look at: in $GALDORA_SNAPSHOT_DIR when set, else
    // in "snapshots" under the working directory (the build's tests folder under ctest).
    static std::filesystem::path saveSnapshot(const std::string& file) {
        const char* chosen = std::getenv("GALDORA_SNAPSHOT_DIR");
        const std::filesystem::path dir =
            chosen && *chosen ? std::filesystem::path(chosen) : std::filesystem::path("snapshots");
        std::filesystem::create_directories(dir);
        const std::filesystem::path path = dir / file;
        EXPECT_TRUE(engine::SnapshotRenderer::renderScene(path.string())) << path;
        return path;
    }
};

}  // namespace ui_kit_test
