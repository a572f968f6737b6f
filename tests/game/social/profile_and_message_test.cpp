// Another player's profile fetched by id, and the compose popup of a private or clan message.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/ref_ptr.h"
#include "game/core/data/core_hooks.h"
#include "game/core/screens/screen_openers.h"
#include "game/core/services/analytics_wrapper.h"
#include "game/core/services/attribution_service.h"
#include "game/roosters/drawing/rooster_skeleton.h"
#include "game/social/add_friend_by_code_popup.h"
#include "game/social/public_profile_scene.h"
#include "game/social/public_profile_scene_new.h"
#include "game/social/send_message_popup.h"
#include "game/social/social_screen_test.h"

namespace {

using Galdora::GameType;
using Galdora::PublicProfileSceneNew;
using Galdora::SendMessagePopup;
using screen_test::Reply;
using screen_test::Type;
using social_test::roosterJson;

// Wider than 32 bits, so an id cut short on its way into a request body would not match the
// expected text.
constexpr int64_t kOtherPlayer = 4'200'000'000'999;

// Opens the fetched profile on a scripted reply. The tests then read its labels, menus and the
// requests it sent.
class ProfileTest : public social_test::SocialScreenTest {
  protected:
    // The reply is scripted before the scene is created, so it is ready when the profile asks. The
    // data is pasted into the reply as it stands and must be valid JSON text. The null check is an
    // EXPECT because gtest's ASSERT macros cannot be used in a function that returns a value.
    PublicProfileSceneNew* open(const std::string& data) {
        script(Type::POST, "/user/roostersibling",
               Reply::of(200, R"({"msg":"OK","data":)" + data + "}"));
        PublicProfileSceneNew* profile =
            PublicProfileSceneNew::create(GameType::Campaign, kOtherPlayer, "Rhea");
        EXPECT_NE(profile, nullptr);
        root->pushPopup(profile);
        frames.runFrames(3);
        return profile;
    }
    // Gives each level its own id, counted from 6001, and a name from R1 on, so a test can tell
    // which rooster is shown. Levels {4, 5, 6} give ids 6001 to 6003 named R1 to R3; no levels
    // give an empty roosters array.
    static std::string roostersOf(const std::vector<int>& levels) {
        std::string list;
        for (size_t i = 0; i < levels.size(); ++i) {
            list += (i ? "," : "") + roosterJson(6001 + static_cast<int64_t>(i),
                                                 static_cast<int>(i % 4) + 1, levels[i],
                                                 "R" + std::to_string(i + 1));
        }
        return R"({"name":"Rhea","crown":42,"roosters":[)" + list + "]}";
    }
    static std::string counter(PublicProfileSceneNew* profile) {
        std::string text = profile->getCounterLabel()->getString();
        // Spaces are dropped so that the comparison does not depend on the spacing in the label.
        std::erase(text, ' ');
        return text;
    }
};

TEST_F(ProfileTest, TheProfileIsFetchedByTheFullIdAndItsRoostersWrapAround) {
    PublicProfileSceneNew* profile = open(roostersOf({4, 5, 6}));
    ASSERT_EQ(sentRequests().size(), 1u);
    // The id travels as quoted text here, while the friend request further down sends it as a bare
    // number.
    EXPECT_EQ(sentRequests()[0], std::make_pair(std::string("/user/roostersibling"),
                                                std::string(R"({"playerId":"4200000000999"})")));
    ASSERT_EQ(profile->getRoosterCount(), 3);
    EXPECT_TRUE(profile->getArrowMenu()->isVisible());
    EXPECT_FALSE(profile->getFightItem()->isVisible()) << "the profile offers no fight";

    // Starting at 1/3, three steps forward give 2/3, 3/3 and, past the end, 1/3. One step back
    // from there wraps to 3/3.
    std::vector<std::string> seen = {counter(profile)};
    for (int i = 0; i < 3; ++i) {
        profile->showNextRooster();
        seen.push_back(counter(profile));
    }
    profile->showPreviousRooster();
    seen.push_back(counter(profile));
    EXPECT_EQ(seen, (std::vector<std::string>{"1/3", "2/3", "3/3", "1/3", "3/3"}));
    ASSERT_NE(profile->getSkeleton(), nullptr);
    // The drawn rooster must follow the counter: 3/3 is the third one, R3.
    EXPECT_EQ(profile->getSkeleton()->getRoosterData()->getName(), "R3");
}

TEST_F(ProfileTest, FewRoostersHideTheArrowsAndTheHighestLevelShowsItsIcon) {
    // The highest key in this table sets the top level, so 10 counts as the maximum and 4 does
    // not. It is loaded before any profile opens.
    roosters()->initRoosterLevelXp(parse(R"({"1":0,"2":100,"10":5000})"));
    struct Case {
        const char* name;
        std::string data;
        bool arrows;
        std::string counter;
        bool maxIcon;
    };
    // The icon depends on the rooster being shown, not on the whole list: with levels 10 and 2 the
    // first is on view, so the icon appears. Arrows need at least two roosters. An empty list
    // leaves the counter blank and draws no skeleton.
    const Case cases[] = {
        {"one rooster below the top", roostersOf({4}), false, "1/1", false},
        {"one rooster at the top", roostersOf({10}), false, "1/1", true},
        {"two roosters", roostersOf({10, 2}), true, "1/2", true},
        {"no roosters", roostersOf({}), false, "", false},
        {"no name", R"({"name":7,"crown":1,"roosters":[]})", false, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PublicProfileSceneNew* profile = open(c.data);
        ASSERT_NE(profile->getArrowMenu(), nullptr);
        EXPECT_EQ(profile->getArrowMenu()->isVisible(), c.arrows);
        EXPECT_EQ(counter(profile), c.counter);
        EXPECT_EQ(profile->getMaxLevelIcon()->isVisible(), c.maxIcon);
        // The icon takes the place of the level number, so exactly one of the two is visible, even
        // without roosters.
        EXPECT_EQ(profile->getLevelLabel()->isVisible(), !c.maxIcon);
        EXPECT_EQ(profile->getSkeleton() != nullptr, !c.counter.empty());
        // The name label depends on the fetched data: the row whose name is a number has no label,
        // although create was given a name.
        EXPECT_EQ(profile->getPlayerNameLabel() != nullptr,
                  c.data.find("Rhea") != std::string::npos);
        // Each row opens its own profile, so the old one leaves the stage and a frame passes
        // before the next reply is scripted.
        profile->removeFromParent();
        frames.tick();
    }
}

TEST_F(ProfileTest, AFailedFetchClosesTheProfile) {
    // Both replies have HTTP status 200. The first fails by its msg, the second because its data
    // is an array where the profile needs an object.
    for (const char* reply : {R"({"msg":"NOT_FOUND"})", R"({"msg":"OK","data":[]})"}) {
        SCOPED_TRACE(reply);
        script(Type::POST, "/user/roostersibling", Reply::of(200, reply));
        // Kept alive to look at after it left.
        engine::RefPtr<PublicProfileSceneNew> profile =
            PublicProfileSceneNew::create(GameType::Leaderboard, kOtherPlayer, "Rhea");
        ASSERT_NE(profile, nullptr);
        root->pushPopup(profile.get());
        // Runs long enough for the reply to arrive and the popup to leave the stage.
        frames.runSeconds(1.0f);
        EXPECT_FALSE(onStage(profile.get()));
    }
}

TEST_F(ProfileTest, AddFriendSendsTheFullIdOnceARoosterIsShown) {
    PublicProfileSceneNew* empty = open(roostersOf({}));
    empty->addFriendCallback();
    frames.runFrames(2);
    // The one request counted is the profile fetch itself.
    EXPECT_EQ(sentRequests().size(), 1u) << "nothing without a rooster";
    empty->removeFromParent();

    PublicProfileSceneNew* profile = open(roostersOf({3}));
    script(Type::POST, "/friend/request", Reply::of(200, R"({"msg":"OK","data":{}})"));
    profile->addFriendCallback();
    frames.runFrames(3);
    // Two profile fetches and one friend request make three, so the friend request sits at index
    // 2.
    ASSERT_EQ(sentRequests().size(), 3u);
    EXPECT_EQ(sentRequests()[2], std::make_pair(std::string("/friend/request"),
                                                std::string(R"({"FriendId":4200000000999})")));
    EXPECT_EQ(messages, std::vector<std::string>{"Friend request sent"});
    EXPECT_TRUE(onStage(profile));
}

// Opens the compose popup in its private or clan form, types through its edit box and checks the
// text, the requests and the recorded events.
class MessagePopupTest : public social_test::SocialScreenTest {
  protected:
    void SetUp() override {
        SocialScreenTest::SetUp();
        Galdora::AttributionService::getInstance()->start();
        // Maps the clan event to a short token, which is what the clan row below expects to find
        // in the recorded events.
        Galdora::AnalyticsWrapper::eventTokenTable = {{SendMessagePopup::kClanEvent, "smc"}};
    }
    // A clan message has no single receiver, so its id is 0. The frames that follow let the popup
    // finish opening before a test types into it.
    SendMessagePopup* open(bool clan) {
        SendMessagePopup* popup = clan ? SendMessagePopup::create(0, "Clan", true)
                                       : SendMessagePopup::create(kOtherPlayer, "Rhea", false);
        EXPECT_NE(popup, nullptr);
        root->pushPopup(popup);
        frames.runSeconds(0.6f);
        return popup;
    }
    static std::string counter(SendMessagePopup* popup) {
        std::string text = popup->getCounterLabel()->getString();
        std::erase(text, ' ');
        return text;
    }
    // Takes a string rather than a char, so that a letter of several bytes can be repeated whole.
    static std::string repeat(const std::string& piece, int times) {
        std::string text;
        for (int i = 0; i < times; ++i) {
            text += piece;
        }
        return text;
    }
};

TEST_F(MessagePopupTest, TheTextKeepsSeventyCharactersCountedAsCodePoints) {
    SendMessagePopup* popup = open(false);
    EXPECT_EQ(counter(popup), "0/70");
    struct Case {
        const char* name;
        std::string text;
        std::string kept;
        std::string counter;
    };
    // Seventy two-byte letters take 140 bytes and must all stay; a limit counted in bytes would
    // keep only 35 of them.
    const Case cases[] = {
        {"80 typed letters", repeat("a", 80), repeat("a", 70), "70/70"},
        {"70 two-byte letters", repeat("\xd8\xb4", 70), repeat("\xd8\xb4", 70), "70/70"},
        {"a short line", "hello", "hello", "5/70"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        popup->getEditBox()->beginEditing();
        // Typing replaces what the box held: the last row ends as "hello", not as the earlier text
        // with "hello" added.
        popup->getEditBox()->typeText(c.text);
        EXPECT_EQ(popup->getEditBox()->getText(), c.kept);
        EXPECT_EQ(counter(popup), c.counter);
    }
    // Pasted past the box's own limit: the popup cuts on a character boundary.
    popup->editBoxTextChanged(popup->getEditBox(), repeat("\xd8\xb4", 75));
    // Of 75 letters, or 150 bytes, the first 70 remain, which is 140 bytes with no letter split.
    EXPECT_EQ(popup->getEditBox()->getText(), repeat("\xd8\xb4", 70));
    EXPECT_EQ(counter(popup), "70/70");
    popup->clearCallback();
    EXPECT_EQ(popup->getEditBox()->getText(), "");
    EXPECT_EQ(counter(popup), "0/70");
}

TEST_F(MessagePopupTest, APrivateAndAClanMessageSendTheirOwnBodiesAndCloseWhenSent) {
    struct Case {
        bool clan;
        std::string path;
        std::string body;
        std::vector<Galdora::AttributionEvent> events;
    };
    // Bodies are compared as exact text, so key spelling and order count. Only the private body
    // names a receiver and a type. Recorded events are not cleared between rows, so the private
    // row, which expects none, has to run before the clan row.
    const Case cases[] = {
        {false,
         "/player/message/send",
         R"({"ReciverId":4200000000999,"Msg":"hi there","Type":1})",
         {}},
        {true, "/gdclan/message/send", R"({"message":"hi there"})", {{"smc", std::nullopt}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        messages.clear();
        // The list of sent requests grows over both rows, so each row counts from its own starting
        // point.
        const size_t before = http->sent().size();
        // The reference keeps the popup alive after it closes, so that the last stage check can
        // still look at it.
        engine::RefPtr<SendMessagePopup> popup = open(c.clan);
        popup->sendCallback();
        frames.runFrames(2);
        EXPECT_EQ(http->sent().size(), before) << "an empty box sends nothing";

        // The failure is told by msg alone, since the status is still 200.
        script(Type::POST, c.path, Reply::of(200, R"({"msg":"FAILED"})"));
        popup->getEditBox()->beginEditing();
        popup->getEditBox()->typeText("hi there");
        popup->sendCallback();
        frames.runSeconds(0.5f);
        ASSERT_EQ(sentRequests().size(), before + 1);
        EXPECT_EQ(sentRequests().back(), std::make_pair(c.path, c.body));
        EXPECT_TRUE(onStage(popup.get())) << "a failure keeps the popup";
        EXPECT_EQ(popup->getEditBox()->getText(), "hi there");

        script(Type::POST, c.path, Reply::of(200, R"({"msg":"OK","data":{}})"));
        // Sends again without typing, which works because the failed attempt left the text in the
        // box.
        popup->sendCallback();
        frames.runSeconds(1.0f);
        EXPECT_FALSE(onStage(popup.get()));
        // One message after two attempts: the failed one must not announce success.
        EXPECT_EQ(messages, std::vector<std::string>{"Message sent"});
        // The clan row holds a single event even though the message was tried twice.
        EXPECT_EQ(Galdora::AttributionService::getInstance()->getEvents(), c.events);
    }
}

}  // namespace

namespace {

using Galdora::AddFriendByCodePopup;
using Galdora::PublicProfileScene;

// Covers the profile that is handed its roosters instead of fetching them, and the popup that adds
// a friend by code. Fights are recorded here instead of opening a scene.
class OlderProfileTest : public social_test::SocialScreenTest {
  protected:
    void SetUp() override {
        SocialScreenTest::SetUp();
        // The player gets a rooster with an id unlike those on the profile, so the two cannot be
        // confused. A failed ASSERT in SetUp keeps the test body from running.
        ASSERT_TRUE(roosters()->addUserRoostersData(parse(roosterJson(5001, 1, 4, "Blaze"))));
        // Stands in for the fight scene and notes the arguments it would have been opened with.
        Galdora::ScreenOpeners::get().pvpScene.set(
            [this](GameType type, int parameter) { fights.emplace_back(type, parameter); });
    }
    PublicProfileScene* open(const std::string& roosters) {
        PublicProfileScene* profile =
            PublicProfileScene::create(parse(roosters), GameType::Leaderboard, "Rhea");
        EXPECT_NE(profile, nullptr);
        root->pushPopup(profile);
        frames.runFrames(2);
        return profile;
    }
    std::vector<std::pair<GameType, int>> fights;
};

TEST_F(OlderProfileTest, TheActionsAimAtTheShownRooster) {
    script(
        Type::POST, "/user/addfriendrooster",
        Reply::of(200, R"({"msg":"OK","Data":{"FriendId":100051,"Score":9,"UserName":"Rhea"}})"));
    PublicProfileScene* profile = open("[" + roosterJson(4'200'000'000'777, 3, 6, "Ember") + "," +
                                       roosterJson(4'200'000'000'778, 2, 2, "Gale") + "]");
    EXPECT_TRUE(profile->getArrowMenu()->isVisible());
    // Moves off the first rooster, so an action that still aimed at it would carry the id ending
    // in 777 instead of 778.
    profile->showNextRooster();
    EXPECT_EQ(profile->getShownRooster()->getName(), "Gale");

    profile->fightCallback();
    // The opener gets the game type passed to create and a 0. The opponent travels separately,
    // through the rooster system checked next.
    EXPECT_EQ(fights, (std::vector<std::pair<GameType, int>>{{GameType::Leaderboard, 0}}));
    EXPECT_EQ(roosters()->getOpponentRoosterData()->getId(), 4'200'000'000'778);

    profile->messageCallback();
    // The message popup is looked for beneath the profile, so it must have been added there.
    const auto popups = engine::NodeQuery::findAllOf<SendMessagePopup>(profile);
    ASSERT_EQ(popups.size(), 1u);
    // This older profile addresses the message to the rooster's id and name, not to the player
    // called Rhea.
    EXPECT_EQ(popups[0]->getReceiverId(), 4'200'000'000'778) << "the rooster's id, in full";
    EXPECT_EQ(popups[0]->getReceiverName(), "Gale");
    EXPECT_FALSE(popups[0]->isClanMessage());

    profile->addFriendCallback();
    frames.runFrames(3);
    EXPECT_EQ(sentRequests().back(),
              std::make_pair(std::string("/user/addfriendrooster"),
                             std::string(R"({"token":"token-1","RoosterId":4200000000778})")));
    EXPECT_EQ(messages, std::vector<std::string>{"Rhea is now your friend"});
}

TEST_F(OlderProfileTest, WithoutRoostersTheActionsDoNothing) {
    PublicProfileScene* profile = open("[]");
    EXPECT_FALSE(profile->getArrowMenu()->isVisible());
    // Counted after opening, so that only requests caused by the four calls below could change it.
    const size_t sent = http->sent().size();
    profile->fightCallback();
    profile->messageCallback();
    profile->addFriendCallback();
    profile->showNextRooster();
    // Gives a delayed request time to go out before the counts are compared.
    frames.runFrames(3);
    EXPECT_TRUE(fights.empty());
    EXPECT_TRUE(engine::NodeQuery::findAllOf<SendMessagePopup>(profile).empty());
    EXPECT_EQ(http->sent().size(), sent);
}

TEST_F(OlderProfileTest, ACodeNeedsTwoBytesAndGoesWithTheToken) {
    std::vector<std::string> errors;
    // Collects error texts in a local vector, which the hook refers to until it is reset at the
    // end of the test.
    Galdora::CoreHooks::get().showError = [&](const std::string& text) { errors.push_back(text); };
    AddFriendByCodePopup* popup = AddFriendByCodePopup::create(nullptr);
    ASSERT_NE(popup, nullptr);
    root->pushPopup(popup);
    frames.runSeconds(1.0f);
    ASSERT_NE(popup->getEditBox(), nullptr) << "the box comes once the popup has opened";
    const size_t sent = http->sent().size();
    popup->getEditBox()->beginEditing();
    popup->getEditBox()->typeText("7");
    // One byte is too short: the error is shown and no request leaves, which the total of one
    // request further down confirms.
    popup->confirmCallback();
    EXPECT_EQ(errors, std::vector<std::string>{"That code is not valid"});
    // Replaces the "7", so the code sent is 70412. It goes out as text, not as a number.
    popup->getEditBox()->typeText("70412");
    popup->confirmCallback();
    frames.runFrames(3);
    ASSERT_EQ(http->sent().size(), sent + 1);
    EXPECT_EQ(sentRequests().back(),
              std::make_pair(std::string("/friend/code"),
                             std::string(R"({"Token":"token-1","Code":"70412"})")));
    // Drops the hook while the vector it writes to still exists.
    Galdora::CoreHooks::reset();
}

}  // namespace
