/*
 * Drives the fight entry screen through its callbacks and through taps, with scripted HTTP replies
 * in place of a server and screen openers replaced by small stubs. The usual path is to give the
 * player roosters, script a reply, open the entry over the test's scene, press fight and run
 * frames. The tests then read what was sent, which screens were opened and which scene is running.
 * The lists of requests and opened screens grow throughout a test, so loops clear or count them
 * per row. Rooster data is shared with the entry through the rooster store, so several tests check
 * whether the entry works on the stored rooster or on a copy.
 */
#include "game/fight/loader/fight_scene_loader.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/runtime/director.h"
#include "fight_loader_test.h"
#include "game/roosters/barracks/inventory_panel.h"
#include "game/roosters/rooster_services.h"
#include "game/roosters/training_system.h"

namespace {

using Galdora::FightSceneLoader;
using Galdora::GameType;
using Galdora::InventoryBottomPanel;
using Galdora::ScreenOpeners;
using Reply = engine::ScriptedHttpTransport::Reply;
using fight_test::loaderRoosterJson;

// Does not fit in 32 bits, so an id narrowed anywhere between the begin reply and the opener would
// change the expected hand-over text.
constexpr int64_t kFightSceneLoaderFightId = 9000000000123;
// The queue stub hands these three values to the entry. The fight id becomes the online begin
// body, the host goes to the session hook and the background type ends up as the argument of
// fightView.
constexpr int64_t kMatchedFightId = 777;
constexpr int64_t kHostUserId = 55;
constexpr int kBackgroundType = 3;
// The player's roosters.
constexpr int64_t kFightSceneLoaderRedRooster = 3000000001;
// Race 2, while the red rooster is race 1. Both ids lie above 2147483647 and would turn negative
// in a signed 32-bit field.
constexpr int64_t kFightSceneLoaderBlueRooster = 3000000002;
constexpr int64_t kFightSceneLoaderOpponent = 9001;
constexpr int64_t kSecondOpponent = 9002;

// Pastes its arguments in unchanged, so both must already be JSON text; passing "{}" gives a
// rooster that is present but has no members. Online begin data has four roosters and is written
// out by its own test row.
std::string fightSceneLoaderBeginData(const std::string& rooster, const std::string& opponent) {
    return R"({"rooster": )" + rooster + R"(, "opponentRooster": )" + opponent +
           R"(, "fightId": )" + std::to_string(kFightSceneLoaderFightId) + "}";
}

// Fixture for the entry's tests. Its openers really change the scene, so a hand-over also takes
// the entry off the screen, and its helpers open the entry and press fight.
class FightSceneLoaderTest : public fight_test::FightLoaderTest {
  protected:
    void SetUp() override {
        FightLoaderTest::SetUp();
        // The fight screens take over the way theirs will: a scene of their own.
        auto replace = [] {
            // An empty scene is enough: the tests need the entry to leave, which shows in the
            // running scene and in the gym armour being taken off again.
            engine::Director::getInstance()->replaceScene(engine::Scene::create());
        };
        ScreenOpeners& openers = ScreenOpeners::get();
        openers.fightScene.set([replace](GameType, int64_t) { replace(); });
        openers.patternTrainingScene.set([replace](GameType, int64_t) { replace(); });
        openers.fightView.set([replace](int) { replace(); });
        // Reports a match inside the call itself, so an online press goes on to the begin request
        // without any waiting in the queue.
        openers.onlineFightQueuePopup.set([](Galdora::LayerExtension*, int64_t, int64_t,
                                             std::function<void(int64_t, int64_t, int)> matched) {
            matched(kMatchedFightId, kHostUserId, kBackgroundType);
        });
    }
    // With the default of 0 the red rooster is free to fight; an end time after kNow makes it
    // count as training. Its items are armour 102 in slot 0, weapon 201 in slot 3 and consumable
    // 301 in slot 5, which later tests compare against.
    void giveTwoRoosters(int64_t redTrainingEnd = 0) {
        giveRoosters({loaderRoosterJson(kFightSceneLoaderRedRooster, 1, "Crimson",
                                        "[102, 0, 0, 201, 0, 301]", redTrainingEnd),
                      loaderRoosterJson(kFightSceneLoaderBlueRooster, 2, "Azure")});
        // The entry opens on the current rooster, so this is why the begin bodies carry the red
        // id. The roosters have to be given first.
        roosters()->setCurrentRooster(kFightSceneLoaderRedRooster);
    }
    // The entry pushed over the test's scene and entered.
    FightSceneLoader* open(engine::Scene* loaderScene) {
        // ASSERT_NE cannot be used here because it returns without a value. The failure is
        // recorded, null is returned, and the callers stop on their own ASSERT_NE.
        EXPECT_NE(loaderScene, nullptr);
        if (!loaderScene) {
            return nullptr;
        }
        // Pushed rather than replaced, so the test's scene stays underneath and is the one running
        // again when the entry pops itself.
        engine::Director::getInstance()->pushScene(loaderScene);
        frames.tick();
        auto found = engine::NodeQuery::findAllOf<FightSceneLoader>(loaderScene);
        return found.empty() ? nullptr : found.front();
    }
    // The id names the opponent: 8801 becomes robotRoosterId for a campaign fight and a clan fight
    // sends it as opponentId. Kinds that need no opponent up front leave it 0.
    FightSceneLoader* open(GameType gameType, int64_t id = 0) {
        return open(FightSceneLoader::createScene(gameType, id));
    }
    // Calls the panel's callback directly, so neither the button's position nor its enabled state
    // matters. No frame is run here; callers must run some before they look at the effects of a
    // reply.
    void pressFight(FightSceneLoader* loader) {
        loader->inventoryBottomPanelCallback(InventoryBottomPanel::kFightTag);
    }
};

TEST_F(FightSceneLoaderTest, EachKindSendsItsBeginBodyAndHandsOverAfterTheSlide) {
    giveTwoRoosters();
    std::vector<std::string> sessions;
    // Stands in for the online session start and notes the first rooster, the fight id and the
    // host it is given.
    Galdora::FightLoaderHooks::get().initiateOnlineFight =
        [&sessions](const rapidjson::Value& data, int64_t fightId, int64_t host) {
            sessions.push_back(std::to_string(data["firstRooster"]["id"].GetInt64()) + " " +
                               std::to_string(fightId) + " " + std::to_string(host));
            return true;
        };
    const std::string red = loaderRoosterJson(kFightSceneLoaderRedRooster, 1, "Crimson");
    const std::string blue = loaderRoosterJson(kFightSceneLoaderBlueRooster, 2, "Azure");
    const std::string opponent = loaderRoosterJson(kFightSceneLoaderOpponent, 3, "Robot");
    const std::string second = loaderRoosterJson(kSecondOpponent, 4, "Robot two");
    const std::string id = std::to_string(kFightSceneLoaderRedRooster);
    // One fight kind with the request it must send, the data it gets back and the opener call it
    // must end in. The first word of handOver is the opener's name, the rest its arguments.
    struct Case {
        GameType kind;
        int64_t opponentId;
        std::string path;
        std::string body;
        std::string data;
        std::string handOver;
    };
    const Case cases[] = {
        {GameType::Arena, 0, "/fight/arena/begin", R"({"roosterId":)" + id + "}",
         fightSceneLoaderBeginData(red, opponent),
         "fightScene 1 " + std::to_string(kFightSceneLoaderFightId)},
        {GameType::Campaign, 8801, "/fight/camp/begin",
         R"({"roosterId":)" + id + R"(,"robotRoosterId":8801})",
         fightSceneLoaderBeginData(red, opponent),
         "fightScene 4 " + std::to_string(kFightSceneLoaderFightId)},
        {GameType::Clan, 4400000000001, "/gdfight/clan/begin",
         R"({"roosterId":)" + id + R"(,"opponentId":4400000000001})",
         fightSceneLoaderBeginData(red, opponent),
         "fightScene 5 " + std::to_string(kFightSceneLoaderFightId)},
        {GameType::Online, 0, "/fight/online/begin", R"({"fightId":777})",
         R"({"fightId": 777, "firstRooster": )" + red + R"(, "secondRooster": )" + blue +
             R"(, "opponentFirstRooster": )" + opponent + R"(, "opponentSecondRooster": )" +
             second + "}",
         "fightView 3"},
        {GameType::Dungeon, 0, "/fight/dungeon/begin?lang=fa",
         R"({"roosterId":)" + id + R"(,"dungeonId":7,"level":3,"retry":true})",
         fightSceneLoaderBeginData(red, opponent),
         "fightScene 11 " + std::to_string(kFightSceneLoaderFightId)},
    };
    // Digits are races, read from the units upwards: 21 means race 1 first, then race 2. Both are
    // owned, so the online row gets past the pair check.
    storeOnlinePair(21);
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        opened.clear();
        script(c.path, Reply::of(200, ok(c.data)));
        // The list of sent requests is not cleared between rows, so each row counts from here.
        const size_t before = http->sent().size();
        // A dungeon fight is opened by dungeon and level instead of an opponent id; the 7 and 3
        // come back in the request body.
        FightSceneLoader* loader = c.kind == GameType::Dungeon
                                       ? open(FightSceneLoader::createSceneDungeonMode(7, 3))
                                       : open(c.kind, c.opponentId);
        ASSERT_NE(loader, nullptr);
        engine::Scene* loaderScene = running();
        pressFight(loader);
        frames.runFrames(3);
        ASSERT_EQ(http->sent().size(), before + 1);
        EXPECT_EQ(sent().back(), c.path + " " + c.body);

        // Both roosters now come from the begin reply, which is why the opponent is 9001 and not
        // the id the entry was opened with.
        EXPECT_EQ(roosters()->getPlayerRoosterData()->getId(), kFightSceneLoaderRedRooster);
        EXPECT_EQ(roosters()->getOpponentRoosterData()->getId(), kFightSceneLoaderOpponent);
        EXPECT_EQ(loader->getOpponentFightRoosterId(), kFightSceneLoaderOpponent);
        // After a successful begin a second press must not start another fight, so the flag and
        // the button are both off.
        EXPECT_FALSE(loader->getMayStart());
        EXPECT_FALSE(loader->getBottomPanel()->getButton()->isEnabled());
        ASSERT_NE(loader->getOpponentSkeleton(), nullptr);

        // Both slides, then 2 s.
        frames.runSeconds(2 * FightSceneLoader::kSlideSeconds + 1.9f);
        // The clock stands about 0.1 s short of the hand-over, so the entry must still be running.
        // The next 0.2 s cross that point.
        EXPECT_EQ(running(), loaderScene);
        EXPECT_TRUE(openedNamed(c.handOver.substr(0, c.handOver.find(' '))).empty());
        frames.runSeconds(0.2f);
        EXPECT_EQ(openedNamed(c.handOver.substr(0, c.handOver.find(' '))),
                  std::vector<std::string>{c.handOver});
        EXPECT_NE(running(), loaderScene);
    }
    // A single entry after five rows shows that only the online kind starts a session.
    EXPECT_EQ(sessions,
              std::vector<std::string>{std::to_string(kFightSceneLoaderRedRooster) + " 777 55"});
    // Set by the online row and still there after the dungeon row, whose data names just one
    // opponent.
    EXPECT_EQ(roosters()->getOpponentSecondRoosterData()->getId(), kSecondOpponent);
}

