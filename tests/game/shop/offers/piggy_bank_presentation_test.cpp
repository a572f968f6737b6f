/*
 * Checks the animation that plays when gems go into the piggy bank: one cycle per gem, first on
 * the filling bank and, once that has no room left, on the full one. The bank manager takes the
 * gems as soon as the presentation is created and pushed, so the animation only illustrates a
 * result that already stands. After the last cycle both banks stop and shrink, and the
 * presentation removes itself from its owner. The tests step frames to just before and just after
 * each expected change.
 */
#include "game/shop/offers/piggy_bank_presentation.h"

#include <gtest/gtest.h>

#include <string>

#include "game/shop/offers/offers_test.h"

namespace {

using Galdora::PiggyBankPresentation;

// Level 1 holds 10 gems and breaks for an hour; every animation cycle lasts 0.5 s.
constexpr const char* kLevels = R"({"piggyBankInfo": {"1": [10, 60]}})";
constexpr float kCycle = 0.5f;
// Slack on either side of a checkpoint. It has to stay well under half a cycle, or a check would
// land in a neighbouring cycle.
constexpr float kMargin = 0.05f;

class PiggyBankPresentationTest : public offers_test::OffersTest {
  protected:
    void SetUp() override {
        OffersTest::SetUp();
        owner = Galdora::LayerExtension::create();
        scene->addChild(owner);
        frames.runFrames(1);
    }
    void TearDown() override {
        owner = nullptr;
        OffersTest::TearDown();
    }
    static void holdBank(int gems, bool breaking) {
        ASSERT_TRUE(piggyBank()->initConfig(parse(kLevels)));
        // The third value is the time the break ends, 0 for none. Ten minutes ahead is far beyond
        // the longest case, which plays 2.5 seconds, so no break ends during a test.
        ASSERT_TRUE(piggyBank()->initFromServer(
            parse(R"({"piggyBank": [1, )" + std::to_string(gems) + ", " +
                  std::to_string(breaking ? kNow + 600 : 0) + "]}")));
    }
    static std::string playing(const engine::SkeletonAnimation* bank) {
        const engine::TrackEntry* entry = bank->getCurrent(0);
        // A hidden bank gives an empty name even if its track still holds an animation, so the
        // tests compare what a player would see.
        return bank->isVisible() && entry ? entry->getAnimationName() : "";
    }

    Galdora::LayerExtension* owner = nullptr;
};

TEST_F(PiggyBankPresentationTest, OneCycleAGemThenTheBanksShrinkAndThePresentationLeaves) {
    struct Case {
        const char* name;
        int gemsInBank;
        bool breaking;
        int gemsShown;
        // The cycles of the filling bank before the full bank takes over; 0 for none.
        int fillingCycles;
        // Cycles of the full bank, one for each gem that found no room: 5 gems into a bank of 8
        // out of 10 give 2 filling cycles and 3 full ones.
        int fullCycles;
        int gemsAfter;
        bool breakingAfter;
    };
    const Case cases[] = {
        {"3 gems into room for 10", 0, false, 3, 3, 0, 3, false},
        {"5 gems into room for 2", 8, false, 5, 2, 3, 10, true},
        {"a bank already breaking takes no gem", 10, true, 2, 0, 2, 10, true},
        {"4 gems into room for exactly 4", 6, false, 4, 4, 0, 10, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        holdBank(c.gemsInBank, c.breaking);
        PiggyBankPresentation* presentation = PiggyBankPresentation::create(c.gemsShown);
        ASSERT_NE(presentation, nullptr);
        engine::RefPtr<PiggyBankPresentation> kept(presentation);
        owner->pushOverlay(presentation);
        // The gems go into the bank as the presentation starts.
        EXPECT_EQ(piggyBank()->getGems(), c.gemsAfter);
        EXPECT_EQ(piggyBank()->isBreaking(), c.breakingAfter);
        const std::string first = c.fillingCycles > 0 ? PiggyBankPresentation::kFillingAnimation
                                                      : PiggyBankPresentation::kFullAnimation;
        // The bank that is not playing adds an empty string, so the sum equals one name only if
        // exactly one bank plays.
        EXPECT_EQ(playing(presentation->getFillingBank()) + playing(presentation->getFullBank()),
                  first);

        float elapsed = 0;
        const auto runTo = [&](float time) {
            // Takes times counted from the start and runs just the difference. With a switch at
            // 1.0 s, the first call runs 0.95 s and the second 0.10 s.
            frames.runSeconds(time - elapsed);
            elapsed = time;
        };
        if (c.fillingCycles > 0 && c.fullCycles > 0) {
            const float switchTime = kCycle * static_cast<float>(c.fillingCycles);
            runTo(switchTime - kMargin);
            EXPECT_EQ(playing(presentation->getFillingBank()),
                      PiggyBankPresentation::kFillingAnimation);
            runTo(switchTime + kMargin);
            EXPECT_EQ(playing(presentation->getFillingBank()), "");
            EXPECT_EQ(playing(presentation->getFullBank()), PiggyBankPresentation::kFullAnimation);
        }
        const float end = kCycle * static_cast<float>(c.fillingCycles + c.fullCycles);
        runTo(end - kMargin);
        EXPECT_FALSE(presentation->isFinished());
        runTo(end + kMargin);
        EXPECT_TRUE(presentation->isFinished());
        // The last picture is the full bank once the gems filled it.
        EXPECT_EQ(presentation->getFullBank()->isVisible(), c.breakingAfter);
        // Both stop and shrink away; then the presentation leaves its owner.
        EXPECT_EQ(presentation->getFillingBank()->getCurrent(0), nullptr);
        EXPECT_EQ(presentation->getFullBank()->getCurrent(0), nullptr);
        frames.runSeconds(PiggyBankPresentation::kShrinkSeconds + kMargin);
        EXPECT_FLOAT_EQ(presentation->getFullBank()->getScale(), 0);
        // The owner has let go of the presentation by now; the RefPtr taken above keeps it
        // readable.
        EXPECT_EQ(presentation->getParent(), nullptr);
        piggyBank()->purge();
    }
}

TEST_F(PiggyBankPresentationTest, TheOpenerPutsThePresentationOverTheOwner) {
    holdBank(0, false);
    Galdora::ScreenOpeners::get().piggyBankPresentation(owner, 2);
    const auto shown = all<PiggyBankPresentation>(owner);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->getParent(), owner);
    EXPECT_EQ(shown[0]->getTouchMode(), Galdora::LayerExtension::ClaimNoTouches);
    EXPECT_EQ(piggyBank()->getGems(), 2);
}

}  // namespace
