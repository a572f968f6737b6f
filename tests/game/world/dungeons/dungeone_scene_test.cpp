/*
 * Drives the dungeon screen from outside: a scripted server answers its requests, taps or direct
 * callback calls stand for the player, and the tests read the screen's state, the requests sent,
 * the errors shown and the screens opened. Opening pushes the screen in its own scene and runs
 * frames until the list reply has arrived. Game time and frame time are separate, so a test that
 * lets a dungeon end must first set the clock and then run frames for the screen to notice.
 * DungeonSystem is a singleton that outlives a popped screen, so the current dungeon carries over
 * to the next one opened in the same test.
 */
#include "game/world/dungeons/dungeone_scene.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/runtime/director.h"
#include "engine/scene/sprite_frame.h"
#include "game/core/data/core_hooks.h"
#include "game/core/data/game_helpers.h"
#include "game/core/ui/message_box_popup.h"
#include "game/world/dungeons/dungeon_system.h"
#include "game/world/map/world_map_test.h"

namespace {

using Galdora::DungeonePageUI;
using Galdora::DungeoneScene;
using Galdora::DungeoneSceneState;
using Galdora::DungeonSystem;
using Galdora::PlayerDungeonStatus;
using Reply = engine::ScriptedHttpTransport::Reply;
using Type = engine::HttpRequest::Type;

// A player record for the list reply; status 2 is in progress and 3 is stopped. The level counts
// wins for a running record, while a stopped one names the level to play again.
std::string dungeoneSceneRecordJson(int dungeonId, int status, int level) {
    return R"({"dungeonId": )" + std::to_string(dungeonId) + R"(, "retryCount": 0, "status": )" +
           std::to_string(status) + R"(, "level": )" + std::to_string(level) + "}";
}

// Wraps both arrays in the "data" envelope of a server reply. With no records the "playerDungeons"
// array is present but empty.
std::string dungeonListReply(const std::vector<std::string>& dungeons,
                             const std::vector<std::string>& records = {}) {
    const auto join = [](const std::vector<std::string>& items) {
        std::string text;
        for (const auto& item : items) {
            text += (text.empty() ? "" : ", ") + item;
        }
        return text;
    };
    return R"({"msg": "OK", "data": {"dungeons": [)" + join(dungeons) +
           R"(], "playerDungeons": [)" + join(records) + "]}}";
}

// The town map setting with the dungeon fixtures of tests/fixtures/game/world/dungeons and a
// scripted server; the shortfall popup's completion and the errors shown are kept.
class DungeoneSceneTest : public world_test::WorldMapTest {
  protected:
    void SetUp() override {
        WorldMapTest::SetUp();
        useScriptedServer("dungeons");
        engine::FileUtils::getInstance()->addSearchPath("world/dungeons", true);
        DungeonSystem::destroyInstance();
        openEveryFeature();
        // Enough for every cost used below, so only a test that lowers the gems meets the
        // shortfall path.
        user()->gems = 100;
        Galdora::CoreHooks::get().showError = [this](const std::string& text) {
            shownErrors.push_back(text);
        };
        // Instead of showing a purchase popup, this keeps its completion callback. A test calls it
        // later to act as if the purchase had gone through.
        Galdora::ScreenOpeners::get().pleaseBuyPopup.set(
            [this](Galdora::LayerExtension*, int, std::function<void(engine::Ref*)> done,
                   engine::Ref*) { afterPurchase = std::move(done); });
        // Default successes for both requests. Scripting the same route again replaces the answer,
        // which the failing-leave test relies on.
        script(Type::POST, "/dungeon/register", Reply::of(200, R"({"msg": "OK", "data": {}})"));
        script(Type::POST, "/dungeon/leave", Reply::of(200, R"({"msg": "OK", "data": {}})"));
    }
    void TearDown() override {
        // The stored callback can refer to the screen it came from, so it is dropped before the
        // systems and the base fixture are torn down. The hooks are reset as well, because the
        // error hook captures this fixture.
        afterPurchase = nullptr;
        Galdora::CoreHooks::reset();
        DungeonSystem::destroyInstance();
        WorldMapTest::TearDown();
    }
    static DungeonSystem* dungeons() { return DungeonSystem::getInstance(); }
    // A "dungeons" element running from an hour ago to `end` seconds after now.
    static std::string dungeonJson(int id, int type, int cost, int64_t end, int levels = 5) {
        // With retryPercentCost at 50, a retry costs half the entry: 5 gems for a dungeon that
        // costs 10.
        return R"({"name": "Crypt )" + std::to_string(id) + R"(", "id": )" + std::to_string(id) +
               R"(, "startDate": )" + std::to_string(kNow - 3600) + R"(, "endTime": )" +
               std::to_string(kNow + end) + R"(, "type": )" + std::to_string(type) +
               R"(, "difficulty": 2, "levels": )" + std::to_string(levels) + R"(, "enterCost": )" +
               std::to_string(cost) + R"(, "retryPercentCost": 50})";
    }