TEST_F(FightSceneLoaderTest, TheFightButtonOfTheBottomPanelStartsTheCampaignFight) {
    giveTwoRoosters();
    // The reply never arrives, so the checks see the entry between sending and being answered: the
    // chooser is already hidden.
    script("/fight/camp/begin", Reply::held());
    FightSceneLoader* loader = open(GameType::Campaign, 8801);
    ASSERT_NE(loader, nullptr);
    input.tap(onScreen(loader->getBottomPanel()->getButton()));
    frames.runFrames(2);
    EXPECT_EQ(sent(), std::vector<std::string>{"/fight/camp/begin {\"roosterId\":" +
                                               std::to_string(kFightSceneLoaderRedRooster) +
                                               ",\"robotRoosterId\":8801}"});
    EXPECT_FALSE(loader->getChooser()->isVisible());
}

TEST_F(FightSceneLoaderTest, PatternTrainingDressesTheGymArmourAndSendsNothing) {
    giveTwoRoosters();
    training()->setCurrentRoomId(1);
    Galdora::RoosterData* red = roosters()->getRoosterDataByRace(1);
    FightSceneLoader* loader = open(GameType::PatternTraining);
    ASSERT_NE(loader, nullptr);
    // Pointer equality: the entry dresses the stored rooster itself, not a copy, so its own items
    // have to be put back later.
    EXPECT_EQ(loader->getShownRooster(), red);
    // A copy of the items, needed because the rooster's own set changes again before the test
    // ends.
    const auto gym = red->getAssignedItems();
    EXPECT_NE(gym[0], 102) << "the gym armour is on";
    EXPECT_TRUE(gym[0] == 29911 || gym[0] == 29931 || gym[1] == 29911 || gym[1] == 29931 ||
                gym[2] == 29911 || gym[2] == 29931);

    pressFight(loader);
    // No frame has run since the press, so training hands over at once, with no request and no
    // slides.
    EXPECT_TRUE(http->sent().empty());
    ASSERT_NE(roosters()->getOpponentRoosterData(), nullptr);
    EXPECT_EQ(roosters()->getOpponentRoosterData()->getRace(), 1);
    EXPECT_EQ(roosters()->getPlayerRoosterData()->getAssignedItems(), gym)
        << "the fight rooster wears the gym armour";
    EXPECT_EQ(openedNamed("patternTrainingScene"),
              std::vector<std::string>{"patternTrainingScene 12 0"});
    // The opener asked for a new scene during the press. This frame lets the entry leave, and
    // leaving is what restores 102, 201 and 301.
    frames.tick();
    EXPECT_EQ(red->getAssignedItems(),
              (Galdora::RoosterData::AssignedItems{102, 0, 0, 201, 0, 301}))
        << "the rooster's own armour is back once the entry left";
}

