/*
 * Checks how two phones that hear of the same match agree to start it. A phone first hears the
 * match message, then update() sends begin checks at intervals until the partner's check arrives
 * and hear() returns the agreement on fight, host and background. If no check comes in time, the
 * match asks to be queued again. The tests drive this by hand through scripted links, feeding one
 * phone's output to the other, and they control both the clock and the random draws.
 */
#include "game/fight/online/online_fight_match.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "game/core/services/services_test.h"
#include "game/fight/online/online_fight_test.h"

namespace {

using Galdora::OnlineFightMatch;
using Galdora::SocketEventType;
using Agreement = OnlineFightMatch::Agreement;

constexpr int64_t kMatchFight = 9000000000077;
// This is 2^32 + 7 and the guest is 2^32 + 8. Cut to 32 bits they would read 7 and 8, and the
// expected texts would no longer match.
constexpr int64_t kHost = 4294967303;  // beyond 32 bits
constexpr int64_t kGuest = 4294967304;
constexpr float kFrame = 1.0f / 60;

std::string matchText(int64_t fightId = kMatchFight, int64_t host = kHost) {
    return R"({"Type":1,"FightId":)" + std::to_string(fightId) + R"(,"Host":)" +
           std::to_string(host) + "}";
}

// One phone's match on its own link, with what it sent and how often it asked to be queued
// again.
struct MatchPhone {
    // The link is declared before the match, so it exists when the match receives it. The callback
    // uses match itself, which is fine because it runs only after construction.
    explicit MatchPhone(int64_t userId)
        : link(userId), match(link, [this] {
              ++requeues;
              match.queued();
          }) {
        // Each message is stored twice: sent is the full record with the event name, while outbox
        // holds the bare text and is emptied as the relay delivers it.
        link.onEmit = [this](const std::string& event, const std::string& text) {
            sent.push_back(event + " " + text);
            outbox.push_back(text);
        };
    }