    // The screen pushed in a scene of its own, its list reply delivered.
    DungeoneScene* open(const std::string& reply) {
        // The reply has to be scripted before the screen exists, since the screen asks for the
        // list by itself.
        script(Type::GET, "/dungeon/getall?lang=fa", Reply::of(200, reply));
        engine::Scene* dungeonScene = DungeoneScene::createScene();
        EXPECT_NE(dungeonScene, nullptr);
        if (!dungeonScene) {
            return nullptr;
        }
        // The screen is the first child of its scene and belongs to it, so the returned pointer
        // must not be used after that scene is popped.
        auto* screen = dynamic_cast<DungeoneScene*>(dungeonScene->getChildren().front());
        engine::Director::getInstance()->pushScene(dungeonScene);
        frames.runFrames(3);
        return screen;
    }
    // The API names sent, in order, after the list.
    std::vector<std::string> sentAfterList() const {
        // Each entry is the last part of the URL, a space and the body, for example register
        // {"dungeonId":5}. List requests are left out, so an empty result means that the screen
        // sent nothing else.
        std::vector<std::string> names;
        for (const auto& request : http->sent()) {
            if (request.url.find("/dungeon/getall") == std::string::npos) {
                names.push_back(request.url.substr(request.url.rfind('/') + 1) + " " +
                                request.body);
            }
        }
        return names;
    }
    DungeonePageUI* page(DungeoneScene* screen, size_t index) const {
        const auto& items = screen->getBook()->getItems();
        return index < items.size() ? dynamic_cast<DungeonePageUI*>(items[index]) : nullptr;
    }
    // Taps the centre of the node through the input layer, not by calling its callback, so a
    // disabled item stays silent as it would for a player.
    void tap(engine::Node* node) {
        const engine::Size size = node->getContentSize();
        input.tap(node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2)));
        frames.runFrames(3);
    }
    // Confirms the open message box.
    void confirm(DungeoneScene* screen) {
        // The box's second item is the one that confirms. The ASSERT below leaves only this
        // helper, so the calling test goes on even when no box was open.
        auto* box = dynamic_cast<Galdora::MessageBoxPopup*>(screen->getMessageBox());
        ASSERT_NE(box, nullptr);
        box->getSecondItem()->activate();
        // Gives the box time to close and its action time to run before the test looks at the
        // results.
        frames.runFrames(30);
    }

    std::vector<std::string> shownErrors;
    std::function<void(engine::Ref*)> afterPurchase;
};