TEST_F(FightSceneLoaderTest, ABeginReplyThatCannotBeUsedPopsTheScreen) {
    giveTwoRoosters();
    const std::string red = loaderRoosterJson(kFightSceneLoaderRedRooster, 1, "Crimson");
    const std::string opponent = loaderRoosterJson(kFightSceneLoaderOpponent, 3, "Robot");
    struct Case {
        const char* what;
        Reply reply;
    };
    // All rows must end alike, whether a member is missing, a rooster is empty or the status is
    // 500: back on the test's scene with no fight opened.
    const Case cases[] = {
        {"no fight id",
         Reply::of(200, ok(R"({"rooster": )" + red + R"(, "opponentRooster": )" + opponent + "}"))},
        {"no rooster",
         Reply::of(200, ok(R"({"opponentRooster": )" + opponent + R"(, "fightId": 5})"))},
        {"no opponent", Reply::of(200, ok(R"({"rooster": )" + red + R"(, "fightId": 5})"))},
        {"an unreadable rooster", Reply::of(200, ok(fightSceneLoaderBeginData("{}", opponent)))},
        {"no data", Reply::of(200, R"({"msg": "OK"})")},
        {"a failure", Reply::of(500, R"({"msg": "INTERNAL_ERROR"})")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        opened.clear();
        script("/fight/arena/begin", c.reply);
        FightSceneLoader* loader = open(GameType::Arena);
        ASSERT_NE(loader, nullptr);
        pressFight(loader);
        frames.runSeconds(1);
        EXPECT_EQ(running(), scene);
        // Runs on after the pop so that a hand-over timer left behind would have time to fire and
        // show up as an opened fightScene.
        frames.runSeconds(4);
        EXPECT_TRUE(openedNamed("fightScene").empty());
    }
}

TEST_F(FightSceneLoaderTest, ALogOutReplyToTheBeginPurgesTheRoostersOnlyOnceTheEntryHasLeft) {
    prepareLogOut();
    giveTwoRoosters();
    // The status is 200, so the log-out has to be recognised by its message. The entry can show a
    // stored rooster directly, as pattern training does, so the store must not be emptied under
    // it.
    script("/fight/arena/begin", Reply::of(200, R"({"msg": "LOGOUT"})"));
    FightSceneLoader* loader = open(GameType::Arena);
    ASSERT_NE(loader, nullptr);
    pressFight(loader);
    frames.runSeconds(2);
    expectLoggedOut();
    EXPECT_TRUE(openedNamed("fightScene").empty());
}

TEST_F(FightSceneLoaderTest, ARoosterInTrainingCannotFightOutsideTheGym) {
    // The training ends ten minutes after the test's present time.
    giveTwoRoosters(kNow + 600);
    FightSceneLoader* loader = open(GameType::Campaign, 8801);
    ASSERT_NE(loader, nullptr);
    pressFight(loader);
    frames.runFrames(2);
    EXPECT_EQ(errors, std::vector<std::string>{"This rooster is training"});
    EXPECT_TRUE(http->sent().empty());
    // The press is refused before anything begins, so the chooser stays up, whereas an accepted
    // press hides it.
    EXPECT_TRUE(loader->getChooser()->isVisible());
}

TEST_F(FightSceneLoaderTest, TheOnlineButtonSwitchesKindsAndThePairIsStored) {
    giveTwoRoosters();
    // With -1 online fights are open without a time limit, so the button is enabled and no
    // countdown label exists.
    user()->onlineFightEndTime = -1;
    FightSceneLoader* loader = open(GameType::Arena);
    ASSERT_NE(loader, nullptr);
    engine::ui::Button* button = loader->getOnlineButton();
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isEnabled());
    EXPECT_EQ(loader->getOnlineTimeLabel(), nullptr);

    input.tap(onScreen(button));
    // The same button serves both directions; its name and label change with the kind, so the
    // pointer stays usable for the second tap.
    EXPECT_EQ(loader->getGameType(), GameType::Online);
    EXPECT_EQ(button->getName(), FightSceneLoader::kOfflineButtonName);
    EXPECT_NE(loader->getOnlineLabel()->getDisplayText().find("Offline"), std::string::npos);
    EXPECT_TRUE(loader->getOnlineChooseLabel()->isVisible());
    ASSERT_NE(loader->getChooser()->getTickButton(2), nullptr);
    EXPECT_TRUE(loader->getChooser()->getTickButton(2)->isVisible());

    input.tap(onScreen(loader->getChooser()->getTickButton(2)));
    input.tap(onScreen(loader->getChooser()->getTickButton(1)));
    // The race ticked first becomes the units digit: 2, then 1, is stored as 12, which reads back
    // as the order 2, 1.
    EXPECT_EQ(storedOnlinePair(), 12);

    input.tap(onScreen(button));
    EXPECT_EQ(loader->getGameType(), GameType::Arena);
    EXPECT_EQ(button->getName(), FightSceneLoader::kOnlineButtonName);
    EXPECT_NE(loader->getOnlineLabel()->getDisplayText().find("Online"), std::string::npos);
    EXPECT_FALSE(loader->getChooser()->getTickButton(2)->isVisible());
}

