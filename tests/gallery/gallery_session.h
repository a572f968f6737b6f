#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/net/scripted_http_transport.h"
#include "engine/net/scripted_socket_io_transport.h"
#include "engine/testing/frame_driver.h"
#include "gallery/gallery.h"
#include "game/core/screens/layer_extension.h"
#include "game/core/services/services_test.h"

namespace gallery {

// The gallery's world around each test: every singleton the screens touch fresh, the start-up
// wiring of the application installed, the fixture server configuration, and a player signed
// in from the fixture base-info and login replies, at a fixed device time. Files are found as the
// game finds them, in "common" and the language's folder of tests/fixtures/gallery (the resource
// root), then in each other sub-folder of it (tests/fixtures/gallery/<subsystem>), then in the
// subsystems' unit-test fixtures (tests/fixtures/game/<subsystem>), then with the start-up
// skeletons. The string table is the gallery's strings_<language>.json merged with those of its
// sub-folders. Requests without a script are held, so that a screen asking for something the case
// did not answer shows as a request left unanswered.
class GalleryTest : public services_test::ServicesTest, public GallerySession {
  public:
    engine::Scene* scene() override;
    const std::string& language() const override { return _language; }
    engine::ScriptedHttpTransport& http() override { return *_http; }
    const std::string& baseUrl() const override;
    engine::RecordingHostBackend& host() override { return *ServicesTest::host; }
    rapidjson::Document fixture(const std::string& relativePath) override;
    void runFrames(int count) override;
    Galdora::LayerExtension* screen() override;
    engine::Node* pushPopup(Galdora::LayerExtension* popup) override;
    void openEveryAccessSwitch() override;

    engine::ScriptedSocketIOTransport& sockets() { return *_sockets; }
    // Error toasts the core and the request layer asked for since the build started.
    const std::vector<std::string>& shownErrors() const { return errors; }
    // Keeps collecting error toasts after the build put the background node's toasts behind
    // the hook: they still show, and are collected too.
    void watchErrorsAfterBuild();
    // The language's string table, and every key looked up before the case was built.
    const std::map<std::string, std::string>& table() const { return _table; }
    const std::set<std::string>& keysBeforeBuild() const { return _keysBeforeBuild; }
    // Called right before a case builds: the miss logs and the looked-up keys start afresh.
    void startBuild();
    size_t errorRecordsBeforeBuild() const { return _errorRecordsBeforeBuild; }

  protected:
    void SetUp() override { setUpIn("en"); }
    void setUpIn(const std::string& languageCode);
    void TearDown() override;

  private:
    static void resetGallerySingletons();
    // The string tables of the language: the gallery's own and those of its sub-folders, as one
    // file in the writable directory, where the options find it first.
    void writeMergedStrings();
    void signIn();

    std::string _language = "en";
    engine::ScriptedHttpTransport* _http = nullptr;
    engine::ScriptedSocketIOTransport* _sockets = nullptr;
    std::map<std::string, std::string> _table;
    std::set<std::string> _keysBeforeBuild;
    size_t _errorRecordsBeforeBuild = 0;
    engine::FrameDriver _frames;
    engine::RefPtr<Galdora::LayerExtension> _screen;
};

}  // namespace gallery
