/*
 * Drives the daily login panel through its two rewards, the one for the day and the chain one for
 * repeated claims, by setting the login system's state and scripting the claim replies. Each test
 * sets the reward lists and the player's place first and then opens the panel, which builds its
 * grid and chain display from them. Closing is itself an action: popThis may claim or highlight
 * before it really closes, whereas pop just removes the panel. The login system is a singleton, so
 * state lives on between the cases of a loop and is set anew for each.
 */
#include "game/shop/claims/daily_login_panel.h"

#include <string>
#include <vector>

#include "claims_test.h"
#include "engine/scene/label.h"

namespace {

using claims_test::Reply;
using claims_test::Type;
using Galdora::DailyLoginPanel;
using Galdora::DailyLoginSystem;

// Daily rewards of gems 1, 2, 3, ... for `count` days.
std::string dailyRewards(int count) {
    // Keys count from 1 while positions and cells count from 0, so position 4 is the day under key
    // "5" with 5 gems.
    std::string json = "{";
    for (int i = 0; i < count; ++i) {
        json += (i ? ", " : "") + std::string("\"") + std::to_string(i + 1) + R"(": {"gem": )" +
                std::to_string(i + 1) + "}";
    }
    return json + "}";
}

// Puts the login system in a chosen state and reads the panel's chain texts.
class DailyLoginPanelTest : public claims_test::ClaimsTest {
  protected:
    // The two lists and the player's place: the next claim `claimIn` seconds from now
    // (negative: claimable).
    void setUpLogin(int position, int64_t claimIn, int multiplier, int iteration,
                    const std::string& chain = R"({"1": {"gold": 30, "iteration": 3}})",
                    int days = 30) {
        DailyLoginSystem* system = DailyLoginSystem::getInstance();
        system->initDailyRewards(parse(dailyRewards(days)));
        system->initDailyChainRewards(parse(chain), 0.25f);
        // The first pair is the day's position and the time of the next claim, the second the
        // chain's multiplier and iteration. A claimIn of -10 puts the claim time ten seconds in
        // the past, 3600 an hour ahead.
        system->setDailyLoginInfo(parse(R"({"dailyInteractions": [[)" + std::to_string(position) +
                                        ", " + std::to_string(kNow + claimIn) + "], [" +
                                        std::to_string(multiplier) + ", " +
                                        std::to_string(iteration) + "]]}"));
    }
    DailyLoginPanel* open() {
        DailyLoginPanel* panel = DailyLoginPanel::create();
        EXPECT_TRUE(push(panel));
        return panel;
    }
    static std::vector<std::string> bottomTexts(const DailyLoginPanel* panel) {
        std::vector<std::string> texts;
        for (const engine::Node* child : panel->getBottomPanel()->getChildren()) {
            // Only labels that are direct children count, in the order they were added, so the
            // tests can pick a text by its index.
            if (const auto* label = dynamic_cast<const engine::Label*>(child)) {
                texts.push_back(text(label));
            }
        }
        return texts;
    }
};

TEST_F(DailyLoginPanelTest, ClosingClaimsTheDayThenPointsAtAFullChainOnceThenCloses) {
    struct Case {
        const char* name;
        int64_t claimIn;
        int iteration;
        const char* chain;
        // What each of three closings does: 'c' sends the claim, 'h' highlights, 'x' closes.
        std::string steps;
    };
    // The chain counts as full at 3 claims of 3, and then the first closing highlights it and the
    // second closes. A reward without an amount has no icon to highlight, and one needing 0 claims
    // is never full, so both close at once.
    const Case cases[] = {
        {"claimable day", -10, 0, R"({"1": {"gold": 30, "iteration": 3}})", "c"},
        {"full chain", 3600, 3, R"({"1": {"gold": 30, "iteration": 3}})", "hx"},
        {"nothing to do", 3600, 1, R"({"1": {"gold": 30, "iteration": 3}})", "x"},
        {"full chain without icon", 3600, 3, R"({"1": {"iteration": 3}})", "x"},
        {"chain needing no claims", 3600, 0, R"({"1": {"gold": 30, "iteration": 0}})", "x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setUpLogin(4, c.claimIn, 0, c.iteration, c.chain);
        // With the claim's reply held, the panel stays open after sending, which lets the first
        // case check that sending does not close it.
        script(Type::POST, "/dailylogin/claim", Reply::held());
        // The transport keeps the requests of earlier cases, so each case counts from where it
        // began.
        const size_t sentBefore = http->sent().size();
        DailyLoginPanel* panel = open();
        ASSERT_NE(panel, nullptr);
        for (char step : c.steps) {
            panel->popThis();
            frames.runFrames(30);
            if (step == 'c') {
                ASSERT_EQ(http->sent().size(), sentBefore + 1);
                EXPECT_EQ(sentRequests().back(), "/dailylogin/claim {}");
                EXPECT_TRUE(isShown(panel));
            } else if (step == 'h') {
                EXPECT_TRUE(panel->isChainHighlighted());
                EXPECT_TRUE(panel->getGlowButton()->isVisible());
                EXPECT_TRUE(isShown(panel));
            } else {
                EXPECT_FALSE(isShown(panel));
                EXPECT_EQ(http->sent().size(), sentBefore);
            }
        }
        // The claimable case is still open here. It is removed with pop, because popThis is the
        // closing that goes through the claim.
        if (isShown(panel)) {
            panel->pop();
            frames.runFrames(2);
        }
    }
}

TEST_F(DailyLoginPanelTest, TheGridShowsThirtyDaysFromItsWindowAndMarksTheClaimableOne) {
    struct Case {
        int position;
        int days;
        int firstCell;
        int cells;
        int green;  // -1: none
    };
    // The grid holds at most thirty days. Position 31 of 45 moves the window to day 30 and leaves
    // 45 - 30 = 15 cells. Position 60 of 70 still shows the window from 30, so its day has no cell
    // and nothing is claimable, although the claim time has passed.
    const Case cases[] = {
        {4, 45, 0, 30, 4},
        {31, 45, 30, 15, 31},
        {60, 70, 30, 30, -1},
        {2, 20, 0, 20, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        setUpLogin(c.position, -10, 0, 0, R"({"1": {"gold": 30, "iteration": 3}})", c.days);
        DailyLoginPanel* panel = open();
        ASSERT_NE(panel, nullptr);
        int shown = 0;
        for (int i = 0; i < c.days; ++i) {
            // A day outside the window has no cell and gives null, so the count is the size of the
            // window.
            shown += panel->getCell(i) ? 1 : 0;
        }
        EXPECT_EQ(shown, c.cells);
        EXPECT_NE(panel->getCell(c.firstCell), nullptr);
        EXPECT_EQ(panel->isClaimableToday(), c.green >= 0);
        if (c.green >= 0) {
            ASSERT_NE(panel->getGreenBack(), nullptr);
            // The green back hangs in the claimable day's own cell, so its parent tells which day
            // is marked.
            EXPECT_EQ(panel->getGreenBack()->getParent(), panel->getCell(c.green));
            EXPECT_FALSE(panel->getClaimTick()->isVisible());
        }
        panel->pop();
        frames.runFrames(2);
    }
}

TEST_F(DailyLoginPanelTest, TheChainIsTheStepModuloTheListGrownByTheFactor) {
    // Three chain rewards, multiplier 4: the second (4 mod 3), 30 gold x (1 + 4 x 0.25) = 60.
    setUpLogin(4, 3600, 4, 1,
               R"({"1": {"gem": 5, "iteration": 2}, "2": {"gold": 30, "iteration": 3},)"
               R"( "3": {"gem": 9, "iteration": 4}})");
    DailyLoginPanel* panel = open();
    ASSERT_NE(panel, nullptr);
    // The factor shown is the multiplier plus one, so 4 reads x5; one of three claims is done,
    // which leaves two days.
    EXPECT_EQ(bottomTexts(panel),
              (std::vector<std::string>{"x5", "1/3", "2 more days to collect"}));
    frames.runSeconds(1);
    // Read after a second of frames: 1 of 3 claims is a third of the bar.
    EXPECT_FLOAT_EQ(panel->getProgressBar()->getPercentage(), 100.0f / 3);
    EXPECT_FALSE(panel->isChainFull());
}

TEST_F(DailyLoginPanelTest, AChainRewardOfNoIterationShowsAnEmptyBarAndCannotBeClaimed) {
    // Zero claims of zero needed is the edge case: a plain comparison would call it full, and the
    // share done would be a division by zero.
    setUpLogin(4, 3600, 0, 0, R"({"1": {"gold": 30, "iteration": 0}})");
    DailyLoginPanel* panel = open();
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->isChainFull());
    EXPECT_FLOAT_EQ(panel->getProgressBar()->getPercentage(), 0);
    EXPECT_FALSE(panel->getGlowButton()->isVisible());
}

TEST_F(DailyLoginPanelTest, ADailyClaimAppliesTheTimeAndTheChestAndClosesASecondLater) {
    setUpLogin(4, -10, 0, 0);
    // The reply's time becomes the next claim time, the wallet's first number the gems, and the
    // chest goes into a slot because no cards come with it.
    script(Type::POST, "/dailylogin/claim",
           Reply::of(200, R"({"msg": "OK", "data": {"time": 1600000, "wallet": [7, 8, 0, 0, 0],)"
                          R"( "chests": )" +
                              chestJson(31) + "}}"));
    DailyLoginPanel* panel = open();
    ASSERT_NE(panel, nullptr);
    panel->popThis();
    frames.runFrames(5);
    DailyLoginSystem* system = DailyLoginSystem::getInstance();
    EXPECT_EQ(system->getNextClaimTime(), 1600000);
    // The position moves from 4 to 5 on success; a failed claim leaves it where it is.
    EXPECT_EQ(system->getDailyLoginPosition(), 5);
    EXPECT_EQ(user()->gems, 7);
    EXPECT_NE(chests()->getChestById(31), nullptr);
    EXPECT_FALSE(panel->getGreenBack()->isVisible());
    EXPECT_TRUE(panel->getClaimTick()->isVisible());
    // Shortly after the reply the panel is still there with its tick showing, and only the longer
    // run below takes it past the closing delay.
    EXPECT_TRUE(isShown(panel));
    frames.runSeconds(1.5f);
    EXPECT_FALSE(isShown(panel));
}

TEST_F(DailyLoginPanelTest, AClaimWithCardsOpensTheChestOpeningInsteadOfAddingTheChest) {
    // A full chain whose reward is a chest: the daily claim highlights it, the chain claim's
    // cards go to the chest opening with the chain's chest type and no slot.
    setUpLogin(4, 3600, 0, 2, R"({"1": {"chest": 3, "iteration": 2}})");
    // The cards entry decides the path even when it is empty: its presence sends the chest to the
    // opening, so chest 32 from the same reply must not land in a slot as well.
    script(Type::POST, "/dailychain/claim?instant=true",
           Reply::of(200, R"({"msg": "OK", "data": {"chainInfo": [1, 0], "cards": [],)"
                          R"( "chests": )" +
                              chestJson(32) + "}}"));
    DailyLoginPanel* panel = open();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isChainFull());
    EXPECT_EQ(panel->getChainChestType(), 3);
    // The button's callback is called directly with the end of a touch, so the claim does not
    // depend on the highlight having been shown first.
    panel->chainClaimCallback(panel->getGlowButton(), engine::ui::Widget::TouchEventType::ENDED);
    frames.runFrames(5);
    // The 3 is the chest type of the chain reward and -1 stands for no slot.
    EXPECT_EQ(opened.back(), "chestOpeningScene value 3 -1");
    EXPECT_EQ(chests()->getChestById(32), nullptr);
    // chainInfo [1, 0] is the new multiplier and iteration: the label moves on to x2 and the chain
    // starts again from no claims.
    EXPECT_EQ(DailyLoginSystem::getInstance()->getChainMultiplier(), 1);
    EXPECT_EQ(DailyLoginSystem::getInstance()->getChainIteration(), 0);
    EXPECT_EQ(bottomTexts(panel)[0], "x2");
    EXPECT_FALSE(panel->isChainFull());
}

TEST_F(DailyLoginPanelTest, AFailedDailyClaimWaitsADayOnlyWhenTheServerAnswered) {
    struct Case {
        const char* name;
        Reply reply;
        int64_t nextClaim;
    };
    // A refusal moves the claim time a day on from the old one, not from now: kNow - 10 + 86400. A
    // lost connection leaves it in the past, so the day can still be claimed later.
    const Case cases[] = {
        {"refused", Reply::of(500, R"({"msg": "ERROR"})"), kNow - 10 + 86400},
        {"no connection", Reply::failure("could not connect"), kNow - 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setUpLogin(4, -10, 0, 0);
        script(Type::POST, "/dailylogin/claim", c.reply);
        DailyLoginPanel* panel = open();
        ASSERT_NE(panel, nullptr);
        panel->popThis();
        frames.runFrames(40);
        EXPECT_EQ(DailyLoginSystem::getInstance()->getNextClaimTime(), c.nextClaim);
        // Neither failure advances the position, so the day's reward is not skipped.
        EXPECT_EQ(DailyLoginSystem::getInstance()->getDailyLoginPosition(), 4);
        EXPECT_FALSE(isShown(panel));
    }
}

TEST_F(DailyLoginPanelTest, TheSwitchOffMeansNoPanel) {
    rapidjson::Document reply = fixture("base_info_config.json");
    rapidjson::Value& versions = reply["config"]["gameAccessVersion"];
    versions.SetArray();
    // The list starts at switch 48, so switch 72 is entry 24. Its 99 is above the client's version
    // and turns the panel off, while the other switches stay open at 1.
    for (int i = 48; i <= 88; ++i) {
        versions.PushBack(i == 72 ? 99 : 1, reply.GetAllocator());
    }
    ASSERT_TRUE(Galdora::GameConfigs::getInstance()->initFromServer(reply));
    // A day is claimable here, so the null panel comes from the switch and not from having nothing
    // to claim.
    setUpLogin(4, -10, 0, 0);
    EXPECT_EQ(DailyLoginPanel::create(), nullptr);
}

}  // namespace
