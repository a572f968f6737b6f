// The small account dialogs: the nickname, the verification steps, gift and invitation codes,
// the social code and the share dialog. Requests go to a scripted server the test answers.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "account_test.h"
#include "engine/host/host_classes.h"
#include "engine/testing/node_query.h"
#include "game/account/gift_code_popups.h"
#include "game/account/migration_system.h"
#include "game/account/set_nickname_popup.h"
#include "game/account/social_code_popups.h"
#include "game/account/verify_user_info_popup.h"
#include "game/core/data/game_configs.h"
#include "game/core/services/analytics_service.h"
#include "game/core/services/user_system.h"
#include "game/core/ui/icon_label_pair.h"

namespace {

using engine::ui::Widget;
using Galdora::GiftCodeDonePopup;
using Galdora::GiftCodeEnterPopup;
using Galdora::InvitationCodeDonePopup;
using Galdora::InvitationCodeEnterPopup;
using Galdora::MigrationSystem;
using Galdora::SetNicknamePopup;
using Galdora::ShareGameOnFacebookPopup;
using Galdora::ShowSocialCodePopup;
using Galdora::UserSystem;
using Galdora::VerifyUserInfoPopup;
using VerificationType = VerifyUserInfoPopup::VerificationType;

// The tests call the touch handlers directly with the event that ends a touch.
const Widget::TouchEventType kEnded = Widget::TouchEventType::ENDED;

// Fixture for tests that push a dialog, fill its box, call its handler, answer the request by hand
// and then look at the stage, toasts and setting events. Requests, toasts and host calls are taken
// out as they are read, so a test that discards a take is clearing what earlier steps left behind.
class AccountDialogsTest : public account_test::AccountTest {
  protected:
    void SetUp() override {
        AccountTest::SetUp();
        // Destroyed before the start and again at the end, so that a confirmation status set by
        // one test does not reach the next.
        MigrationSystem::destroyInstance();
        start();
        listenForSettingEvents();
    }
    void TearDown() override {
        // The popups are released while the base fixture is still set up; left in the vector, they
        // would go only with the fixture object, after its TearDown.
        held.clear();
        MigrationSystem::destroyInstance();
        AccountTest::TearDown();
    }
    // Pushes the popup on the plain screen and lets it open; the test holds it, so that it can
    // be looked at after it closed.
    template <class T>
    T* push(T* popup) {
        // ASSERT cannot be used in a function that returns a value, so a null popup is recorded as
        // a failure and handed back as null.
        EXPECT_NE(popup, nullptr);
        if (popup) {
            // The reference is taken before the popup goes on the stage, so the pointer stays
            // usable even when a later step closes the popup.
            held.emplace_back(popup);
            root->pushPopup(popup);
            settle();
        }
        return popup;
    }
    std::vector<engine::RefPtr<engine::Node>> held;
    // Looks at the direct parent only: a closed popup has none, while a popup under a detached
    // parent would still count as on stage.
    static bool onStage(const engine::Node* node) { return node->getParent() != nullptr; }
    // The expected share text and share address are both built from this value, so those tests
    // follow the configuration instead of repeating it.
    static std::string storePage() {
        return Galdora::GameConfigs::getInstance()
            ->getConfigQuietly(ShowSocialCodePopup::kStorePageConfig)
            .asString();
    }
};

// --- Nickname --------------------------------------------------------------------------------

TEST_F(AccountDialogsTest, ANicknameIsSentWhenLongerThanThreeBytes) {
    struct Case {
        const char* name;
        bool sent;
    } cases[] = {
        {"abc", false},
        {"abcd", true},
        {"علی", true},  // three letters, six bytes
        {"عل", true},   // two letters, four bytes
    };
    // The limit counts UTF-8 bytes, not letters: "abc" has three and is refused, while the two
    // letters of "عل" take four and are sent.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* popup = push(SetNicknamePopup::create(root, false));
        ASSERT_NE(popup->getInputBox(), nullptr) << "the box is made when the popup has opened";
        popup->getInputBox()->setText(c.name);
        popup->confirmCallback(popup->getConfirmButton(), kEnded);
        if (c.sent) {
            EXPECT_EQ(takeRequests(),
                      std::vector<std::string>{std::string("/user/changename {\"newName\":\"") +
                                               c.name + "\"}"});
            EXPECT_TRUE(takeToasts().empty());
            // The request is answered with a failure so that none is left open for the next name;
            // the popup stays and is removed below.
            answer(500, "{}");
        } else {
            EXPECT_TRUE(takeRequests().empty());
            EXPECT_EQ(takeToasts(), std::vector<std::string>{"error The name is too short"});
        }
        popup->removeFromParent();
        frames.tick();
        // Drops the toasts the failed reply may have raised, which would otherwise be counted for
        // the next name.
        takeToasts();
    }
}