TEST_F(FightSceneLoaderTest, AStoredPairWithARaceNoLongerOwnedOpensNoMatchmaking) {
    giveTwoRoosters();
    // Stands for races 1 and 3, but the player owns only 1 and 2. The press must stop before the
    // queue opens and leave the entry ready for another try.
    storeOnlinePair(31);
    FightSceneLoader* loader = open(GameType::Online);
    ASSERT_NE(loader, nullptr);
    pressFight(loader);
    frames.runSeconds(1);
    EXPECT_TRUE(openedNamed("onlineFightQueuePopup").empty());
    EXPECT_TRUE(http->sent().empty());
    EXPECT_TRUE(loader->getMayStart());
}

TEST_F(FightSceneLoaderTest, TheOnlineButtonFollowsTheOnlineFightEndTime) {
    giveTwoRoosters();
    struct Case {
        int64_t endTime;
        bool enabled;
        bool countdown;
    };
    // -1 means no limit, while 0 and other negative values switch the button off. An end already
    // past at opening leaves it on without a countdown; a future end shows one, and the button
    // goes off when that runs out.
    for (const Case& c : {Case{-1, true, false}, Case{0, false, false}, Case{-5, false, false},
                          Case{kNow - 10, true, false}, Case{kNow + 3, true, true}}) {
        SCOPED_TRACE(c.endTime);
        user()->onlineFightEndTime = c.endTime;
        FightSceneLoader* loader = open(GameType::Arena);
        ASSERT_NE(loader, nullptr);
        ASSERT_NE(loader->getOnlineButton(), nullptr);
        EXPECT_EQ(loader->getOnlineButton()->isEnabled(), c.enabled);
        EXPECT_EQ(loader->getOnlineTimeLabel() != nullptr, c.countdown);
        if (c.countdown) {
            // Four seconds take the clock past an end set three seconds ahead. The label is then
            // hidden but still exists.
            runSeconds(4);
            EXPECT_FALSE(loader->getOnlineButton()->isEnabled()) << "the time ran out";
            EXPECT_FALSE(loader->getOnlineTimeLabel()->isVisible());
        }
    }
}

