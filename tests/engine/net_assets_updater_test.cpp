// The manifest rules and the updater's own decisions, over the scripted HTTP transport.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/base/autorelease_pool.h"
#include "engine/events/event_dispatcher.h"
#include "engine/events/event_listener.h"
#include "engine/net/assets_updater.h"
#include "engine/net/http_client.h"
#include "engine/net/scripted_http_transport.h"
#include "engine/runtime/director.h"
#include "engine/storage/file_utils.h"
#include "integration/net_test_support.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using engine::AssetsManifest;
using engine::AssetsUpdater;
using engine::EventAssetsUpdater;
using engine::FileUtils;
using engine::ScriptedHttpTransport;
using Code = EventAssetsUpdater::EventCode;
using Reply = ScriptedHttpTransport::Reply;
using Type = engine::HttpRequest::Type;

// The digest in the form parse() is expected to hand back: 32 hex digits, all lowercase.
const std::string kMd5 = "0123456789abcdef0123456789abcdef";

TEST(AssetsManifestTest, ReadsManifestsAndRefusesBrokenOnes) {
    const auto manifest = AssetsManifest::parse(R"({"version":"1.0.2","packageUrl":"https://cdn/a/",
        "remoteManifestUrl":"https://cdn/p.manifest","remoteVersionUrl":"https://cdn/v.manifest",
        "assets":{"x/y.png":{"md5":"0123456789ABCDEF0123456789abcdef"},
                  "z.json":{"md5":"0123456789abcdef0123456789abcdef","compressed":true}}})");
    ASSERT_TRUE(manifest);
    EXPECT_EQ(manifest->getVersion(), "1.0.2");
    EXPECT_EQ(manifest->getPackageUrl(), "https://cdn/a/");
    EXPECT_EQ(manifest->getManifestFileUrl(), "https://cdn/p.manifest");
    EXPECT_EQ(manifest->getVersionFileUrl(), "https://cdn/v.manifest");
    // This digest was written with capitals in its first half and must still equal the lowercase
    // kMd5, so parsing folds the case. A missing "compressed" reads as false.
    EXPECT_EQ(manifest->getAssets().at("x/y.png"), (AssetsManifest::Asset{kMd5, false}));
    EXPECT_EQ(manifest->getAssets().at("z.json"), (AssetsManifest::Asset{kMd5, true}));

    // The head is valid as far as it goes and ends in a comma, so a refusal of the entries built
    // on it comes from what is appended.
    const std::string head = R"({"version":"1","packageUrl":"p","remoteManifestUrl":"m",)";
    for (const std::string& broken : {
             // In order: empty text, a top level that is not an object, no version, assets as an
             // array, an asset that is a bare string, a digest of the wrong length, a flag that is
             // not a boolean, the same path twice even with equal values, an optional URL of the
             // wrong type, and a missing closing brace.
             std::string(""),
             std::string("[]"),
             std::string(R"({"packageUrl":"p","remoteManifestUrl":"m","assets":{}})"),
             head + R"("assets":[]})",
             head + R"("assets":{"a":"0123"}})",
             head + R"("assets":{"a":{"md5":"short"}}})",
             head + R"("assets":{"a":{"md5":")" + kMd5 + R"(","compressed":"yes"}}})",
             head + R"("assets":{"a":{"md5":")" + kMd5 + R"("},"a":{"md5":")" + kMd5 + R"("}}})",
             head + R"("remoteVersionUrl":5,"assets":{}})",
             head + R"("assets":{})",
         }) {
        SCOPED_TRACE(broken);
        EXPECT_FALSE(AssetsManifest::parse(broken));
    }
}

// Parts compare as numbers where they are numbers: 10 beats 9 in "1.0.10" against "1.0.9", though
// as text "10" sorts first. Missing parts count as zero, so "1.0" equals "1.0.0". Suffixes such as
// "-beta" and "-alpha" still need a definite order.
TEST(AssetsManifestTest, ComparesVersionsPartByPart) {
    struct Case {
        const char* a;
        const char* b;
        int sign;
    };
    for (const Case& c : {Case{"1.0.10", "1.0.9", 1}, Case{"1.0", "1.0.0", 0}, Case{"2", "10", -1},
                          Case{"1.2.3", "1.2.3", 0}, Case{"1.0.1", "1.0", 1},
                          Case{"1.0-beta", "1.0-alpha", 1}, Case{"0.9", "0.10", -1}}) {
        SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
        const int result = AssetsManifest::compareVersions(c.a, c.b);
        // Reduces the result to -1, 0 or 1, because callers may rely on its sign but not on its
        // size.
        EXPECT_EQ((result > 0) - (result < 0), c.sign);
    }
}