// A reply with data stores the typed name and closes the dialog, and event 0 is posted only when
// the dialog was not opened from the settings. A reply whose data is absent or null stores nothing
// and posts nothing: the first naming stays open, the one from the settings closes all the same.
TEST_F(AccountDialogsTest, ANicknameReplyStoresTheNameAndTellsTheSettingsOnlyFromTheMap) {
    struct Case {
        const char* reply;
        bool fromSettings;
        bool popped;
        bool event;
        bool stored;
    } cases[] = {
        {R"({"msg":"OK","data":{"wallet":[100,200,0,0,0]}})", false, true, true, true},
        {R"({"msg":"OK","data":{"wallet":[100,200,0,0,0]}})", true, true, false, true},
        {R"({"msg":"OK"})", false, false, false, false},
        {R"({"msg":"OK"})", true, true, false, false},
        {R"({"msg":"OK","data":null})", false, false, false, false},
        {R"({"msg":"OK","data":null})", true, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.reply) + (c.fromSettings ? " from settings" : " from the map"));
        // Emptied for each row, since a name stored by the row before would look like a success in
        // a row that must store nothing.
        UserSystem::getInstance()->name.clear();
        settingEvents.clear();
        auto* popup = push(SetNicknamePopup::create(root, c.fromSettings));
        // The analytics list keeps growing over the rows, so a new event is recognised by the
        // larger size and not by the last entry alone.
        const size_t designsBefore =
            Galdora::AnalyticsService::getInstance()->getDesignEvents().size();
        popup->getInputBox()->setText("Rooster King");
        popup->confirmCallback(popup->getConfirmButton(), kEnded);
        answer(200, c.reply);
        settle();
        EXPECT_EQ(!onStage(popup), c.popped);
        EXPECT_EQ(settingEvents, c.event ? std::vector<int>{0} : std::vector<int>{});
        EXPECT_EQ(UserSystem::getInstance()->name, c.stored ? "Rooster King" : "");
        const auto& designs = Galdora::AnalyticsService::getInstance()->getDesignEvents();
        // The size is compared first, which also keeps back() from being called on an empty list.
        EXPECT_EQ(designs.size() > designsBefore &&
                      designs.back().eventId == SetNicknamePopup::kNamedEvent,
                  c.stored);
        popup->removeFromParent();
        frames.tick();
    }
}

// The first naming has no back button and must not be left by the back key. The key is tried again
// after a 500 reply, because a failed request must not open a way out either.
TEST_F(AccountDialogsTest, TheBackKeyLeavesTheFirstNamingOpenBeforeAndAfterAFailure) {
    auto* popup = push(SetNicknamePopup::create(root, false));
    EXPECT_EQ(popup->getBackButton(), nullptr);
    input.backKey();
    settle();
    EXPECT_TRUE(onStage(popup));
    popup->getInputBox()->setText("abcd");
    popup->confirmCallback(popup->getConfirmButton(), kEnded);
    answer(500, "{}");
    input.backKey();
    settle();
    EXPECT_TRUE(onStage(popup));

    // The paid change has a back button and closes.
    auto* paid = push(SetNicknamePopup::create(root, true));
    // Fatal, because the button is passed to the close handler on the next line.
    ASSERT_NE(paid->getBackButton(), nullptr);
    paid->closeCallback(paid->getBackButton(), kEnded);
    settle();
    EXPECT_FALSE(onStage(paid));
}