TEST_F(FightSceneLoaderTest, EquipmentIsSavedOnlyWhenTheItemPanelChangedIt) {
    giveTwoRoosters();
    captureItemPanel();
    script("/game/equip",
           Reply::of(200, ok(loaderRoosterJson(kFightSceneLoaderRedRooster, 1, "Crimson",
                                               "[102, 0, 0, 0, 0, 301]"))));
    FightSceneLoader* loader = open(GameType::Arena);
    ASSERT_NE(loader, nullptr);

    loader->inventoryBottomPanelCallback(InventoryBottomPanel::kWeaponTag);
    ASSERT_NE(itemPanel.edited, nullptr);
    EXPECT_EQ(openedNamed("inventoryPanel").back(),
              "inventoryPanel object 3 object value value value 1");
    // While the panel is open the skeleton shows the rooster being edited, so item changes can be
    // seen before they are saved.
    EXPECT_EQ(loader->getPlayerSkeleton()->getRoosterData(), itemPanel.edited);
    // A second panel does not open over the first.
    loader->inventoryBottomPanelCallback(InventoryBottomPanel::kFirstArmorTag);
    EXPECT_EQ(openedNamed("inventoryPanel").size(), 1u);
    // Reports done with true although no item was touched. Nothing may be sent, so the entry has
    // to compare the items and not rely on the flag.
    itemPanel.done(true);
    itemPanel.close();
    frames.runFrames(2);
    EXPECT_TRUE(http->sent().empty()) << "nothing changed";
    EXPECT_EQ(loader->getPlayerSkeleton()->getRoosterData(), loader->getShownRooster());

    loader->inventoryBottomPanelCallback(InventoryBottomPanel::kFirstArmorTag);
    EXPECT_EQ(openedNamed("inventoryPanel").back(),
              "inventoryPanel object 0 object value value value 1");
    itemPanel.edited->unassignItem(Galdora::RoosterItemSlot::FirstWeapon);
    itemPanel.done(true);
    itemPanel.close();
    frames.runFrames(3);
    EXPECT_EQ(sent(), std::vector<std::string>{"/game/equip {\"roosterId\":" +
                                               std::to_string(kFightSceneLoaderRedRooster) +
                                               ",\"items\":[101,0,0,0,0,301]}"});
    // The stored rooster takes its items from the reply, where slot 3 is empty, so the weapon is
    // gone from the store as well.
    EXPECT_EQ(roosters()->getRoosterDataByRace(1)->getAssignedItemId(
                  Galdora::RoosterItemSlot::FirstWeapon),
              0)
        << "the reply's rooster is read";

    // A reply whose rooster does not read leaves the stored rooster whole.
    script("/game/equip", Reply::of(200, ok(R"({"roosterRace": 1, "name": 5})")));
    // Copies taken before the bad reply. Its race is valid but its name is a number, so a reader
    // that wrote members as it went would leave the rooster half changed.
    const auto before = roosters()->getRoosterDataByRace(1)->getAssignedItems();
    const std::string name = roosters()->getRoosterDataByRace(1)->getName();
    loader->inventoryBottomPanelCallback(InventoryBottomPanel::kConsumableTag);
    itemPanel.edited->unassignItem(Galdora::RoosterItemSlot::Consumable);
    itemPanel.done(true);
    itemPanel.close();
    frames.runFrames(3);
    // Two in total: the weapon change and this one. The unchanged panel sent none.
    EXPECT_EQ(http->sent().size(), 2u);
    EXPECT_EQ(roosters()->getRoosterDataByRace(1)->getAssignedItems(), before);
    EXPECT_EQ(roosters()->getRoosterDataByRace(1)->getName(), name);
    EXPECT_EQ(loader->getPlayerSkeleton()->getRoosterData(), loader->getShownRooster());
}

