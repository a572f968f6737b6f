#include "host/desktop/desktop_host.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <type_traits>

#include "engine/base/autorelease_pool.h"
#include "engine/base/ref_ptr.h"
#include "engine/host/desktop_host_backend.h"
#include "engine/host/host_link.h"
#include "engine/net/curl_http_transport.h"
#include "engine/net/http_client.h"
#include "engine/net/socket_io.h"
#include "engine/render/snapshot_renderer.h"
#include "engine/runtime/director.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite_frame_cache.h"
#include "engine/scene/texture_cache.h"
#include "engine/storage/file_utils.h"
#include "engine/storage/key_value_store.h"
#include "game/core/app/app_delegate.h"
#include "game/core/screens/error_cache.h"
#include "game/core/data/game_options.h"
#include "game/core/services/user_system.h"
#include "game/roosters/inventory_system.h"
#include "game/roosters/rooster_system.h"
#include "game/roosters/shop_system.h"
#include "game/roosters/training_system.h"
#include "host/desktop/request_log_transport.h"

namespace fs = std::filesystem;

namespace desktop {

namespace {

constexpr double kFrameSeconds = 1.0 / 60;
// A real frame longer than this (a debugger stop) counts as this much game time.
constexpr double kMaxFrameSeconds = 0.5;

volatile std::sig_atomic_t gStopRequested = 0;

void requestStop(int) {
    gStopRequested = 1;
}

void printLine(const std::string& line) {
    std::cout << line << std::endl;
}

// The whole text as a number of at least 0.
template <class Number>
Number parseNonNegative(const std::string& text, const char* what) {
    Number value = -1;
    size_t used = 0;
    try {
        if constexpr (std::is_integral_v<Number>) {
            value = std::stoll(text, &used);
        } else {
            value = std::stod(text, &used);
        }
    } catch (const std::logic_error&) {
        used = 0;
    }
    if (used == 0 || used != text.size() || !(value >= 0)) {
        throw std::invalid_argument(std::string("not ") + what + ": " + text);
    }
    return value;
}

long long parseCount(const std::string& text) {
    return parseNonNegative<long long>(text, "a count");
}

// Draws the running scene into the snapshot folder; the file name is printed.
void snapshot(const HostOptions& options, const std::string& name) {
    if (options.snapshotDir.empty()) {
        return;
    }
    const std::string path = (fs::path(options.snapshotDir) / (name + ".png")).string();
    if (engine::SnapshotRenderer::renderScene(path)) {
        printLine("snapshot " + path);
    } else {
        printLine("snapshot failed: " + path);
    }
}

// Keeps the scene the host saw last, to tell when another one runs.
class SceneWatch {
  public:
    // The label of the scene that runs now when it is not the one seen before.
    std::optional<std::string> changed() {
        engine::Scene* running = engine::Director::getInstance()->getRunningScene();
        if (!running || running == _seen.get()) {
            return std::nullopt;
        }
        _seen = running;
        ++_count;
        return sceneLabel(running);
    }
    int count() const { return _count; }
    void forget() { _seen = nullptr; }