// The first character must be a letter: "2fast" and "-a" are refused, though digits and the hyphen
// are accepted later in the name. This rule is separate from the length check on confirming, which
// sends "علی" although it is refused here.
TEST_F(AccountDialogsTest, TheNameRuleTakesAsciiLettersDigitsAndFewMarks) {
    // One name covers the accepted marks: underscore, hyphen, dot and space.
    EXPECT_TRUE(SetNicknamePopup::isValidUserName("Rooster_King-2.0 x"));
    for (const char* refused : {"", "2fast", "-a", "Ali!", "é", "علی"}) {
        EXPECT_FALSE(SetNicknamePopup::isValidUserName(refused)) << refused;
    }
    EXPECT_FALSE(SetNicknamePopup::isValidUserName(nullptr));
}

// --- Verification ----------------------------------------------------------------------------

TEST_F(AccountDialogsTest, TheEmailRuleWantsTheLastDotAfterTheLastAt) {
    struct Case {
        const char* address;
        bool valid;
    } cases[] = {
        {"a@b.c", true}, {"a@b.c.", false}, {"a.b@c", false}, {"@b.c", false},
        {"abc", false},  {"a@b@c.d", true}, {"1@b.co", true}, {"a@.", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(VerifyUserInfoPopup::isValidEmailAddress(c.address), c.valid) << c.address;
    }
}

TEST_F(AccountDialogsTest, EveryVerificationMovesTheStatusToBoth) {
    // status before: after an e-mail, after a number.
    const int table[4][3] = {{0, 1, 2}, {1, 1, 3}, {2, 3, 2}, {3, 3, 3}};
    // The rows equal a bitwise OR with 1 for an e-mail and 2 for a number: status 2 after an
    // e-mail gives 3, and status 1 after another e-mail stays 1. Confirming the same thing twice
    // therefore changes nothing.
    for (const auto& row : table) {
        EXPECT_EQ(VerifyUserInfoPopup::confirmedStatus(row[0], true), row[1]) << row[0];
        EXPECT_EQ(VerifyUserInfoPopup::confirmedStatus(row[0], false), row[2]) << row[0];
    }
}

TEST_F(AccountDialogsTest, EachVerificationStepChecksItsTextAndSendsItsBody) {
    struct Case {
        VerificationType type;
        const char* text;
        const char* gives;
    } cases[] = {
        {VerificationType::Email, "a", "error The text is not valid"},
        {VerificationType::Email, "a.b@c", "error The e-mail address is not valid"},
        {VerificationType::Email, "a@b.c",
         R"(/user/verification/send {"Token":"token-1","Value":"a@b.c","Type":0})"},
        {VerificationType::Number, "5", "error The text is not valid"},
        {VerificationType::Number, "0912",
         R"(/user/verification/send {"Token":"token-1","Value":"0912","Type":1})"},
        {VerificationType::EmailCode, "x", "error The text is not valid"},
        {VerificationType::EmailCode, "1234",
         R"(/user/verification/email {"Token":"token-1","Code":"1234"})"},
        {VerificationType::NumberCode, "1234",
         R"(/user/verification/number {"Token":"token-1","Code":"1234"})"},
    };
    // A one-character text is refused before the address rule is tried, so "a" gives the general
    // error and "a.b@c" the e-mail one. The two address steps share one request path and differ in
    // Type, while the two code steps have a path each.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto* popup = push(VerifyUserInfoPopup::create(c.type));
        ASSERT_NE(popup->getInputBox(), nullptr);
        popup->getInputBox()->setText(c.text);
        popup->confirmCallback(popup->getConfirmButton(), kEnded);
        // Toasts are read before the requests are answered, as a failed reply can raise its own.
        // Comparing the joined list with a single entry then proves that a refused text sends
        // nothing and an accepted one shows no error.
        std::vector<std::string> gives = takeToasts();
        for (const std::string& request : takeRequests()) {
            gives.push_back(request);
            answer(500, "{}");
        }
        takeToasts();
        EXPECT_EQ(gives, std::vector<std::string>{c.gives});
        popup->removeFromParent();
        frames.tick();
    }
}

