#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/runtime/clock.h"
#include "engine/runtime/director.h"
#include "game/core/screens/layer_extension.h"
#include "game/fight/fight_scene_test.h"
#include "game/fight/online/fight_link.h"
#include "game/fight/online/fight_overlay.h"
#include "game/fight/online/fight_session.h"
#include "game/fight/online/fight_system.h"
#include "game/fight/online/fighter.h"

namespace online_test {

// One phone's socket: its player, whether the server registered it, and the messages it
// sends; a test (or the relay) hands it the messages it hears.
class TestLink : public Galdora::FightLink {
  public:
    explicit TestLink(int64_t userId) : userId(userId) {}

    int64_t getLocalUserId() const override { return userId; }
    bool isSocketRegistered() const override { return registered; }
    void emit(const std::string& event, const std::string& text) override {
        sent.emplace_back(event, text);
        if (onEmit) {
            onEmit(event, text);
        }
    }
    void listen(Listener callback) override { listener = std::move(callback); }
    void stopListening() override { listener = nullptr; }
    bool isListening() const override { return listener != nullptr; }

    // A socket message arrives.
    void hear(const std::string& text,
              Galdora::SocketEventType type = Galdora::SocketEventType::FightMessage) const {
        if (listener) {
            listener(type, text);
        }
    }

    int64_t userId;
    bool registered = true;
    std::vector<std::pair<std::string, std::string>> sent;
    std::function<void(const std::string&, const std::string&)> onEmit;
    Listener listener;
};

// The socket server between two phones: every "send_to_fight" of one reaches the other as a
// fight message some frames later. It can lose, duplicate and reflect messages (a reflected one
// goes back to its sender unchanged), and with a delay above 0 it reorders them.
class Relay {
  public:
    struct Faults {
        double loss = 0;
        double duplicate = 0;
        double reflect = 0;
        int maxDelayFrames = 0;
    };

    Relay(TestLink& a, TestLink& b, Faults faults, uint32_t seed) : _faults(faults), _random(seed) {
        a.onEmit = [this, &a, &b](const std::string&, const std::string& text) {
            send(a, b, text);
        };
        b.onEmit = [this, &a, &b](const std::string&, const std::string& text) {
            send(b, a, text);
        };
    }

    // Hands over the messages that are due, in a shuffled order.
    void step() {
        ++_frame;
        std::vector<Message> due;
        std::erase_if(_inFlight, [&](const Message& message) {
            if (message.dueFrame > _frame) {
                return false;
            }
            due.push_back(message);
            return true;
        });
        std::shuffle(due.begin(), due.end(), _random);
        for (const Message& message : due) {
            message.to->hear(message.text);
        }
    }

    int delivered() const { return _delivered; }
    int lost() const { return _lost; }

  private:
    struct Message {
        const TestLink* to;
        std::string text;
        int dueFrame;
    };

    bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(_random) < p; }

    void send(const TestLink& from, const TestLink& to, const std::string& text) {
        if (chance(_faults.loss)) {
            ++_lost;
            return;
        }
        const int copies = chance(_faults.duplicate) ? 2 : 1;
        for (int i = 0; i < copies; ++i) {
            queue(to, text);
        }
        if (chance(_faults.reflect)) {
            queue(from, text);
        }
    }
    void queue(const TestLink& to, const std::string& text) {
        const int delay =
            std::uniform_int_distribution<int>(0, std::max(0, _faults.maxDelayFrames))(_random);
        _inFlight.push_back({&to, text, _frame + 1 + delay});
        ++_delivered;
    }

    Faults _faults;
    std::mt19937 _random;
    std::vector<Message> _inFlight;
    int _frame = 0;
    int _delivered = 0;
    int _lost = 0;
};

// The fight's overlay as the session sees it, recording every call. Its layer sits in the
// running scene so that the countdown action runs; the widgets it makes are plain layers.
class FakeOverlay : public Galdora::FightOverlay {
  public:
    struct Challenge {
        Galdora::FightAction action;
        bool defenceSide;
        Galdora::FightAbility ability;
        int removedWeapon;
        bool operator==(const Challenge&) const = default;
    };

    explicit FakeOverlay(engine::Node* parent) : layer(Galdora::LayerExtension::create()) {
        parent->addChild(layer.get());
    }
    ~FakeOverlay() override { layer->removeFromParent(); }

    Galdora::LayerExtension* getOverlayLayer() override { return layer.get(); }
    void updateActiveTeamsAndFighters(const std::map<int, int>& active) override {
        activeFighters = active;
    }
    void updateComboPresentation(int count, bool) override { combos.push_back(count); }
    void showTimeoutProcess(bool show) override { disconnectedShown = show; }
    void setRopeVisible(bool show, std::function<void()> callback) override {
        ropeVisible = show;
        ropeCallback = show ? std::move(callback) : nullptr;
        ropeShows += show ? 1 : 0;
    }
    bool isRopeVisible() const override { return ropeVisible; }
    void showDamageLabel(const engine::Vec2&, int, int amount) override {
        damages.push_back(amount);
    }
    void showFeedback(const engine::Vec2&, int) override {}
    void setWeaponRemoveAbility(int team, Galdora::Race, int slot) override {
        removeMarks.emplace_back(team, slot);
    }
    void setWeaponLockAbility(int team, Galdora::Race, bool on) override { lockMarks[team] = on; }
    void playHealAnimations(int team) override { heals.push_back(team); }
    void playDamageAnimations(int team) override { poisons.push_back(team); }
    Galdora::LayerExtension* createMoveSelector(Galdora::FightSession&) override {
        ++selectors;
        return Galdora::LayerExtension::create();
    }
    Galdora::LayerExtension* createPatternChallenge(Galdora::FightAction action,
                                                    Galdora::FightSession&, bool defenceSide,
                                                    Galdora::FightAbility ability,
                                                    int removedWeapon) override {
        challenges.push_back({action, defenceSide, ability, removedWeapon});
        pendingChallenge = true;
        return Galdora::LayerExtension::create();
    }
    // The challenge the session opened last, once: the caller answers it.
    std::optional<Challenge> takeChallenge() {
        if (!pendingChallenge) {
            return std::nullopt;
        }
        pendingChallenge = false;
        return challenges.back();
    }