  private:
    engine::RefPtr<engine::Scene> _seen;
    int _count = 0;
};

// Ends the run as the process would: the network first, then the engine, the application and
// the systems, and the objects they released are freed.
void shutDown(std::unique_ptr<Galdora::AppDelegate> application) {
    engine::HttpClient::destroyInstance();
    engine::SocketIO::destroyInstance();
    engine::Director::destroyInstance();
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
    engine::AutoreleasePool::getInstance()->drain();
}

}  // namespace

const char* HostOptions::usage() {
    return "usage: galdora-desktop --data DIR [--options FILE] [--writable DIR]\n"
           "                      [--frames N] [--snapshots DIR] [--snapshot-frames N,N,...]\n"
           "                      [--snapshot-scenes] [--exit-on-scene NAME] [--timeout SECONDS]\n";
}

std::optional<HostOptions> HostOptions::parse(const std::vector<std::string>& args,
                                              std::string& error) {
    HostOptions options;
    try {
        for (size_t i = 0; i < args.size(); ++i) {
            const std::string& flag = args[i];
            const auto value = [&]() -> const std::string& {
                if (i + 1 >= args.size()) {
                    throw std::invalid_argument(flag + " needs a value");
                }
                return args[++i];
            };
            if (flag == "--data") {
                options.dataDir = value();
            } else if (flag == "--options") {
                options.optionsFile = value();
            } else if (flag == "--writable") {
                options.writableDir = value();
            } else if (flag == "--frames") {
                options.frames = parseCount(value());
            } else if (flag == "--snapshots") {
                options.snapshotDir = value();
            } else if (flag == "--snapshot-frames") {
                std::string list = value();
                size_t start = 0;
                while (start <= list.size()) {
                    const size_t comma = std::min(list.find(',', start), list.size());
                    options.snapshotFrames.insert(parseCount(list.substr(start, comma - start)));
                    start = comma + 1;
                }
            } else if (flag == "--snapshot-scenes") {
                options.snapshotOnSceneChange = true;
            } else if (flag == "--exit-on-scene") {
                options.exitOnScene = value();
            } else if (flag == "--timeout") {
                options.timeoutSeconds = parseNonNegative<double>(value(), "a number of seconds");
            } else {
                throw std::invalid_argument("unknown option " + flag);
            }
        }
    } catch (const std::invalid_argument& problem) {
        error = problem.what();
        return std::nullopt;
    }
    if (options.dataDir.empty()) {
        error = "--data is required";
        return std::nullopt;
    }
    return options;
}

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

ResourceOverlay::ResourceOverlay(const std::string& dataDir, const std::string& optionsFile) {
    std::string pattern = (fs::temp_directory_path() / "galdora-desktop-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        throw std::system_error(errno, std::generic_category(), "cannot make " + pattern);
    }
    _path = pattern;
    const fs::path options = fs::absolute(optionsFile);
    for (const auto& entry : fs::directory_iterator(fs::absolute(dataDir))) {
        if (entry.path().filename() != Galdora::GameOptions::kOptionsFileName) {
            fs::create_symlink(entry.path(), _path / entry.path().filename());
        }
    }
    fs::create_symlink(options, _path / Galdora::GameOptions::kOptionsFileName);
}

ResourceOverlay::~ResourceOverlay() {
    std::error_code ignored;
    fs::remove_all(_path, ignored);  // the links only, never what they point at
}

int runHost(const HostOptions& options) {
    std::unique_ptr<ResourceOverlay> overlay;
    if (!options.optionsFile.empty()) {
        overlay = std::make_unique<ResourceOverlay>(options.dataDir, options.optionsFile);
    }
    auto* files = engine::FileUtils::getInstance();
    files->setDefaultResourceRootPath(overlay ? overlay->path().string()
                                              : fs::absolute(options.dataDir).string());
    if (!options.writableDir.empty()) {
        fs::create_directories(options.writableDir);
        files->setWritablePath(fs::absolute(options.writableDir).string() + "/");
    }
    if (!options.snapshotDir.empty()) {
        fs::create_directories(options.snapshotDir);
    }
    engine::HostLink::getInstance()->setBackend(std::make_unique<engine::DesktopHostBackend>());
    engine::HttpClient::getInstance()->setTransport(std::make_unique<RequestLogTransport>(
        std::make_unique<engine::CurlHttpTransport>(), printLine));
    std::signal(SIGINT, requestStop);
    std::signal(SIGTERM, requestStop);

    bool reachedExitScene = false;
    auto application = std::make_unique<Galdora::AppDelegate>();
    {
        application->applicationDidFinishLaunching();
        engine::Director* director = engine::Director::getInstance();

        using Clock = std::chrono::steady_clock;
        const auto started = Clock::now();
        const auto frameLength = std::chrono::duration_cast<Clock::duration>(
            std::chrono::duration<double>(kFrameSeconds));
        auto nextFrame = started;
        auto lastFrame = started;
        SceneWatch scenes;
        for (long long frame = 1; !gStopRequested; ++frame) {
            if (options.frames && frame > *options.frames) {
                break;
            }
            if (options.timeoutSeconds > 0 &&
                std::chrono::duration<double>(Clock::now() - started).count() >
                    options.timeoutSeconds) {
                printLine("timed out");
                break;
            }
            double dt = kFrameSeconds;
            if (!options.frames) {
                nextFrame += frameLength;
                std::this_thread::sleep_until(nextFrame);
                const auto now = Clock::now();
                dt = std::min(std::chrono::duration<double>(now - lastFrame).count(),
                              kMaxFrameSeconds);
                lastFrame = now;
                if (now - nextFrame > frameLength) {
                    nextFrame = now;  // behind: do not try to catch up
                }
            }
            if (director->isAnimating()) {
                director->mainLoop(static_cast<float>(dt));
            }
            if (director->isEndRequested()) {
                printLine("the game ended itself");
                break;
            }
            if (auto label = scenes.changed()) {
                printLine("scene " + *label + " at frame " + std::to_string(frame));
                if (options.snapshotOnSceneChange) {
                    snapshot(options, "scene-" + std::to_string(scenes.count()) + "-" + *label);
                }
                if (*label == options.exitOnScene) {
                    reachedExitScene = true;
                    break;
                }
            }
            if (options.snapshotFrames.count(frame)) {
                snapshot(options, "frame-" + std::to_string(frame));
            }
        }
        scenes.forget();
    }
    shutDown(std::move(application));
    if (!options.exitOnScene.empty() && !reachedExitScene) {
        printLine("scene " + options.exitOnScene + " never ran");
        return 1;
    }
    return 0;
}

}  // namespace desktop
