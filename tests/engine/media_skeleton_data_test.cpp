/*
 * Checks how atlas text and skeleton JSON become SkeletonData, and that bad input gives null. The
 * atlas always comes first, because the JSON is checked against its regions; the finished data is
 * then handed to SkeletonAnimation nodes, which can share it. The last two tests go through the
 * FileUtils and Director singletons and, having no fixture, clean these up themselves.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include "engine/base/autorelease_pool.h"
#include "engine/media/skeleton_animation.h"
#include "engine/media/skeleton_atlas.h"
#include "engine/media/skeleton_data.h"
#include "engine/runtime/director.h"
#include "engine/runtime/scheduler.h"
#include "engine/storage/file_utils.h"
#include "support/temp_dir.h"

namespace {

using engine::Color4B;
using engine::SkeletonAnimation;
using engine::SkeletonAtlas;
using engine::SkeletonData;
using engine::Vec2;
using testing_support::fixturePath;

// Both paths are built before main() starts, so fixturePath must work without globals from other
// source files that may not be initialised yet.
const std::string kJson = fixturePath("engine/skeletons/rooster.json");
const std::string kAtlas = fixturePath("engine/skeletons/rooster.atlas");

TEST(SkeletonAtlasTest, ListsRegionsSkippingCommentsBlanksAndRepeats) {
    // The text mixes a comment, surrounding spaces, a Windows line end, an empty line and a
    // repeated name. Regions keep the order in which they first appear.
    auto atlas = SkeletonAtlas::parse("# comment\n  body \r\n\nhead/comb_1\nbody\n");
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(atlas->getRegions(), (std::vector<std::string>{"body", "head/comb_1"}));
    EXPECT_TRUE(atlas->hasRegion("head/comb_1"));
    EXPECT_FALSE(atlas->hasRegion("comment"));
}

TEST(SkeletonAtlasTest, MissingOrBinaryFileGivesNull) {
    EXPECT_EQ(SkeletonAtlas::load(fixturePath("engine/skeletons/none.atlas")), nullptr);
    EXPECT_EQ(SkeletonAtlas::load(fixturePath("engine/skeletons")), nullptr) << "a directory";
    // The 7 bytes are "body", its newline and two control characters. One valid line does not save
    // the text: the whole atlas is refused.
    EXPECT_EQ(SkeletonAtlas::parse(std::string("body\n\x01\x02", 7)), nullptr);
}

TEST(SkeletonDataTest, ReadsBonesSlotsSkinsAndKeysInTimeOrder) {
    auto atlas = SkeletonAtlas::load(kAtlas);
    ASSERT_NE(atlas, nullptr);
    auto data = SkeletonData::load(kJson, *atlas, 0.5f);
    ASSERT_NE(data, nullptr);

    const auto* head = data->findBone("head");
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->local, Vec2(10, 30));
    // At scale 0.5 the local offset of (10, 30) stands for (20, 60) in the file. The parents add
    // (0, 20) after scaling, which gives (10, 50).
    EXPECT_EQ(head->world, Vec2(10, 50)) << "parent offsets add up, times the scale";

    ASSERT_EQ(data->getSlots().size(), 4u);
    EXPECT_EQ(data->getSlots()[1].setupColor, Color4B(255, 128, 128, 192));
    EXPECT_EQ(data->getSlots()[2].setupAttachment, "");
    const auto* hurt = data->findAttachment(data->findSlotIndex("body"), "body_hurt");
    ASSERT_NE(hurt, nullptr);
    EXPECT_EQ(hurt->path, "body/hurt");
    EXPECT_EQ(data->findAttachment(data->findSlotIndex("head"), "sword"), nullptr)
        << "attachments belong to their slot";

    const auto* attack = data->findAnimation("Attack");
    ASSERT_NE(attack, nullptr);
    std::vector<std::pair<float, std::string>> keys;
    // Events and attachment keys share one list sorted by time, so the player can walk through it
    // once. The times are those of the file even though the data is loaded at scale 0.5: the scale
    // applies to positions, not to time. A key with an empty attachment empties its slot.
    for (const auto& key : attack->keys) {
        keys.emplace_back(key.time, key.isEvent() ? key.event.name : "key " + key.attachment);
    }
    EXPECT_EQ(keys, (std::vector<std::pair<float, std::string>>{
                        {0.0f, "key sword"}, {0.3f, "impact"}, {0.45f, "att01"}, {0.5f, "key "}}));
    EXPECT_EQ(attack->keys[1].event.intValue, 2);
    EXPECT_FLOAT_EQ(attack->keys[1].event.floatValue, 0.5f);
    EXPECT_EQ(attack->keys[1].event.stringValue, "heavy");
}

// Each case breaks one rule of the format; all must give null rather than a half-read skeleton.
TEST(SkeletonDataTest, MalformedDescriptionsGiveNull) {
    // The atlas has a sword region that the skin below does not list, so the case with the unknown
    // attachment key fails because of the skin and not because of the atlas.
    auto atlas = SkeletonAtlas::parse("body\nsword\n");
    const std::string bones = R"("bones": [{"name": "root"}])";
    const std::string slot = R"("slots": [{"name": "s", "bone": "root", "attachment": "body"}])";
    const std::string skin = R"("skins": {"default": {"s": ["body"]}})";
    // Wraps the given animations in bones, a slot and a skin that are valid, so an animation case
    // has one thing wrong with it.
    const auto skeleton = [&](const std::string& animations) {
        return "{" + bones + "," + slot + "," + skin + R"(, "animations": {)" + animations + "}}";
    };
    // Proves that the shared parts parse. Without this check, a mistake in them would make the
    // animation cases below pass for the wrong reason.
    ASSERT_NE(SkeletonData::parse(skeleton(R"("A": {"duration": 1})"), *atlas), nullptr);

    // Several cases are easy to let through: the unknown slot has an empty key list, so its name
    // alone must fail; the event at 1.5 s lies past a duration of 1 s; and the repeated animation
    // name must be noticed instead of one entry replacing the other.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"empty text", ""},
        {"truncated", skeleton(R"("A": {"duration": 1})").substr(0, 40)},
        {"not an object", "[]"},
        {"unknown parent", R"({"bones": [{"name": "b", "parent": "nope"}]})"},
        {"nameless bone", R"({"bones": [{"x": 1}]})"},
        {"duplicate bone", R"({"bones": [{"name": "b"}, {"name": "b"}]})"},
        {"bone x as text", R"({"bones": [{"name": "b", "x": "1"}]})"},
        {"slot on unknown bone", R"({"slots": [{"name": "s", "bone": "root"}]})"},
        {"bad colour",
         "{" + bones + R"(, "slots": [{"name": "s", "bone": "root", "color": "fff"}]})"},
        {"setup attachment not in skin", "{" + bones + "," + slot + "}"},
        {"region missing from atlas",
         "{" + bones + "," + slot + R"(, "skins": {"default": {"s": ["body", "axe"]}}})"},
        {"skin of unknown slot",
         "{" + bones + "," + slot + R"(, "skins": {"default": {"s": ["body"], "x": ["body"]}}})"},
        {"negative duration", skeleton(R"("A": {"duration": -1})")},
        {"event after the end",
         skeleton(R"("A": {"duration": 1, "events": [{"time": 1.5, "name": "e"}]})")},
        {"event int as float",
         skeleton(R"("A": {"duration": 1, "events": [{"name": "e", "int": 1.5}]})")},
        {"key of unknown slot", skeleton(R"("A": {"duration": 1, "attachments": {"x": []}})")},
        {"key of unknown attachment",
         skeleton(R"("A": {"duration": 1, "attachments": {"s": [{"time": 0, "name": "sword"}]}})")},
        {"duplicate animation", skeleton(R"("A": {"duration": 1}, "A": {"duration": 2})")},
    };
    for (const auto& [name, json] : cases) {
        EXPECT_EQ(SkeletonData::parse(json, *atlas), nullptr) << name;
    }
}

TEST(SkeletonDataTest, NodeFilesAreFoundThroughSearchPathsAndMissingOrBrokenOnesGiveNull) {
    testing_support::TempDir dir;
    // The stream is a temporary, so the file is written and closed at the end of this statement,
    // before anything reads it. The JSON breaks off after its first bone.
    std::ofstream(dir.path() / "broken.json") << R"({"bones": [{"name": "root"})";
    engine::FileUtils::getInstance()->setSearchPaths(
        {fixturePath("engine/skeletons"), dir.path().string()});

    engine::RefPtr<SkeletonAnimation> found =
        SkeletonAnimation::createWithJsonFile("rooster.json", "rooster.atlas", 1);
    ASSERT_TRUE(found);
    engine::PropertyList properties;
    found->describe(properties);
    // The node reports the name it was asked for, not the full path found through the search
    // paths.
    EXPECT_EQ(properties.front(),
              (std::pair<std::string, std::string>{"skeleton", "rooster.json"}));

    // Each pair has one bad file, and the last one uses full paths, so failing must not depend on
    // the search paths.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"none.json", "rooster.atlas"},
        {"rooster.json", "none.atlas"},
        {"broken.json", "rooster.atlas"},
        {fixturePath("engine/skeletons/none.json"), kAtlas},
    };
    for (const auto& [json, atlas] : cases) {
        EXPECT_EQ(SkeletonAnimation::createWithJsonFile(json, atlas, 1), nullptr) << json;
    }
    EXPECT_EQ(SkeletonAnimation::createWithData(nullptr), nullptr);
    // The node is released before the pool is drained. Destroying FileUtils drops the search
    // paths, which would otherwise stay set for later tests and name this test's temporary folder.
    found.reset();
    engine::FileUtils::destroyInstance();
    engine::AutoreleasePool::getInstance()->drain();
}

// The loading scene reads skeleton data on a worker and hands it to the main thread, where
// several nodes share it.
TEST(SkeletonDataTest, LoadedOnAWorkerAndUsedOnTheMainThread) {
    // Fetching the director here creates it on the main thread, before the worker starts to use
    // its scheduler.
    engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler();
    std::vector<engine::RefPtr<SkeletonAnimation>> nodes;
    std::thread worker([scheduler, &nodes] {
        auto atlas = SkeletonAtlas::load(kAtlas);
        std::shared_ptr<const SkeletonData> data =
            atlas ? SkeletonData::load(kJson, *atlas) : nullptr;
        // The task holds its own copy of the shared pointer, so the data outlives the worker's
        // locals. Nodes are created inside the task and never on the worker. If loading failed,
        // createWithData gets null and the checks below fail cleanly.
        scheduler->performOnMainThread([data, &nodes] {
            for (int i = 0; i < 2; ++i) {
                nodes.emplace_back(SkeletonAnimation::createWithData(data));
            }
        });
    });
    // Joining first makes sure that the task is already queued when the single frame below runs
    // it. It also means that the two threads never touch the vector at the same time.
    worker.join();
    engine::Director::getInstance()->mainLoop(0);

    ASSERT_EQ(nodes.size(), 2u);
    ASSERT_TRUE(nodes[0] && nodes[1]);
    // Both nodes point to one data object, while playing Attack on the first leaves the second
    // one's weapon slot empty.
    EXPECT_EQ(nodes[0]->getSkeletonData(), nodes[1]->getSkeletonData());
    ASSERT_NE(nodes[0]->setAnimation(0, "Attack", false), nullptr);
    nodes[0]->update(0.1f);
    EXPECT_EQ(nodes[0]->findSlot("weapon")->getAttachmentName(), "sword");
    EXPECT_EQ(nodes[1]->findSlot("weapon")->getAttachmentName(), "") << "slots are per node";
    // Releases the nodes while the director still exists.
    nodes.clear();
    engine::Director::destroyInstance();
}

}  // namespace
