/*
 * Runs the game from a command line. HostOptions::parse turns the flags into options, and runHost
 * checks the files, sets the folders, the host backend and the logged network, launches the
 * application and drives the director frame by frame on a real or a virtual clock. After each
 * frame it prints what changed, writes the snapshots asked for and makes the taps that are due.
 * Problems found before the launch are thrown at once; a failed snapshot is remembered, ends the
 * loop and is thrown after shutDown has taken the engine and the systems apart in order. Signals
 * just set a flag that the loop polls.
 */
#include "host/desktop/desktop_host.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <type_traits>

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>
#include <sys/prctl.h>
#include <unistd.h>

#include "engine/base/autorelease_pool.h"
#include "engine/base/ref_ptr.h"
#include "engine/host/desktop_host_backend.h"
#include "engine/host/host_link.h"
#include "engine/net/curl_http_transport.h"
#include "engine/net/http_client.h"
#include "engine/net/socket_io.h"
#include "engine/render/snapshot_renderer.h"
#include "engine/runtime/clock.h"
#include "engine/runtime/director.h"
#include "engine/runtime/main_thread_queue.h"
#include "engine/runtime/scheduler.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite_frame_cache.h"
#include "engine/scene/texture_cache.h"
#include "engine/storage/file_utils.h"
#include "engine/storage/key_value_store.h"
#include "engine/testing/input_injector.h"
#include "engine/testing/node_query.h"
#include "game/app/app_delegate.h"
#include "game/clans/gd_clan_scene.h"
#include "game/clans/gd_clan_system.h"
#include "game/core/data/game_options.h"
#include "game/core/screens/error_cache.h"
#include "game/core/services/user_system.h"
#include "game/core/ui/message_popup.h"
#include "game/roosters/inventory_system.h"
#include "game/roosters/rooster_system.h"
#include "game/roosters/shop_system.h"
#include "game/roosters/training_system.h"
#include "game/world/campaign/campaign_data.h"
#include "game/world/campaign/campaign_scene.h"
#include "game/world/campaign/campaign_system.h"
#include "game/world/map/top_bar.h"
#include "game/world/tutorial/tutorial_system.h"
#include "host/desktop/desktop_store.h"
#include "host/desktop/request_log_transport.h"

namespace fs = std::filesystem;