TEST_F(FightSceneLoaderTest, ADungeonFightTakesACopyWithOnlyTheConsumable) {
    giveTwoRoosters();
    FightSceneLoader* loader = open(FightSceneLoader::createSceneDungeonMode(7, 3));
    ASSERT_NE(loader, nullptr);
    EXPECT_EQ(loader->getGameType(), GameType::Dungeon);
    // Different objects, so emptying the armour and weapon slots for the dungeon cannot reach the
    // stored rooster, which still wears 102 below.
    EXPECT_NE(loader->getShownRooster(), roosters()->getRoosterDataByRace(1));
    EXPECT_EQ(loader->getShownRooster()->getAssignedItems(),
              (Galdora::RoosterData::AssignedItems{0, 0, 0, 0, 0, 301}));
    EXPECT_EQ(loader->getBottomPanel()->getPanelType(),
              InventoryBottomPanel::PanelType::DungeonFight);
    EXPECT_EQ(roosters()->getRoosterDataByRace(1)->getAssignedItemId(
                  Galdora::RoosterItemSlot::FirstArmor),
              102);

    // Switching rooster makes a fresh copy of the new one.
    loader->roosterCallback(2);
    EXPECT_EQ(loader->getShownRooster()->getRace(), 2);
    EXPECT_NE(loader->getShownRooster(), roosters()->getRoosterDataByRace(2));
    // The choice itself is kept in the store, even though the entry only shows a copy.
    EXPECT_EQ(roosters()->getCurrentRoosterId(), kFightSceneLoaderBlueRooster);
    frames.runFrames(2);
}

