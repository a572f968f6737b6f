// The error log: the records of failed requests, "errors.json", sending one record every 30 s,
// exact removal on the endpoint's answer, restarts and the redaction of secrets.
#include "game/core/screens/error_cache.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/core/data/crypto_helper.h"
#include "game/core/screens/screen_test.h"

namespace {

using engine::HttpRequest;
using engine::HttpResponse;
using Galdora::CryptoHelper;
using Galdora::ErrorCache;
using screen_test::Reply;
using screen_test::Type;

// The game's own requests in these tests go to other addresses, so this one is enough for
// logPosts() to pick out what the log sends.
const std::string kLogUrl = "https://log.test/api/main/setlog";

// The log lives in two places, the queue in memory and the file on disk. queuedIds() and
// storedIds() list the record ids of each in order, so comparing the two shows whether both hold
// the same records in the same sequence.
class ErrorCacheTest : public screen_test::ScreenTest {
  protected:
    // The instance is fetched again on every call, because tests that imitate a restart destroy it
    // and a kept pointer would dangle.
    static ErrorCache* cache() { return ErrorCache::getInstance(); }
    std::string filePath() const { return writable.str() + ErrorCache::kFileName; }
    bool fileExists() const { return std::filesystem::exists(filePath()); }
    // Reads the disk on every call, so it shows what was really written rather than what the cache
    // holds in memory.
    rapidjson::Document storedFile() const {
        return parse(engine::FileUtils::getInstance()->getStringFromFile(filePath()));
    }
    std::vector<int64_t> queuedIds() const {
        std::vector<int64_t> ids;
        for (const auto& queued : cache()->getQueue()) {
            ids.push_back(queued.data.id);
        }
        return ids;
    }
    std::vector<int64_t> storedIds() const {
        std::vector<int64_t> ids;
        // No file means no stored records, because the log deletes the file once its last record
        // is gone.
        if (!fileExists()) {
            return ids;
        }
        const rapidjson::Document file = storedFile();
        for (const auto& record : file.GetArray()) {
            ids.push_back(record["Id"].GetInt64());
        }
        return ids;
    }
    // The log posts sent so far, as parsed records.
    std::vector<rapidjson::Document> logPosts() const {
        std::vector<rapidjson::Document> posts;
        for (const auto& sent : http->sent()) {
            if (sent.url == kLogUrl) {
                // Every test that looks at the posts checks their method and header along the way.
                // EXPECT is used because ASSERT only works in functions that return void.
                EXPECT_EQ(sent.method, Type::POST);
                EXPECT_EQ(sent.headers, std::vector<std::string>{"Content-Type: application/json"});
                posts.push_back(parse(sent.body));
            }
        }
        return posts;
    }
    // A failed exchange handed straight to the log.
    void addFailure(Type method, const std::string& url, const std::string& body, long status,
                    const std::string& reply, bool store = true) {
        engine::RefPtr<HttpRequest> request = HttpRequest::create();
        request->setRequestType(method);
        request->setUrl(url);
        request->setRequestData(body.data(), body.size());
        engine::RefPtr<HttpResponse> response = HttpResponse::create(request.get());
        response->setResponseCode(status);
        response->setResponseData({reply.begin(), reply.end()});
        // Tests look at the queue and the file directly after this call, without running a frame,
        // so recording and storing must both be finished when it returns.
        cache()->addErrorData(request.get(), response.get(), store);
    }
    void addFailure(const std::string& name) {
        // The name goes into the address and into the reply, so a record can be recognised later
        // by its decoded response.
        addFailure(Type::POST, "https://us2.test:22222/v1/" + name, "{}", 500, name);
    }
    void copyStoredFixture() {
        // copy_file throws when the target exists, so this has to run before a record has been
        // stored.
        std::filesystem::copy_file(testing_support::fixturePath("game/screens/errors_stored.json"),
                                   filePath());
    }
    // Whole-second frames: the one-second timer fires once per frame.
    void seconds(int count) {
        for (int i = 0; i < count; ++i) {
            frames.tick(1.0f);
        }
    }
    static std::string decoded(const rapidjson::Value& record, const char* key) {
        // Text that is not Base64 yields a visible marker instead of an empty string; otherwise a
        // comparison with "" could pass on damaged data.
        return CryptoHelper::base64Decode(record[key].GetString()).value_or("<not Base64>");
    }
};

// --- Records ---------------------------------------------------------------------------------

TEST_F(ErrorCacheTest, FailedRequestsAreRecordedAndStoredAtOnce) {
    script(Type::GET, "/player/Profile?a=1&b=x", Reply::of(500, "oops"));
    script(Type::POST, "/shop/buy", Reply::of(404, "missing"));
    root->sendRequest("profile_get", parse(R"({"a":1,"b":"x"})"), true);
    root->sendRequest("item_buy", parse(R"({"itemId":3})"), true);
    deliver();
    // Neither a request without an answer nor a 401 is logged.
    script(Type::DELETE, "/mail", Reply::failure("refused"));
    root->sendRequest("mail_delete", parse("{}"), true);
    deliver();

    // Three requests failed but only two got an answer, so two records are expected. The assertion
    // also guards the element accesses below.
    ASSERT_EQ(queuedIds().size(), 2u);
    EXPECT_NE(queuedIds()[0], queuedIds()[1]);
    ASSERT_TRUE(fileExists());
    const rapidjson::Document file = storedFile();
    ASSERT_TRUE(file.IsArray());
    ASSERT_EQ(file.Size(), 2u);

    const rapidjson::Value& get = file[0];
    EXPECT_EQ(get["Id"].GetInt64(), queuedIds()[0]);
    EXPECT_STREQ(get["market"].GetString(), "googleplay");
    EXPECT_STREQ(get["gameName"].GetString(), "Zemlora");
    EXPECT_STREQ(get["language"].GetString(), "en");
    // requestUrl ends before the question mark, while requestFullUrl keeps the query. That query
    // carries the parameters of a GET, which is why its recorded body is empty.
    EXPECT_STREQ(get["requestUrl"].GetString(), "https://us2.test:22222/v1/player/Profile");
    EXPECT_STREQ(get["requestFullUrl"].GetString(),
                 "https://us2.test:22222/v1/player/Profile?a=1&b=x");
    EXPECT_EQ(decoded(get, "requestBody"), "");
    EXPECT_EQ(decoded(get, "response"), "oops");
    EXPECT_EQ(get["statusCode"].GetInt(), 500);
    EXPECT_STREQ(get["playerId"].GetString(), "4200000000123");
    EXPECT_STREQ(get["flavor"].GetString(), "global");
    EXPECT_EQ(decoded(get, "errorBuffer"), "");
    EXPECT_EQ(decoded(get, "deviceSpec"), "test phone");

    const rapidjson::Value& post = file[1];
    EXPECT_STREQ(post["requestUrl"].GetString(), "https://us2.test:22222/v1/shop/buy");
    EXPECT_EQ(decoded(post, "requestBody"), R"({"itemId":3})");
    EXPECT_EQ(decoded(post, "response"), "missing");
    EXPECT_EQ(post["statusCode"].GetInt(), 404);
}

TEST_F(ErrorCacheTest, SecretsAreRedactedBeforeARecordIsStoredOrSent) {
    cache()->loadCacheFromStorage();
    // A held answer keeps the sent record in the queue and the file, so the stored and the posted
    // form of the same record can be compared.
    http->reply(Type::POST, kLogUrl, Reply::held());
    script(Type::POST, "/shop/buy", Reply::of(500, "down"));
    script(Type::GET,
           "/player/Profile?code=code-secret&a=b&access-token=t-secret&Password=p-secret",
           Reply::of(500, "down"));
    root->sendRequest(
        "item_buy",
        parse(R"({"itemId":3,"token":"tok-secret","orderId":"ord-secret","password":"pw-secret",)"
              R"("nested":{"giftCode":"gift-secret"},"list":[{"accessToken":"at-secret"}]})"),
        true);
    root->sendRequest(
        "profile_get",
        parse(R"({"code":"code-secret","a":"b","access-token":"t-secret","Password":"p-secret"})"),
        true);
    deliver();
    // The timer sends the first record in these two seconds; the second must wait for its turn,
    // hence exactly one post below.
    seconds(2);

    const std::string stored = engine::FileUtils::getInstance()->getStringFromFile(filePath());
    const rapidjson::Document file = storedFile();
    ASSERT_EQ(file.Size(), 2u);
    // Members are matched at any depth, inside nested objects and arrays too, and the rest of the
    // body keeps its order and values.
    EXPECT_EQ(decoded(file[0], "requestBody"),
              R"({"itemId":3,"token":"REDACTED","orderId":"REDACTED","password":"REDACTED",)"
              R"("nested":{"giftCode":"REDACTED"},"list":[{"accessToken":"REDACTED"}]})");
    // In the query, too, only the values are replaced. Access-token with a hyphen and Password
    // with a capital are matched, while a=b stays.
    EXPECT_STREQ(file[1]["requestFullUrl"].GetString(),
                 "https://us2.test:22222/v1/player/"
                 "Profile?code=REDACTED&a=b&access-token=REDACTED&Password=REDACTED");
    ASSERT_EQ(logPosts().size(), 1u);
    EXPECT_EQ(decoded(logPosts()[0], "requestBody"), decoded(file[0], "requestBody"));
    // This search reaches only the fields stored as readable text, such as the addresses. The
    // bodies are in Base64, where the word would not show, and are covered by the decoded
    // comparison above.
    EXPECT_EQ(stored.find("secret"), std::string::npos) << stored;
    // Members that only look alike are kept.
    EXPECT_EQ(ErrorCache::redactJson(R"({"codex":1,"itemId":"7","tokens":["a"]})"),
              R"({"codex":1,"itemId":"7","tokens":"REDACTED"})");
    EXPECT_EQ(ErrorCache::redactJson("not json"), "not json");
    // A hundred nested arrays are well-formed, yet the result is the bare word, unlike text that
    // is not JSON, which comes back unchanged.
    EXPECT_EQ(ErrorCache::redactJson(std::string(100, '[') + std::string(100, ']')), "REDACTED");
}

// --- Sending ---------------------------------------------------------------------------------

TEST_F(ErrorCacheTest, TheFirstRecordGoesOutAtOnceAndTheNextThirtySecondsAfterASend) {
    http->reply(Type::POST, kLogUrl, Reply::of(200, "ok"));
    cache()->loadCacheFromStorage();
    // Idle seconds with an empty queue send nothing and do not delay the first record, which goes
    // out on the very next tick.
    seconds(3);
    EXPECT_TRUE(logPosts().empty());

    addFailure("a");
    seconds(1);
    ASSERT_EQ(logPosts().size(), 1u);
    EXPECT_EQ(decoded(logPosts()[0], "response"), "a");
    // Removal takes one more tick: the post leaves in one second and its answer has taken effect
    // by the next.
    seconds(1);
    EXPECT_TRUE(cache()->getQueue().empty()) << "accepted";
    EXPECT_FALSE(fileExists()) << "deleted once empty";

    addFailure("b");
    addFailure("c");
    // The first post left in second 4 and one second has passed since. These 28 end at second 33,
    // so the next tick, second 34, is exactly 30 s after it. The post after that is due at second
    // 64.
    seconds(28);
    EXPECT_EQ(logPosts().size(), 1u);
    seconds(1);
    ASSERT_EQ(logPosts().size(), 2u) << "30 s after the first send";
    EXPECT_EQ(decoded(logPosts()[1], "response"), "b");
    seconds(29);
    EXPECT_EQ(logPosts().size(), 2u);
    seconds(1);
    ASSERT_EQ(logPosts().size(), 3u);
    EXPECT_EQ(decoded(logPosts()[2], "response"), "c");
}

TEST_F(ErrorCacheTest, ARefusedRecordIsSentAgainThirtySecondsLater) {
    http->reply(Type::POST, kLogUrl, Reply::of(503, "busy"));
    cache()->loadCacheFromStorage();
    addFailure("a");
    seconds(1);
    EXPECT_EQ(logPosts().size(), 1u);
    // The record went out in second 1, so second 30 is still too early and second 31 sends it
    // again. A refusal neither shortens the wait nor removes the record from the queue or the
    // file.
    seconds(29);
    EXPECT_EQ(logPosts().size(), 1u);
    seconds(1);
    EXPECT_EQ(logPosts().size(), 2u);
    EXPECT_EQ(queuedIds().size(), 1u);
    EXPECT_EQ(storedIds(), queuedIds());
}

TEST_F(ErrorCacheTest, AnAnswerRemovesExactlyTheRecordThatTravelledWithIt) {
    http->reply(Type::POST, kLogUrl, Reply::held());
    cache()->loadCacheFromStorage();
    addFailure("a");
    addFailure("b");
    const std::vector<int64_t> ids = queuedIds();
    // Posts leave in seconds 1 and 31. A record stays at the front until an answer accepts it, so
    // both carry the first one.
    seconds(31);
    ASSERT_EQ(http->heldCount(), 2u) << "a slow answer: the front record went out twice";
    const auto posts = logPosts();
    EXPECT_EQ(posts[0]["Id"].GetInt64(), ids[0]);
    EXPECT_EQ(posts[1]["Id"].GetInt64(), ids[0]);

    // Index 0 is the older held post. Once answered it leaves the list, so the second post has
    // index 0 when it is answered below.
    http->answerHeld(0, Reply::of(200, "ok"));
    seconds(1);
    EXPECT_EQ(queuedIds(), std::vector<int64_t>{ids[1]});
    EXPECT_EQ(storedIds(), std::vector<int64_t>{ids[1]});

    // The second answer is for a record no longer queued: nothing changes.
    http->answerHeld(0, Reply::of(200, "ok"));
    seconds(1);
    // Removal goes by the id that travelled with the post. Taking whatever stands at the front
    // would have dropped the second record here, although it was never sent.
    EXPECT_EQ(queuedIds(), std::vector<int64_t>{ids[1]});
    EXPECT_EQ(storedIds(), std::vector<int64_t>{ids[1]});
}

TEST_F(ErrorCacheTest, ARecordNotStoredIsQueuedButNotWritten) {
    http->reply(Type::POST, kLogUrl, Reply::of(200, "ok"));
    cache()->loadCacheFromStorage();
    addFailure(Type::GET, "https://x.test/a", "", 500, "r", false);
    EXPECT_EQ(queuedIds().size(), 1u);
    EXPECT_FALSE(fileExists());
    addFailure("b");
    // Writing the second record must not bring the unstored first one into the file along with it.
    EXPECT_EQ(storedIds().size(), 1u);
    // The unstored record is sent in the first second and removed by the next, which leaves the
    // stored one in both the queue and the file.
    seconds(2);
    EXPECT_EQ(queuedIds().size(), 1u);
    EXPECT_EQ(storedIds(), queuedIds());
}

// --- Restarts --------------------------------------------------------------------------------

TEST_F(ErrorCacheTest, StoredRecordsAreQueuedInFileOrderAtStartUpAndTheFirstGoesOutAtOnce) {
    copyStoredFixture();
    http->reply(Type::POST, kLogUrl, Reply::held());
    cache()->loadCacheFromStorage();
    EXPECT_EQ(queuedIds(), (std::vector<int64_t>{4, 9, 12})) << "malformed entries are skipped";
    EXPECT_TRUE(fileExists());
    const auto& queue = cache()->getQueue();
    // In memory the body is plain text; Base64 is used only in the file and in the posts.
    EXPECT_EQ(queue[0].data.requestBody, R"({"itemId":1})");
    EXPECT_EQ(queue[2].data.errorBuffer, "timeout");
    EXPECT_EQ(queue[2].data.requestFullUrl, "https://us2.test:22222/v1/mail?token=REDACTED");

    seconds(1);
    ASSERT_EQ(logPosts().size(), 1u);
    EXPECT_EQ(logPosts()[0]["Id"].GetInt64(), 4);
    EXPECT_EQ(decoded(logPosts()[0], "deviceSpec"), "test phone");
}

TEST_F(ErrorCacheTest, ARecordAddedBeforeTheLoadKeepsTheStoredOnes) {
    copyStoredFixture();
    addFailure("new");
    // The fixture yields three valid records, and the new one makes four. Storing a record before
    // the load must therefore add to the file instead of replacing it.
    EXPECT_EQ(storedIds().size(), 4u);
    cache()->loadCacheFromStorage();
    // The load must neither queue the new record a second time nor lose it: four again, not five.
    EXPECT_EQ(queuedIds().size(), 4u);
}

TEST_F(ErrorCacheTest, AFileThatDoesNotParseIsDeletedAtStartUp) {
    engine::FileUtils::getInstance()->writeStringToFile("[{\"Id\": 1,", filePath());
    cache()->loadCacheFromStorage();
    EXPECT_FALSE(fileExists());
    EXPECT_TRUE(cache()->getQueue().empty());
    // Deleting the damaged file must leave the log usable, so the next record starts a new one.
    addFailure("a");
    EXPECT_EQ(storedIds().size(), 1u);
}

TEST_F(ErrorCacheTest, IdsStayUniqueAcrossARestart) {
    http->reply(Type::POST, kLogUrl, Reply::of(200, "ok"));
    cache()->loadCacheFromStorage();
    addFailure("a");
    addFailure("b");
    // Long enough for the first record to be sent and accepted, which leaves the second one in the
    // file with an id that is no longer equal to its position.
    seconds(2);
    const std::vector<int64_t> left = queuedIds();
    ASSERT_EQ(left.size(), 1u);

    // A restart: the queue's size would give the next record the id of the one still stored.
    ErrorCache::destroyInstance();
    http->reply(Type::POST, kLogUrl, Reply::held());
    cache()->loadCacheFromStorage();
    EXPECT_EQ(queuedIds(), left);
    addFailure("c");
    const std::vector<int64_t> ids = queuedIds();
    ASSERT_EQ(ids.size(), 2u);
    EXPECT_NE(ids[0], ids[1]);

    // The new instance sends at once, although the last post before the restart was only moments
    // ago: the 30 s wait does not carry over.
    seconds(1);
    http->answerHeld(0, Reply::of(200, "ok"));
    seconds(1);
    // Had the new record been given the id of the stored one, the answer could not have told them
    // apart. Only the record that was sent may go.
    EXPECT_EQ(queuedIds(), std::vector<int64_t>{ids[1]});
    EXPECT_EQ(storedIds(), std::vector<int64_t>{ids[1]});
}

}  // namespace

