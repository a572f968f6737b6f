// The asset updater against a loopback HTTP server: what it downloads, what it writes, and
// what it reports.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "engine/base/autorelease_pool.h"
#include "engine/events/event_dispatcher.h"
#include "engine/events/event_listener.h"
#include "engine/net/assets_updater.h"
#include "engine/net/http_client.h"
#include "engine/storage/file_utils.h"
#include "integration/net_test_support.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using engine::AssetsUpdater;
using engine::EventAssetsUpdater;
using engine::FileUtils;
using net_testing::pumpUntil;
using Code = EventAssetsUpdater::EventCode;

// Binary mode keeps the bytes as stored. A file that cannot be opened gives an empty string, so a
// comparison with expected contents fails instead of throwing.
std::string readFileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The parent directories are made first because opening the stream would not create them. The
// temporary stream closes at the end of its statement, so the file is complete on return.
void writeFileBytes(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

struct Recorded {
    Code code;
    std::string asset;
};

// Serves the files map over loopback HTTP and records what the updater asks for and reports. The
// route handler shares files and requested with the test body, so both are touched only under
// mutex. A test fills the map with serve(), calls makeUpdater(), then run(), and compares events,
// requests and the storage folder.
class AssetsUpdaterTest : public ::testing::Test {
  protected:
    void SetUp() override {
        server.routes().Get(R"(/(.*))",
                            [this](const httplib::Request& req, httplib::Response& res) {
                                std::lock_guard lock(mutex);
                                // Recorded before the lookup, so a request answered with 404
                                // counts as well.
                                requested.push_back(req.path);
                                auto found = files.find(req.path);
                                if (found == files.end()) {
                                    res.status = 404;
                                    return;
                                }
                                res.set_content(found->second, "application/octet-stream");
                            });
        server.start();
        // The relative name "manifests/project.manifest" resolves below this root, which is where
        // makeUpdater() writes the bundled manifest.
        FileUtils::getInstance()->setDefaultResourceRootPath((root.path() / "bundle").string());
    }
    void TearDown() override {
        // Dropped first, while the HTTP client, file utilities and director still exist.
        updater = nullptr;
        engine::HttpClient::destroyInstance();
        // mutex, files and requested are declared after server and so are destroyed before it.
        // Stopping here keeps the handler from running on members that are gone.
        server.stop();
        FileUtils::destroyInstance();
        engine::Director::destroyInstance();
        // Drained last, so that objects the earlier steps left in the pool are released too.
        engine::AutoreleasePool::getInstance()->drain();
    }

    // A manifest text listing (path, contents) pairs with their md5.
    std::string manifest(const std::string& version,
                         const std::vector<std::pair<std::string, std::string>>& assets) const {
        // manifest("2", {{"a.txt", "A"}}) gives version "2" and an assets object holding "a.txt"
        // with the md5 of "A". The texts go in without JSON escaping, so versions and paths must
        // not contain quotes or backslashes. Asset addresses start at packageUrl, which is why
        // tests serve "a.txt" as "/assets/a.txt".
        std::string text = R"({"version":")" + version + R"(","packageUrl":")" +
                           server.url("/assets/") + R"(","remoteManifestUrl":")" +
                           server.url("/project.manifest") + R"(","assets":{)";
        for (size_t i = 0; i < assets.size(); ++i) {
            // The comma goes before each entry but the first; an empty list leaves "assets":{},
            // which is still valid JSON.
            text.append(i ? "," : "").append("\"").append(assets[i].first);
            text.append(R"(":{"md5":")")
                .append(net_testing::md5Hex(assets[i].second))
                .append("\"}");
        }
        return text + "}}";
    }
    void serve(const std::string& path, const std::string& contents) {
        std::lock_guard lock(mutex);
        files[path] = contents;
    }
    void withhold(const std::string& path) {
        std::lock_guard lock(mutex);
        files.erase(path);
    }
    // Returns a copy made under the lock, so the caller can sort or slice it while the server goes
    // on recording.
    std::vector<std::string> requests() {
        std::lock_guard lock(mutex);
        return requested;
    }

    // Bundles a local manifest and makes the updater, listening to its events.
    void makeUpdater(const std::string& localManifest) {
        writeFileBytes(root.path() / "bundle" / "manifests" / "project.manifest", localManifest);
        updater = AssetsUpdater::create("manifests/project.manifest", storage());
        auto* listener = updater->createListener([this](EventAssetsUpdater* event) {
            // Progress events stay out of the list, since their number is not fixed and tests
            // compare the codes exactly. The percent is taken from every event, so after a run it
            // is the one the last event carried.
            if (event->getEventCode() != Code::UPDATE_PROGRESSION) {
                events.push_back({event->getEventCode(), event->getAssetId()});
            }
            lastPercent = event->getPercent();
        });
        engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(
            listener, 1);
    }
    // Runs update() (or the retry) until a final event comes.
    std::vector<Recorded> run(bool retryFailed = false) {
        // Each run reports only its own events; requested, in contrast, keeps growing over the
        // whole test.
        events.clear();
        if (retryFailed) {
            updater->downloadFailedAssets();
        } else {
            updater->update();
        }
        EXPECT_TRUE(pumpUntil([this] {
            for (const auto& e : events) {
                // These three codes can be followed by more events, ERROR_UPDATING being about a
                // single asset. Any other recorded code ends the wait, so an unexpected failure
                // shows up in the compared codes and not as a timeout.
                if (e.code != Code::NEW_VERSION_FOUND && e.code != Code::ASSET_UPDATED &&
                    e.code != Code::ERROR_UPDATING) {
                    return true;
                }
            }
            return false;
        }));
        return events;
    }
    // The closing slash lets tests append a relative path directly, and the search path check
    // compares against this exact text.
    std::string storage() const { return root.str() + "storage/"; }
    std::vector<Code> codes() const {
        std::vector<Code> out;
        for (const auto& e : events) {
            out.push_back(e.code);
        }
        return out;
    }
    // Drops the order, because downloads may finish in any sequence, and skips events that name no
    // asset. If an asset has several events, the last one wins.
    std::map<std::string, Code> perAsset() const {
        std::map<std::string, Code> out;
        for (const auto& e : events) {
            if (!e.asset.empty()) {
                out[e.asset] = e.code;
            }
        }
        return out;
    }

    testing_support::TempDir root;
    net_testing::LoopbackHttpServer server;
    std::mutex mutex;
    std::map<std::string, std::string> files;
    // Paths in order of arrival, with their leading slash.
    std::vector<std::string> requested;
    engine::RefPtr<AssetsUpdater> updater;
    std::vector<Recorded> events;
    float lastPercent = -1;
};

TEST_F(AssetsUpdaterTest, UpToDateDownloadsNothingAndChangesNothing) {
    const std::string local = manifest("1.2.0", {{"a.txt", "A"}});
    // The md5 of a.txt differs while the version is the same: the version alone decides whether
    // anything is downloaded.
    serve("/project.manifest", manifest("1.2.0", {{"a.txt", "changed"}}));
    makeUpdater(local);
    ASSERT_TRUE(updater->isLocalManifestLoaded());
    run();
    EXPECT_EQ(codes(), (std::vector<Code>{Code::ALREADY_UP_TO_DATE}));
    EXPECT_EQ(requests(), (std::vector<std::string>{"/project.manifest"}));
    EXPECT_FALSE(fs::exists(storage()));
}

TEST_F(AssetsUpdaterTest, NewVersionBringsItsTwoAssetsAndKeepsTheManifest) {
    // As plain text "1.0.10" sorts before "1.0.9", so this pair passes only if the parts are
    // compared as numbers.
    const std::string local = manifest("1.0.9", {{"same.txt", "S"}, {"strings/en.json", "old"}});
    const std::string remote = manifest(
        "1.0.10", {{"same.txt", "S"}, {"strings/en.json", "{\"new\":1}"}, {"img/logo.png", "PNG"}});
    // same.txt is not served: a needless request for it would get a 404 and also appear in the
    // list of requests.
    serve("/project.manifest", remote);
    serve("/assets/strings/en.json", "{\"new\":1}");
    serve("/assets/img/logo.png", "PNG");
    makeUpdater(local);
    run();
    EXPECT_EQ(codes(), (std::vector<Code>{Code::NEW_VERSION_FOUND, Code::ASSET_UPDATED,
                                          Code::ASSET_UPDATED, Code::UPDATE_FINISHED}));
    EXPECT_EQ(perAsset(), (std::map<std::string, Code>{{"strings/en.json", Code::ASSET_UPDATED},
                                                       {"img/logo.png", Code::ASSET_UPDATED}}));
    EXPECT_EQ(lastPercent, 100.0f);
    auto sent = requests();
    std::sort(sent.begin(), sent.end());
    EXPECT_EQ(sent, (std::vector<std::string>{"/assets/img/logo.png", "/assets/strings/en.json",
                                              "/project.manifest"}))
        << "an unchanged asset was downloaded";
    EXPECT_EQ(readFileBytes(storage() + "strings/en.json"), "{\"new\":1}");
    EXPECT_EQ(readFileBytes(storage() + "img/logo.png"), "PNG");
    EXPECT_EQ(readFileBytes(storage() + "project.manifest"), remote);
    EXPECT_EQ(updater->getLocalManifest()->getVersion(), "1.0.10");
    // The game now finds the new files first.
    EXPECT_EQ(FileUtils::getInstance()->getSearchPaths().front(), storage());
    EXPECT_EQ(FileUtils::getInstance()->getStringFromFile("strings/en.json"), "{\"new\":1}");

    // The next start begins from the kept manifest.
    updater = nullptr;
    // This writes the 1.0.9 manifest into the bundle again, so the 1.0.10 read next can only come
    // from storage.
    makeUpdater(local);
    EXPECT_EQ(updater->getLocalManifest()->getVersion(), "1.0.10");
    run();
    EXPECT_EQ(codes(), (std::vector<Code>{Code::ALREADY_UP_TO_DATE}));
}

TEST_F(AssetsUpdaterTest, FailedAssetIsRetriedAlone) {
    serve("/project.manifest", manifest("2", {{"a.txt", "A"}, {"b.txt", "B"}}));
    serve("/assets/a.txt", "A");
    // With no assets in the local manifest, each remote asset counts as new. b.txt is listed but
    // not served yet, so its download gets a 404.
    makeUpdater(manifest("1", {}));
    run();
    EXPECT_EQ(perAsset(), (std::map<std::string, Code>{{"a.txt", Code::ASSET_UPDATED},
                                                       {"b.txt", Code::ERROR_UPDATING}}));
    EXPECT_EQ(codes().back(), Code::UPDATE_FAILED);
    EXPECT_EQ(updater->getFailedAssets(), (std::set<std::string>{"b.txt"}));
    // Were the new manifest stored now, the next start would read version 2, find itself up to
    // date and never fetch b.txt.
    EXPECT_FALSE(fs::exists(storage() + "project.manifest"))
        << "a partial update claimed the version";
    EXPECT_EQ(updater->getLocalManifest()->getVersion(), "1");

    serve("/assets/b.txt", "B");
    // Marks where the retry's requests begin. The part after it must hold b.txt alone: neither the
    // manifest nor a.txt is fetched again.
    const size_t before = requests().size();
    run(true);
    EXPECT_EQ(codes(), (std::vector<Code>{Code::ASSET_UPDATED, Code::UPDATE_FINISHED}));
    const auto all = requests();
    EXPECT_EQ(
        std::vector<std::string>(all.begin() + static_cast<std::ptrdiff_t>(before), all.end()),
        (std::vector<std::string>{"/assets/b.txt"}));
    EXPECT_EQ(readFileBytes(storage() + "b.txt"), "B");
    EXPECT_EQ(updater->getLocalManifest()->getVersion(), "2");
}

TEST_F(AssetsUpdaterTest, WrongMd5LeavesNoFile) {
    // The manifest carries the md5 of "expected" while the server sends "tampered", so the
    // download succeeds and the check of its contents fails.
    serve("/project.manifest", manifest("2", {{"a.txt", "expected"}}));
    serve("/assets/a.txt", "tampered");
    makeUpdater(manifest("1", {}));
    run();
    EXPECT_EQ(codes(), (std::vector<Code>{Code::NEW_VERSION_FOUND, Code::ERROR_UPDATING,
                                          Code::UPDATE_FAILED}));
    EXPECT_FALSE(fs::exists(storage() + "a.txt"));
    EXPECT_FALSE(fs::exists(storage() + "project.manifest"));
}

TEST_F(AssetsUpdaterTest, PathsThatLeaveTheStorageAreRefused) {
    const fs::path outside = root.path() / "outside";
    fs::create_directories(outside);
    fs::create_directories(storage());
    // "link/x.txt" has no parent step in it, yet writing it would follow this link out of the
    // storage.
    fs::create_directory_symlink(outside, storage() + "link");
    // "sub/../../escape.txt" steps back to the storage and then out of it, ending beside it like
    // "../escape.txt". "project.manifest" stays inside but would overwrite the updater's own kept
    // manifest.
    const std::vector<std::string> escapes = {"../escape.txt", "sub/../../escape.txt",
                                              root.str() + "outside/abs.txt", "link/x.txt",
                                              "project.manifest"};
    std::vector<std::pair<std::string, std::string>> assets = {{"fine.txt", "F"}};
    for (const auto& path : escapes) {
        assets.push_back({path, "X"});
        // Served as well, so that a missing file on the server cannot be the cause of the error.
        serve("/assets/" + path, "X");
    }
    serve("/assets/fine.txt", "F");
    serve("/project.manifest", manifest("2", assets));
    makeUpdater(manifest("1", {}));
    run();
    std::map<std::string, Code> expected = {{"fine.txt", Code::ASSET_UPDATED}};
    for (const auto& path : escapes) {
        expected[path] = Code::ERROR_UPDATING;
    }
    EXPECT_EQ(perAsset(), expected);
    EXPECT_EQ(codes().back(), Code::UPDATE_FAILED);
    EXPECT_TRUE(fs::is_empty(outside));
    // Both relative escapes would land here, one level above the storage.
    EXPECT_FALSE(fs::exists(root.path() / "escape.txt"));
    EXPECT_FALSE(fs::exists(storage() + "project.manifest"));
    // The refusal must come before the download, so none of the escaping paths may reach the
    // server.
    for (const auto& path : requests()) {
        EXPECT_TRUE(path == "/project.manifest" || path == "/assets/fine.txt") << path;
    }
}

// Downloads have their own cap, above the one for game replies.
TEST_F(AssetsUpdaterTest, AssetsLargerThanTheReplyCapStillDownload) {
    // The asset is 8192 bytes, eight times this cap. The cap is set on the shared client, which
    // TearDown destroys, so it does not carry over to other tests.
    engine::HttpClient::getInstance()->setMaxResponseSize(1024);
    const std::string big(8 * 1024, 'a');
    const std::string remote = manifest("1.1.0", {{"big.bin", big}});
    serve("/project.manifest", remote);
    serve("/assets/big.bin", big);
    makeUpdater(manifest("1.0.0", {}));
    run();
    EXPECT_EQ(codes(), (std::vector<Code>{Code::NEW_VERSION_FOUND, Code::ASSET_UPDATED,
                                          Code::UPDATE_FINISHED}));
    EXPECT_EQ(readFileBytes(storage() + "big.bin"), big);
}

}  // namespace