TEST_F(FightSceneLoaderTest, TheRealItemPanelOfADungeonFightOffersOnlyConsumables) {
    giveTwoRoosters();
    // Puts the real panel opener in place of the fixture's, so it must run before the press that
    // opens the panel.
    Galdora::RoosterServices::installScreenOpeners();
    FightSceneLoader* loader = open(FightSceneLoader::createSceneDungeonMode(7, 3));
    ASSERT_NE(loader, nullptr);
    loader->inventoryBottomPanelCallback(InventoryBottomPanel::kWeaponTag);
    frames.runSeconds(1);
    const auto panels = engine::NodeQuery::findAllOf<Galdora::InventoryPanel>(loader);
    ASSERT_EQ(panels.size(), 1u);
    Galdora::InventoryPanel* panel = panels.front();
    // The weapon button was pressed, yet the panel opens on the consumables, since a dungeon fight
    // lets the player change nothing else.
    EXPECT_EQ(panel->getCurrentTab(), Galdora::InventoryPanel::Consumable);
    // Relies on Consumable being numbered after the other item tabs, so that counting up to it
    // covers them.
    for (int tab = 0; tab < Galdora::InventoryPanel::Consumable; ++tab) {
        EXPECT_FALSE(panel->isTabEnable(tab)) << tab;
    }
    EXPECT_TRUE(loader->isInventoryOpen());
    EXPECT_EQ(loader->getPlayerSkeleton()->getRoosterData(), loader->getWorkingCopy());
}

// Needs no fixture, as both functions are static and work on digits alone. The order is read from
// the units, so 321 gives 1, 2, 3, but the position counts from the left: 3 is at 1 and 1 is at 3.
// Zero gives an empty order and a digit that does not occur gives -1.
TEST(FightSceneLoaderOrderTest, RoosterOrderDigits) {
    EXPECT_EQ(FightSceneLoader::getRoosterOrder(0), std::vector<int>{});
    EXPECT_EQ(FightSceneLoader::getRoosterOrder(321), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(FightSceneLoader::getCurrentRoosterPosition(321, 3), 1);
    EXPECT_EQ(FightSceneLoader::getCurrentRoosterPosition(321, 1), 3);
    EXPECT_EQ(FightSceneLoader::getCurrentRoosterPosition(321, 4), -1);
}

}  // namespace
