// galdora-dev-server: the stand-in game server for the demo and the end-to-end tests.
#include <signal.h>

#include <cstdlib>
#include <iostream>
#include <string>
#include <thread>

#include "dev_server.h"

namespace {

using devserver::ServerMode;

const char* const kUsage =
    "usage: galdora-dev-server [--port N] [--data DIR] [--api FILE] [--settings FILE]\n"
    "                          [--mode normal|maintenance|old-client|error] [--socket-url URL]\n"
    "                          [--watch-stdin]\n"
    "  --port N        port on 127.0.0.1; 0 picks a free one (default 8585, the \"local\" server)\n"
    "  --data DIR      base_info.json, player_login.json, manifest.json, gd_clans.json, assets/\n"
    "  --api FILE      the game's server-API table\n"
    "  --settings FILE the build settings with the API user name and the signing texts\n"
    "  --mode M        how API requests are answered at start (POST /__control changes it)\n"
    "  --socket-url U  socket server address put into the base info (empty: the data's)\n"
    "  --watch-stdin   stop when standard input closes\n"
    "Prints \"listening on PORT\" once it serves, then one line per request.\n";

// The initial values apply to options the command line leaves out. The paths come from macros set
// when the program is built, so the server starts without arguments.
struct Options {
    int port = 8585;
    std::string dataDir = GALDORA_DEV_SERVER_DATA_DIR;
    std::string apiFile = GALDORA_DEMO_DATA_DIR "/server_api.json";
    std::string settingsFile = GALDORA_DEMO_DATA_DIR "/build_settings.json";
    ServerMode mode = ServerMode::NORMAL;
    std::string socketUrl = "http://127.0.0.1:8586";
    bool watchStdin = false;
};

// Accepts 0 to 65535 and writes the port only on success. strtol leaves its end pointer at the
// first character it did not read, so "80x" stops at the x and is refused. Empty text would leave
// the pointer at the terminator and pass as 0, hence the separate check; a number too large for
// long comes back clamped and fails the range test.
bool parsePort(const std::string& text, int& port) {
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || value < 0 || value > 65535) {
        return false;
    }
    port = static_cast<int>(value);
    return true;
}

// False after printing what is wrong.
bool parseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        if (name == "--watch-stdin") {
            options.watchStdin = true;
            continue;
        }
        if (name == "--help") {
            std::cout << kUsage;
            std::exit(0);
        }
        // The options that stand alone were handled above, so from here a value must follow, and
        // the check keeps argv[++i] inside the array.
        if (i + 1 >= argc) {
            std::cerr << "missing value of " << name << "\n" << kUsage;
            return false;
        }
        const std::string value = argv[++i];
        bool valid = true;
        if (name == "--port") {
            valid = parsePort(value, options.port);
        } else if (name == "--data") {
            options.dataDir = value;
        } else if (name == "--api") {
            options.apiFile = value;
        } else if (name == "--settings") {
            options.settingsFile = value;
        } else if (name == "--mode") {
            const auto mode = devserver::modeForName(value);
            valid = mode.has_value();
            // The fallback only gives the field a value; an unknown name has already cleared
            // valid, so parsing fails below.
            options.mode = mode.value_or(ServerMode::NORMAL);
        } else if (name == "--socket-url") {
            options.socketUrl = value;
        } else {
            std::cerr << "unknown option " << name << "\n" << kUsage;
            return false;
        }
        if (!valid) {
            std::cerr << "bad value for " << name << "\n" << kUsage;
            return false;
        }
    }
    return true;
}

// Stops the server on SIGINT or SIGTERM (blocked in every thread, taken here).
void stopOnSignals(devserver::DevServer& server) {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    // New threads inherit the signal mask of the thread that starts them, so this must run before
    // the other threads are started here. A thread without the block could take the signal by its
    // default action and end the process before sigwait sees it.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    std::thread([&server, signals] {
        int signal = 0;
        sigwait(&signals, &signal);
        server.stop();
    }).detach();
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parseOptions(argc, argv, options)) {
        return 2;
    }
    std::string error;
    // Each load runs only if the one before it succeeded, so error keeps the message of the first
    // failure, and an empty clans stands for a failure anywhere in the chain.
    auto apis = devserver::ApiTable::loadFromFile(options.apiFile, error);
    auto secrets =
        apis ? devserver::SigningSecrets::loadFromFile(options.settingsFile, error) : std::nullopt;
    auto data =
        secrets ? devserver::GameData::loadFromDirectory(options.dataDir, error) : std::nullopt;
    auto assets =
        data ? devserver::AssetStore::loadFromDirectory(options.dataDir, error) : std::nullopt;
    auto clans =
        assets ? devserver::GDClanStore::loadFromDirectory(options.dataDir, error) : std::nullopt;
    if (!clans) {
        std::cerr << "galdora-dev-server: " << error << "\n";
        return 2;
    }
    // A reply file whose name is no API of the table is never answered: a misspelt name.
    for (const auto& [name, reply] : data->getReplies().replies()) {
        // This is only a warning, and the server still starts. It has to come before the moves
        // below, which hand over both tables.
        if (!apis->findByName(name)) {
            std::cerr << "galdora-dev-server: replies/" << name << ".json names no API of "
                      << options.apiFile << "\n";
        }
    }
    devserver::DevServer server(std::move(*apis), std::move(*secrets), std::move(*data),
                                std::move(*assets), std::move(*clans),
                                {options.mode, options.socketUrl}, std::cout);
    stopOnSignals(server);
    // With port 0 requested, the returned number is the one to announce; a negative result means
    // failure.
    const int port = server.bind(options.port);
    if (port < 0) {
        std::cerr << "galdora-dev-server: cannot listen on 127.0.0.1:" << options.port << "\n";
        return 1;
    }
    if (options.watchStdin) {
        std::thread([&server] {
            // Input is discarded in blocks of up to 4096 characters. The call that meets the end
            // sets only eofbit, which still tests true; the next call fails and ends the loop.
            while (std::cin.ignore(4096)) {
            }
            server.stop();
        }).detach();
    }
    // endl flushes, so a parent process reading through a pipe gets the port at once.
    std::cout << "listening on " << port << std::endl;
    return server.listen() ? 0 : 1;
}
