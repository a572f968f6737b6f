#pragma once

#include <rapidjson/document.h>

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Node;
class Scene;
class ScriptedHttpTransport;
class RecordingHostBackend;
}  // namespace engine

namespace Galdora {
class LayerExtension;
}

namespace gallery {

// The world a gallery case builds its screen in: the gallery fixtures (options, strings of the
// case's language, sheets, skeletons), a running scene on the design view (480 x 320, fixed
// width on a 1024 x 576 frame), a signed-in session from the fixture login and base-info
// replies, a scripted HTTP transport, a scripted socket transport and a recorder host.
class GallerySession {
  public:
    virtual ~GallerySession() = default;

    // The running scene; a case adds its screen to it or replaces it.
    virtual engine::Scene* scene() = 0;
    // "en" or "fa".
    virtual const std::string& language() const = 0;
    // Requests the screen sends are answered from here; full URLs under baseUrl().
    virtual engine::ScriptedHttpTransport& http() = 0;
    virtual const std::string& baseUrl() const = 0;
    virtual engine::RecordingHostBackend& host() = 0;
    // A JSON file under the gallery fixtures, parsed.
    virtual rapidjson::Document fixture(const std::string& relativePath) = 0;
    // Runs frames of 1/60 s (replies are delivered, actions advance).
    virtual void runFrames(int count) = 0;
    // A plain full-screen screen in the running scene, made on first use: popups are pushed
    // on it.
    virtual Galdora::LayerExtension* screen() = 0;
    // Pushes the popup on screen() and gives it back; null stays null (the build fails).
    virtual engine::Node* pushPopup(Galdora::LayerExtension* popup) = 0;
    // The fixture configuration again with every access switch (48 to 88) open.
    virtual void openEveryAccessSwitch() = 0;
};

// One screen or popup of the gallery.
struct GalleryCase {
    // "subsystem/screen", for example "core/maintenance_popup": the snapshot's file name.
    std::string name;
    // Builds the screen in the session (added to the scene, pushed as a popup, or run as the
    // scene) and returns the node whose tree is checked; null is a failure.
    std::function<engine::Node*(GallerySession&)> build;
    // Names of nodes that lie outside the design area, or reach past its edge, on purpose (a
    // panel that slides in, a town the player drags); their subtrees go with them.
    std::vector<std::string> offscreenOnPurpose;
    // Frames run after building and before the checks (open animations settle).
    int frames = 40;
    // Texts shown as they stand that are also keys of the string table (the literal "lvl").
    std::vector<std::string> literalTextsOnPurpose;
};

// Cases register at start-up from their own files (tests/gallery/cases/<subsystem>_*.cpp),
// each under a flag of its own name (the files compile several to a unit):
//   const bool worldMapRegistered = gallery::registerCases({ {...}, {...} });
bool registerCases(std::vector<GalleryCase> cases);
const std::vector<GalleryCase>& registeredCases();

}  // namespace gallery
