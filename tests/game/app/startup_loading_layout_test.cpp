// The loading scene over the desktop host's data (data/demo), on the host's default window and
// on phones of other shapes: every picture, bar and button lies inside the visible area.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/scene/sprite.h"
#include "game/app/startup_test.h"

namespace {

// Each parameter is one window size: the test starts the loading scene at that size, converts its
// main nodes to boxes in world coordinates and compares each box with the director's visible
// rectangle. The frame size is set before the scene is created, so the scene is built for that
// size rather than resized later.
struct Screen {
    const char* name;
    float width, height;
};

// GoogleTest finds this function by argument-dependent lookup, so it has to stay in the namespace
// of Screen. Without it a failing parameter is printed as raw bytes.
void PrintTo(const Screen& screen, std::ostream* out) {
    *out << screen.name << " " << screen.width << " x " << screen.height;
}

class StartupLoadingLayoutTest : public startup_test::StartupTest,
                                 public ::testing::WithParamInterface<Screen> {};

// The box of a node on the screen, whatever its visibility.
engine::Rect worldBox(const engine::Node* node) {
    const engine::Size& size = node->getContentSize();
    return node->getNodeToWorldTransform().applyToRect(engine::Rect(0, 0, size.width, size.height));
}

TEST_P(StartupLoadingLayoutTest, EveryPictureBarAndButtonLiesInsideTheVisibleArea) {
    files()->setDefaultResourceRootPath(testing_support::fixturePath("../../data/demo"));
    prepareLoading(false);
    director()->getOpenGLView()->setFrameSize(GetParam().width, GetParam().height);
    director()->runWithScene(Galdora::LoadingScene::createScene());
    frames.tick();
    loading = runningLayer<Galdora::LoadingScene>();
    ASSERT_NE(loading, nullptr);

    // The logo is found by the name of its frame. The frame is tested first because the search
    // also meets sprites and nodes that may have none.
    auto* logo = engine::NodeQuery::findFirst(loading.get(), [](const engine::Node* node) {
        auto* sprite = dynamic_cast<const engine::Sprite*>(node);
        return sprite && sprite->getSpriteFrame() &&
               sprite->getSpriteFrame()->getName() == Galdora::LoadingScene::kLogoFrame;
    });
    ASSERT_NE(logo, nullptr);
    // The retry button takes the bar's place only after a failure, but its box is checked here
    // without provoking one.
    const std::vector<std::pair<std::string, const engine::Node*>> nodes = {
        {"logo", logo},
        {"bar slot", loading->getBarSlot()},
        {"progress bar", loading->getProgressBar()},
        {"retry button", loading->getRetryButton()},
    };
    const engine::Rect visible(director()->getVisibleOrigin(), director()->getVisibleSize());
    for (const auto& [name, node] : nodes) {
        const engine::Rect box = worldBox(node);
        // An empty box at a point inside the area would pass the four edge checks below.
        EXPECT_GT(box.size.width, 0) << name;
        EXPECT_GE(box.getMinX(), visible.getMinX()) << name;
        EXPECT_GE(box.getMinY(), visible.getMinY()) << name;
        EXPECT_LE(box.getMaxX(), visible.getMaxX()) << name;
        EXPECT_LE(box.getMaxY(), visible.getMaxY()) << name;
    }
}

// The name becomes part of the test's name, so it must be unique and hold no spaces or
// punctuation.
INSTANTIATE_TEST_SUITE_P(
    Screens, StartupLoadingLayoutTest,
    ::testing::Values(Screen{"DesktopDefault", Galdora::AppDelegate::kFrameWidth,
                             Galdora::AppDelegate::kFrameHeight},
                      Screen{"Phone16x9", 1920, 1080}, Screen{"Tablet4x3", 1024, 768}),
    [](const ::testing::TestParamInfo<Screen>& info) { return std::string(info.param.name); });

}  // namespace