TEST(AssetsUpdaterPathTest, OnlyPlainRelativePathsAreSafe) {
    // Dots are refused as whole segments, not as characters: "..a" and "b.." are ordinary names,
    // and so is a hidden file.
    for (const char* path : {"a.txt", "strings/strings_en.json", "a/b/c.d", "..a/b..", ".hidden"}) {
        EXPECT_TRUE(AssetsUpdater::isSafeAssetPath(path)) << path;
    }
    // "a/.." is refused although it stays inside the root, since a ".." segment is enough.
    // "project.manifest" is a plain name, but an asset stored under it would overwrite the
    // manifest the updater keeps in the storage directory.
    for (const char* path : {"", "/etc/passwd", "../a", "a/../../b", "a/..", "./a", "a//b", "a/",
                             "a\\..\\b", "a\nb", "project.manifest"}) {
        EXPECT_FALSE(AssetsUpdater::isSafeAssetPath(path)) << path;
    }
}

// Gives a test its own temporary directory, with bundle/ standing for the shipped resources and
// storage/ for downloaded files. The network is scripted and time moves through frames(), so the
// outcome of a test does not depend on a clock or a server.
class AssetsUpdaterUnitTest : public ::testing::Test {
  protected:
    static constexpr const char* kRemote = "https://cdn.test/project.manifest";

    void SetUp() override {
        auto transport = std::make_unique<ScriptedHttpTransport>();
        // The client owns the transport; this raw pointer is for scripting replies and reading
        // sent(), and it dangles once the client is destroyed or given another transport.
        http = transport.get();
        engine::HttpClient::getInstance()->setTransport(std::move(transport));
        FileUtils::getInstance()->setDefaultResourceRootPath((root.path() / "bundle").string());
    }
    void TearDown() override {
        // The updater is let go while the client, the file utilities and the director still exist.
        // The listener captures this fixture, which is still alive when the director is destroyed
        // here. Draining the pool comes last, to release what is still waiting in it.
        updater = nullptr;
        engine::HttpClient::destroyInstance();
        FileUtils::destroyInstance();
        engine::Director::destroyInstance();
        engine::AutoreleasePool::getInstance()->drain();
    }

    static std::string manifest(const std::string& version, const std::string& assets) {
        return R"({"version":")" + version +
               R"(","packageUrl":"https://cdn.test/a/","remoteManifestUrl":")" + kRemote +
               R"(","assets":{)" + assets + "}}";
    }
    static std::string asset(const std::string& path, const std::string& contents,
                             bool compressed = false) {
        // The digest covers exactly the bytes passed in. For a compressed asset that must be the
        // packed form, as it is downloaded, not the text that ends up on disk.
        return "\"" + path + R"(":{"md5":")" + net_testing::md5Hex(contents) + "\"" +
               (compressed ? R"(,"compressed":true})" : "}");
    }
    void bundle(const std::string& text) {
        const fs::path path = root.path() / "bundle" / "manifests" / "project.manifest";
        fs::create_directories(path.parent_path());
        // The unnamed stream closes at the end of this statement, so the text is on disk before an
        // updater reads it.
        std::ofstream(path) << text;
    }
    // Call bundle() first: create() already loads the local manifest and clears out outdated
    // storage, before update() is called. A second call replaces the updater, and the listener of
    // the former one must not record events of the new one, or the failure cases would see a code
    // twice.
    void makeUpdater() {
        updater = AssetsUpdater::create("manifests/project.manifest", storage());
        engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(
            updater->createListener([this](EventAssetsUpdater* event) {
                // Progress events are left out so that tests can compare the whole list of codes.
                if (event->getEventCode() != Code::UPDATE_PROGRESSION) {
                    codes.push_back(event->getEventCode());
                }
            }),
            1);
    }
    static void frames(int count) {
        for (int i = 0; i < count; ++i) {
            engine::Director::getInstance()->mainLoop(1.0f / 60);
        }
    }
    std::string storage() const { return root.str() + "storage/"; }

    testing_support::TempDir root;
    ScriptedHttpTransport* http = nullptr;
    engine::RefPtr<AssetsUpdater> updater;
    std::vector<Code> codes;
};

