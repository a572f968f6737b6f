/*
 * Drives the rooster chooser through taps and checks its rows, glows, ticks and the pair of races
 * it stores. own() has to come before show(), since the chooser makes rows for the owned races
 * when it is built. Touched races arrive in `touched` through the callback, while ticks go into a
 * queue of at most two races that is kept under one integer key. Tests write that integer with
 * storeOnlinePair() before building a chooser, or read it with storedOnlinePair() after a tap.
 */
#include "game/fight/loader/fight_loader_choose_rooster.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fight_loader_test.h"
#include "game/core/screens/screen_openers.h"
#include "game/fight/fight_services.h"

namespace {

using fight_test::loaderRoosterJson;
using Galdora::FightLoaderChooseRooster;

class FightLoaderChooseRoosterTest : public fight_test::FightLoaderTest {
  protected:
    // The player owns a rooster of each given race.
    void own(const std::vector<int>& races) {
        for (int race : races) {
            // The id and the name are derived from the race, so they differ between races: race 3
            // becomes id 103, named "R3".
            giveRoosters({loaderRoosterJson(100 + race, race, "R" + std::to_string(race))});
        }
    }
    FightLoaderChooseRooster* show(bool detail) {
        FightLoaderChooseRooster* chooser =
            FightLoaderChooseRooster::create([this](int race) { touched.push_back(race); }, detail);
        // The ASSERT macros need a function returning void, so this one records the failure, skips
        // the set-up on null and leaves it to the caller to stop.
        EXPECT_NE(chooser, nullptr);
        if (chooser) {
            chooser->setPosition(engine::Vec2(90, 120));
            scene->addChild(chooser);
        }
        return chooser;
    }
    void tapTick(FightLoaderChooseRooster* chooser, int race) {
        input.tap(onScreen(chooser->getTickButton(race)));
    }
    // Each owned race's tick as "race:rank" ("race:-" without a tick), in race order.
    static std::string ticks(const FightLoaderChooseRooster* chooser) {
        // A race without a tick button is skipped, so with races 2 and 3 owned and 2 ticked the
        // text is "2:First 3:-". A rank shows up only when the button has both the tick and the
        // rank label.
        std::string text;
        for (int race = 1; race <= 4; ++race) {
            const engine::ui::Button* button = chooser->getTickButton(race);
            if (!button) {
                continue;
            }
            const engine::Node* rank =
                button->getChildByName(FightLoaderChooseRooster::kRankLabelName);
            const bool ticked = button->getChildByName(FightLoaderChooseRooster::kTickName);
            text += (text.empty() ? "" : " ") + std::to_string(race) + ":" +
                    (ticked && rank ? text_of(rank) : "-");
        }
        return text;
    }
    static std::string text_of(const engine::Node* label) {
        std::string value = label->getDisplayText();
        // Trims the spaces around the label's text so that the comparison does not depend on
        // padding; a text of spaces alone gives an empty string.
        const auto first = value.find_first_not_of(' ');
        const auto last = value.find_last_not_of(' ');
        return first == std::string::npos ? "" : value.substr(first, last - first + 1);
    }

