/*
 * Steps SkeletonAnimation nodes through chosen amounts of time and compares listener calls, slot
 * attachments and track times with the key times of the rooster skeleton. Time comes either from
 * direct update() calls or from Director::mainLoop() for nodes in a running scene. Changing an
 * animation does not call listeners at once: they run inside update, so a test steps the node
 * before it reads the ListenerLog. The log holds text, which lets it outlive the track entries it
 * describes.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>

#include "engine/base/autorelease_pool.h"
#include "engine/media/skeleton_animation.h"
#include "engine/media/skeleton_atlas.h"
#include "engine/runtime/director.h"
#include "engine/runtime/scheduler.h"
#include "engine/scene/scene.h"
#include "support/temp_dir.h"

namespace {

using engine::Color3B;
using engine::Color4B;
using engine::Director;
using engine::RefPtr;
using engine::SkeletonAnimation;
using engine::SkeletonEvent;
using engine::TrackEntry;
using testing::ElementsAre;
using testing_support::fixturePath;

std::string describeEntry(const TrackEntry* entry) {
    return std::to_string(entry->getTrackIndex()) + " " + entry->getAnimationName();
}

// Every node-wide listener call, as text, in order.
class ListenerLog {
  public:
    // The lambdas keep this log's address, so the log must stay alive and in place while the node
    // can still call listeners. A copied or moved log would leave them writing to the old object.
    explicit ListenerLog(SkeletonAnimation* node) {
        node->setStartListener([this](TrackEntry* e) { add("start " + describeEntry(e)); });
        node->setEndListener([this](TrackEntry* e) { add("end " + describeEntry(e)); });
        node->setCompleteListener([this](TrackEntry* e, int loops) {
            add("complete " + describeEntry(e) + " " + std::to_string(loops));
        });
        node->setEventListener([this](TrackEntry* e, const SkeletonEvent& event) {
            // The longest text is about 26 characters, a full negative int and a %g float with
            // exponent, so 64 bytes are enough. An empty string value leaves a trailing space, as
            // in "event 1 Blink blink 0 0 ".
            char values[64];
            std::snprintf(values, sizeof values, " %d %g ", event.intValue,
                          static_cast<double>(event.floatValue));
            add("event " + describeEntry(e) + " " + event.name + values + event.stringValue);
        });
    }
    void add(std::string line) { lines.push_back(std::move(line)); }
    // Empties the log while returning it, so each call gives just the lines added since the one
    // before.
    std::vector<std::string> take() { return std::exchange(lines, {}); }

    std::vector<std::string> lines;
};

class SkeletonAnimationTest : public testing::Test {
  protected:
    void TearDown() override {
        Director::destroyInstance();
        engine::AutoreleasePool::getInstance()->drain();  // nodes made without a director
    }

    // The atlas must be loaded first because the data is read against it. It is a local that ends
    // with this function, while the returned RefPtr keeps the node alive for the test.
    static RefPtr<SkeletonAnimation> makeRooster(SkeletonAnimation::AttachmentLoader loader = {}) {
        auto atlas = engine::SkeletonAtlas::load(fixturePath("engine/skeletons/rooster.atlas"));
        auto data =
            engine::SkeletonData::load(fixturePath("engine/skeletons/rooster.json"), *atlas);
        return SkeletonAnimation::createWithData(data, std::move(loader));
    }

    // Relies on the rooster skeleton having a weapon slot, since findSlot gives null for an
    // unknown name. An empty result means that the slot shows nothing.
    static std::string weapon(SkeletonAnimation* node) {
        return node->findSlot("weapon")->getAttachmentName();
    }
};

TEST_F(SkeletonAnimationTest, IdleThenAttackMixesFiresImpactThenCompletes) {
    RefPtr<SkeletonAnimation> node = makeRooster();
    ListenerLog log(node.get());
    node->setMix("Idle", "Attack", 0.2f);

    TrackEntry* idle = node->setAnimation(0, "Idle", true);
    ASSERT_NE(idle, nullptr);
    node->update(0.5f);
    EXPECT_THAT(log.take(), ElementsAre("start 0 Idle"));

    TrackEntry* attack = node->setAnimation(0, "Attack", false);
    ASSERT_NE(attack, nullptr);
    EXPECT_FLOAT_EQ(attack->getMixDuration(), 0.2f);
    EXPECT_EQ(attack->getMixingFrom(), idle);
    std::vector<std::string> own;
    // Listeners on the entry run in addition to the node-wide ones. Setting them after
    // setAnimation misses nothing, because no call goes out before the next update.
    attack->setEventListener([&](TrackEntry*, const SkeletonEvent& e) { own.push_back(e.name); });
    attack->setCompleteListener([&](TrackEntry* e, int loops) {
        own.push_back("complete " + std::to_string(e->getTrackIndex()) + " " +
                      std::to_string(loops));
    });

    // The steps put Attack's clock at 0.1, 0.2, 0.3, 0.5 and 0.6 s. They reach the end of the mix
    // at 0.2, the impact at 0.3, att01 at 0.45, the weapon key at 0.5 and the end of the animation
    // at 0.6, so each check sees one change.
    node->update(0.1f);
    EXPECT_THAT(log.take(), ElementsAre("start 0 Attack"));
    EXPECT_EQ(weapon(node.get()), "sword") << "the key at 0 s applies when the entry starts";
    node->update(0.1f);
    EXPECT_THAT(log.take(), ElementsAre("end 0 Idle")) << "after the 0.2 s mix";
    EXPECT_EQ(attack->getMixingFrom(), nullptr);
    node->update(0.1f);
    EXPECT_THAT(log.take(), ElementsAre("event 0 Attack impact 2 0.5 heavy"));
    node->update(0.2f);
    EXPECT_THAT(log.take(), ElementsAre("event 0 Attack att01 0 0 body#body_hurt"));
    EXPECT_EQ(weapon(node.get()), "") << "the key at 0.5 s empties the slot";
    node->update(0.1f);
    EXPECT_THAT(log.take(), ElementsAre("complete 0 Attack 1"));
    EXPECT_THAT(own, ElementsAre("impact", "att01", "complete 0 1"));

    // Nothing is queued behind Attack, so the extra 10 s bring no second completion, and the
    // animation time stays at the length of 0.6 s instead of growing.
    node->update(10);
    EXPECT_TRUE(log.take().empty()) << "a finished entry holds its last pose";
    EXPECT_TRUE(attack->isComplete());
    EXPECT_FLOAT_EQ(attack->getAnimationTime(), 0.6f);
}

// Two tracks and a queue played through once in one big step and once in many small ones: the
// listener calls must be the same and in time order across tracks.
TEST_F(SkeletonAnimationTest, OneBigStepGivesTheSameOrderedCallsAsManySmallOnes) {
    // Attack plays once for 0.6 s, Idle waits behind it on the same track, and Blink loops beside
    // them on track 1.
    const auto play = [](SkeletonAnimation* node) {
        node->setAnimation(0, "Attack", false);
        node->addAnimation(0, "Idle", true);
        node->setAnimation(1, "Blink", true);
    };
    RefPtr<SkeletonAnimation> big = makeRooster();
    RefPtr<SkeletonAnimation> small = makeRooster();
    ListenerLog bigLog(big.get());
    ListenerLog smallLog(small.get());
    play(big.get());
    play(small.get());

    // 155 steps of 0.01 s add up to the same 1.55 s. That moment lies between the last Blink event
    // at 1.38 s and Idle's first loop end at 1.6 s, so rounding in the small steps cannot move a
    // call across the end.
    big->update(1.55f);
    for (int i = 0; i < 155; ++i) {
        small->update(0.01f);
    }
    EXPECT_EQ(bigLog.lines, smallLog.lines);
    // Guards the begin() + 10 below, which would run past the end of a shorter log.
    ASSERT_GE(bigLog.lines.size(), 10u);
    // At the handover the order is fixed: the old entry completes, the queued one starts, and then
    // the old one ends.
    EXPECT_THAT(std::vector<std::string>(bigLog.lines.begin(), bigLog.lines.begin() + 10),
                ElementsAre("start 0 Attack", "start 1 Blink", "event 1 Blink blink 0 0 ",
                            "event 0 Attack impact 2 0.5 heavy", "complete 1 Blink 1",
                            "event 1 Blink blink 0 0 ", "event 0 Attack att01 0 0 body#body_hurt",
                            "complete 0 Attack 1", "start 0 Idle", "end 0 Attack"));
    EXPECT_EQ(bigLog.lines.back(), "event 1 Blink blink 0 0 ") << "the one at 1.38 s";
    EXPECT_EQ(big->getCurrent(0)->getAnimationName(), "Idle");
    EXPECT_NEAR(big->getCurrent(0)->getAnimationTime(), 0.95f, 1e-4) << "Idle took over at 0.6 s";
}

TEST_F(SkeletonAnimationTest, LoopingEntryCompletesEveryLoopWithItsCount) {
    RefPtr<SkeletonAnimation> node = makeRooster();
    std::vector<std::pair<int, int>> completions;
    node->setCompleteListener(
        [&](TrackEntry* e, int loops) { completions.emplace_back(e->getTrackIndex(), loops); });
    node->setAnimation(2, "Idle", true);
    // Idle lasts 1 s, so a single step of 2.5 s must report loops 1 and 2 separately and leave 0.5
    // s on the clock. Track 2 works without tracks 0 and 1 being used.
    node->update(2.5f);
    EXPECT_EQ(completions, (std::vector<std::pair<int, int>>{{2, 1}, {2, 2}}));
    EXPECT_NEAR(node->getCurrent(2)->getAnimationTime(), 0.5f, 1e-4);
}

TEST_F(SkeletonAnimationTest, ZeroLengthLoopCompletesOncePerUpdate) {
    RefPtr<SkeletonAnimation> node = makeRooster();
    int completions = 0;
    // Stores the loop count instead of counting calls, so the 2 below means that the count rose by
    // one per update.
    node->setCompleteListener([&](TrackEntry*, int loops) { completions = loops; });
    node->setAnimation(0, "Pose", true);
    node->update(0.1f);
    EXPECT_EQ(completions, 1);
    // Any step holds endlessly many loops of length zero. One completion per update keeps the
    // update finite, and a step of 5 s counts no more than one of 0.1 s.
    node->update(5);
    EXPECT_EQ(completions, 2);
}

TEST_F(SkeletonAnimationTest, UnknownAnimationsAndBadTracksGiveNullAndChangeNothing) {
    RefPtr<SkeletonAnimation> node = makeRooster();
    TrackEntry* idle = node->setAnimation(0, "Idle", true);
    EXPECT_EQ(node->setAnimation(0, "Dance", true), nullptr);
    EXPECT_EQ(node->addAnimation(0, "Dance", true), nullptr);
    EXPECT_EQ(node->setAnimation(-1, "Idle", true), nullptr);
    // Comparing pointers shows that the failed calls left the very same entry playing. A track
    // that was never used has no current entry and gives null.
    EXPECT_EQ(node->getCurrent(0), idle);
    EXPECT_EQ(node->getCurrent(1), nullptr);
}

TEST_F(SkeletonAnimationTest, EmptyNameClearsTheTrackAndEndsItsEntryOnTheNextUpdate) {
    RefPtr<SkeletonAnimation> node = makeRooster();
    ListenerLog log(node.get());
    node->setAnimation(0, "Idle", true);
    node->addAnimation(0, "Attack", false);
    node->setAnimation(1, "Blink", true);
    node->update(0.05f);
    // Drops the start lines, so that whatever is in the log later came after the track was
    // cleared.
    log.take();

    EXPECT_EQ(node->setAnimation(0, "", false), nullptr);
    EXPECT_EQ(node->getCurrent(0), nullptr);
    EXPECT_TRUE(log.lines.empty()) << "listeners only run inside update";
    // Had the queued Attack survived, 5 s would be ample for it to start and finish. Blink still
    // runs on track 1 and adds its own lines, so the test looks at the first line and searches the
    // rest for Attack.
    node->update(5);
    EXPECT_EQ(log.lines.front(), "end 0 Idle");
    for (const auto& line : log.lines) {
        EXPECT_EQ(line.find("Attack"), std::string::npos) << "the queue went with the track";
    }
}

TEST_F(SkeletonAnimationTest, QueuedEntryStartsAtTheCompletionOrAfterItsDelay) {
    struct Case {
        const char* name;
        bool firstLoops;
        float delay;
        float startsAt;
    };
    // Idle lasts 1 s. A delay of zero or less counts from its completion, so -0.25 gives 1 - 0.25
    // = 0.75 s. A positive delay counts from the start of Idle, not from the addAnimation call at
    // 0.1 s, so 0.4 gives 0.4 s.
    const Case cases[] = {
        {"after a single play", false, 0, 1.0f},
        {"at the next loop end", true, 0, 1.0f},
        {"a little before the end", false, -0.25f, 0.75f},
        {"after a delay from the start", true, 0.4f, 0.4f},
    };
    for (const Case& c : cases) {
        RefPtr<SkeletonAnimation> node = makeRooster();
        node->setAnimation(0, "Idle", c.firstLoops);
        node->update(0.1f);
        TrackEntry* next = node->addAnimation(0, "Hit", false, c.delay);
        // Stops 0.01 s before the expected start, and the next step goes 0.01 s past it. For a
        // start at 0.75 s the checks happen at 0.74 and 0.76 s, which leaves room for float
        // rounding.
        node->update(c.startsAt - 0.1f - 0.01f);
        EXPECT_EQ(node->getCurrent(0)->getAnimationName(), "Idle") << c.name;
        node->update(0.02f);
        EXPECT_EQ(node->getCurrent(0), next) << c.name;
        EXPECT_TRUE(next->hasStarted()) << c.name;
    }

    RefPtr<SkeletonAnimation> node = makeRooster();
    // With no entry before it there is no completion to wait for, so the 0.3 s run from the moment
    // of queueing.
    TrackEntry* delayed = node->addAnimation(3, "Hit", false, 0.3f);
    node->update(0.29f);
    EXPECT_FALSE(delayed->hasStarted()) << "on an empty track the delay postpones the start";
    node->update(0.02f);
    EXPECT_TRUE(delayed->hasStarted());
}

TEST_F(SkeletonAnimationTest, SlotsSwapAttachmentsKeepAlphaAndReturnToSetup) {
    RefPtr<SkeletonAnimation> node = makeRooster();
    std::vector<std::string> names;
    for (const auto& slot : node->getSlots()) {
        names.push_back(slot.getName() + "=" + slot.getAttachmentName());
    }
    EXPECT_THAT(names, ElementsAre("body=body", "head=head", "weapon=", "effect="));

    EXPECT_TRUE(node->setAttachment("weapon", "axe"));
    EXPECT_EQ(weapon(node.get()), "axe");
    EXPECT_FALSE(node->setAttachment("weapon", "spark")) << "another slot's attachment";
    EXPECT_FALSE(node->setAttachment("tail", "axe"));
    EXPECT_EQ(weapon(node.get()), "axe");
    EXPECT_EQ(node->findSlot("tail"), nullptr);
    // An empty name is a valid request that clears the slot and returns true, unlike an unknown
    // name, which returns false and changes nothing.
    EXPECT_TRUE(node->setAttachment("body", ""));
    EXPECT_EQ(node->findSlot("body")->getAttachmentName(), "");

    engine::SkeletonSlot* head = node->findSlot("head");
    // A Color3B carries no alpha, so the 192 from the setup pose has to survive. Returning to the
    // setup pose then brings back the colour as well as the attachments, through the same slot
    // pointer.
    head->setColor(Color3B::BLACK);
    EXPECT_EQ(head->getColor(), Color4B(0, 0, 0, 192));

    node->setToSetupPose();
    EXPECT_EQ(weapon(node.get()), "");
    EXPECT_EQ(node->findSlot("body")->getAttachmentName(), "body");
    EXPECT_EQ(head->getColor(), Color4B(255, 128, 128, 192));
}

TEST_F(SkeletonAnimationTest, AttachmentLoaderPicksThePictureOfEveryShownAttachment) {
    std::vector<std::string> asked;
    RefPtr<SkeletonAnimation> node = makeRooster(
        [&](const engine::SkeletonSlotData& slot, const engine::SkeletonAttachmentData& a) {
            asked.push_back(slot.name + ":" + a.name);
            return "roosters/" + a.path + ".pvr.ccz";
        });
    // The weapon and effect slots are empty in the setup pose, so the loader is not asked about
    // them yet.
    EXPECT_THAT(asked, ElementsAre("body:body", "head:head")) << "setup pictures load at once";
    EXPECT_EQ(node->findSlot("body")->getPicture(), "roosters/body.pvr.ccz");

    node->setAttachment("body", "body_hurt");
    // The attachment is named body_hurt but its path is body/hurt, and this loader builds the
    // picture from the path.
    EXPECT_EQ(node->findSlot("body")->getPicture(), "roosters/body/hurt.pvr.ccz");
    node->setAnimation(0, "Attack", false);
    node->update(0.1f);
    EXPECT_EQ(node->findSlot("weapon")->getPicture(), "roosters/sword.pvr.ccz");

    RefPtr<SkeletonAnimation> plain = makeRooster();
    EXPECT_EQ(plain->findSlot("body")->getPicture(), "body") << "default: the atlas region";
}

TEST_F(SkeletonAnimationTest, AttachmentSetByHandStaysUntilTheNextKey) {
    RefPtr<SkeletonAnimation> node = makeRooster();
    node->setAnimation(0, "Attack", true);
    // Attack loops every 0.6 s, and the steps stop at 0.1, 0.4, 0.55 and 0.65 s. Between 0.1 and
    // 0.4 s there is no weapon key, so the axe stays. A node that applied the latest key again on
    // each update would put the sword back at 0.4 s.
    node->update(0.1f);
    node->setAttachment("weapon", "axe");
    node->update(0.3f);
    EXPECT_EQ(weapon(node.get()), "axe");
    node->update(0.15f);
    EXPECT_EQ(weapon(node.get()), "") << "key at 0.5 s";
    node->update(0.1f);
    EXPECT_EQ(weapon(node.get()), "sword") << "key at 0 s of the second loop";
}

// The node's time scale, the entry's and the scheduler's (through Director::mainLoop) multiply.
TEST_F(SkeletonAnimationTest, TimeScalesMultiplyAndZeroFreezes) {
    struct Case {
        float node;
        float entry;
        float scheduler;
        float expected;
    };
    const Case cases[] = {
        {1, 1, 1, 0.25f}, {2, 1, 1, 0.5f}, {1, 0.5f, 1, 0.125f}, {1, 1, 2, 0.5f},
        {0, 1, 1, 0},     {1, 0, 1, 0},    {1, 1, 0, 0},
    };
    for (const Case& c : cases) {
        Director* director = Director::getInstance();
        director->runWithScene(engine::Scene::create());
        // A frame of zero length lets the director take up the scene without moving time, so the
        // 0.25 s frame below is the one that is measured.
        director->mainLoop(0);
        RefPtr<SkeletonAnimation> node = makeRooster();
        ListenerLog log(node.get());
        director->getRunningScene()->addChild(node.get());
        node->setTimeScale(c.node);
        director->getScheduler()->setTimeScale(c.scheduler);
        TrackEntry* entry = node->setAnimation(0, "Hit", false);
        entry->setTimeScale(c.entry);
        director->mainLoop(0.25f);
        // For example, a node scale of 2 turns the 0.25 s frame into 0.5 s, and an entry scale of
        // 0.5 turns it into 0.125 s.
        EXPECT_NEAR(entry->getTrackTime(), c.expected, 1e-5)
            << c.node << " " << c.entry << " " << c.scheduler;
        // A further 5 s must not move a frozen entry. With the entry's own scale at 0 the node
        // still advances, so the start is reported once. With the node or the scheduler at 0 no
        // time reaches the node, and not even the start is reported.
        if (c.expected == 0) {
            for (int i = 0; i < 5; ++i) {
                director->mainLoop(1);
            }
            EXPECT_EQ(entry->getTrackTime(), 0);
            EXPECT_EQ(node->findSlot("effect")->getAttachmentName(), "");
            EXPECT_EQ(log.lines.size(), c.entry == 0 ? 1u : 0u) << "at most the start";
        }
        node->removeFromParent();
        // Lets the node go while its log still exists and before the director is destroyed. The
        // next case then begins with a new director and scene.
        node.reset();
        Director::destroyInstance();
    }
}

// A listener that replaces the animation, clears tracks or removes the node must leave the
// node sound (run under ASan).
TEST_F(SkeletonAnimationTest, ListenersMayChangeAnimationsAndRemoveTheNode) {
    Director* director = Director::getInstance();
    director->runWithScene(engine::Scene::create());
    director->mainLoop(0);
    // Counted once the scene is running, so that the later comparison covers just the node and
    // what it creates.
    const auto before = engine::Ref::liveObjectCount();

    // The RefPtr is gone at the end of this statement. The node lives on in the autorelease pool
    // until addChild takes a reference, so the pool must not be drained in between.
    SkeletonAnimation* node = makeRooster().get();
    director->getRunningScene()->addChild(node);
    ListenerLog log(node);
    TrackEntry* attack = node->setAnimation(0, "Attack", false);
    node->setAnimation(1, "Blink", true);
    // Captures a plain pointer on purpose: a RefPtr kept in a listener that the node's own entry
    // owns would hold the node alive and break the object count below.
    attack->setEventListener([node](TrackEntry* e, const SkeletonEvent& event) {
        if (event.name == "impact") {
            node->clearTrack(1);
            TrackEntry* hit = node->setAnimation(e->getTrackIndex(), "Hit", false);
            // The entry's own listener runs before the node-wide one. The node is already removed
            // by then, so the log has no "complete 0 Hit 1".
            hit->setCompleteListener([node](TrackEntry*, int) { node->removeFromParent(); });
        }
    });

    // One frame of 5 s makes everything happen within a single update: the impact, the cleared
    // track, the whole of Hit and the removal of the node that is being updated.
    director->mainLoop(5);
    EXPECT_THAT(log.lines,
                ElementsAre("start 0 Attack", "start 1 Blink", "event 1 Blink blink 0 0 ",
                            "event 0 Attack impact 2 0.5 heavy", "end 1 Blink", "start 0 Hit",
                            "end 0 Attack", "event 0 Hit impact 0 0 "))
        << "nothing of Attack after the impact; Hit's own completion listener removed the "
           "node, and cleaning it up dropped the node-wide listeners";
    EXPECT_EQ(director->getRunningScene()->getChildrenCount(), 0u);
    EXPECT_EQ(engine::Ref::liveObjectCount(), before) << "node and entries freed at the drain";
    // One more frame shows that nothing still tries to update the freed node.
    director->mainLoop(1);
}

TEST_F(SkeletonAnimationTest, DescribeShowsTracksAndSlots) {
    RefPtr<SkeletonAnimation> node = makeRooster();
    EXPECT_STREQ(node->getTypeName(), "SkeletonAnimation");
    node->setMix("Idle", "Attack", 0.2f);
    node->setAnimation(0, "Idle", true);
    node->update(1.25f);
    node->setAnimation(0, "Attack", false);
    // Attack is 0.1 s into a mix of 0.2 s here, so Idle is still listed as mixFrom. After the mix
    // that property would have no entry to name.
    node->update(0.1f);
    node->findSlot("head")->setColor(Color3B::RED);

    engine::PropertyList properties;
    node->describe(properties);
    using Property = std::pair<std::string, std::string>;
    // Checks for a subset, so other properties may be present and their order does not matter.
    EXPECT_THAT(
        properties,
        testing::IsSupersetOf({Property{"track.0", "Attack"}, Property{"track.0.loop", "false"},
                               Property{"track.0.time", "0.1"}, Property{"track.0.mixFrom", "Idle"},
                               Property{"slot.weapon", "sword"},
                               Property{"slot.head.color", "255,0,0,192"}}));
}

}  // namespace