TEST_F(AccountDialogsTest, AVerifiedCodeClosesBothStepsACancelledOneKeepsTheAddress) {
    auto* address = push(VerifyUserInfoPopup::create(VerificationType::Email));
    address->getInputBox()->setText("a@b.c");
    address->confirmCallback(address->getConfirmButton(), kEnded);
    answer(200, R"({"msg":"OK","data":{}})");
    settle();
    // The code steps above the address step.
    const auto codeSteps = [&] {
        // Both steps are the same class and the search includes the node it starts from, so the
        // address step itself has to be erased from the result.
        auto steps = engine::NodeQuery::findAllOf<VerifyUserInfoPopup>(address);
        std::erase(steps, address);
        return steps;
    };
    auto codes = codeSteps();
    // Fatal, because the first element is used right after.
    ASSERT_EQ(codes.size(), 1u);
    // Cancelled: the address step stays.
    codes[0]->closeCallback(nullptr, kEnded);
    settle();
    EXPECT_TRUE(onStage(address));
    EXPECT_TRUE(codeSteps().empty());

    // The address typed before is still in the box, so confirming again sends it without new
    // input.
    address->confirmCallback(address->getConfirmButton(), kEnded);
    answer(200, R"({"msg":"OK","data":{}})");
    settle();
    // Searched again because the second reply opens a new code step; the earlier pointer belongs
    // to the cancelled one, which the test does not hold.
    codes = codeSteps();
    ASSERT_EQ(codes.size(), 1u);
    codes[0]->getInputBox()->setText("1234");
    codes[0]->confirmCallback(codes[0]->getConfirmButton(), kEnded);
    // Clears what the earlier steps showed, so that the check below sees only the toast of the
    // verified code.
    takeToasts();
    answer(200, R"({"msg":"OK","data":{}})");
    settle();
    // The status after an e-mail in the table above, from 0 or from 1.
    EXPECT_EQ(MigrationSystem::getInstance()->confirmationStatus, 1);
    EXPECT_EQ(takeToasts(), std::vector<std::string>{"message 20 gems were added"});
    EXPECT_FALSE(onStage(address));
}

// --- Gift and invitation codes ---------------------------------------------------------------

TEST_F(AccountDialogsTest, AGiftCodeRedeemsAndPostsTheAmountsOrNothingWithoutData) {
    struct Case {
        const char* reply;
        std::vector<int> events;
        std::vector<int> gifts;
    } cases[] = {
        {R"({"msg":"OK","data":{"walletChange":[1,2,3,4,5]}})", {5}, {1, 2, 3, 4, 5}},
        // Short or odd amounts count 0 and throw nothing.
        {R"({"msg":"OK","data":{"walletChange":[7,8,9]}})", {5}, {7, 8, 9, 0, 0}},
        {R"({"msg":"OK","data":{"walletChange":[7,"8",null,2.5,1]}})", {5}, {7, 0, 0, 0, 1}},
        {R"({"msg":"OK","data":{}})", {5}, {}},
        {R"({"msg":"OK"})", {}, {}},
    };
    // The reply's data decides what is told: with walletChange, event 5 and five amounts; with
    // empty data, event 5 and no amounts; without data, neither. An entry that is not a whole
    // number counts 0 but keeps its place, so [7,"8",null,2.5,1] becomes 7, 0, 0, 0, 1. The dialog
    // closes in each of these rows.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        // Both records are emptied for each row, or the last row, which expects nothing, would see
        // the amounts and events of the rows before.
        settingEvents.clear();
        lastGiftList.clear();
        auto* popup = push(GiftCodeEnterPopup::create(root, "Gift code"));
        ASSERT_NE(popup->getInputBox(), nullptr);
        // Called while the box is still empty; the code is typed only afterwards.
        popup->codeRequest();
        EXPECT_TRUE(takeRequests().empty()) << "an empty code sends nothing";
        popup->getInputBox()->setText("GIFT-1");
        // Goes through the button found by its tag, so that the tag and its handler are covered as
        // well as the request.
        popup->buttonTouchCallback(
            engine::NodeQuery::findByTag(popup, GiftCodeEnterPopup::kSendTag), kEnded);
        EXPECT_EQ(takeRequests(), std::vector<std::string>{R"(/gift/use {"code":"GIFT-1"})"});
        answer(200, c.reply);
        settle();
        EXPECT_FALSE(onStage(popup));
        EXPECT_EQ(settingEvents, c.events);
        EXPECT_EQ(lastGiftList, c.gifts);
    }
}