namespace {

// --- Bounds ----------------------------------------------------------------------------------

TEST_F(ErrorCacheTest, RepliesAreRedactedAndKeptInABoundedPart) {
    // A whole JSON reply: its secret members go, as in a request body.
    addFailure(Type::POST, "https://us2.test:22222/v1/shop/buy", "{}", 500,
               R"({"msg":"ERR","data":{"token":"tok-secret","orderId":"ord-secret","n":1}})");
    // A reply too large to keep whole: cut, and its pairs with secret names still redacted.
    const std::string large = R"({"data":{"access-token" : "at-secret","giftCode":12345,)"
                              R"("list":[)" +
                              std::string(30u << 20, ' ') + "]}}";
    // The array holds 30 MiB of spaces, so the reply is cut long before its closing brackets. What
    // remains is not valid JSON, and the secrets have to be found in the text itself.
    addFailure(Type::POST, "https://us2.test:22222/v1/shop/buy", "{}", 500, large);

    const auto& queue = cache()->getQueue();
    ASSERT_EQ(queue.size(), 2u);
    EXPECT_EQ(queue[0].data.response,
              R"({"msg":"ERR","data":{"token":"REDACTED","orderId":"REDACTED","n":1}})");
    // The size is exact after redaction as well, although replacing a value changes the length of
    // the text.
    EXPECT_EQ(queue[1].data.response.size(), ErrorCache::kMaxReplyBytes);
    // rfind with position 0 succeeds only at the very start, so this is a prefix check. The space
    // before the colon survives, and the number 12345 turns into a quoted string.
    EXPECT_EQ(queue[1].data.response.rfind(
                  R"({"data":{"access-token" : "REDACTED","giftCode":"REDACTED","list":[)", 0),
              0u)
        << queue[1].data.response.substr(0, 80);
    const std::string stored = engine::FileUtils::getInstance()->getStringFromFile(filePath());
    // Base64 adds a third, so one reply at the limit takes about 4/3 of kMaxReplyBytes in the
    // file. Twice the limit leaves room for that, the small record and the other fields.
    EXPECT_LT(stored.size(), 2 * ErrorCache::kMaxReplyBytes);
    const rapidjson::Document file = storedFile();
    for (const auto& record : file.GetArray()) {
        EXPECT_EQ(decoded(record, "response").find("secret"), std::string::npos);
    }
    // Unlike redactJson, this also redacts name and value pairs in text that is not JSON, here
    // inside a page.
    EXPECT_EQ(ErrorCache::redactReply(R"(<html>"token": "abc"</html>)"),
              R"(<html>"token": "REDACTED"</html>)");
}

TEST_F(ErrorCacheTest, TheLogIsCappedInRecordsAndBytesOldestFirst) {
    http->reply(Type::POST, kLogUrl, Reply::held());
    // Three records too many push out r0, r1 and r2, so r3 is the oldest one left. The file has to
    // drop the same three.
    for (size_t i = 0; i < ErrorCache::kMaxRecords + 3; ++i) {
        addFailure("r" + std::to_string(i));
    }
    ASSERT_EQ(queuedIds().size(), ErrorCache::kMaxRecords);
    EXPECT_EQ(cache()->getQueue().front().data.response, "r3");
    EXPECT_EQ(storedIds(), queuedIds());

    // Large records: the bytes give out first.
    const std::string body = std::string(ErrorCache::kMaxLogBytes / 4, 'b');
    for (int i = 0; i < 6; ++i) {
        addFailure(Type::POST, "https://us2.test:22222/v1/big" + std::to_string(i), body, 500,
                   "big");
    }
    size_t bytes = 0;
    for (const auto& queued : cache()->getQueue()) {
        bytes += queued.data.textBytes();
    }
    EXPECT_LE(bytes, ErrorCache::kMaxLogBytes);
    EXPECT_EQ(cache()->getQueue().back().data.requestUrl, "https://us2.test:22222/v1/big5");
    EXPECT_EQ(storedIds(), queuedIds());
}

TEST_F(ErrorCacheTest, AStoredRecordIsAppendedAndTheDeviceIsAskedOnce) {
    http->reply(Type::POST, kLogUrl, Reply::held());
    cache()->loadCacheFromStorage();
    addFailure("a");
    const auto inode = [&] {
        // The word struct is needed because stat also names the function. The braces zero the
        // fields, so a failed call returns 0 instead of an undefined number.
        struct stat info {};
        EXPECT_EQ(::stat(filePath().c_str(), &info), 0);
        return info.st_ino;
    };
    const auto first = inode();
    addFailure("b");
    addFailure("c");
    // A file replaced through a temporary copy and a rename would get a new inode, so an unchanged
    // one shows that the same file was written on.
    EXPECT_EQ(inode(), first) << "appended in place, not replaced";
    EXPECT_EQ(storedIds(), queuedIds());
    seconds(1);
    ASSERT_EQ(logPosts().size(), 1u);
    EXPECT_EQ(decoded(logPosts()[0], "deviceSpec"), "test phone");
    // Three records were added and one was posted, yet the platform was asked for the device only
    // once, so the answer must be kept for later use.
    EXPECT_EQ(host->getCalls("getDeviceInfo").size(), 1u);
}

TEST_F(ErrorCacheTest, AFileOverTheReadLimitIsTrimmedToItsNewestRecords) {
    addFailure(Type::POST, "https://us2.test:22222/v1/old", std::string(6u << 20, 'o'), 500, "");
    // Drops the queue and leaves only the file, so the later load starts from the disk alone.
    ErrorCache::destroyInstance();
    // Three large records of an older run with ids 1, 2 and 777: over the read limit.
    const std::string one = engine::FileUtils::getInstance()->getStringFromFile(filePath());
    ASSERT_EQ(one.back(), ']');
    // The file is an array with one record; cutting off the outer brackets leaves the bare object,
    // from which the larger file is put together.
    std::string record = one.substr(1, one.size() - 2);
    // Replaces everything up to the first comma with a new id. This relies on Id being the first
    // member written in a record.
    const auto withId = [&](int id) {
        std::string copy = record;
        const size_t at = copy.find(',');
        return R"({"Id":)" + std::to_string(id) + copy.substr(at);
    };
    // Base64 makes about 8 MiB out of a 6 MiB body, so three records come to roughly 24 MiB. The
    // assertion below stops the test if the read limit ever grows past that, since nothing would
    // be trimmed then.
    const std::string text = "[" + withId(1) + "," + withId(2) + "," + withId(777) + "]";
    ASSERT_GT(text.size(), ErrorCache::kMaxFileReadBytes);
    ASSERT_TRUE(engine::FileUtils::getInstance()->writeStringToFile(text, filePath()));

    cache()->loadCacheFromStorage();
    ASSERT_TRUE(fileExists()) << "never deleted whole";
    // The ids stand in order of age, so trimming starts at the front and the last record is the
    // one that survives.
    EXPECT_EQ(queuedIds(), std::vector<int64_t>{777}) << "the newest within the caps";
    EXPECT_LE(engine::FileUtils::getInstance()->getFileSize(filePath()).value_or(0),
              ErrorCache::kMaxFileReadBytes);
    // Cutting the front off a JSON array can easily leave broken text. A second load from disk
    // proves that the trimmed file is a complete array again.
    ErrorCache::destroyInstance();
    cache()->loadCacheFromStorage();
    EXPECT_EQ(queuedIds(), std::vector<int64_t>{777}) << "the trimmed file reads back";
}

}  // namespace