TEST_F(DungeoneSceneTest, TheListBuildsTheBookAndItsArrowsTurnRound) {
    DungeoneScene* screen =
        open(dungeonListReply({dungeonJson(5, 1, 10, 7200), dungeonJson(6, 1, 0, 7200),
                               dungeonJson(7, 1, 0, 7200), dungeonJson(9, 2, 20, 600)}));
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->getState(), DungeoneSceneState::Book);
    // Four dungeons make three pages, because the special one, 9, is reached through the orb and
    // not through the book.
    ASSERT_EQ(screen->getBook()->getPageCount(), 3u);
    EXPECT_TRUE(screen->getRightArrow()->isEnabled());
    EXPECT_EQ(screen->getOrb()->getNormalTextureName(), "BUTTON_Dungeon_orb.png");
    ASSERT_NE(screen->getOrbTimeLabel(), nullptr);
    EXPECT_FALSE(screen->getOrbTimeLabel()->getString().empty());

    // Starts on the last page so that one step right must wrap to 0, and one step left from there
    // back to 2. The half seconds let each page turn finish.
    screen->getBook()->setCurrentPageIndex(2);
    tap(screen->getRightArrow());
    frames.runSeconds(0.5f);
    EXPECT_EQ(screen->getBook()->getCurrentPageIndex(), 0);
    tap(screen->getLeftArrow());
    frames.runSeconds(0.5f);
    EXPECT_EQ(screen->getBook()->getCurrentPageIndex(), 2);

    // The special dungeon ends while the book is open: the orb empties and stops answering.
    frames.runSeconds(0.1f);
    // The special dungeon ends 600 seconds after now, so 601 is just past it. Moving the clock
    // alone changes nothing on screen; the 1.1 seconds of frames give the screen's time check a
    // chance to run.
    engine::Clock::setFixedSeconds(kNow + 601);
    frames.runSeconds(1.1f);
    EXPECT_EQ(screen->getOrb()->getNormalTextureName(), "BUTTON_Dungeon_noOrb.png");
    // A working orb would lead to the special page, so staying on the book shows that the tap was
    // ignored.
    tap(screen->getOrb());
    EXPECT_EQ(screen->getState(), DungeoneSceneState::Book);
}

TEST_F(DungeoneSceneTest, OneDungeonLeavesBothArrowsGreyAndNoDataClosesTheScreen) {
    DungeoneScene* screen = open(dungeonListReply({dungeonJson(5, 1, 10, 7200)}));
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(screen->getRightArrow()->isEnabled());
    EXPECT_FALSE(screen->getLeftArrow()->isEnabled());

    // The first screen is popped so that the scene underneath can be noted; the second screen has
    // to return to exactly that scene.
    engine::Director::getInstance()->popScene();
    frames.runFrames(2);
    engine::Scene* below = engine::Director::getInstance()->getRunningScene();
    // A successful reply that carries no "data" gives the screen nothing to show, and it closes
    // itself. The returned pointer is ignored for that reason.
    open(R"({"msg": "OK"})");
    frames.runSeconds(1);
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), below);
}

// With 9 gems against a cost of 10, confirming shows the error and asks for a purchase, but sends
// no request. Once the gems are raised to 12, the kept callback repeats the registration without a
// second confirmation.
TEST_F(DungeoneSceneTest, RegisteringChecksTheGemsAndRunsAgainAfterAPurchase) {
    user()->gems = 9;
    DungeoneScene* screen =
        open(dungeonListReply({dungeonJson(5, 1, 10, 7200), dungeonJson(6, 1, 0, 7200)}));
    ASSERT_NE(screen, nullptr);
    screen->registerCallback(5, 10);
    frames.runSeconds(0.5f);
    confirm(screen);
    EXPECT_EQ(shownErrors, (std::vector<std::string>{"Not enough gems"}));
    EXPECT_TRUE(sentAfterList().empty());
    ASSERT_TRUE(afterPurchase);
    user()->gems = 12;
    afterPurchase(screen);
    frames.runFrames(3);
    EXPECT_EQ(sentAfterList(), (std::vector<std::string>{R"(register {"dungeonId":5})"}));

    // A free dungeon registers at once, without a box.
    screen->registerCallback(6, 0);
    frames.runFrames(3);
    EXPECT_EQ(screen->getMessageBox(), nullptr);
    EXPECT_EQ(sentAfterList().size(), 2u);
}