    engine::RefPtr<Galdora::LayerExtension> layer;
    std::map<int, int> activeFighters;
    std::vector<int> combos;
    bool disconnectedShown = false;
    bool ropeVisible = false;
    int ropeShows = 0;
    std::function<void()> ropeCallback;
    std::vector<int> damages;
    std::vector<std::pair<int, int>> removeMarks;
    std::map<int, bool> lockMarks;
    std::vector<int> heals;
    std::vector<int> poisons;
    int selectors = 0;
    std::vector<Challenge> challenges;
    bool pendingChallenge = false;
};

// One phone of an online fight: its link, its fight system and the overlay of its session,
// with the commits and ending calls the session made.
struct Phone {
    Phone(int64_t userId, engine::Node* scene)
        : link(new TestLink(userId)),
          system(std::unique_ptr<Galdora::FightLink>(link)),
          overlay(scene) {}

    Galdora::FightSession* fight() const { return system.getFight(); }

    TestLink* link;  // owned by the system
    Galdora::FightSystem system;
    FakeOverlay overlay;
    std::vector<bool> commits;
    int endings = 0;
    std::vector<bool> turnNotices;
};

// The fight art and rules of the classic fight tests, a clock that moves with the frames of
// 0.05 s, and roosters and phones for online fights.
class OnlineFightTest : public fight_test::FightSceneTest {
  protected:
    static constexpr int64_t kOnlineFightId = 7700000000001;
    static constexpr int64_t kHostId = 5000000042;
    static constexpr int64_t kClientId = 5000000077;
    static constexpr float kFrame = 0.05f;

    void TearDown() override {
        phones.clear();
        frames.tick();
        FightSceneTest::TearDown();
    }

    // One frame: the clock, the relay, then the engine.
    void tick() {
        engine::Clock::advanceMillis(50);
        if (relay) {
            relay->step();
        }
        frames.tick(kFrame);
    }
    void runSeconds(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5f); ++i) {
            tick();
        }
    }
    bool runUntil(const std::function<bool()>& done, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) {
                return true;
            }
            tick();
        }
        return done();
    }

    // A fighter of the race with [HP, strength, charisma, agility] and equipment.
    static std::unique_ptr<Galdora::Fighter> fighter(Galdora::Race race, const std::string& stats,
                                                     const std::string& equipment, int64_t id,
                                                     int team) {
        auto made = std::make_unique<Galdora::Fighter>();
        EXPECT_TRUE(made->init(rooster(race, 9, stats, equipment, id), team, team == 0));
        return made;
    }

    // The four roosters of a fight, as the host sees them: its two, then the client's two.
    struct Rooster {
        Galdora::Race race;
        std::string stats;
        std::string equipment;
        int64_t id;
    };
    std::vector<Rooster> roostersOfFight = {
        {1, "[120, 10, 5, 10]", "[0, 0, 0, 211, 0, 0]", 6000000001},
        {3, "[90, 8, 5, 10]", "[0, 0, 0, 211, 212, 0]", 6000000002},
        {2, "[110, 9, 5, 10]", "[0, 0, 0, 0, 212, 0]", 6000000003},
        {4, "[100, 12, 5, 10]", "[0, 0, 0, 0, 0, 0]", 6000000004},
    };

    // A session of this phone's view of the fight: host or client.
    std::unique_ptr<Galdora::FightSession> session(bool host,
                                                   int64_t fightId = kOnlineFightId) const {
        auto fight = std::make_unique<Galdora::FightSession>();
        fight->init(Galdora::GameType::Online, fightId);
        for (size_t i = 0; i < roostersOfFight.size(); ++i) {
            const Rooster& r = roostersOfFight[i];
            const bool hostRooster = i < 2;
            const int team = hostRooster == host ? 0 : 1;
            fight->addFighter(fighter(r.race, r.stats, r.equipment, r.id, team));
        }
        return fight;
    }

    // A phone with its session initiated and its callbacks recording.
    Phone& addPhone(int64_t userId, bool withOverlay = true) {
        phones.push_back(std::make_unique<Phone>(userId, scene));
        Phone& phone = *phones.back();
        phone.system.initiateFight(session(userId == kHostId), kHostId);
        Galdora::FightSession* fight = phone.fight();
        // The ring the fight scene would place the drawings in: they animate there.
        for (int team = 0; team < 2; ++team) {
            for (Galdora::Fighter* each : fight->getFighters(team)) {
                scene->addChild(each->getSkeleton());
            }
        }
        if (withOverlay) {
            fight->setUI(&phone.overlay);
        }
        fight->setCommitCallback([&phone](bool won) {
            phone.commits.push_back(won);
            return true;
        });
        fight->setCreateGameEndingCallback([&phone] { ++phone.endings; });
        fight->setShakeCameraCallback([&phone](bool local) { phone.turnNotices.push_back(local); });
        return phone;
    }

    // The fight message of a payload as the other phone would send it.
    static std::string message(const std::string& payload, int64_t fightId = kOnlineFightId) {
        return R"({"FightId": )" + std::to_string(fightId) + R"(, "Type": 2, "PayLoad": )" +
               payload + "}";
    }

    std::vector<std::unique_ptr<Phone>> phones;
    std::unique_ptr<Relay> relay;
};

}  // namespace online_test