TEST_F(AccountDialogsTest, AFailedGiftCodeKeepsTheDialog) {
    auto* popup = push(GiftCodeEnterPopup::create(root, "Gift code"));
    popup->getInputBox()->setText("GIFT-1");
    popup->codeRequest();
    answer(500, "{}");
    settle();
    // Unlike a 200 reply without data, which closes the dialog silently, a failure leaves it open
    // with the code box available for another try.
    EXPECT_TRUE(onStage(popup));
    EXPECT_TRUE(settingEvents.empty());
}

TEST_F(AccountDialogsTest, TheGiftListLaysFeathersInASecondColumn) {
    struct Case {
        std::vector<int> gifts;
        // (icon, x and y from the panel's centre) of each pair, in order.
        std::vector<std::tuple<std::string, float, float>> pairs;
    } cases[] = {
        {{0, 50, 0, 0, 0}, {{"CA_Gold.png", -10, -10}}},
        {{5, 50, 0, 0, 3},
         {{"CA_Gem.png", -45, 10}, {"CA_Gold.png", -45, -10}, {"DL_bronzeIcon.png", 20, 10}}},
        {{0, 0, 1, 0, 2}, {{"DL_goldIcon.png", 20, 10}, {"DL_bronzeIcon.png", 20, -10}}},
        {{0, 0, 0, 0, 0}, {}},
    };
    // Amounts of 0 get no pair. The gem and gold column stands at x -10 alone and moves to -45
    // when the feather column at 20 is filled. Gold keeps its lower row even without gems, while
    // feathers fill from the top: bronze is at y 10 alone and at -10 under the gold feather.
    for (const Case& c : cases) {
        auto* popup = push(GiftCodeDonePopup::create(root, "Congratulations", c.gifts));
        const engine::Size panel = popup->getPanel()->getContentSize();
        std::vector<std::tuple<std::string, float, float>> pairs;
        for (auto* pair : engine::NodeQuery::findAllOf<Galdora::IconLabelPair>(popup)) {
            // Positions are taken from the panel's centre, so the expected numbers do not depend
            // on the panel's size.
            pairs.emplace_back(pair->getIconName(), pair->getPositionX() - panel.width / 2,
                               pair->getPositionY() - panel.height / 2);
        }
        EXPECT_EQ(pairs, c.pairs);
        popup->removeFromParent();
        frames.tick();
    }
    // The icons belong to the five gift positions 0 to 4; an index on either side gives an empty
    // name.
    EXPECT_EQ(GiftCodeDonePopup::getIcon(5), "");
    EXPECT_EQ(GiftCodeDonePopup::getIcon(-1), "");
}

// One character is refused and two are enough. The reply carries no data, yet the dialog closes
// and posts event 1, where a gift code answered the same way posts nothing.
TEST_F(AccountDialogsTest, AnInvitationCodeIsCheckedSentAndAlwaysClosesWithItsEvent) {
    auto* popup = push(InvitationCodeEnterPopup::create(root, "Invite"));
    popup->getInputBox()->setText("A");
    popup->onConfirmClick();
    EXPECT_EQ(takeToasts(), std::vector<std::string>{"error The text is not valid"});
    EXPECT_TRUE(takeRequests().empty());
    popup->getInputBox()->setText("AB");
    popup->onConfirmClick();
    EXPECT_EQ(takeRequests(), std::vector<std::string>{R"(/user/socialcode/send {"Code":"AB"})"});
    answer(200, R"({"msg":"OK"})");
    settle();
    EXPECT_FALSE(onStage(popup));
    EXPECT_EQ(settingEvents, std::vector<int>{1});
}

