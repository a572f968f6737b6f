/*
 * Plays the easter egg game through its real screen, from picking an egg to returning to the shop.
 * A tap on an egg opens the price popup; saying yes sends a POST, and the queued reply either
 * opens the egg after a delay or gives it back. Answers therefore have to be queued before the yes
 * button is tapped. The fixture keeps a root scene under the game, and leaving is recognised by
 * that scene running again together with a recorded request for the shop. Time passes only through
 * the frames a test runs.
 */
#include "game/shop/easter_egg/easter_egg_scene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/storage/key_value_store.h"
#include "game/shop/custom_shop_cell.h"
#include "game/shop/easter_egg/easter_egg.h"
#include "game/shop/easter_egg/easter_egg_next_popup.h"
#include "game/shop/offers/offers_test.h"
#include "game/shop/please_buy_popup.h"
#include "game/world/tutorial/tutorial_panel.h"

namespace {

using Galdora::EasterEgg;
using Galdora::EasterEggNextPopup;
using Galdora::EasterEggScene;

constexpr const char* kPath = "/shop/easteregg";
// Six priced turns: gems, gems, gold, then gems again; three minutes of waiting.
constexpr const char* kPrices = "[[5, 2], [10, 2], [100, 3], [20, 2], [30, 2], [40, 2]]";
// Belongs to the 3 minutes passed to setEggPrices(): 3 × 60 = 180. The two have to change
// together.
constexpr int64_t kWaitSeconds = 180;
// At 60 frames a second this is about 3.58 s, a few frames more than the opening needs.
constexpr int kOpenedFrames = 215;  // the opened callback comes 3.5 s after the reply

// The data is pasted in as it stands, so it must be valid JSON itself, such as "{}" or "null".
std::string okReply(const std::string& data) {
    return R"({"msg":"OK","data":)" + data + "}";
}

class EasterEggSceneTest : public offers_test::OffersTest {
  protected:
    void SetUp() override {
        OffersTest::SetUp();
        // The shop the game opens when it ends is only recorded: the tests push their own
        // stand-in for the shop.
        Galdora::ScreenOpeners::get().shopScene.set([](int, int) {});
        // Prices and waiting time are in place before a test opens the game. A next time of 0
        // means that no wait is running.
        setEggPrices(kPrices, 3);
        user()->easterEggNextTime = 0;
        // The first-visit explanation was shown; one case asks for it again.
        engine::KeyValueStore::getInstance()->setBoolForKey(tutorialFlag(), true);
    }
    // The flag's name contains the player's id, so the explanation is remembered per player.
    std::string tutorialFlag() const {
        return EasterEggScene::kTutorialFlagPrefix + user()->playerIdText;
    }
    // The game pushed over a stand-in for the shop that opened it, its eggs grown in.
    EasterEggScene* openGame() {
        engine::Director::getInstance()->pushScene(engine::Scene::create());
        frames.runFrames(1);
        engine::Scene* game = EasterEggScene::scene();
        // The ASSERT macros only work in functions returning void, so this one reports the failure
        // and returns null. Callers check the result themselves.
        EXPECT_NE(game, nullptr);
        if (!game) {
            return nullptr;
        }
        engine::Director::getInstance()->pushScene(game);
        frames.runFrames(60);
        // scene() returns a wrapper; the game screen is its first child. The cast gives null if
        // that child is something else.
        return dynamic_cast<EasterEggScene*>(game->getChildren().front());
    }
    // Null when no price popup is open, which several tests use as the sign that nothing was
    // asked.
    EasterEggNextPopup* pricePopup() const { return first<EasterEggNextPopup>(); }
    // Picks the egg; the price popup opens.
    EasterEggNextPopup* pick(EasterEggScene* game, int egg) {
        // The egg number is a place on the tray and is independent of the turn: any unopened egg
        // can be picked at any turn.
        tap(game->getEggs()[static_cast<size_t>(egg)].get());
        frames.runFrames(40);
        return pricePopup();
    }
    // Picks the egg and says yes; the server answers with data and the egg opens.
    void playTurn(EasterEggScene* game, int egg, const std::string& data) {
        // The answer is queued before the pick, so it is ready when the yes button sends the
        // request. The turn must have a price and the player must be able to pay it, or no request
        // goes out.
        answerPost(kPath, okReply(data));
        EasterEggNextPopup* popup = pick(game, egg);
        // This leaves only the helper, not the calling test, which goes on with its own checks.
        ASSERT_NE(popup, nullptr);
        tap(popup->getYesButton());
        frames.runFrames(kOpenedFrames);
    }
    // The game left: both scenes popped and a new shop asked for on its category list.
    bool backInShop() const {
        if (engine::Director::getInstance()->getRunningScene() != scene) {
            return false;
        }
        for (const auto& call : openerCalls) {
            // Only the first shop request is looked at here. The tests pair this with
            // shopOpenings(), which counts them all and so notices a second one.
            if (call.name == "shopScene") {
                return call.arguments == std::vector<std::string>{"0", "0"};
            }
        }
        return false;
    }
    int shopOpenings() const {
        int count = 0;
        for (const auto& name : openerNames()) {
            count += name == "shopScene" ? 1 : 0;
        }
        return count;
    }
    // The file of the one picture on the card.
    static std::string pictureOf(const engine::Node* card) {
        // The names of all pictures are joined, so a second picture on the card would spoil the
        // comparison. Labels are skipped because they can pass the sprite cast too.
        std::string files;
        for (const auto* child : card->getChildren()) {
            const auto* sprite = dynamic_cast<const engine::Sprite*>(child);
            if (sprite && !dynamic_cast<const engine::Label*>(child) && sprite->getTexture()) {
                files += sprite->getTexture()->getFileName();
            }
        }
        return files;
    }
    static std::string animationOf(const EasterEgg* egg) {
        // Reads the animation on track 0; an empty text means that none is playing there.
        const engine::TrackEntry* entry = egg->getSkeleton()->getCurrent(0);
        return entry ? entry->getAnimationName() : "";
    }
};

TEST_F(EasterEggSceneTest, SixTurnsAgainstTheServerStartTheWaitingTimeAndCloseTwoSecondsLater) {
    // Taken before the game, because the replies add cards to whatever the player already has.
    const int spearCards = inventory()->getInvetoryItemData(kSpear)->getCards();
    EasterEggScene* game = openGame();
    ASSERT_NE(game, nullptr);
    // The first numbers of the pairs in kPrices, in the same order.
    const int prices[] = {5, 10, 100, 20, 30, 40};
    for (int turn = 0; turn < EasterEggScene::kEggCount; ++turn) {
        SCOPED_TRACE("turn " + std::to_string(turn));
        answerPost(kPath, okReply(R"({"cards": [[201, 2]]})"));
        EasterEggNextPopup* popup = pick(game, turn);
        ASSERT_NE(popup, nullptr);
        // The turn counts from zero and equals the number of eggs opened so far.
        EXPECT_EQ(popup->getTurn(), turn);
        EXPECT_EQ(popup->getCost(), prices[turn]);
        // While the question is open no other egg can be picked.
        for (const auto& egg : game->getEggs()) {
            EXPECT_FALSE(egg->isEnabled());
        }
        tap(popup->getYesButton());
        // The popup goes at once with the answer, well before the egg has opened.
        EXPECT_EQ(pricePopup(), nullptr);
        frames.runFrames(kOpenedFrames);
        EXPECT_EQ(game->getOpenedCount(), turn + 1);
        EXPECT_TRUE(game->getEggs()[static_cast<size_t>(turn)]->isOpened());
        // The new turn has to reach all eggs, as the next one picked may be any of them.
        for (const auto& egg : game->getEggs()) {
            EXPECT_EQ(egg->getTurn(), turn + 1);
        }
        if (turn == 0) {
            // An opened egg keeps its touches and asks nothing again.
            tap(game->getEggs()[0].get());
            frames.runFrames(40);
            EXPECT_EQ(pricePopup(), nullptr);
        }
    }
    std::vector<std::string> expected;
    // The request counts from one: the first turn, number 0, sends {"count":1}.
    for (int count = 1; count <= 6; ++count) {
        expected.push_back(std::string(kPath) + R"( {"count":)" + std::to_string(count) + "}");
    }
    EXPECT_EQ(sentRequests(), expected);
    // The sixth opening itself starts the wait, before the screen closes.
    EXPECT_EQ(user()->easterEggNextTime, kNow + kWaitSeconds);
    // Six replies of two cards each make 12.
    EXPECT_EQ(inventory()->getInvetoryItemData(kSpear)->getCards(), spearCards + 12);
    EXPECT_EQ(trackedNames(),
              (std::vector<std::string>{"shop_easterEggs_page_view", "first_egg", "second_egg",
                                        "third_egg", "forth_egg", "fifth_egg", "sixth_egg"}));

    // The screen stays two seconds after the last opening, then leaves for the shop.
    frames.runSeconds(1.9f);
    // At 60 frames a second the last turn already ran about 0.08 s past its opening. With 1.9 s
    // that makes 1.98 s, still under two; the next 0.2 s cross the limit.
    EXPECT_FALSE(backInShop());
    frames.runSeconds(0.2f);
    EXPECT_TRUE(backInShop());
    EXPECT_EQ(shopOpenings(), 1);
}

TEST_F(EasterEggSceneTest, AnOpeningShowsItsFirstRewardAndAddsEveryCard) {
    struct Case {
        const char* name;
        const char* data;
        // The reward card's picture and count; empty for no card.
        const char* picture;
        const char* count;
        int spearCards;
        int netCards;
    };
    // The card shows one reward, but the inventory receives each usable entry. In the second case
    // the entry [201] has no count, so the net behind it becomes the first reward shown.
    const Case cases[] = {
        {"two cards: the first shows, both are added", R"({"cards": [[201, 3], [30200, 2]]})",
         "item_icons/spear.pvr.ccz", "x3", 3, 2},
        {"a short card entry is left out", R"({"cards": [[201], [30200, 4]]})",
         "item_icons/net.pvr.ccz", "x4", 0, 4},
        {"gold shows under the first gold package", R"({"currency": [3, 250]})",
         "item_icons/gold.pvr.ccz", "x250", 0, 0},
        {"one currency number is no reward", R"({"currency": [250]})", "", "", 0, 0},
        {"no data at all", R"(null)", "", "", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Empties the inventory so that each case counts its cards from zero.
        inventory()->purge();
        EasterEggScene* game = openGame();
        ASSERT_NE(game, nullptr);
        playTurn(game, 0, c.data);
        const EasterEgg* egg = game->getEggs()[0].get();
        // An egg opens and uses up its turn even when the reply holds no reward.
        EXPECT_TRUE(egg->isOpened());
        EXPECT_EQ(game->getOpenedCount(), 1);
        const engine::Sprite* card = egg->getRewardCard();
        if (c.picture[0] == '\0') {
            EXPECT_EQ(card, nullptr);
        } else {
            ASSERT_NE(card, nullptr);
            EXPECT_FLOAT_EQ(card->getScale(), 1.5f);
            EXPECT_EQ(pictureOf(card), c.picture);
            EXPECT_TRUE(showsText(card, c.count));
        }
        const auto* spear = inventory()->getInvetoryItemData(kSpear);
        const auto* net = inventory()->getInvetoryItemData(kNet);
        // An item the player has no entry for gives null and counts as zero cards.
        EXPECT_EQ(spear ? spear->getCards() : 0, c.spearCards);
        EXPECT_EQ(net ? net->getCards() : 0, c.netCards);
        // The egg faded away and its shadow went.
        EXPECT_EQ(egg->getSkeleton()->getOpacity(), 0);
        EXPECT_FALSE(egg->getShadow()->isVisible());
        // The game is still on the stack after one turn, so the case removes it before the next
        // one opens its own.
        engine::Director::getInstance()->popToRootScene();
        frames.runFrames(2);
    }
}

TEST_F(EasterEggSceneTest, TheReplysWalletReachesThePlayerOnce) {
    EasterEggScene* game = openGame();
    ASSERT_NE(game, nullptr);
    playTurn(game, 2, R"({"wallet": [495, 1000, 0, 0, 0], "walletChange": [-5, 0, 0, 0, 0]})");
    // The wallet holds the new total. Applying the change of -5 on top of it would give 490.
    EXPECT_EQ(user()->gems, 495);
    EXPECT_FALSE(user()->resourceCollectRequested);
}

TEST_F(EasterEggSceneTest, DecliningLeavesForTheShopAndStartsTheWaitOnlyAfterAnOpening) {
    struct Case {
        const char* name;
        int turnsPlayed;
        bool byBackKey;
        bool waitStarts;
    };
    const Case cases[] = {
        {"no at the first turn", 0, false, false},
        {"back at the first turn", 0, true, false},
        {"no after two eggs", 2, false, true},
        {"back after one egg", 1, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one player and one call list, so the wait and the recorded shop request
        // of the case before must be cleared.
        user()->easterEggNextTime = 0;
        openerCalls.clear();
        EasterEggScene* game = openGame();
        ASSERT_NE(game, nullptr);
        for (int turn = 0; turn < c.turnsPlayed; ++turn) {
            playTurn(game, turn, "{}");
        }
        // At most two eggs, 0 and 1, have been opened by now, so egg 5 is still closed in each
        // case.
        EasterEggNextPopup* popup = pick(game, 5);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->getTurn(), c.turnsPlayed);
        if (c.byBackKey) {
            input.backKey();
            frames.runFrames(2);
        } else {
            tap(popup->getNoButton());
        }
        // Declining at the first turn leaves the free game available, as no egg was opened. After
        // one or more openings the full wait of 180 s begins.
        EXPECT_EQ(user()->easterEggNextTime, c.waitStarts ? kNow + kWaitSeconds : 0);
        EXPECT_TRUE(backInShop());
        EXPECT_EQ(shopOpenings(), 1);
    }
}

TEST_F(EasterEggSceneTest, BackOnTheScreenStartsNoWaitingTimeEvenAfterOpenings) {
    EasterEggScene* game = openGame();
    ASSERT_NE(game, nullptr);
    playTurn(game, 0, "{}");
    playTurn(game, 1, "{}");
    // No popup is open here, so the back key goes to the screen itself. Unlike declining a price,
    // this leaves the waiting time alone even with two eggs opened.
    input.backKey();
    frames.runFrames(2);
    EXPECT_EQ(user()->easterEggNextTime, 0);
    EXPECT_TRUE(backInShop());
    EXPECT_EQ(shopOpenings(), 1);
}

TEST_F(EasterEggSceneTest, AWaitingTimeReplyResetsTheEggAndReturnsToTheShopWithTheNewTime) {
    EasterEggScene* game = openGame();
    ASSERT_NE(game, nullptr);
    answerPost(kPath, R"({"msg":"INVALID_EASTER_EGG_NEXT_TIME","data":1503600})");
    EasterEggNextPopup* popup = pick(game, 1);
    ASSERT_NE(popup, nullptr);
    // This reference keeps the egg alive: the reply closes the game, and the egg is examined after
    // its screen has gone.
    engine::RefPtr<EasterEgg> egg = game->getEggs()[1];
    tap(popup->getYesButton());
    frames.runFrames(3);

    // The server's time is stored as it came, not worked out from the configured wait.
    EXPECT_EQ(user()->easterEggNextTime, 1503600);
    EXPECT_FALSE(egg->isChosen());
    EXPECT_FALSE(egg->isOpened());
    EXPECT_EQ(animationOf(egg.get()), EasterEgg::kStopAnimation);
    // The base failure handling ran: the request is over and the server's text was shown.
    EXPECT_EQ(egg->getPendingRequestCount(), 0u);
    EXPECT_EQ(errors, std::vector<std::string>{"The eggs are not ready yet"});
    EXPECT_TRUE(backInShop());
    EXPECT_EQ(shopOpenings(), 1);
}

TEST_F(EasterEggSceneTest, OtherFailuresGiveTheEggsBackForAnotherTry) {
    struct Case {
        const char* name;
        long status;
        const char* body;
    };
    // A waiting reply counts as one only with a number as its time. Without it, the reply is
    // handled like any other failure and the player stays in the game.
    const Case cases[] = {
        {"an unknown message", 200, R"({"msg":"NOT_NOW"})"},
        {"the waiting message without a time", 200, R"({"msg":"INVALID_EASTER_EGG_NEXT_TIME"})"},
        {"the waiting message with a text", 200,
         R"({"msg":"INVALID_EASTER_EGG_NEXT_TIME","data":"soon"})"},
        {"a server error", 500, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EasterEggScene* game = openGame();
        ASSERT_NE(game, nullptr);
        answerPost(kPath, c.body, c.status);
        EasterEggNextPopup* popup = pick(game, 3);
        ASSERT_NE(popup, nullptr);
        const EasterEgg* egg = game->getEggs()[3].get();
        tap(popup->getYesButton());
        frames.runFrames(3);
        EXPECT_FALSE(egg->isChosen());
        EXPECT_EQ(animationOf(egg), EasterEgg::kStopAnimation);
        EXPECT_EQ(egg->getPendingRequestCount(), 0u);
        EXPECT_EQ(user()->easterEggNextTime, 0);
        EXPECT_EQ(game->getOpenedCount(), 0);
        // The same egg can be picked again, for the same turn.
        popup = pick(game, 3);
        ASSERT_NE(popup, nullptr);
        // A failed request uses up no turn, so the second question is again for turn 0 and its
        // price.
        EXPECT_EQ(popup->getTurn(), 0);
        engine::Director::getInstance()->popToRootScene();
        frames.runFrames(2);
    }
}

TEST_F(EasterEggSceneTest, AnUnpricedTurnEndsTheGameWithTheWaitingTime) {
    // Replaces the fixture's price list before the game opens, so that only the first turn has a
    // price.
    setEggPrices("[[5, 2]]", 3);
    EasterEggScene* game = openGame();
    ASSERT_NE(game, nullptr);
    playTurn(game, 0, "{}");
    ASSERT_EQ(game->getOpenedCount(), 1);
    tap(game->getEggs()[1].get());
    frames.runFrames(2);
    // The second pick finds no price: no popup opens, the wait starts and the screen closes
    // without another request.
    EXPECT_EQ(pricePopup(), nullptr);
    EXPECT_EQ(user()->easterEggNextTime, kNow + kWaitSeconds);
    EXPECT_TRUE(backInShop());
    EXPECT_EQ(sentRequests().size(), 1u);
}

TEST_F(EasterEggSceneTest, TooLittleOfTheTurnsCurrencyOffersItAndSendsNothing) {
    struct Case {
        const char* name;
        int turnsPlayed;
        int gems;
        int gold;
        // The packages offered: gems or gold.
        int offeredSubType;
    };
    // Each case is one short in the currency of its turn, 4 of 5 gems or 99 of 100 gold, and has
    // plenty of the other. The offer must follow the missing currency.
    const Case cases[] = {
        {"a gem turn", 0, 4, 1000, Galdora::PleaseBuyPopup::kGemPackageSubType},
        {"a gold turn", 2, 500, 99, Galdora::PleaseBuyPopup::kGoldPackageSubType},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EasterEggScene* game = openGame();
        ASSERT_NE(game, nullptr);
        for (int turn = 0; turn < c.turnsPlayed; ++turn) {
            playTurn(game, turn, "{}");
        }
        const size_t sentBefore = sentRequests().size();
        // The wallet is lowered only after the earlier turns, which have to be affordable.
        user()->gems = c.gems;
        user()->gold = c.gold;
        EasterEggNextPopup* popup = pick(game, 5);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->getPriceLabel()->getTextColor().rgb(), engine::Color3B::GRAY);
        tap(popup->getYesButton());
        // The offer is a child of the price popup, found by its tag, so the question stays open
        // beneath it.
        auto* offer = dynamic_cast<Galdora::PleaseBuyPopup*>(
            popup->getChildByTag(EasterEggNextPopup::kBlockingChildTag));
        ASSERT_NE(offer, nullptr);
        ASSERT_FALSE(offer->getCells().empty());
        const auto* offered =
            Galdora::CustomShopCell::itemOfCard(offer->getCells()[0]->getItemCard());
        ASSERT_NE(offered, nullptr);
        EXPECT_EQ(offered->getSubType(), c.offeredSubType);
        EXPECT_EQ(sentRequests().size(), sentBefore);
        EXPECT_EQ(pricePopup(), popup);
        // The back key closes the offer, not the question.
        input.backKey();
        frames.runFrames(30);
        EXPECT_EQ(pricePopup(), popup);
        EXPECT_EQ(user()->easterEggNextTime, 0);
        // Refills the wallet for the next case, which plays two gem turns of its own before
        // lowering it again.
        user()->gems = 500;
        user()->gold = 1000;
        engine::Director::getInstance()->popToRootScene();
        frames.runFrames(2);
    }
}

TEST_F(EasterEggSceneTest, BuyingTheMissingGoldAsksAgainAndTheTurnGoesOn) {
    EasterEggScene* game = openGame();
    ASSERT_NE(game, nullptr);
    playTurn(game, 0, "{}");
    playTurn(game, 1, "{}");
    // One gold short of the third turn's price of 100.
    user()->gold = 99;
    // Both answers are queued now because the purchase and the egg request follow each other
    // without another step by the test. They are told apart by their paths.
    answerPost(kPath, okReply(R"({"currency": [3, 40]})"));
    answerPost(
        "/shop/buy",
        okReply(R"({"wallet": [490, 1099, 0, 0, 0], "walletChange": [-10, 1000, 0, 0, 0]})"));
    EasterEggNextPopup* popup = pick(game, 2);
    ASSERT_NE(popup, nullptr);
    tap(popup->getYesButton());
    frames.runFrames(30);
    auto* offer = dynamic_cast<Galdora::PleaseBuyPopup*>(
        popup->getChildByTag(EasterEggNextPopup::kBlockingChildTag));
    ASSERT_NE(offer, nullptr);
    ASSERT_FALSE(offer->getCells().empty());
    // Only the offered item is tapped. Once the purchase succeeds, the turn continues without a
    // second yes.
    tap(offer->getCells()[0]->getItemCard());
    frames.runFrames(kOpenedFrames);

    // The total from the purchase reply: 99 + 1000 = 1099.
    EXPECT_EQ(user()->gold, 1099);
    EXPECT_EQ(pricePopup(), nullptr);
    EXPECT_EQ(game->getOpenedCount(), 3);
    const std::vector<std::string> sent = sentRequests();
    ASSERT_GE(sent.size(), 2u);
    // rfind() with position 0 checks that the text starts with the path. The purchase must come
    // directly before the egg request, which counts 3 after two opened eggs.
    EXPECT_EQ(sent[sent.size() - 2].rfind("/shop/buy ", 0), 0u) << sent[sent.size() - 2];
    EXPECT_EQ(sent.back(), std::string(kPath) + R"( {"count":3})");
}

TEST_F(EasterEggSceneTest, AGameThatCannotBeMadePushesNoScene) {
    // Without the tray no screen is made, and no empty scene takes the player's back key.
    ASSERT_NE(EasterEggScene::create(), nullptr);
    // The screen could be made just before, so the null below comes from the removed frame and
    // from nothing else.
    engine::SpriteFrameCache::getInstance()->removeSpriteFrameByName(EasterEggScene::kTrayFrame);
    EXPECT_EQ(EasterEggScene::scene(), nullptr);
    const size_t scenes = engine::Director::getInstance()->getSceneStackSize();
    // The game's own opener must cope with the null as well: the stack keeps its size and the same
    // scene goes on running.
    Galdora::ScreenOpeners::get().easterEggScene();
    frames.runFrames(2);
    EXPECT_EQ(engine::Director::getInstance()->getSceneStackSize(), scenes);
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), scene);
}

TEST_F(EasterEggSceneTest, TheFirstVisitExplainsTheGameOnce) {
    // SetUp() marked the explanation as shown, so the mark is taken back before the game opens.
    engine::KeyValueStore::getInstance()->setBoolForKey(tutorialFlag(), false);
    EasterEggScene* game = openGame();
    ASSERT_NE(game, nullptr);
    ASSERT_TRUE(Galdora::TutorialPanel::hasInstance());
    Galdora::TutorialPanel* panel = Galdora::TutorialPanel::getInstance();
    EXPECT_EQ(panel->getParent(), game);
    EXPECT_EQ(panel->getTextKey(), EasterEggScene::kTutorialKey);
    // The flag is already set while the panel is still open. The default of false makes a missing
    // key fail here.
    EXPECT_TRUE(engine::KeyValueStore::getInstance()->getBoolForKey(tutorialFlag(), false));
    // Leaving takes the panel away with the screen.
    game->popThis();
    frames.runFrames(2);
    // The panel outlives the screen, so it can still be asked for its parent. It is released by
    // the purge that follows, and the pointer must not be used after that.
    EXPECT_EQ(panel->getParent(), nullptr);
    Galdora::TutorialPanel::purge();
}

}  // namespace