TEST_F(AssetsUpdaterUnitTest, WithoutLocalManifestItSaysSoInTheNextFrame) {
    makeUpdater();
    EXPECT_FALSE(updater->isLocalManifestLoaded());
    EXPECT_EQ(updater->getLocalManifest(), nullptr);
    // update() reports through a later frame even when it fails at once, so a caller can start it
    // without being called back in the middle of its own code.
    updater->update();
    EXPECT_TRUE(codes.empty());
    frames(1);
    EXPECT_EQ(codes, (std::vector<Code>{Code::ERROR_NO_LOCAL_MANIFEST}));
    // Without a local version there is nothing to compare with, so no request goes out.
    EXPECT_TRUE(http->sent().empty());
}

TEST_F(AssetsUpdaterUnitTest, ManifestStepFailuresChangeNothingOnDisk) {
    struct Case {
        const char* what;
        Reply reply;
        Code code;
    };
    // The 503 reply carries a well-formed newer manifest, which shows that the status decides
    // before the body is looked at. The cut at 60 characters falls inside the "remoteManifestUrl"
    // key, so that text is broken JSON and not just a shorter manifest.
    const std::vector<Case> cases = {
        {"no answer", Reply::failure("Connection refused"), Code::ERROR_DOWNLOAD_MANIFEST},
        {"server error", Reply::of(503, manifest("9", "")), Code::ERROR_DOWNLOAD_MANIFEST},
        {"not JSON", Reply::of(200, "<html>"), Code::ERROR_PARSE_MANIFEST},
        {"cut short", Reply::of(200, manifest("9", asset("a", "A")).substr(0, 60)),
         Code::ERROR_PARSE_MANIFEST},
        {"path list not an object", Reply::of(200, R"({"version":"9","assets":[]})"),
         Code::ERROR_PARSE_MANIFEST},
    };
    bundle(manifest("1", asset("a", "A")));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        makeUpdater();
        http->reply(Type::GET, kRemote, c.reply);
        // The list is shared by the loop's cases, so the code of the previous case has to go
        // first.
        codes.clear();
        updater->update();
        frames(2);
        EXPECT_EQ(codes, (std::vector<Code>{c.code}));
        // Not even the directory may be created before a usable manifest has arrived.
        EXPECT_FALSE(fs::exists(storage()));
        EXPECT_EQ(updater->getLocalManifest()->getVersion(), "1");
    }
}

TEST_F(AssetsUpdaterUnitTest, UpdateWhileOneRunsIsHarmless) {
    bundle(manifest("1", ""));
    // The delay keeps the check under way while update() is called again, once in the same frame
    // and once a frame later.
    http->reply(Type::GET, kRemote, Reply::of(200, manifest("1", "")).after(2));
    makeUpdater();
    updater->update();
    updater->update();
    frames(1);
    updater->update();
    frames(4);
    // Three calls share one request and lead to one result; the extra calls are neither queued nor
    // reported as errors.
    EXPECT_EQ(http->sent().size(), 1u);
    EXPECT_EQ(codes, (std::vector<Code>{Code::ALREADY_UP_TO_DATE}));
    updater->update();  // finished: a new check may start
    frames(4);
    EXPECT_EQ(http->sent().size(), 2u);
}

TEST_F(AssetsUpdaterUnitTest, CompressedAssetsAreStoredDecompressed) {
    const std::string text = std::string(5000, 'r') + "ooster";
    const std::string packed = net_testing::compress(text, 31);
    bundle(manifest("1", ""));
    // The digest of bad.json matches its body, so the download itself passes and the failure comes
    // from unpacking it.
    http->reply(Type::GET, kRemote,
                Reply::of(200, manifest("2", asset("big.json", packed, true) + "," +
                                                 asset("bad.json", "not gzip", true))));
    http->reply(Type::GET, "https://cdn.test/a/big.json", Reply::of(200, packed));
    http->reply(Type::GET, "https://cdn.test/a/bad.json", Reply::of(200, "not gzip"));
    makeUpdater();
    updater->update();
    frames(4);
    EXPECT_EQ(FileUtils::getInstance()->getStringFromFile(storage() + "big.json"), text);
    EXPECT_FALSE(fs::exists(storage() + "bad.json"));
    // One bad asset does not undo the others: big.json is stored, and the failed set names just
    // the file that could not be unpacked.
    EXPECT_EQ(updater->getFailedAssets(), (std::set<std::string>{"bad.json"}));
}