    online_test::TestLink link;
    OnlineFightMatch match;
    std::vector<std::string> sent;
    std::deque<std::string> outbox;
    int requeues = 0;
};

// The socket node's rule: a fight message whose payload names a begin sender is a begin check.
SocketEventType typeOf(const std::string& message) {
    return message.find("\"BeginSender\"") != std::string::npos ? SocketEventType::FightStart
                                                                : SocketEventType::FightMessage;
}

class OnlineFightMatchTest : public services_test::ServicesTest {
  protected:
    void SetUp() override {
        ServicesTest::SetUp();
        // The partner wait of 4 s sets the time limit for every test here, and backgrounds are
        // drawn from seven.
        loadConfig({{"fightMaxBackgrounds", 7}, {"fightOnlineeWaitTime", 4}});
        auto source = std::make_unique<engine::ScriptedRandomSource>();
        random = source.get();
        engine::Random::setSource(std::move(source));
    }
    engine::ScriptedRandomSource* random = nullptr;
};

// Both phones hear the match, then trade begin checks through a relay that loses the first
// ones, repeats them, or a partner that hears the match late; each ends with the host's fight,
// host and background. (Once a phone confirmed, its last check is sent once: a relay that
// loses it leaves the partner to queue again, as the next test shows.)
TEST_F(OnlineFightMatchTest, TwoPhonesAgreeOnTheFightTheHostAndItsBackground) {
    struct Case {
        const char* relay;
        int lostFirst;
        // A negative value makes the host the late one: -60 starts the host at frame 60 and the
        // guest at frame 0.
        bool repeats;
        // Frames after the host's the guest hears the match.
        int guestLate;
    };
    const Case cases[] = {
        {"reliable", 0, false, 0},
        {"loses the first five checks", 5, false, 0},
        {"repeats every message", 0, true, 0},
        {"the guest hears the match 2 s late", 0, false, 120},
        {"the host hears the match 1 s late", 0, false, -60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.relay);
        // One draw per case is enough, because only the host draws a background. Both agreements
        // must then show 5.
        random->push(5);
        MatchPhone host(kHost);
        MatchPhone guest(kGuest);
        std::optional<Agreement> hostAgreed;
        std::optional<Agreement> guestAgreed;
        int relayed = 0;
        // Delivers all that one phone has sent. An answer the receiver emits meanwhile goes into
        // its own outbox and travels with the next call in the other direction.
        auto carry = [&](MatchPhone& from, MatchPhone& to, std::optional<Agreement>& agreed) {
            while (!from.outbox.empty()) {
                const std::string text = from.outbox.front();
                from.outbox.pop_front();
                // The count covers both directions. With five lost, the checks at 0.8 s and 1.6 s
                // vanish in pairs, then the host's at 2.4 s. The guest's at 2.4 s is the sixth and
                // gets through, and the host's confirming check reaches the guest a frame later.
                if (++relayed <= c.lostFirst) {
                    continue;
                }
                for (int copy = 0; copy < (c.repeats ? 2 : 1); ++copy) {
                    // Only a call that returns an agreement is stored, so a repeated message that
                    // yields nothing does not erase an earlier result.
                    if (auto result = to.match.hear(typeOf(text), text)) {
                        agreed = result;
                    }
                }
            }
        };
        const int guestStart = std::max(0, c.guestLate);
        const int hostStart = std::max(0, -c.guestLate);
        // 180 frames are 3 s, which stays below the 4 s wait, so a correct run ends before a phone
        // would ask to be queued again.
        for (int frame = 0; frame < 60 * 3 && !(hostAgreed && guestAgreed); ++frame) {
            if (frame == hostStart) {
                // Hearing the match is not yet an agreement; the result stays empty until the
                // partner's check is in.
                EXPECT_FALSE(host.match.hear(SocketEventType::FightMessage, matchText()));
            }
            if (frame == guestStart) {
                EXPECT_FALSE(guest.match.hear(SocketEventType::FightMessage, matchText()));
            }
            host.match.update(kFrame);
            guest.match.update(kFrame);
            carry(host, guest, guestAgreed);
            carry(guest, host, hostAgreed);
        }
        ASSERT_TRUE(hostAgreed && guestAgreed);
        EXPECT_EQ(*hostAgreed, (Agreement{kMatchFight, kHost, 5}));
        EXPECT_EQ(*guestAgreed, *hostAgreed);
        EXPECT_EQ(host.requeues + guest.requeues, 0);
    }
}

TEST_F(OnlineFightMatchTest, OnlyTheHostsCheckCarriesTheBackgroundItDrewOnce) {
    // The second draw must stay unused until the host has been queued again. If each check drew
    // afresh, the 6 would already appear in the second one.
    random->push(3);
    random->push(6);
    MatchPhone host(kHost);
    MatchPhone guest(kGuest);
    for (MatchPhone* phone : {&host, &guest}) {
        phone->match.hear(SocketEventType::FightMessage, matchText());
        // The steps add up to 0.5 s, 1.0 s and 1.9 s. The first sends nothing, the second passes
        // 0.8 s and sends, and the third adds 0.9 s and sends again, which makes two checks.
        phone->match.update(0.5f);
        phone->match.update(0.5f);
        phone->match.update(0.9f);
    }
    const std::string hostCheck =
        "send_to_fight "
        R"({"FightId":9000000000077,"PayLoad":)"
        R"({"BeginSender":4294967303,"BackgroundType":3}})";
    EXPECT_EQ(host.sent, (std::vector<std::string>{hostCheck, hostCheck}))
        << "a check every 0.8 s, the background drawn once";
    EXPECT_EQ(guest.sent,
              (std::vector<std::string>(
                  2,
                  "send_to_fight "
                  R"({"FightId":9000000000077,"PayLoad":{"BeginSender":4294967304}})")));

    // A host's check without a background leaves the guest's at 0.
    const auto agreed =
        guest.match.hear(SocketEventType::FightStart,
                         R"({"FightId":9000000000077,"PayLoad":{"BeginSender":4294967303}})");
    ASSERT_TRUE(agreed);
    EXPECT_EQ(agreed->backgroundType, 0);
    EXPECT_EQ(guest.sent.size(), 3u) << "one more check confirms the host";

    // A new queue request forgets the drawn background; the next match draws again.
    host.match.queued();
    host.match.hear(SocketEventType::FightMessage, matchText(kMatchFight + 1));
    EXPECT_NE(host.match.beginCheck().find("\"BackgroundType\":6"), std::string::npos);
}

TEST_F(OnlineFightMatchTest, IgnoresWhatIsNotTheMatchOrThePartnersCheckOfThisFight) {
    MatchPhone guest(kGuest);
    const std::string check = R"({"FightId":9000000000077,"PayLoad":{"BeginSender":4294967303}})";
    // Without a match there is no fight id or host to compare with, so even a well-formed check is
    // refused.
    EXPECT_FALSE(guest.match.hear(SocketEventType::FightStart, check)) << "no match yet";

    struct Message {
        const char* what;
        SocketEventType type;
        std::string text;
    };
    // Each row breaks one condition for a match message, so a failure names the condition that was
    // not enforced.
    const Message ignoredMatches[] = {
        {"a relay event", SocketEventType::FightMessage,
         R"({"Type":2,"FightId":1,"Host":2,"PayLoad":{}})"},
        {"no host", SocketEventType::FightMessage, R"({"Type":1,"FightId":1})"},
        {"a fight id as text", SocketEventType::FightMessage,
         R"({"Type":1,"FightId":"1","Host":2})"},
        {"not JSON", SocketEventType::FightMessage, "{"},
    };
    for (const Message& m : ignoredMatches) {
        guest.match.hear(m.type, m.text);
        EXPECT_FALSE(guest.match.isMatched()) << m.what;
    }
    guest.match.hear(SocketEventType::FightMessage, matchText());
    ASSERT_TRUE(guest.match.isMatched());
    EXPECT_EQ(guest.match.getHostUserId(), kHost);

    // These checks arrive while the phone is waiting. Each must leave it waiting, so that one bad
    // message cannot end the validation.
    const Message ignoredChecks[] = {
        {"another fight", SocketEventType::FightStart,
         R"({"FightId":9000000000078,"PayLoad":{"BeginSender":4294967303}})"},
        {"its own check", SocketEventType::FightStart,
         R"({"FightId":9000000000077,"PayLoad":{"BeginSender":4294967304}})"},
        {"no payload", SocketEventType::FightStart, R"({"FightId":9000000000077})"},
        {"a sender as text", SocketEventType::FightStart,
         R"({"FightId":9000000000077,"PayLoad":{"BeginSender":"4294967303"}})"},
        {"a check heard as a relay event", SocketEventType::FightMessage, check},
    };
    for (const Message& m : ignoredChecks) {
        EXPECT_FALSE(guest.match.hear(m.type, m.text)) << m.what;
        EXPECT_TRUE(guest.match.isValidating()) << m.what;
    }
    // No time has passed, so no regular check is due. An entry here would mean that a refused
    // message had been answered with a confirmation.
    EXPECT_TRUE(guest.sent.empty());
    // The proper check still succeeds after all the refused ones, which shows that they left the
    // match's state intact.
    EXPECT_TRUE(guest.match.hear(SocketEventType::FightStart, check));
}

// Without the partner's check the player goes back into the queue after configuration 137.
TEST_F(OnlineFightMatchTest, WithoutThePartnersCheckThePlayerIsQueuedAgain) {
    MatchPhone guest(kGuest);
    guest.match.hear(SocketEventType::FightMessage, matchText());
    // 240 frames of 1/60 s come to about 4 s and do not trigger the requeue yet. The three frames
    // further down step clearly past the limit, whatever the rounding of the sum.
    for (int frame = 0; frame < 60 * 4; ++frame) {
        guest.match.update(kFrame);
    }
    EXPECT_EQ(guest.requeues, 0) << "4 s have not passed yet";
    // The checks fall at about 0.8, 1.6, 2.4 and 3.2 s.
    EXPECT_EQ(guest.sent.size(), 4u) << "a check every 0.8 s";
    for (int frame = 0; frame < 3; ++frame) {
        guest.match.update(kFrame);
    }
    EXPECT_EQ(guest.requeues, 1);
    EXPECT_FALSE(guest.match.isValidating());
    // Being queued again stops the validation but keeps the match known, so isMatched() alone does
    // not tell whether checks are still being sent.
    EXPECT_TRUE(guest.match.isMatched());
    const size_t sent = guest.sent.size();
    // Five seconds exceed the check interval many times over, so a timer left running would show
    // up as a new message.
    guest.match.update(5);
    EXPECT_EQ(guest.sent.size(), sent) << "no checks while queued";
}

TEST_F(OnlineFightMatchTest, AServerWithoutBackgroundsStillGivesTheHostOne) {
    // Replaces the seven backgrounds from SetUp before the host draws. The upper bound is raised
    // to 1, so the background sent is never 0.
    loadConfig({{"fightMaxBackgrounds", 0}});
    // Drawn from 1 to 0 the scripted draw would give 0; from 1 to 1 it gives 1.
    random->push(0);
    MatchPhone host(kHost);
    host.match.hear(SocketEventType::FightMessage, matchText());
    EXPECT_NE(host.match.beginCheck().find("\"BackgroundType\":1"), std::string::npos);
}

}  // namespace