TEST_F(AccountDialogsTest, InvitationSlotsShareThePanelWidth) {
    struct Case {
        int gems;
        int gold;
        int slots;
    } cases[] = {{0, 0, 0}, {5, 0, 1}, {5, 7, 2}};
    for (const Case& c : cases) {
        auto* popup =
            push(InvitationCodeDonePopup::create(root, "Congratulations", "Ali", c.gems, c.gold));
        const float width = popup->getPanel()->getContentSize().width;
        // The slots split the width into equal steps, rounded down: on a panel 301 wide, two slots
        // stand at 100 and 200. The 1 added to the count keeps the division defined when there is
        // no reward.
        const float step = std::floor(width / static_cast<float>(1 + c.slots));
        std::vector<float> xs;
        // Slots are recognised by node name, and the comparison below also needs them to be found
        // from left to right.
        for (engine::Node* slot : engine::NodeQuery::findAll(popup, [](const engine::Node* n) {
                 return n->getName() == InvitationCodeDonePopup::kRewardFieldName;
             })) {
            xs.push_back(slot->getPositionX());
            EXPECT_EQ(slot->getPositionY(), InvitationCodeDonePopup::kSlotY);
        }
        std::vector<float> expected;
        for (int i = 1; i <= c.slots; ++i) {
            expected.push_back(step * static_cast<float>(i));
        }
        // A reward of 0 takes no slot, so 5 gems and no gold leave a single slot in the middle.
        EXPECT_EQ(xs, expected) << c.gems << " gems, " << c.gold << " gold";
        popup->removeFromParent();
        frames.tick();
    }
}

// --- Social code and share -------------------------------------------------------------------

TEST_F(AccountDialogsTest, TheSocialCodeBarGrowsFromTheLeftAndSurvivesNoCapacity) {
    auto* popup = push(ShowSocialCodePopup::create(root, "Invite friends", "QX7", 3, 10));
    // The ratio is applied as the horizontal scale: 3 of 10 gives 0.3. With the anchor at the left
    // edge and x at 0, the scaled bar keeps its left end in place.
    EXPECT_FLOAT_EQ(popup->getBar()->getScaleX(), 0.3f);
    EXPECT_EQ(popup->getBar()->getAnchorPoint(), engine::Vec2::ANCHOR_MIDDLE_LEFT);
    EXPECT_EQ(popup->getBar()->getPositionX(), 0);
    EXPECT_EQ(popup->getProgressLabel()->getString(), " Invited 3 of 10 ");
    // The ratio is kept between 0 and 1: 12 of 10 gives 1 and -2 of 10 gives 0. A capacity of 0 or
    // less gives 0, where plain division would make 3 of 0 infinite.
    for (const auto& [used, capacity, ratio] : std::vector<std::tuple<int, int, float>>{
             {3, 0, 0}, {3, -1, 0}, {12, 10, 1}, {-2, 10, 0}}) {
        const float got = ShowSocialCodePopup::progressRatio(used, capacity);
        EXPECT_TRUE(std::isfinite(got));
        EXPECT_EQ(got, ratio) << used << " of " << capacity;
    }
}

TEST_F(AccountDialogsTest, TheShareTextReachesTheHostOnceAndTheDialogCloses) {
    auto* popup = push(ShowSocialCodePopup::create(root, "Invite friends", "QX7", 3, 10));
    // Discards the link calls made so far, so that the count below covers the share button alone.
    takeHostCalls(engine::PLATFORM_LINK_CLASS);
    popup->buttonTouchCallback(engine::NodeQuery::findByTag(popup, ShowSocialCodePopup::kShareTag),
                               kEnded);
    settle();
    const std::vector<std::string> calls = takeHostCalls(engine::PLATFORM_LINK_CLASS);
    // Fatal, because the first call is read next; exactly one call also shows that the tap does
    // not share twice.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], "openSendStringIntent Play Galdora with me! My code: QX7 " + storePage());
    EXPECT_FALSE(onStage(popup));

    auto* share = push(ShareGameOnFacebookPopup::create(root, "Share"));
    // The store page is encoded, so that a ? or & inside it stays part of the u parameter.
    EXPECT_EQ(ShareGameOnFacebookPopup::shareAddress(),
              "https://share.test/sharer?u=" + Galdora::GameHelpers::url_encode(storePage()));
    share->buttonTouchCallback(
        engine::NodeQuery::findByTag(share, ShareGameOnFacebookPopup::kShareTag), kEnded);
    settle();
    EXPECT_FALSE(onStage(share));
}

}  // namespace
