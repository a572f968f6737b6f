// Runs the galdora library in a real JVM under a small stand-in host (tests/integration/jni_host)
// and checks both directions of the host link: the host's native calls reaching the game, and
// the game's calls reaching the host's Java classes, or their defaults when a class is missing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

const fs::path kSourceDir = fs::path(GALDORA_SOURCE_DIR) / "tests/integration/jni_host";
constexpr const char* kPackageDir = "info/velmont/galdora";

std::string quoted(const std::string& text) {
    std::string out = "'";
    for (char c : text) {
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return out + "'";
}

struct ProcessResult {
    int status = -1;
    std::string output;
};

ProcessResult runCommand(const std::string& command) {
    ProcessResult run;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) {
        return run;
    }
    char buffer[4096];
    size_t count = 0;
    while ((count = fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        run.output.append(buffer, count);
    }
    run.status = pclose(pipe);
    return run;
}

// The sanitizer runtimes this test process runs with, which a JVM loading the sanitized
// library must preload.
std::string sanitizerRuntimes() {
    std::ifstream maps("/proc/self/maps");
    std::vector<std::string> found;
    std::string line;
    while (std::getline(maps, line)) {
        const size_t slash = line.find('/');
        if (slash == std::string::npos) {
            continue;
        }
        const std::string path = line.substr(slash);
        const std::string name = fs::path(path).filename().string();
        const bool runtime = name.starts_with("libasan.so") || name.starts_with("libubsan.so");
        if (runtime && std::find(found.begin(), found.end(), path) == found.end()) {
            found.push_back(path);
        }
    }
    // The address sanitizer must come first.
    std::stable_partition(found.begin(), found.end(), [](const std::string& path) {
        return fs::path(path).filename().string().starts_with("libasan");
    });
    std::string joined;
    for (const auto& path : found) {
        joined += (joined.empty() ? "" : " ") + path;
    }
    return joined;
}

// "key=value" lines of the stand-in host's output.
std::map<std::string, std::string> results(const std::string& output) {
    std::map<std::string, std::string> values;
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        const size_t equals = line.find('=');
        if (equals != std::string::npos) {
            values[line.substr(0, equals)] = line.substr(equals + 1);
        }
    }
    return values;
}

class JniHostTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        classes = new testing_support::TempDir();
        // A failure here is reported by each test's SetUp: one thrown from this function would
        // count the tests as skipped.
        std::string sources;
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(kSourceDir / kPackageDir, error)) {
            sources.append(" ").append(quoted(entry.path().string()));
        }
        if (error || sources.empty()) {
            compiled.output = "no Java sources in " + (kSourceDir / kPackageDir).string();
            return;
        }
        compiled = runCommand("javac -encoding UTF-8 -d " + quoted(full().string()) + sources);
        if (compiled.status == 0) {
            fs::copy(full(), bare(), fs::copy_options::recursive);
            fs::remove(bare() / kPackageDir / "PlatformLink.class");
            fs::remove(bare() / kPackageDir / "LocalNotifReceiver.class");
        }
    }
    static void TearDownTestSuite() {
        delete classes;
        classes = nullptr;
    }
    void SetUp() override { ASSERT_EQ(compiled.status, 0) << compiled.output; }

    static fs::path full() { return classes->path() / "full"; }
    static fs::path bare() { return classes->path() / "bare"; }

    // Runs the stand-in host with the classes of dir; settings go to a fresh data directory.
    ProcessResult runHost(const fs::path& dir) {
        std::string command = "env XDG_DATA_HOME=" + quoted(data.path().string());
        const std::string preload = sanitizerRuntimes();
        if (!preload.empty()) {
            // The JVM itself is not instrumented: no leak report of its own memory, and its
            // own use of SIGSEGV stays its own.
            command +=
                " LD_PRELOAD=" + quoted(preload) + " ASAN_OPTIONS=detect_leaks=0:handle_segv=0";
        }
        command += " java -Xshare:off -cp " + quoted(dir.string()) +
                   " -Dgaldora.library=" + quoted(GALDORA_LIBRARY_PATH) +
                   " info.velmont.galdora.HostMain";
        return runCommand(command);
    }

    static inline testing_support::TempDir* classes = nullptr;
    static inline ProcessResult compiled;
    testing_support::TempDir data;
};

TEST_F(JniHostTest, HostReportsReachTheGameAndGameCallsReachTheHost) {
    const ProcessResult run = runHost(full());
    ASSERT_EQ(run.status, 0) << run.output;
    const auto values = results(run.output);
    ASSERT_EQ(values.count("done"), 1u) << run.output;

    // Purchase and consumption reports arrive as "in_app_purchase_event", texts intact (a
    // character outside the basic plane and a Persian letter), null strings as empty text.
    EXPECT_EQ(values.at("heardPurchases"),
              "0|gems_\\ud83d\\udc8e_100|order-7|token-\\u0634;"
              "1|gems_\\ud83d\\udc8e_100|order-7|;"
              "0||order-8|")
        << run.output;

    // Each getGUID is a new call into Java; the answer comes back whole.
    EXPECT_EQ(values.at("guid"), "guid-from-java-2-\\u00e9\\ud83d\\udc13") << run.output;
    EXPECT_NE(run.output.find("guid=guid-from-java-1-"), std::string::npos) << run.output;
    EXPECT_EQ(values.at("platformId"), "");
    EXPECT_EQ(values.at("connected"), "true");
    EXPECT_EQ(values.at("host.updatePushServiceTags"), "GameCodeName|Zemlora");

    // A method the class lacks, or has with another signature, gives the default.
    EXPECT_EQ(values.at("deviceInfo"), "");
    EXPECT_EQ(values.at("language"), "");

    // The notification id given to the receiver is the stored one; cancelling passes it back
    // and forgets it.
    const std::string id = values.at("scheduleNotification");
    EXPECT_NE(id, "0");
    EXPECT_EQ(values.at("host.SetNotification"), "Galdora|Chest ready|" + id + "|90");
    EXPECT_EQ(values.at("host.CancelNotification"), id);
    EXPECT_EQ(values.at("cancelNotification"), "false");
}

TEST_F(JniHostTest, MissingHostClassesGiveDefaults) {
    const ProcessResult run = runHost(bare());
    ASSERT_EQ(run.status, 0) << run.output;
    const auto values = results(run.output);
    ASSERT_EQ(values.count("done"), 1u) << run.output;

    EXPECT_EQ(values.at("guid"), "");
    EXPECT_EQ(values.at("connected"), "false");
    EXPECT_EQ(values.at("pushTag"), "sent");
    // No receiver: nothing scheduled, no id made.
    EXPECT_EQ(values.at("scheduleNotification"), "0");
    EXPECT_EQ(values.count("host.SetNotification"), 0u);
    EXPECT_EQ(values.count("host.CancelNotification"), 0u);
    // Host reports still reach the game.
    EXPECT_EQ(values.at("heardPurchases").substr(0, 2), "0|");
}

}  // namespace