namespace desktop {

namespace {

// One length serves the frame's dt, the virtual clock and the conversion of tap waits into frames:
// 3 s / (1/60 s) = 180 frames.
constexpr double kFrameSeconds = 1.0 / 60;
// A real frame longer than this (a debugger stop) counts as this much game time.
constexpr double kMaxFrameSeconds = 0.5;
// Frames a tap runs before its snapshot: 3 s of game time.
constexpr long long kTapSettleFrames = 180;

// The signal that asked the run to stop; 0 while none did.
volatile std::sig_atomic_t gStopSignal = 0;

// The handler does no more than store a volatile sig_atomic_t, because printing, locking or
// allocating is not allowed in a signal handler. When a second signal arrives before the loop
// looks, the later one decides the exit status.
void requestStop(int signal) {
    gStopSignal = signal;
}

// INT and TERM stop the run after its frame; so does the end of the process that started it
// (a script killed outright), which the system turns into a TERM.
void stopOnSignals() {
    // Taken before the death signal is requested and compared after it. A parent that ended in
    // between has already been replaced as this process's parent, and its end would send nothing
    // any more, so the flag is then set by hand.
    const pid_t parent = ::getppid();
    std::signal(SIGINT, requestStop);
    std::signal(SIGTERM, requestStop);
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (::getppid() != parent) {
        gStopSignal = SIGTERM;  // it ended before the request was made
    }
}

void printLine(const std::string& line) {
    // std::endl flushes each line, so a script reading the output through a pipe sees it at once
    // and not when a buffer fills. The store and the request log print through this function too.
    std::cout << line << std::endl;
}

// The whole text as a number of at least 0.
template <class Number>
Number parseNonNegative(const std::string& text, const char* what) {
    // The start value of -1 is itself refused below, so a parse that assigns nothing cannot pass
    // as a number.
    Number value = -1;
    size_t used = 0;
    try {
        if constexpr (std::is_integral_v<Number>) {
            value = std::stoll(text, &used);
        } else {
            value = std::stod(text, &used);
        }
    } catch (const std::logic_error&) {
        // std::stoll and std::stod throw invalid_argument for text without a number and
        // out_of_range for one that is too large. Both derive from logic_error and end up as the
        // same refusal.
        used = 0;
    }
    // The number has to use up the whole text: "12x" uses 2 of 3 characters and is refused. The
    // test is written as !(value >= 0) because "nan", which std::stod accepts, compares false with
    // everything and would slip past value < 0.
    if (used == 0 || used != text.size() || !(value >= 0)) {
        throw std::invalid_argument(std::string("not ") + what + ": " + text);
    }
    return value;
}

long long parseCount(const std::string& text) {
    return parseNonNegative<long long>(text, "a count");
}

// SCENE@X,Y[/SECONDS] with the point in design points.
HostOptions::Tap parseTap(const std::string& text) {
    // For "Map@240,100/5" the marks are found at 3, 7 and 11, which gives the scene "Map", the
    // point 240,100 and a wait of 5 seconds. The last @ is the one that counts, so a scene name
    // may itself contain one.
    const size_t at = text.rfind('@');
    const size_t comma = text.find(',', at == std::string::npos ? 0 : at);
    if (at == std::string::npos || at == 0 || comma == std::string::npos) {
        throw std::invalid_argument("--tap needs SCENE@X,Y: " + text);
    }
    const size_t slash = text.find('/', comma);
    HostOptions::Tap tap;
    tap.scene = text.substr(0, at);
    tap.x = parseNonNegative<float>(text.substr(at + 1, comma - at - 1), "a design point");
    // Without a slash the position is npos and the count becomes huge; substr cuts it down to the
    // end of the text, so "240,100" works with the same line.
    tap.y = parseNonNegative<float>(text.substr(comma + 1, slash - comma - 1), "a design point");
    if (slash != std::string::npos) {
        tap.waitSeconds = parseNonNegative<double>(text.substr(slash + 1), "a number of seconds");
    }
    return tap;
}

// Draws the running scene into the snapshot folder with its caption; the file name is printed.
// An error text when it cannot be written.
std::optional<std::string> snapshot(const HostOptions& options, const std::string& name,
                                    const std::string& caption) {
    // An empty result means success. The caller keeps the returned text in its failure variable,
    // which stops the frame loop.
    const std::string path = (fs::path(options.snapshotDir) / (name + ".png")).string();
    std::string failure;
    if (!engine::SnapshotRenderer::renderScene(path, caption, &failure)) {
        return "cannot write snapshot " + path + ": " + failure;
    }
    printLine("snapshot " + path);
    if (options.snapshotTrees) {
        const engine::Director* director = engine::Director::getInstance();
        const std::string tree = (fs::path(options.snapshotDir) / (name + ".tree.txt")).string();
        // The notification node stands outside the running scene, so its tree is appended after
        // the scene's; otherwise toasts would be absent from the text.
        if (!engine::FileUtils::getInstance()->writeStringToFile(
                engine::NodeQuery::dumpTree(director->getRunningScene()) +
                    engine::NodeQuery::dumpTree(director->getNotificationNode()),
                tree)) {
            return "cannot write snapshot tree " + tree;
        }
    }
    return std::nullopt;
}

// Why a path that does not show as existing cannot be used: missing, or the system's reason.
std::string whyMissing(const std::error_code& error, const char* missing) {
    // A path that just is not there gets the caller's plain words. Another cause, such as a parent
    // folder that may not be entered, is shown in the system's words.
    return !error || error == std::errc::no_such_file_or_directory ? missing : error.message();
}

// Refuses a data folder the game cannot start from, and an options file that is not there.
void checkGameFiles(const HostOptions& options) {
    const fs::path data(options.dataDir);
    std::error_code error;
    // With an error code given, status does not throw. Both a missing path and one that could not
    // be looked at count as not existing in the next test, and whyMissing tells the two apart.
    const fs::file_status status = fs::status(data, error);
    if (!fs::exists(status)) {
        throw std::runtime_error("--data " + options.dataDir + ": " +
                                 whyMissing(error, "no such folder"));
    }
    if (!fs::is_directory(status)) {
        throw std::runtime_error("--data " + options.dataDir + " is not a folder");
    }
    // Opening the folder is the test for whether it can be listed. The same iterator then shows
    // whether it is empty, since it equals the end iterator when there is no first entry.
    fs::directory_iterator entries(data, error);
    if (error) {
        throw std::runtime_error("cannot read --data " + options.dataDir + ": " + error.message());
    }
    if (entries == fs::directory_iterator()) {
        throw std::runtime_error("--data " + options.dataDir + " is empty");
    }
    // The data folder needs its own options file just when --options names no other.
    if (options.optionsFile.empty()) {
        if (!fs::is_regular_file(data / Galdora::GameOptions::kOptionsFileName, error)) {
            throw std::runtime_error("--data " + options.dataDir + " has no " +
                                     Galdora::GameOptions::kOptionsFileName +
                                     " (give one with --options FILE)");
        }
        return;
    }
    const fs::file_status optionsStatus = fs::status(options.optionsFile, error);
    if (!fs::exists(optionsStatus)) {
        throw std::runtime_error("--options " + options.optionsFile + ": " +
                                 whyMissing(error, "no such file"));
    }
    // fs::status follows links, so a link to a regular file is accepted, while a folder or a pipe
    // is refused.
    if (!fs::is_regular_file(optionsStatus)) {
        throw std::runtime_error("--options " + options.optionsFile + " is not a file");
    }
}

// The JSON object of a file the game needs at launch; throws naming the file and the reason.
rapidjson::Document readStartupFile(const fs::path& path) {
    std::error_code error;
    if (!fs::is_regular_file(path, error)) {
        throw std::runtime_error(path.string() + ": " + whyMissing(error, "no such file") +
                                 " (the game needs it to start)");
    }
    std::ifstream in(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that could not be opened has its fail bit set without the end-of-file bit, and this
    // catches it. An empty file gets past this point and is refused by the parser below.
    if (!in.good() && !in.eof()) {
        throw std::runtime_error(path.string() + ": cannot be read");
    }
    rapidjson::Document document;
    // The length is passed along, so the text does not depend on a terminating zero and the error
    // offset counts bytes of the file.
    document.Parse(text.data(), text.size());
    if (document.HasParseError()) {
        throw std::runtime_error(path.string() + ": not JSON (" +
                                 rapidjson::GetParseError_En(document.GetParseError()) +
                                 " at byte " + std::to_string(document.GetErrorOffset()) + ")");
    }
    if (!document.IsObject()) {
        throw std::runtime_error(path.string() + ": not a JSON object");
    }
    return document;
}

// The files the game reads at launch and would quietly take as empty: the options, the
// server-API table and the string table of each language the options allow (English when
// they allow none).
void checkStartupFiles(const fs::path& root, const fs::path& optionsFile) {
    const rapidjson::Document options = readStartupFile(optionsFile);
    const rapidjson::Document apis =
        readStartupFile(root / Galdora::GameOptions::kServerApiFileName);
    // HasMember has to come first: rapidjson's operator[] asserts on a member that is not there.
    if (!apis.HasMember("data") || !apis["data"].IsObject()) {
        throw std::runtime_error((root / Galdora::GameOptions::kServerApiFileName).string() +
                                 ": has no \"data\" object of server APIs");
    }
    // A set, so a language listed twice has its table read once.
    std::set<std::string> languages;
    if (options.HasMember("language") && options["language"].IsArray()) {
        for (const auto& code : options["language"].GetArray()) {
            // A code the game does not know is passed over without an error, and no table is asked
            // for it. When no code is left, the English table is checked instead.
            if (code.IsString() && Galdora::GameOptions::languageForCode(code.GetString())) {
                languages.insert(code.GetString());
            }
        }
    }
    if (languages.empty()) {
        languages.insert("en");
    }
    for (const std::string& code : languages) {
        // The parsed table is thrown away; the call is made for the exception it raises when the
        // file is missing or broken.
        readStartupFile(root / ("strings_" + code + ".json"));
    }
}

// Makes a folder the host writes into, with its parents; throws with the system's reason when
// it cannot be made or written to.
void makeWritableFolder(const std::string& flag, const std::string& dir) {
    std::error_code error;
    fs::create_directories(dir, error);
    // Catches a path that exists but is something other than a folder, in case creating it
    // reported no error.
    if (!error && !fs::is_directory(dir, error)) {
        error = std::make_error_code(std::errc::not_a_directory);
    }
    // Creating a file in a folder takes both the write and the search permission, so both are
    // asked for. Checking now stops the run before the launch instead of at its first write.
    if (!error && ::access(dir.c_str(), W_OK | X_OK) != 0) {
        error = std::error_code(errno, std::generic_category());
    }
    if (error) {
        throw std::runtime_error("cannot write to " + flag + " " + dir + ": " + error.message());
    }
}

// Keeps the scene the host saw last, to tell when another one runs.
class SceneWatch {
  public:
    // The label of the scene that runs now when it is not the one seen before.
    std::optional<std::string> changed() {
        engine::Scene* running = engine::Director::getInstance()->getRunningScene();
        // Between scenes there may be none running; that is not reported as a change, and the last
        // scene stays remembered.
        if (!running || running == _seen.get()) {
            return std::nullopt;
        }
        _seen = running;
        // Counts changes, not distinct scenes: going back to an earlier scene object counts again.
        // The first scene gets 1, which becomes the number in its snapshot's file name.
        ++_count;
        return sceneLabel(running);
    }
    int count() const { return _count; }
    // Lets go of the scene before the engine is destroyed.
    void forget() { _seen = nullptr; }

  private:
    // Holding a reference keeps the address taken. With a plain pointer, a new scene allocated
    // where a freed one stood would look like the same scene.
    engine::RefPtr<engine::Scene> _seen;
    int _count = 0;
};

// What the road changes that a person checks on the screens: the player's level, experience and
// wallet once signed in, the campaign level the campaign map's marker stands on, the player's
// clan (with the clan screen's view when it runs) and the text of each toast shown. Each is
// printed when it changes.
class RoadWatch {
  public:
    // Called once after each frame the loop runs, so a value that changes and changes back within
    // one frame goes unnoticed.
    void check() {
        print(_player, playerLine());
        print(_marker, markerLine());
        print(_clan, clanLine());
        printToasts();
    }

  private:
    static void print(std::string& last, std::string line) {
        // An empty line means there is nothing to tell now; it is neither printed nor remembered.
        // So when the marker goes from level 5 to nowhere and back to level 5, the line is printed
        // once.
        if (!line.empty() && line != last) {
            printLine(line);
            last = std::move(line);
        }
    }

    static std::string playerLine() {
        const Galdora::UserSystem* user = Galdora::UserSystem::getInstance();
        // Until the user has a level of at least 1 the line stays empty, so the values from before
        // signing in are not printed.
        if (user->level <= 0) {
            return {};
        }
        return "player level " + std::to_string(user->level) + ", " +
               std::to_string(user->experience) + " xp, " +
               std::to_string(user->getCurrency(Galdora::Currency::Gem)) + " gems, " +
               std::to_string(user->getCurrency(Galdora::Currency::Gold)) + " gold";
    }

    // The level whose node the marker stands on (it moves between them); empty elsewhere.
    static std::string markerLine() {
        const engine::Scene* running = engine::Director::getInstance()->getRunningScene();
        // The campaign map is looked for as the first child of the running scene. For another kind
        // of scene the cast gives null, and the marker line stays empty.
        auto* scene = running && !running->getChildren().empty()
                          ? dynamic_cast<Galdora::CampaignScene*>(running->getChildren().front())
                          : nullptr;
        const engine::Node* marker = scene ? scene->getMarker() : nullptr;
        const std::vector<int>& position = Galdora::CampaignSystem::getInstance()->getPosition();
        if (!marker || !marker->isVisible() || position.size() < 2) {
            return {};
        }
        // The first two entries of the position choose the group of level nodes, and an index into
        // that group names the level. That is why the position needs at least two entries above.
        const auto nodes = scene->getLandLevelNodes(position[0], position[1]);
        for (size_t i = 0; i < nodes.size(); ++i) {
            // The node's place is converted into the container's coordinates, so it can be
            // compared with the marker's own position. The half point of tolerance absorbs
            // rounding; a marker on its way between two nodes matches neither and gives an empty
            // line.
            if (nodes[i] &&
                scene->containerPositionOf(nodes[i]).distance(marker->getPosition()) < 0.5f) {
                const Galdora::CampaignBaseData* level =
                    Galdora::CampaignSystem::getInstance()->getLevelDataByIndex(
                        position[0], position[1], static_cast<int>(i));
                return "campaign marker on level " + (level ? std::to_string(level->getId()) : "?");
            }
        }
        return {};
    }

    // "clan <id> role <role> members <count>" (or "clan none") once signed in, and the state
    // of the clan screen while it runs.
    static std::string clanLine() {
        if (Galdora::UserSystem::getInstance()->level <= 0) {
            return {};
        }
        const Galdora::GDClanSystem* clans = Galdora::GDClanSystem::getInstance();
        std::string line = "clan none";
        // Ids start at 1, so 0 or less reads as no clan. The member count is "?" while the player
        // is in a clan whose details are not there yet.
        if (clans->getClanId() >= 1) {
            const auto* own = clans->getClanDetail(Galdora::GDClanDataFlag::ownClan);
            line = "clan " + std::to_string(clans->getClanId()) + " role " +
                   std::to_string(static_cast<int>(clans->getRole())) + " members " +
                   (own ? std::to_string(own->getData()->members.size()) : "?");
        }
        const engine::Scene* running = engine::Director::getInstance()->getRunningScene();
        // The clan screen is searched for in the whole tree of the running scene, not just among
        // its direct children, and the first one found gives the state.
        const auto screens = running ? engine::NodeQuery::findAllOf<Galdora::GDClanScene>(running)
                                     : std::vector<Galdora::GDClanScene*>();
        if (!screens.empty()) {
            line += ", clan screen state " +
                    std::to_string(static_cast<int>(screens.front()->getState()));
        }
        return line;
    }

    // One line for each toast when it first shows: "toast <text>". Toasts stand on the
    // persistent overlay node, above every scene.
    void printToasts() {
        const engine::Node* overlay = engine::Director::getInstance()->getNotificationNode();
        // Rebuilt in every frame and swapped in at the end, so a toast that has gone is forgotten.
        // The remembered pointers are compared but not followed, because their toasts may have
        // been freed.
        std::set<const engine::Node*> shown;
        if (overlay) {
            for (const Galdora::MessagePopup* toast :
                 engine::NodeQuery::findAllOf<Galdora::MessagePopup>(overlay)) {
                shown.insert(toast);
                // Toasts are told apart by node, not by text, so two toasts with the same words
                // give two lines.
                if (_toasts.count(toast)) {
                    continue;
                }
                // The texts of all labels under the toast are joined without a separator.
                std::string text;
                for (const engine::Label* label :
                     engine::NodeQuery::findAllOf<engine::Label>(toast)) {
                    text += label->getString();
                }
                // Labels pad their text with spaces.
                const size_t first = text.find_first_not_of(' ');
                // For "  Hi " the first and last letters are at 2 and 3, which cuts out the 2
                // characters "Hi". Text made of spaces alone has no first letter and prints as an
                // empty toast.
                const size_t last = text.find_last_not_of(' ');
                printLine("toast " +
                          (first == std::string::npos ? "" : text.substr(first, last - first + 1)));
            }
        }
        _toasts = std::move(shown);
    }

    std::string _player;
    std::string _marker;
    std::string _clan;
    std::set<const engine::Node*> _toasts;
};

// The scene of that label runs, or a visible node of that type (a popup) is in it.
bool shows(const std::string& name, const std::string& runningLabel) {
    // The label is compared first, which spares the search through the tree when the name is that
    // of the scene itself.
    if (name == runningLabel) {
        return true;
    }
    const engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    if (!running) {
        return false;
    }
    for (const engine::Node* node : engine::NodeQuery::findByType(running, name)) {
        bool visible = true;
        // Walks from the node up to the root, because a visible node inside a hidden parent is not
        // on the screen. One hidden ancestor rules this node out, and the search goes on with the
        // next of the same type.
        for (const engine::Node* up = node; up && visible; up = up->getParent()) {
            visible = up->isVisible();
        }
        if (visible) {
            return true;
        }
    }
    return false;
}

// Ends the run as the process would: the network first, then the engine, the application and
// the systems, and the objects they released are freed.
void shutDown(std::unique_ptr<Galdora::AppDelegate> application) {
    // The top bar and the tutorial overlay outlive their scenes (singleton nodes): they go
    // while the engine is there.
    Galdora::TopBar::purge();
    Galdora::TutorialSystem::destroyInstance();
    // The network clients go before the director, so they are not left running while the objects
    // their replies would reach are torn down.
    engine::HttpClient::destroyInstance();
    engine::SocketIO::destroyInstance();
    engine::Director::destroyInstance();
    // The application is passed in by value so that it can end exactly here, after the director
    // and before the systems, rather than when runHost returns.
    application.reset();
    Galdora::ShopSystem::destroyInstance();
    Galdora::InventorySystem::destroyInstance();
    Galdora::TrainingSystem::destroyInstance();
    Galdora::RoosterSystem::destroyInstance();
    Galdora::ErrorCache::destroyInstance();
    Galdora::UserSystem::destroyInstance();
    engine::SpriteFrameCache::destroyInstance();
    engine::TextureCache::destroyInstance();
    engine::KeyValueStore::destroyInstance();
    // Runs after the destroy calls, since objects put into the pool while those run would
    // otherwise remain in it.
    engine::AutoreleasePool::getInstance()->drain();
}

}  // namespace

// The text repeats values that are kept elsewhere by hand: the 1/60 s is kFrameSeconds, the 3 s
// after a tap is kTapSettleFrames, and the exit statuses include those runHost returns. A change
// there needs a change here.
const char* HostOptions::usage() {
    return "usage: galdora-desktop --data DIR [options]\n"
           "\n"
           "Runs the game as the phone's activity would and prints one line per scene change\n"
           "and per server request.\n"
           "\n"
           "  --data DIR              the game's data folder; it needs an options.json unless\n"
           "                          --options is given\n"
           "  --options FILE          read the options from FILE instead of DIR/options.json\n"
           "  --writable DIR          keep settings and caches in DIR (made if missing), where\n"
           "                          the next run finds them; default: a fresh temporary\n"
           "                          folder per run, removed at its end\n"
           "  --frames N              run N frames, then stop; 0 launches the game and stops\n"
           "                          before the first frame; default: until stopped (Ctrl-C)\n"
           "                          or another limit is reached\n"
           "  --realtime              60 frames a second of real time, for a person watching;\n"
           "                          default: each frame is 1/60 s on a virtual clock that\n"
           "                          timers, actions and the device clock follow, and frames\n"
           "                          run as fast as the machine allows, waiting only while a\n"
           "                          server request is under way\n"
           "  --snapshots DIR         write PNG snapshots into DIR (made if missing; files of\n"
           "                          the same names are replaced); needs --snapshot-scenes\n"
           "                          or --snapshot-frames\n"
           "  --snapshot-scenes       a snapshot whenever another scene runs:\n"
           "                          scene-<count>-<name>.png; needs --snapshots\n"
           "  --snapshot-frames N,... a snapshot after each listed frame (frames count from 1,\n"
           "                          and within --frames): frame-<N>.png; needs --snapshots\n"
           "  --snapshot-trees        beside each snapshot, the node tree it shows as text:\n"
           "                          <snapshot name>.tree.txt; needs --snapshots\n"
           "  --exit-on-scene NAME    stop once a scene of this name runs (after its\n"
           "                          snapshot); the run fails when it never does; default:\n"
           "                          none\n"
           "  --tap SCENE@X,Y[/S]     tap the point (design points, 480 wide, y up) once a\n"
           "                          scene of that name (or a node of that type in the\n"
           "                          running scene, such as a popup) has run S seconds of\n"
           "                          game time (default 3) and S after the tap before;\n"
           "                          repeatable, in order; with --snapshots,\n"
           "                          tap-<N>-on-<scene>.png just before each tap and\n"
           "                          tap-<N>-<scene>.png 3 s after\n"
           "  --tap-repeat SCENE@X,Y[/S]\n"
           "                          in the order of the taps: tap the point every S\n"
           "                          seconds while SCENE shows, until the scene of the\n"
           "                          --tap that must follow it shows (a fight played to its\n"
           "                          ending); snapshotted before its first tap only\n"
           "  --exit-after-taps       stop after the last tap's snapshot time; the run fails\n"
           "                          when a tap never happened\n"
           "  --timeout SECONDS       stop after this much real time; 0, the default, for no\n"
           "                          limit\n"
           "  --store FILE            sell and consume purchases through a stand-in store\n"
           "                          kept in FILE (made if missing), which reports again at\n"
           "                          start what was never consumed; default: no store\n"
           "  --help                  print this text and exit\n"
           "\n"
           "Exit status: 0 when the run ended as asked; 1 when a folder or file cannot be used\n"
           "(also a file the game needs at launch that is missing or broken), a snapshot\n"
           "cannot be written, the --exit-on-scene scene never ran or a tap never happened;\n"
           "2 for a command line it does not take; 130 or 143 when stopped by INT or TERM\n"
           "(also when the process that started it ends).\n";
}

// Reads the flags in one pass, then checks how they fit together. Every refusal is thrown as
// invalid_argument and caught at the end, where it becomes the error text and an empty result;
// error is left untouched when parsing succeeds.
std::optional<HostOptions> HostOptions::parse(const std::vector<std::string>& args,
                                              std::string& error) {
    HostOptions options;
    try {
        std::set<std::string> seen;
        for (size_t i = 0; i < args.size(); ++i) {
            // A reference to the element itself, so it still names the flag in error messages
            // after value() has moved i on.
            const std::string& flag = args[i];
            if (flag.rfind("--", 0) == 0 && flag != "--tap" && flag != "--tap-repeat" &&
                !seen.insert(flag).second) {
                throw std::invalid_argument(flag + " is given twice");
            }
            // Takes the next argument whatever it looks like and steps i past it, so the loop does
            // not read the value as a flag. "--data --realtime" therefore names a folder called
            // "--realtime". An empty argument counts as no value.
            const auto value = [&]() -> const std::string& {
                if (i + 1 >= args.size() || args[i + 1].empty()) {
                    throw std::invalid_argument(flag + " needs a value");
                }
                return args[++i];
            };
            if (flag == "--help" || flag == "-h") {
                options.help = true;
            } else if (flag == "--data") {
                options.dataDir = value();
            } else if (flag == "--options") {
                options.optionsFile = value();
            } else if (flag == "--writable") {
                options.writableDir = value();
            } else if (flag == "--frames") {
                options.frames = parseCount(value());
            } else if (flag == "--realtime") {
                options.realtime = true;
            } else if (flag == "--snapshots") {
                options.snapshotDir = value();
            } else if (flag == "--snapshot-frames") {
                std::string list = value();
                size_t start = 0;
                while (start <= list.size()) {
                    // With "5,10" the first round ends at the comma and gives 5, the second ends
                    // at the size 4 and gives 10, and start becomes 5, which ends the loop. A
                    // trailing comma leaves one more, empty piece, which parseCount refuses.
                    const size_t comma = std::min(list.find(',', start), list.size());
                    options.snapshotFrames.insert(parseCount(list.substr(start, comma - start)));
                    start = comma + 1;
                }
            } else if (flag == "--snapshot-trees") {
                options.snapshotTrees = true;
            } else if (flag == "--snapshot-scenes") {
                options.snapshotOnSceneChange = true;
            } else if (flag == "--exit-on-scene") {
                options.exitOnScene = value();
            } else if (flag == "--tap" || flag == "--tap-repeat") {
                options.taps.push_back(parseTap(value()));
                // Both tap flags go into one list in the order they were given, because the run
                // works through them one after another.
                options.taps.back().repeat = flag == "--tap-repeat";
            } else if (flag == "--exit-after-taps") {
                options.exitAfterTaps = true;
            } else if (flag == "--store") {
                options.storeFile = value();
            } else if (flag == "--timeout") {
                options.timeoutSeconds = parseNonNegative<double>(value(), "a number of seconds");
            } else {
                throw std::invalid_argument("unknown option " + flag);
            }
        }
        // Help is answered before the checks on combinations, so it needs no --data. An unknown or
        // repeated flag still counts as an error, as it throws during the pass above.
        if (options.help) {
            return options;
        }
        // Flags that would change nothing are refused rather than ignored.
        const bool snapshotsAsked =
            options.snapshotOnSceneChange || !options.snapshotFrames.empty();
        if (options.dataDir.empty()) {
            throw std::invalid_argument("--data is required");
        }
        if (options.snapshotDir.empty() && options.snapshotOnSceneChange) {
            throw std::invalid_argument("--snapshot-scenes needs --snapshots DIR");
        }
        if (options.snapshotDir.empty() && !options.snapshotFrames.empty()) {
            throw std::invalid_argument("--snapshot-frames needs --snapshots DIR");
        }
        if (!options.snapshotDir.empty() && !snapshotsAsked) {
            throw std::invalid_argument("--snapshots needs --snapshot-scenes or --snapshot-frames");
        }
        if (options.snapshotTrees && options.snapshotDir.empty()) {
            throw std::invalid_argument("--snapshot-trees needs --snapshots DIR");
        }
        // parseCount accepts 0, but the loop's first frame is 1, so a snapshot of frame 0 could
        // not be taken.
        if (options.snapshotFrames.count(0)) {
            throw std::invalid_argument("--snapshot-frames: frames count from 1");
        }
        // frames is empty for a run without a limit, and then any frame may be listed. The set is
        // sorted, so its last element is the largest: --frames 10 with the list 5,20 is refused
        // because of 20.
        if (options.frames && !options.snapshotFrames.empty() &&
            *options.snapshotFrames.rbegin() > *options.frames) {
            throw std::invalid_argument(
                "--snapshot-frames " + std::to_string(*options.snapshotFrames.rbegin()) +
                " is after the last frame (--frames " + std::to_string(*options.frames) + ")");
        }
        // Comparing the optional with 0 is true just for a given 0. An absent --frames, meaning no
        // limit, compares false and passes.
        if (options.frames == 0 && options.snapshotOnSceneChange) {
            throw std::invalid_argument("--snapshot-scenes has no effect with --frames 0");
        }
        // A repeating tap ends when the scene of the tap after it shows, so it cannot be the last
        // one or be followed by another repeating one. The test for the last index comes first and
        // keeps i + 1 inside the list.
        for (size_t i = 0; i < options.taps.size(); ++i) {
            if (options.taps[i].repeat &&
                (i + 1 == options.taps.size() || options.taps[i + 1].repeat)) {
                throw std::invalid_argument("--tap-repeat " + options.taps[i].scene +
                                            " needs a --tap after it (the tap that ends it)");
            }
        }
        if (options.exitAfterTaps && options.taps.empty()) {
            throw std::invalid_argument("--exit-after-taps needs --tap");
        }
        if (options.frames == 0 && !options.taps.empty()) {
            throw std::invalid_argument("--tap has no effect with --frames 0");
        }
        if (options.frames == 0 && !options.exitOnScene.empty()) {
            throw std::invalid_argument("--exit-on-scene can never be reached with --frames 0");
        }
    } catch (const std::invalid_argument& problem) {
        error = problem.what();
        return std::nullopt;
    }
    return options;
}

// Prefers the scene's own name, then the type of its first child, and falls back on the scene's
// type when it has no children. The result is what --exit-on-scene is compared with and what goes
// into snapshot file names, so changing this order changes both.
std::string sceneLabel(const engine::Scene* scene) {
    if (!scene) {
        return "none";
    }
    if (!scene->getName().empty()) {
        return scene->getName();
    }
    const auto& children = scene->getChildren();
    return children.empty() ? scene->getTypeName() : children.front()->getTypeName();
}

TemporaryFolder::TemporaryFolder(const std::string& prefix) {
    std::error_code error;
    const fs::path base = fs::temp_directory_path(error);
    // mkdtemp needs the six X at the end and overwrites them in place with the name it chose, so
    // the text has to be a writable string. /tmp serves when the system names no folder for
    // temporary files.
    std::string pattern = ((error ? fs::path("/tmp") : base) / (prefix + "XXXXXX")).string();
    if (!::mkdtemp(pattern.data())) {
        throw std::system_error(errno, std::generic_category(), "cannot make " + pattern);
    }
    _path = pattern;
}

TemporaryFolder::~TemporaryFolder() {
    // The form of remove_all with an error code is used because an exception must not leave a
    // destructor. A folder that cannot be removed is left where it is.
    std::error_code ignored;
    fs::remove_all(_path, ignored);  // links are removed, never what they point at
}

ResourceOverlay::ResourceOverlay(const std::string& dataDir, const std::string& optionsFile)
    : _folder("galdora-desktop-data-") {
    // A relative link target is resolved from the folder the link stands in, not from the working
    // directory, so both paths are made absolute first.
    const fs::path options = fs::absolute(optionsFile);
    for (const auto& entry : fs::directory_iterator(fs::absolute(dataDir))) {
        // The data folder's own options file is left out, because its name is needed for the link
        // made last; create_symlink throws when the name is already taken. Subfolders are linked
        // as a whole, so just the top level is walked.
        if (entry.path().filename() != Galdora::GameOptions::kOptionsFileName) {
            fs::create_symlink(entry.path(), path() / entry.path().filename());
        }
    }
    fs::create_symlink(options, path() / Galdora::GameOptions::kOptionsFileName);
}

int runHost(const HostOptions& options) {
    // Comes first, so a signal during the checks or the launch is remembered and stops the run
    // before its first frame.
    stopOnSignals();
    checkGameFiles(options);
    if (!options.snapshotDir.empty()) {
        makeWritableFolder("--snapshots", options.snapshotDir);
    }
    // Without a folder of its own the run starts from nothing and leaves nothing behind.
    std::optional<TemporaryFolder> freshWritable;
    std::string writable = options.writableDir;
    if (writable.empty()) {
        // The optional owns the folder and is declared outside this branch, so the folder lasts
        // until runHost returns or throws. By then shutDown is over and nothing has to write into
        // it any more.
        writable = freshWritable.emplace("galdora-desktop-writable-").path().string();
    } else {
        makeWritableFolder("--writable", writable);
    }
    // Has to live as long as the game does, since with --options the game reads its files through
    // the links in this folder.
    std::optional<ResourceOverlay> overlay;
    if (!options.optionsFile.empty()) {
        overlay.emplace(options.dataDir, options.optionsFile);
    }
    const fs::path root = overlay ? overlay->path() : fs::absolute(options.dataDir);
    // Checked before the engine is touched, so a missing or broken file is reported by name and
    // there is nothing to take down.
    checkStartupFiles(root, options.optionsFile.empty()
                                ? root / Galdora::GameOptions::kOptionsFileName
                                : fs::path(options.optionsFile));
    auto* files = engine::FileUtils::getInstance();
    files->setDefaultResourceRootPath(root.string());
    files->setWritablePath(fs::absolute(writable).string() + "/");
    DesktopStore* store = nullptr;
    if (options.storeFile.empty()) {
        engine::HostLink::getInstance()->setBackend(std::make_unique<engine::DesktopHostBackend>());
    } else {
        auto backend = std::make_unique<DesktopStore>(options.storeFile, printLine);
        // The pointer is taken before the backend is moved into the host link, which owns it from
        // then on. It is kept for the one call after the launch.
        store = backend.get();
        engine::HostLink::getInstance()->setBackend(std::move(backend));
    }
    engine::HttpClient* http = engine::HttpClient::getInstance();
    // Installed before the application is created, so requests made during the launch are logged
    // as well.
    http->setTransport(std::make_unique<RequestLogTransport>(
        std::make_unique<engine::CurlHttpTransport>(), printLine));

    using Clock = std::chrono::steady_clock;
    // A steady clock, so setting the machine's time neither ends a run early nor prolongs it. The
    // launch counts towards --timeout, as the start is taken before it.
    const auto started = Clock::now();
    const auto timedOut = [&] {
        return options.timeoutSeconds > 0 &&
               std::chrono::duration<double>(Clock::now() - started).count() >
                   options.timeoutSeconds;
    };
    // On the virtual clock the device time starts now and moves by the frame.
    const int64_t virtualStart = engine::Clock::nowMillis();
    // Puts the device clock back on real time on every way out of runHost, an exception included.
    // It is declared before the application, so it is destroyed after it.
    struct RealTimeAgain {
        bool fixed;
        ~RealTimeAgain() {
            if (fixed) {
                engine::Clock::useRealTime();
            }
        }
    } realTimeAgain{!options.realtime};
    // Fixed before the launch, so what the game reads from the clock while starting already
    // belongs to the virtual time.
    if (!options.realtime) {
        engine::Clock::setFixedMillis(virtualStart);
    }

    bool reachedExitScene = false;
    std::optional<std::string> failure;
    // The taps: the next one to make, the frame from which it may be made, and the frame of
    // the last one's snapshot.
    size_t nextTap = 0;
    // -1 means that no wait is under way: the scene of the next tap does not show, or the wait has
    // yet to begin.
    long long tapReadyFrame = -1;
    long long tapSnapshotFrame = -1;
    // How often the repeating tap under way was made.
    long long tapRepeats = 0;
    engine::InputInjector input;
    auto application = std::make_unique<Galdora::AppDelegate>();
    {
        application->applicationDidFinishLaunching();
        engine::Director* director = engine::Director::getInstance();
        // Held for the length of this block and released at its end, before shutDown destroys the
        // director.
        const std::shared_ptr<engine::MainThreadQueue> queue =
            director->getScheduler()->getMainThreadQueue();
        // Comes after the launch, so the game is up when it hears of purchases left over from an
        // earlier run.
        if (store) {
            store->reportUnconsumed();
        }

        const auto frameLength = std::chrono::duration_cast<Clock::duration>(
            std::chrono::duration<double>(kFrameSeconds));
        // Both start at the time taken before the launch, so in real time the first frame also
        // covers the launch. After a launch of 2 s the sleep returns at once, dt is cut to 0.5 s
        // and the pace starts again from now.
        auto nextFrame = started;
        auto lastFrame = started;
        SceneWatch scenes;
        RoadWatch road;
        std::string label = sceneLabel(director->getRunningScene());
        for (long long frame = 1; !gStopSignal && !failure; ++frame) {
            // Frames count from 1, so --frames 0 stops here before anything has run and --frames 2
            // runs frames 1 and 2.
            if (options.frames && frame > *options.frames) {
                break;
            }
            double dt = kFrameSeconds;
            if (options.realtime) {
                nextFrame += frameLength;
                // Sleeps until a planned moment rather than for a fixed time, so the work done in
                // a frame does not add to its length.
                std::this_thread::sleep_until(nextFrame);
                const auto now = Clock::now();
                dt = std::min(std::chrono::duration<double>(now - lastFrame).count(),
                              kMaxFrameSeconds);
                lastFrame = now;
                if (now - nextFrame > frameLength) {
                    nextFrame = now;  // behind: do not try to catch up
                }
            } else {
                // No frame runs on waiting: while a request is under way, the next frame starts
                // once something reached the main thread (its reply, at the latest when the
                // request's own time-outs end it).
                using namespace std::chrono_literals;
                // The condition does all the work. It waits in slices of 50 ms so that a signal or
                // the time limit is noticed while a reply is still outstanding, and it ends at
                // once when no request is pending.
                while (http->getPendingCount() > 0 && !queue->waitForWork(50ms) && !gStopSignal &&
                       !timedOut()) {
                }
                // Worked out from the frame number instead of adding a rounded step each time, so
                // the rounding does not pile up: frames 1, 2 and 3 stand at 17, 33 and 50 ms, and
                // frame 60 at exactly 1000 ms.
                engine::Clock::setFixedMillis(
                    virtualStart + std::llround(static_cast<double>(frame) * 1000 * kFrameSeconds));
            }
            // The signal may have arrived during the sleep or the wait above; the frame is then
            // not run.
            if (gStopSignal) {
                break;
            }
            if (timedOut()) {
                printLine("timed out");
                break;
            }
            // While the director is not animating the game stands still, but frames go on being
            // counted, so limits and listed snapshots still take effect.
            if (director->isAnimating()) {
                director->mainLoop(static_cast<float>(dt));
            }
            if (director->isEndRequested()) {
                printLine("the game ended itself");
                break;
            }
            // Reads label when it is called, so a snapshot taken after a scene change in this
            // frame carries the new name.
            const auto caption = [&] { return label + "  frame " + std::to_string(frame); };
            road.check();
            if (auto changed = scenes.changed()) {
                label = *changed;
                printLine("scene " + label + " at frame " + std::to_string(frame));
                if (options.snapshotOnSceneChange) {
                    failure =
                        snapshot(options, "scene-" + std::to_string(scenes.count()) + "-" + label,
                                 caption());
                }
                // Tested after the scene's snapshot, so the picture exists when the run stops
                // here. If writing it failed, the failure is still thrown after shutDown.
                if (label == options.exitOnScene) {
                    reachedExitScene = true;
                    break;
                }
            }
            // The checks for an earlier failure keep the first one: without them a later snapshot
            // that works would overwrite it with an empty result.
            if (!failure && options.snapshotFrames.count(frame)) {
                failure = snapshot(options, "frame-" + std::to_string(frame), caption());
            }
            if (!failure && frame == tapSnapshotFrame && !options.snapshotDir.empty()) {
                failure =
                    snapshot(options, "tap-" + std::to_string(nextTap) + "-" + label, caption());
            }
            // A repeating tap gives way once the scene of the tap after it shows.
            if (nextTap + 1 < options.taps.size() && options.taps[nextTap].repeat &&
                shows(options.taps[nextTap + 1].scene, label)) {
                // Done before the tap is considered, so the repeating tap is not made once more in
                // a frame that already shows the next scene. The tap that follows starts its own
                // wait from the beginning.
                ++nextTap;
                tapRepeats = 0;
                tapReadyFrame = -1;
            }
            if (nextTap < options.taps.size()) {
                const HostOptions::Tap& tap = options.taps[nextTap];
                if (!shows(tap.scene, label)) {
                    // Losing the scene throws the wait away, so it has to show for the whole time
                    // without a break.
                    tapReadyFrame = -1;
                } else if (tapReadyFrame < 0) {
                    // The wait begins in the first frame that shows the scene: seen at frame 100
                    // with a wait of 3 s, the tap is due at frame 280.
                    tapReadyFrame = frame + static_cast<long long>(tap.waitSeconds / kFrameSeconds);
                } else if (frame >= tapReadyFrame && frame > tapSnapshotFrame) {
                    // Two conditions hold a tap back: its own wait and the snapshot time of the
                    // tap before. After a single tap at frame 300 the snapshot is due at 480, so a
                    // next tap with a wait of 1 s is ready at 361 but is made at 481 at the
                    // earliest.
                    const std::string number = std::to_string(nextTap + 1);
                    if (!options.snapshotDir.empty() && tapRepeats == 0) {
                        failure =
                            snapshot(options, "tap-" + number + "-on-" + tap.scene, caption());
                    }
                    input.tap(engine::Vec2(tap.x, tap.y));
                    printLine("tap " + number + (tapRepeats > 0 ? " again" : "") + " on " +
                              tap.scene + " at frame " + std::to_string(frame));
                    tapReadyFrame = -1;  // the next tap waits its own time from here
                    if (tap.repeat) {
                        // A repeating tap keeps its place in the list and sets no snapshot frame,
                        // so its next round waits for nothing but its own seconds.
                        ++tapRepeats;
                    } else {
                        ++nextTap;
                        tapSnapshotFrame = frame + kTapSettleFrames;
                    }
                }
            } else if (options.exitAfterTaps && frame >= tapSnapshotFrame) {
                // Reached when no tap is left. The snapshot of the last tap is written earlier in
                // the same round, so stopping in that very frame does not lose it.
                break;
            }
        }
        scenes.forget();
    }
    // Runs on every way out of the loop, before the results are looked at, so a failure is thrown
    // with the engine already taken down.
    shutDown(std::move(application));
    if (failure) {
        throw std::runtime_error(*failure);
    }
    if (gStopSignal) {
        printLine(gStopSignal == SIGINT ? "interrupted" : "stopped (TERM)");
        // The shell's convention for a process ended by a signal: INT is 2 and gives 130, TERM is
        // 15 and gives 143.
        return 128 + gStopSignal;
    }
    if (nextTap < options.taps.size()) {
        // A repeating tap was waiting for the one after it.
        const size_t missed = options.taps[nextTap].repeat ? nextTap + 1 : nextTap;
        // parse makes sure that a single tap follows each repeating one, so the index is inside
        // the list; the printed number counts from 1. This comes before the scene check, so a run
        // that reached its exit scene with taps left over still fails.
        printLine("tap " + std::to_string(missed + 1) + " on " + options.taps[missed].scene +
                  " never happened");
        return 1;
    }
    // A run that ended by its frame limit, its time limit or the game's own wish without reaching
    // the scene counts as failed.
    if (!options.exitOnScene.empty() && !reachedExitScene) {
        printLine("scene " + options.exitOnScene + " never ran");
        return 1;
    }
    return 0;
}

}  // namespace desktop