    std::vector<int> touched;
};

TEST(FightLoaderChooseRoosterCodingTest, TheChosenRacesAreStoredAsDigitsFrontFirst) {
    using Queue = FightLoaderChooseRooster::RaceQueue;
    struct Case {
        int stored;
        Queue races;
    };
    // The front of the queue is the lowest digit: {2, 1, 4} is 2 + 1 x 10 + 4 x 100 = 412. Zero
    // and negative values decode to an empty queue.
    const Case cases[] = {
        {0, {}}, {-32, {}}, {3, {3}}, {32, {2, 3}}, {43, {3, 4}}, {412, {2, 1, 4}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FightLoaderChooseRooster::decodeRaces(c.stored), c.races) << c.stored;
        // A negative value cannot make the way back, because the empty queue it decodes to encodes
        // as 0.
        if (c.stored >= 0) {
            EXPECT_EQ(FightLoaderChooseRooster::encodeRaces(c.races), c.stored) << c.stored;
        }
    }
}

TEST_F(FightLoaderChooseRoosterTest, OnlyOwnedRacesGetRowsWithoutGaps) {
    own({1, 3});
    for (const bool detail : {false, true}) {
        FightLoaderChooseRooster* chooser = show(detail);
        ASSERT_NE(chooser, nullptr);
        EXPECT_EQ(chooser->getRow(2), nullptr);
        EXPECT_EQ(chooser->getRow(4), nullptr);
        ASSERT_NE(chooser->getRow(1), nullptr);
        ASSERT_NE(chooser->getRow(3), nullptr);
        // Places are given out by owned race, not by race number: race 3 sits 32 below race 1,
        // directly in the next place, although race 2 is missing.
        EXPECT_FLOAT_EQ(chooser->getRow(1)->getPositionY(), 113.3f) << detail;
        EXPECT_FLOAT_EQ(chooser->getRow(3)->getPositionY(), 81.3f) << detail;
        EXPECT_EQ(chooser->getTickButton(1) != nullptr, detail);
        EXPECT_FALSE(chooser->isTwoRoosterSelected());
        // Takes the chooser away before the next mode is shown, so that two of them never lie on
        // the same spot.
        chooser->removeFromParent();
    }
}

TEST_F(FightLoaderChooseRoosterTest, TouchingARaceMovesTheGlowOfTheModeAndReportsTheRace) {
    own({1, 2});
    struct Case {
        bool detail;
        const char* plain;
        const char* chosen;
    };
    const Case cases[] = {
        {false, "FSL_SelectedRooster.png", "FSL_SelectedRoosterBlue.png"},
        {true, "FSL_BackSelectedRooster.png", "FSL_BlueSelectedRooster.png"},
    };
    for (const Case& c : cases) {
        // Both modes run in one test and share the list, so the first mode's touches have to go.
        touched.clear();
        FightLoaderChooseRooster* chooser = show(c.detail);
        ASSERT_NE(chooser, nullptr);
        chooser->setSelectedGlow(2);
        // The shown race is reported again: the gym uses it to re-dress the rooster.
        input.tap(onScreen(chooser->getRow(2)) - engine::Vec2(c.detail ? 60 : 0, 0));
        input.tap(onScreen(chooser->getRow(1)) - engine::Vec2(c.detail ? 60 : 0, 0));
        EXPECT_EQ(touched, (std::vector<int>{2, 1})) << c.detail;
        EXPECT_EQ(chooser->getGlow(1)->getSpriteFrame()->getName(), c.chosen);
        EXPECT_EQ(chooser->getGlow(2)->getSpriteFrame()->getName(), c.plain);
        // No row belongs to race 7, so the request leaves the glow where the last touch put it, on
        // race 1.
        chooser->setSelectedGlow(7);
        EXPECT_EQ(chooser->getGlow(1)->getSpriteFrame()->getName(), c.chosen);
        chooser->removeFromParent();
    }
}

// The gym reaches the simple chooser through its opener: added to the given node with the
// shown race glowing, and a touch reports the race to the gym.
TEST_F(FightLoaderChooseRoosterTest, TheSimpleChooserOpenerAddsAChooserWithTheShownRaceGlowing) {
    own({1, 2});
    Galdora::FightServices::install();
    engine::Node* holder = engine::Node::create();
    // The same place that show() gives its chooser, here set on the holder because the opener
    // decides how the chooser is added.
    holder->setPosition(engine::Vec2(90, 120));
    scene->addChild(holder);
    Galdora::ScreenOpeners::get().simpleRoosterChooser(
        holder, 2, [this](int race) { touched.push_back(race); });
    ASSERT_EQ(holder->getChildrenCount(), 1u);
    auto* chooser = dynamic_cast<FightLoaderChooseRooster*>(holder->getChildren().front());
    ASSERT_NE(chooser, nullptr);
    EXPECT_FALSE(chooser->isDetail());
    EXPECT_EQ(chooser->getGlow(2)->getSpriteFrame()->getName(), "FSL_SelectedRoosterBlue.png");
    EXPECT_EQ(chooser->getGlow(1)->getSpriteFrame()->getName(), "FSL_SelectedRooster.png");
    input.tap(onScreen(chooser->getRow(1)));
    EXPECT_EQ(touched, std::vector<int>{1});
    // Without a node nothing is made.
    Galdora::ScreenOpeners::get().simpleRoosterChooser(nullptr, 1, [](int) {});
}

TEST_F(FightLoaderChooseRoosterTest, TicksQueueTwoRoostersAndKeepThePairStored) {
    own({1, 2, 3, 4});
    FightLoaderChooseRooster* chooser = show(true);
    ASSERT_NE(chooser, nullptr);
    EXPECT_EQ(ticks(chooser), "1:- 2:- 3:- 4:-");

    tapTick(chooser, 2);
    tapTick(chooser, 3);
    EXPECT_EQ(ticks(chooser), "1:- 2:First 3:Second 4:-");
    // Race 2 is first and race 3 second, so the stored value is 2 + 3 x 10 = 32.
    EXPECT_EQ(storedOnlinePair(), 32);
    EXPECT_TRUE(chooser->isTwoRoosterSelected());

    // A third tick drops the first choice.
    tapTick(chooser, 4);
    EXPECT_EQ(ticks(chooser), "1:- 2:- 3:First 4:Second");
    EXPECT_EQ(storedOnlinePair(), 43);

    // A new widget reads the stored pair back.
    chooser->removeFromParent();
    chooser = show(true);
    ASSERT_NE(chooser, nullptr);
    EXPECT_EQ(ticks(chooser), "1:- 2:- 3:First 4:Second");
    EXPECT_EQ(chooser->getChosenRaces(), (FightLoaderChooseRooster::RaceQueue{3, 4}));

    struct Case {
        int untick;
        const char* left;
        int stored;
    };
    // The cases build on each other: from {3, 4}, unticking 4 leaves {3}, stored as 3, and
    // unticking 3 then empties the queue, stored as 0.
    for (const Case& c : {Case{4, "1:- 2:- 3:First 4:-", 3}, Case{3, "1:- 2:- 3:- 4:-", 0}}) {
        tapTick(chooser, c.untick);
        EXPECT_EQ(ticks(chooser), c.left) << c.untick;
        EXPECT_EQ(storedOnlinePair(), c.stored) << c.untick;
    }
    // Unticking the first of a pair leaves the second as the first.
    tapTick(chooser, 2);
    tapTick(chooser, 3);
    tapTick(chooser, 2);
    EXPECT_EQ(ticks(chooser), "1:- 2:- 3:First 4:-");
    EXPECT_EQ(storedOnlinePair(), 3);
}

TEST_F(FightLoaderChooseRoosterTest, AStoredRaceThePlayerNoLongerOwnsIsDropped) {
    own({2, 3});
    // 42 decodes to {2, 4}. Race 4 is not owned, so race 2 remains alone and the chooser does not
    // count as having two selected.
    storeOnlinePair(42);
    FightLoaderChooseRooster* chooser = show(true);
    ASSERT_NE(chooser, nullptr);
    EXPECT_EQ(chooser->getChosenRaces(), (FightLoaderChooseRooster::RaceQueue{2}));
    EXPECT_FALSE(chooser->isTwoRoosterSelected());
    EXPECT_EQ(ticks(chooser), "2:First 3:-");
}

TEST_F(FightLoaderChooseRoosterTest, ATamperedStoredValueGivesATeamOfTwoAtMost) {
    own({2, 3});
    // The largest 32-bit integer mixes the owned races 2 and 3 with digits of other races,
    // 333332222 repeats both owned races many times, and 22 names one race twice.
    for (int stored : {2147483647, 333332222, 22}) {
        storeOnlinePair(stored);
        FightLoaderChooseRooster* chooser = show(true);
        ASSERT_NE(chooser, nullptr);
        EXPECT_LE(chooser->getChosenRaces().size(), 2u) << stored;
        // An empty queue encodes to 0, so a value above 0 shows that at least one race was kept.
        EXPECT_GT(FightLoaderChooseRooster::encodeRaces(chooser->getChosenRaces()), 0) << stored;
        chooser->removeFromParent();
    }
}

}  // namespace