TEST_F(AssetsUpdaterUnitTest, AssetNamesAreEscapedInTheirUrl) {
    bundle(manifest("1", ""));
    http->reply(Type::GET, kRemote, Reply::of(200, manifest("2", asset("my dir/a&b#1.txt", "x"))));
    // A default reply answers whatever URL is asked for, so a wrong escape shows up in the URL
    // comparison below and not as a failed download.
    http->setDefaultReply(Reply::of(200, "x"));
    makeUpdater();
    updater->update();
    frames(4);
    ASSERT_EQ(http->sent().size(), 2u);
    // Entry 0 is the manifest request. The slash stays a separator, while the space, "&" and "#"
    // become %20, %26 and %23; a raw "#" would start a fragment and cut the path short.
    EXPECT_EQ(http->sent()[1].url, "https://cdn.test/a/my%20dir/a%26b%231.txt");
    EXPECT_EQ(codes.back(), Code::UPDATE_FINISHED);
}

TEST_F(AssetsUpdaterUnitTest, AssetsDroppedByTheNewVersionLeaveTheStorage) {
    bundle(manifest("1", ""));
    http->reply(Type::GET, kRemote, Reply::of(200, manifest("2", asset("old.txt", "O"))));
    http->setDefaultReply(Reply::of(200, "O"));
    makeUpdater();
    updater->update();
    frames(4);
    // The file has to be there first, otherwise its absence after the second update would prove
    // nothing.
    ASSERT_TRUE(fs::exists(storage() + "old.txt"));
    // Scripting the same URL again changes the next answer. Version 3 is now compared with the
    // downloaded version 2, not with the bundled 1.
    http->reply(Type::GET, kRemote, Reply::of(200, manifest("3", asset("new.txt", "O"))));
    updater->update();
    frames(4);
    EXPECT_EQ(codes.back(), Code::UPDATE_FINISHED);
    EXPECT_FALSE(fs::exists(storage() + "old.txt"));
    EXPECT_TRUE(fs::exists(storage() + "new.txt"));
}

TEST_F(AssetsUpdaterUnitTest, KeptFilesOfAnOlderVersionThanTheBuildAreRemoved) {
    // Stages the storage an older build would have left: a manifest of version 1.5 with its file,
    // against a bundled 2.0. The cleanup is expected from create() alone, as no frame runs in this
    // test.
    fs::create_directories(storage());
    std::ofstream(storage() + "a.txt") << "from an update of the old build";
    std::ofstream(storage() + "project.manifest") << manifest("1.5", asset("a.txt", "old"));
    bundle(manifest("2.0", asset("a.txt", "bundled")));
    makeUpdater();
    EXPECT_EQ(updater->getLocalManifest()->getVersion(), "2.0");
    EXPECT_FALSE(fs::exists(storage() + "a.txt"));
    EXPECT_FALSE(fs::exists(storage() + "project.manifest"));
    const auto& paths = FileUtils::getInstance()->getSearchPaths();
    // A storage directory that stayed in the search paths would still take part in lookups,
    // although a.txt should now come from the bundle.
    EXPECT_EQ(std::find(paths.begin(), paths.end(), storage()), paths.end());
}

TEST_F(AssetsUpdaterUnitTest, UpdaterDroppedMidDownloadReportsNothing) {
    bundle(manifest("1", ""));
    http->reply(Type::GET, kRemote, Reply::of(200, manifest("2", asset("a.txt", "A"))));
    http->reply(Type::GET, "https://cdn.test/a/a.txt", Reply::of(200, "A").after(3));
    makeUpdater();
    updater->update();
    // Enough frames for the manifest to arrive and the asset request to go out, but not for the
    // asset's reply, which is delayed by three more.
    frames(2);
    ASSERT_EQ(http->sent().size(), 2u);
    updater = nullptr;
    // Drops the codes reported before the release, so that whatever appears from here on came from
    // an updater that is gone.
    codes.clear();
    // Runs past the moment the asset's reply is due, so the reply does arrive and finds nobody to
    // store it.
    frames(6);
    EXPECT_TRUE(codes.empty());
    EXPECT_FALSE(fs::exists(storage() + "a.txt"));
}

}  // namespace