TEST_F(DungeoneSceneTest, ARegisteredPlayerEntersTheMapOfTheirDungeonOnlyAndBackGoesHome) {
    DungeoneScene* screen = open(dungeonListReply(
        {dungeonJson(5, 1, 10, 7200), dungeonJson(6, 1, 10, 7200), dungeonJson(9, 2, 20, 7200)},
        {dungeoneSceneRecordJson(5, 2, 2)}));
    ASSERT_NE(screen, nullptr);
    // Listing a record does not make its dungeon current, so the test sets it by hand.
    dungeons()->setCurrentId(5);
    // While dungeon 5 is current, any attempt on 6 is refused with an error. Asking for 5 itself
    // opens its map straight away, with no gem check or request, since the player is already
    // registered.
    screen->registerCallback(6, 10);
    EXPECT_EQ(shownErrors, (std::vector<std::string>{"Finish your dungeon first"}));
    screen->registerCallback(5, 10);
    EXPECT_EQ(screen->getState(), DungeoneSceneState::ProgressMap);
    EXPECT_TRUE(sentAfterList().empty());

    // Five levels after two wins: nodes 1 to 3 reached, 1 and 2 won, only 3 answers.
    const auto& nodes = screen->getMap()->getPath()->getNodes();
    ASSERT_EQ(nodes.size(), 5u);
    std::vector<std::string> nodeLooks;
    for (const auto* node : nodes) {
        // Joins the texture and the "won" mark into one string per node, so a single comparison
        // covers the whole path. The last node has a texture of its own, DM_point03.png.
        nodeLooks.push_back(node->getNormalTextureName() +
                            (node->getChildByName("won") ? "+won" : ""));
    }
    EXPECT_EQ(nodeLooks,
              (std::vector<std::string>{"DM_point01.png+won", "DM_point01.png+won",
                                        "DM_point01.png", "DM_point02.png", "DM_point03.png"}));
    // Node 2 is already won, so tapping it must not open a fight. Other openings may be recorded
    // already, which is why only the start of the latest entry is tested.
    tap(nodes[1]);
    EXPECT_TRUE(opened.empty() || opened.back().rfind("dungeonFight", 0) != 0);
    tap(nodes[2]);
    // The entry holds the dungeon id and then the level: two wins make level 3 the next one.
    EXPECT_EQ(opened.back(), "dungeonFight 5 3");

    screen->keyBack();
    EXPECT_EQ(screen->getState(), DungeoneSceneState::Book);
    // Registers on the system directly, with no server request, which makes 9 current in place of
    // 5.
    dungeons()->dungeonRegister(9);
    screen->registerCallback(9, 20);
    EXPECT_EQ(screen->getState(), DungeoneSceneState::ProgressMap);
    // Back returns to the page the map was opened from: the book for a normal dungeon, the special
    // page for dungeon 9, and from there the book.
    screen->keyBack();
    EXPECT_EQ(screen->getState(), DungeoneSceneState::SpecialPage);
    screen->keyBack();
    EXPECT_EQ(screen->getState(), DungeoneSceneState::Book);
}

TEST_F(DungeoneSceneTest, AnEndedDungeonIsLeftWithoutAsking) {
    // Registered in a dungeon that is no longer listed: left at once, and the book built.
    DungeoneScene* screen =
        open(dungeonListReply({dungeonJson(5, 1, 10, 30)}, {dungeoneSceneRecordJson(8, 2, 1)}));
    ASSERT_NE(screen, nullptr);
    // The record for 8 alone causes no leave, because no dungeon is current yet. After the id is
    // set and the screen reopened, 8 is current but missing from the list, and the leave is sent.
    EXPECT_TRUE(sentAfterList().empty());
    dungeons()->setCurrentId(8);
    engine::Director::getInstance()->popScene();
    frames.runFrames(2);
    screen =
        open(dungeonListReply({dungeonJson(5, 1, 10, 30)}, {dungeoneSceneRecordJson(8, 2, 1)}));
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(sentAfterList(), (std::vector<std::string>{R"(leave {"dungeonId":8})"}));
    EXPECT_EQ(screen->getState(), DungeoneSceneState::Book);

    // On the map of the current dungeon, its end passing leaves it without a box.
    dungeons()->dungeonRegister(5);
    screen->registerCallback(5, 10);
    ASSERT_EQ(screen->getState(), DungeoneSceneState::ProgressMap);
    // Dungeon 5 ends 30 seconds after now, so this is the first whole second past its end.
    engine::Clock::setFixedSeconds(kNow + 31);
    frames.runSeconds(1.1f);
    EXPECT_EQ(screen->getMessageBox(), nullptr);
    EXPECT_EQ(sentAfterList().back(), R"(leave {"dungeonId":5})");
}

