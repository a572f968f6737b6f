#pragma once

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace engine {
class Scene;
}

namespace desktop {

// What the desktop host was asked to do.
struct HostOptions {
    // Print the usage and stop.
    bool help = false;
    // The game's data folder: the resource root.
    std::string dataDir;
    // An options file used in place of the data folder's "options.json"; empty for none.
    std::string optionsFile;
    // Settings and caches, kept between runs; empty for a fresh temporary folder per run.
    std::string writableDir;
    // Frames to run; none: until stopped or another limit is reached.
    std::optional<long long> frames;
    // 60 frames a second of real time, each as long as it really took; otherwise each frame is
    // 1/60 s of game time on a virtual clock and the frames run as fast as the machine allows,
    // waiting only for network replies.
    bool realtime = false;
    // Where snapshots go; none without a folder.
    std::string snapshotDir;
    std::set<long long> snapshotFrames;
    bool snapshotOnSceneChange = false;
    // Beside each snapshot, the node tree it was drawn from as text (NAME.tree.txt).
    bool snapshotTrees = false;
    // Stop once a scene of this label runs (after its snapshot); the run fails when it never
    // does.
    std::string exitOnScene;
    // Taps in design points, each made once a scene of its label (or a node of that type in the
    // running scene, such as a popup) has run its wait (and its wait after the tap before), in
    // order; each is snapshotted just before it and when its effect has settled.
    struct Tap {
        std::string scene;
        float x = 0;
        float y = 0;
        // Game time the scene runs (and runs after the tap before) first.
        double waitSeconds = 3;
        // Made again every waitSeconds while its scene shows, until the next tap's scene shows
        // (a fight played by taps until its ending); snapshotted before the first time only.
        bool repeat = false;
    };
    std::vector<Tap> taps;
    // Stop once the last tap's snapshot is taken; the run fails when a tap never happened.
    bool exitAfterTaps = false;
    // Wall-clock limit in seconds; 0 for none.
    double timeoutSeconds = 0;
    // The stand-in store's file (DesktopStore); empty for none (purchases are not available).
    std::string storeFile;

    // The options of a command line; an error text instead when it is not understood or asks
    // for something that would have no effect. Looks at no file.
    static std::optional<HostOptions> parse(const std::vector<std::string>& args,
                                            std::string& error);
    // Every flag, what it does and its default.
    static const char* usage();
};

// The name a scene goes by in the host's output: the scene's own name, else the type of the
// screen it holds.
std::string sceneLabel(const engine::Scene* scene);

// A fresh folder under the system's temporary folder, removed with its contents with the
// object.
class TemporaryFolder {
  public:
    // Throws when the folder cannot be made.
    explicit TemporaryFolder(const std::string& prefix);
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& path() const { return _path; }

  private:
    std::filesystem::path _path;
};

// A resource root that shows the data folder with another options file: a temporary folder of
// links to the data folder's entries, and "options.json" linked to the given file. Removed
// with the object, also when making it fails half-way.
class ResourceOverlay {
  public:
    ResourceOverlay(const std::string& dataDir, const std::string& optionsFile);

    const std::filesystem::path& path() const { return _folder.path(); }

  private:
    TemporaryFolder _folder;
};

// Launches the game like the phone's activity does and runs its frame loop; the process's exit
// code. Throws, with a message for the user, when a folder or file it was given cannot be used
// (also a file the game needs at launch that is missing or broken) or a snapshot cannot be
// written; nothing it made is left behind. INT, TERM and the end of the parent process stop
// the run (exit code 128 + the signal).
int runHost(const HostOptions& options);

}  // namespace desktop