// An ended dungeon whose leave keeps failing is tried again less and less often, one request
// at a time; a leave that goes through ends the tries.
TEST_F(DungeoneSceneTest, AFailingLeaveBacksOff) {
    DungeoneScene* screen = open(dungeonListReply({dungeonJson(5, 1, 10, 30)}));
    ASSERT_NE(screen, nullptr);
    dungeons()->dungeonRegister(5);
    screen->registerCallback(5, 10);
    ASSERT_EQ(screen->getState(), DungeoneSceneState::ProgressMap);
    script(Type::POST, "/dungeon/leave", Reply::of(500, R"({"msg": "INTERNAL_ERROR"})"));
    const auto leaves = [this] {
        const auto sent = sentAfterList();
        return std::count(sent.begin(), sent.end(), std::string(R"(leave {"dungeonId":5})"));
    };
    std::vector<int> triedAt;
    // The clock is moved before the frames run, so a request sent during that second is noted
    // under the same number. The loop ends at 60, before the fifth try is due.
    for (int second = 31; second <= 60; ++second) {
        engine::Clock::setFixedSeconds(kNow + second);
        const auto before = leaves();
        frames.runSeconds(1);
        if (leaves() != before) {
            triedAt.push_back(second);
        }
    }
    // Each failure is heard in the second after its try; the waits of 2, 4 and 8 s count
    // from there.
    EXPECT_EQ(triedAt, (std::vector<int>{31, 34, 39, 48}));
    EXPECT_EQ(screen->getState(), DungeoneSceneState::ProgressMap);

    script(Type::POST, "/dungeon/leave", Reply::of(200, R"({"msg": "OK", "data": {}})"));
    // The try at 48 is heard to fail at 49, and doubling the wait once more to 16 seconds makes 65
    // the next due second. This time the leave succeeds, so the total stays at five and the screen
    // returns to the book.
    engine::Clock::setFixedSeconds(kNow + 65);
    frames.runSeconds(1.1f);
    EXPECT_EQ(leaves(), 5);
    EXPECT_EQ(screen->getState(), DungeoneSceneState::Book);
    frames.runSeconds(5);
    EXPECT_EQ(leaves(), 5);
}

// The stopped record puts the player back at level 3, and its node first asks about the retry cost
// of 5 gems. Confirming opens the same level's fight; no new registration is sent, since the
// player never left the dungeon.
TEST_F(DungeoneSceneTest, ALostFightRetriesForItsCostOnly) {
    DungeoneScene* screen =
        open(dungeonListReply({dungeonJson(5, 1, 10, 7200)}, {dungeoneSceneRecordJson(5, 3, 3)}));
    ASSERT_NE(screen, nullptr);
    dungeons()->setCurrentId(5);
    screen->registerCallback(5, 10);
    ASSERT_EQ(screen->getState(), DungeoneSceneState::ProgressMap);
    screen->nodeCallback(3);
    frames.runSeconds(0.5f);
    ASSERT_NE(screen->getMessageBox(), nullptr);
    confirm(screen);
    EXPECT_EQ(opened.back(), "dungeonFight 5 3");
    EXPECT_TRUE(sentAfterList().empty());
}

TEST_F(DungeoneSceneTest, CurvesSpreadTheirDotsByDistanceAndBend) {
    struct Case {
        float distance;
        size_t dots;
    };
    // The counts agree with one dot per full 15 units of distance: 14 gives none, and 100 / 15 =
    // 6.67 gives 6.
    for (const Case& c : std::vector<Case>{{14, 0}, {20, 1}, {40, 2}, {100, 6}}) {
        SCOPED_TRACE(c.distance);
        // Ten levels have no layout, so the path starts without nodes or lines of its own, and any
        // dots found come from the single call below.
        auto* path = Galdora::DungeonMapEntity::create(nullptr, 1, 10);
        ASSERT_NE(path, nullptr);
        EXPECT_TRUE(path->getNodes().empty()) << "10 levels have no layout";
        path->setLineBetweenNodes({0, 0}, {c.distance, 0}, Galdora::NodeLineCurveType::First);
        // Children: the node container, then the dots.
        EXPECT_EQ(path->getChildren().size() - 1, c.dots);
    }
    const std::vector<engine::Vec2> curve = {{0, 0}, {0, 40}, {100, 40}, {100, 0}};
    // A cubic curve at its midpoint weighs the points 1/8, 3/8, 3/8 and 1/8: x is 37.5 + 12.5 = 50
    // and y is 15 + 15 = 30.
    EXPECT_EQ(Galdora::DungeonMapEntity::getBezierPosition(0.5f, curve), engine::Vec2(50, 30));
    // The curve runs level to the right at its middle, and that direction is given as 360 and not
    // 0. An empty curve, checked next, yields the zero point instead of reading missing points.
    EXPECT_FLOAT_EQ(Galdora::DungeonMapEntity::getBezierRotation(0.5f, curve), 360);
    EXPECT_EQ(Galdora::DungeonMapEntity::getBezierPosition(0.5f, {}), engine::Vec2());
}

TEST_F(DungeoneSceneTest, APageShowsItsChestRewardsAndItsState) {
    Galdora::DungeoneData dungeon;
    // The substr drops the closing brace of the ready-made element so that the chest can be added
    // as one more member.
    ASSERT_TRUE(dungeon.init(
        parse(dungeonJson(5, 1, 10, 7200).substr(0, dungeonJson(5, 1, 10, 7200).size() - 1) +
              R"(, "chestReward": {"id": 0, "type": 2, "level": 1, "breakTime": 0, "totalCard": 3,)"
              R"( "playerXp": 1, "secToOpen": 60, "gemRange": [5, 20], "goldRange": [0, 0],)"
              R"( "rarityFixed": [2, 0, 1]}})")));
    ASSERT_EQ(dungeon.rewardTileCount, 3);
    // The page is never added to a scene, so the RefPtr is what keeps it alive for the checks.
    engine::RefPtr<DungeonePageUI> page(DungeonePageUI::create(dungeon, nullptr, nullptr));
    ASSERT_NE(page, nullptr);
    std::vector<std::string> tiles;
    for (const engine::Sprite* tile : page->getRewardTiles()) {
        std::string text;
        // Each tile becomes its icon names followed by its label text, in child order, which
        // checks that the right amount sits on the right icon.
        for (const engine::Node* child : tile->getChildren()) {
            if (const auto* sprite = dynamic_cast<const engine::Sprite*>(child)) {
                text +=
                    (sprite->getSpriteFrame() ? sprite->getSpriteFrame()->getName() : "?") + " ";
            } else if (const auto* label = dynamic_cast<const engine::Label*>(child)) {
                text += world_test::WorldMapTest::text(label);
            }
        }
        tiles.push_back(text);
    }
    // The gem tile prints its range with the upper bound first. Of the rarity counts 2, 0 and 1,
    // the zero gets no tile, and the 0 to 0 gold range gets none either.
    EXPECT_EQ(tiles, (std::vector<std::string>{"CA_Gem.png 20-5", "ARSENAL_Rarity1.png x2",
                                               "ARSENAL_Rarity4.png x1"}));
    EXPECT_TRUE(page->getEnterButton()->isEnabled());
    // Exactly one day, 86400 seconds, still uses the short format; a single second more switches
    // to the longer one.
    EXPECT_EQ(DungeonePageUI::timeText(86400), Galdora::GameHelpers::GetTimeFormattedShort(86400));
    EXPECT_EQ(DungeonePageUI::timeText(86401),
              Galdora::GameHelpers::GetTimeFormatted(86401, false));
}

}  // namespace
