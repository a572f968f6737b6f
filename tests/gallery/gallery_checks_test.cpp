/*
 * Proves the gallery's checks on screens with one known flaw each, and its sessions on cases run
 * in a row. A row of kFlaws goes through screenWith into runCase, and the report may hold problems
 * only in the list that the row names. The isolation tests compare encoded pictures of readerCase
 * taken alone and after leakyCase, which shows what state crosses from one session to the next.
 * The registry test reads the registered names and needs no session. The cases built here go
 * straight to runCase and are never registered.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "engine/net/scripted_http_transport.h"
#include "engine/render/snapshot_renderer.h"
#include "engine/runtime/director.h"
#include "engine/scene/label.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "gallery/gallery_checks.h"
#include "gallery/gallery_session.h"
#include "game/core/data/game_helpers.h"
#include "game/core/services/gd_label.h"
#include "game/shop/piggy_bank_manager.h"

namespace gallery {

namespace {

using Galdora::gdLabel;
using Galdora::LabelStyle;
using Galdora::LayerExtension;

// A screen with one sound picture and label in the middle, plus whatever the flaw adds.
engine::Node* screenWith(GallerySession& session,
                         const std::function<bool(GallerySession&, LayerExtension*)>& addFlaw) {
    // The sheet is loaded before the sprite below, which looks its frame up by name.
    Galdora::GameHelpers::addLocalizedSpriteFrames("SharedPopup");
    LayerExtension* screen = LayerExtension::create();
    auto* frame = engine::Sprite::createWithSpriteFrameName("9Slice2.png");
    auto* title = gdLabel::createByKey("OK", 12, LabelStyle::FirstOutlineShadow);
    if (!screen || !frame || !title) {
        return nullptr;
    }
    // The title and its frame share the point (240, 135). The overlap rows place their labels
    // relative to it, so moving it changes what those rows test.
    frame->setPosition(240, 135);
    screen->addChild(frame);
    title->setPosition(240, 135);
    screen->addChild(title);
    session.scene()->addChild(screen);
    // The flaw is added last, over a screen already in the running scene. A false from it turns
    // into a null build, which runCase reports under Build instead of the list the row expects.
    return addFlaw(session, screen) ? screen : nullptr;
}

// A sprite of a frame the fixture sheets hold, at a position on the design view.
bool addSprite(LayerExtension* screen, const engine::Vec2& position, const std::string& name) {
    // The frame must exist in the loaded sheets; otherwise a row about position would also fail
    // the Pictures check.
    auto* sprite = engine::Sprite::createWithSpriteFrameName("CloseBigIcon.png");
    if (!sprite) {
        return false;
    }
    sprite->setPosition(position);
    // The name appears in the problem text ("Sprite "drawer"") and is what an off-screen exemption
    // matches.
    sprite->setName(name);
    screen->addChild(sprite);
    return true;
}

// A plain label, named, at a position on the design view.
bool addLabel(LayerExtension* screen, const std::string& text, const engine::Vec2& position,
              const std::string& name) {
    // The text goes in as it stands, without a look-up in the string table, so names such as
    // "Score" cannot add a missing-key problem.
    auto* label = gdLabel::create(text, 12, LabelStyle::FirstPlain);
    if (!label) {
        return false;
    }
    label->setPosition(position);
    label->setName(name);
    screen->addChild(label);
    return true;
}

// One value for each report list a flaw can fill. None matches no list, so all seven must then be
// empty.
enum class Check { None, Build, Pictures, Layout, Texts, Overlaps, Cut, Contrast };

// One row of the test table: how to spoil the screen, and which check must notice. The name is
// also the base of the generated test's name.
struct Flaw {
    const char* name;
    std::function<bool(GallerySession&, LayerExtension*)> add;
    Check failing;
    // A part of one of the problems the failing check reports.
    std::string reported;
    // Node names handed to the case as allowed off screen; rows that need no exemption leave it
    // out.
    std::vector<std::string> offscreenOnPurpose = {};
};

// Most flaws stand beside a sound twin that differs in one detail, so a check that reports too
// much fails as surely as one that reports too little. Building the table only stores strings and
// lambdas; the engine is not touched until a test calls add.
const std::vector<Flaw> kFlaws = {
    {"a sound screen", [](GallerySession&, LayerExtension*) { return true; }, Check::None, ""},
    {"a sprite of a frame no sheet holds",
     [](GallerySession&, LayerExtension* screen) {
         screen->addChild(engine::Sprite::createWithSpriteFrameName("SP_Treasure.png"));
         return true;
     },
     Check::Pictures, "no frame: SP_Treasure.png"},
    {"a button of a frame no sheet holds",
     [](GallerySession&, LayerExtension* screen) {
         // PLIST makes the button take its name as a sprite frame, so the report says "no frame",
         // while the image row further down says "no file".
         auto* button =
             engine::ui::Button::create("BUTTON_N3.png", {}, {}, engine::ui::TextureResType::PLIST);
         if (button) {
             screen->addChild(button);
         }
         // True whether or not a button came back: the look-up has already missed, and false would
         // make this a Build failure.
         return true;
     },
     Check::Pictures, "no frame: BUTTON_N3.png"},
    {"an image of a file that does not exist",
     [](GallerySession&, LayerExtension* screen) {
         auto* image = engine::ui::ImageView::create("news/absent_picture.png");
         if (image) {
             screen->addChild(image);
         }
         return true;
     },
     Check::Pictures, "no file: news/absent_picture.png"},
    {"a sprite left of the screen",
     [](GallerySession&, LayerExtension* screen) {
         return addSprite(screen, {-40, 135}, "drawer");
     },
     Check::Layout, "Sprite \"drawer\""},
    {"a sprite above the screen",
     [](GallerySession&, LayerExtension* screen) {
         return addSprite(screen, {240, 300}, "banner");
     },
     Check::Layout, "Sprite \"banner\""},
    {"a sprite off screen on purpose",
     [](GallerySession&, LayerExtension* screen) {
         return addSprite(screen, {-40, 135}, "drawer");
     },
     Check::None,
     "",
     {"drawer"}},
    {"a sprite half on screen",
     [](GallerySession&, LayerExtension* screen) {
         // Centred on the left edge, so half of it still shows. Layout counts only boxes wholly
         // outside, and the edge check looks at texts and buttons, so neither reports this sprite.
         return addSprite(screen, {0, 135}, "edge");
     },
     Check::None, ""},
    {"a hidden sprite off screen",
     [](GallerySession&, LayerExtension* screen) {
         if (!addSprite(screen, {-40, 135}, "hidden")) {
             return false;
         }
         // Same place as the "drawer" row above; being hidden is the one difference that makes it
         // pass.
         screen->getChildByName("hidden")->setVisible(false);
         return true;
     },
     Check::None, ""},
    {"a label showing a raw key",
     [](GallerySession&, LayerExtension* screen) {
         // The key is given as literal text, so no look-up misses. The report must come from the
         // text itself, which is a key or has a key's shape.
         auto* label = gdLabel::create("MAINTENANCE_TITLE", 10, LabelStyle::FirstOutlineShadow);
         label->setPosition(240, 60);
         screen->addChild(label);
         return true;
     },
     Check::Texts, "raw key shown: gdLabel \"MAINTENANCE_TITLE\""},
    {"a label of a key with no translation",
     [](GallerySession&, LayerExtension* screen) {
         // Here the key does go through the table, and the look-up is what gets reported, with the
         // session's language.
         auto* label =
             gdLabel::createByKey("GALLERY_UNTRANSLATED", 10, LabelStyle::FirstOutlineShadow);
         label->setPosition(240, 60);
         screen->addChild(label);
         return true;
     },
     Check::Texts, "no translation in \"en\": GALLERY_UNTRANSLATED"},
    {"a request nobody answers",
     [](GallerySession&, LayerExtension* screen) {
         // The session's default reply holds requests, so this one is still open when runCase
         // looks.
         screen->sendRequest("game_baseinfo", false);
         return true;
     },
     Check::Build, "1 request(s) without a scripted reply"},
    {"a request the server refuses",
     [](GallerySession& session, LayerExtension* screen) {
         // Scripted before the request is sent, so that the request meets this reply and not the
         // held default.
         session.http().reply(engine::HttpRequest::Type::POST, session.baseUrl() + "/game/baseinfo",
                              engine::ScriptedHttpTransport::Reply::of(500));
         screen->sendRequest("game_baseinfo", false);
         return true;
     },
     Check::Build, "request failed: "},
    {"a screen that cannot be built", [](GallerySession&, LayerExtension*) { return false; },
     Check::Build, "the case built no screen"},
    {"a label over another",
     [](GallerySession&, LayerExtension* screen) {
         // Six units right of the title's centre, so the glyphs of the two texts cross.
         return addLabel(screen, "Score", {246, 135}, "score");
     },
     Check::Overlaps, "gdLabel \"score\" \"Score\""},
    {"a label over another with a panel between them",
     [](GallerySession&, LayerExtension* screen) {
         // Added after the title and before the label, so it is drawn between them and covers the
         // title where the texts would cross. Adding it last would cover the label instead.
         auto* panel = engine::Sprite::createWithSpriteFrameName("9Slice2.png");
         if (!panel) {
             return false;
         }
         panel->setPosition(240, 135);
         screen->addChild(panel);
         return addLabel(screen, "Score", {246, 135}, "score");
     },
     Check::None, ""},
    {"labels side by side",
     [](GallerySession&, LayerExtension* screen) {
         // Sixty units from the title's centre, far enough for the glyph boxes not to meet.
         return addLabel(screen, "Score", {300, 135}, "score");
     },
     Check::None, ""},
    {"a button cut at the bottom edge",
     [](GallerySession&, LayerExtension* screen) {
         auto* button =
             engine::ui::Button::create("9Slice2.png", {}, {}, engine::ui::TextureResType::PLIST);
         if (!button) {
             return false;
         }
         button->setName("retry");
         // The centre is two units above the bottom edge, so nearly half the button is cut while
         // the rest still shows. That keeps it out of the Layout list.
         button->setPosition({240, 2});
         screen->addChild(button);
         return true;
     },
     Check::Cut, "Button \"retry\""},
    {"a label cut at the right edge",
     [](GallerySession&, LayerExtension* screen) {
         return addLabel(screen, "Collect", {478, 60}, "collect");
     },
     Check::Cut, "gdLabel \"collect\" \"Collect\""},
    {"black text on a black panel",
     [](GallerySession&, LayerExtension* screen) {
         // Spans x 40 to 240 and y 40 to 80, so the label at (140, 60) sits in its middle with
         // plain colour behind it.
         auto* panel = engine::LayerColor::create(engine::Color4B(0, 0, 0, 255), 200, 40);
         panel->setPosition(40, 40);
         screen->addChild(panel);
         if (!addLabel(screen, "Next", {140, 60}, "hint")) {
             return false;
         }
         auto* hint = static_cast<engine::Label*>(screen->getChildByName("hint"));
         // Nearly black on black gives a ratio of about 1.14, well under the default minimum of 3.
         hint->setTextColor(engine::Color4B(20, 20, 20, 255));
         // An outline or shadow could make the text stand out by itself, and the check accepts an
         // outline, so the effects are taken off.
         hint->disableEffect(engine::LabelEffect::ALL);
         return true;
     },
     Check::Contrast, "gdLabel \"hint\" \"Next\""},
    {"black text on a picture, whose colours the snapshot does not show",
     [](GallerySession&, LayerExtension* screen) {
         // Lies over the frame that screenWith puts in the middle. With a picture as the nearest
         // backdrop the text is not judged, though its colour is the one that fails on the black
         // panel.
         if (!addLabel(screen, "Next", {240, 100}, "hint")) {
             return false;
         }
         auto* hint = static_cast<engine::Label*>(screen->getChildByName("hint"));
         hint->setTextColor(engine::Color4B(20, 20, 20, 255));
         return true;
     },
     Check::None, ""},
    {"black text outlined in white on a black panel",
     [](GallerySession&, LayerExtension* screen) {
         auto* panel = engine::LayerColor::create(engine::Color4B(0, 0, 0, 255), 200, 40);
         panel->setPosition(40, 40);
         screen->addChild(panel);
         if (!addLabel(screen, "Next", {140, 60}, "hint")) {
             return false;
         }
         auto* hint = static_cast<engine::Label*>(screen->getChildByName("hint"));
         hint->setTextColor(engine::Color4B(20, 20, 20, 255));
         // The text is as faint against the panel as before, about 1.14, but against its white
         // outline it reaches about 18, and one of the two is enough.
         hint->enableOutline(engine::Color4B(255, 255, 255, 255), 1);
         return true;
     },
     Check::None, ""},
};

// GoogleTest finds this by argument-dependent look-up and prints the flaw's name for a failed
// parameter instead of its raw bytes.
void PrintTo(const Flaw& flaw, std::ostream* out) {
    *out << flaw.name;
}

// Each flaw is a test of its own and so gets a fresh session.
class GalleryChecksTest : public GalleryTest, public ::testing::WithParamInterface<Flaw> {};

TEST_P(GalleryChecksTest, OnlyTheCheckOfTheFlawFailsAndSaysWhatItFound) {
    const Flaw& flaw = GetParam();
    // The lambda holds flaw by reference, which is fine because the parameter outlives this test
    // body.
    GalleryCase galleryCase{"checks/broken",
                            [&](GallerySession& s) { return screenWith(s, flaw.add); },
                            flaw.offscreenOnPurpose, 2};
    const CaseReport report = runCase(*this, galleryCase);
    const std::vector<std::pair<Check, const std::vector<std::string>*>> checks = {
        {Check::Build, &report.build},       {Check::Pictures, &report.pictures},
        {Check::Layout, &report.layout},     {Check::Texts, &report.texts},
        {Check::Overlaps, &report.overlaps}, {Check::Cut, &report.cut},
        {Check::Contrast, &report.contrast},
    };
    for (const auto& [check, problems] : checks) {
        // With Check::None this is true for every list, which is how the sound rows demand a
        // wholly empty report.
        if (check != flaw.failing) {
            // The message is built only when the expectation fails, so front() is not called on an
            // empty list.
            EXPECT_TRUE(problems->empty()) << flaw.name << ": " << problems->front();
            continue;
        }
        // ASSERT, because on an empty list the search below would fail and its message would call
        // front() on nothing.
        ASSERT_FALSE(problems->empty()) << flaw.name;
        EXPECT_TRUE(std::any_of(problems->begin(), problems->end(),
                                [&](const std::string& problem) {
                                    // One matching problem is enough: a flaw may make its check
                                    // report more than one.
                                    return problem.find(flaw.reported) != std::string::npos;
                                }))
            << flaw.name << ": " << problems->front();
    }
}

// Test names may hold only letters, digits and underscores, so "a sound screen" becomes
// "a_sound_screen". Two flaws whose names differ only in punctuation would collide.
INSTANTIATE_TEST_SUITE_P(Flaws, GalleryChecksTest, ::testing::ValuesIn(kFlaws),
                         [](const ::testing::TestParamInfo<Flaw>& info) {
                             std::string name = info.param.name;
                             for (char& c : name) {
                                 // The cast matters: isalnum is undefined for negative values,
                                 // which a plain char can hold.
                                 c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             }
                             return name;
                         });

// State one case leaves behind for the next: kept out of the session's resets on purpose.
int fightsSeenBefore = 0;

// A case whose picture shows what an earlier case left behind.
GalleryCase readerCase() {
    return {"checks/reader",
            [](GallerySession& session) -> engine::Node* {
                return screenWith(session, [](GallerySession&, LayerExtension* screen) {
                    // Puts both kinds of state in one text: the counter no reset touches, and the
                    // gems of a singleton that the session destroys. Any change in either shows in
                    // the pixels.
                    const int gems = Galdora::PiggyBankManager::getInstance()->getGems();
                    const std::string text = std::to_string(fightsSeenBefore) + " fights, " +
                                             std::to_string(gems) + " gems";
                    return addLabel(screen, text, {240, 60}, "seen");
                });
            },
            {},
            2};
}

// A case that changes state the next case's picture shows.
GalleryCase leakyCase(bool throughTheSession) {
    // The flag picks the kind of state to change. It is captured by value because the returned
    // case outlives this call.
    return {"checks/leaky",
            [throughTheSession](GallerySession& session) -> engine::Node* {
                if (throughTheSession) {
                    rapidjson::Document data;
                    data.Parse(R"({"piggyBank": [1, 77, 0]})");
                    // Stays in the manager until resetGallerySingletons destroys it, so the reader
                    // shows it only if that reset is missing.
                    Galdora::PiggyBankManager::getInstance()->initFromServer(data);
                } else {
                    // A plain variable of this program, which no TearDown clears.
                    ++fightsSeenBefore;
                }
                return screenWith(session, [](GallerySession&, LayerExtension*) { return true; });
            },
            {},
            2};
}

// Builds cases one after the other, each in a fresh session as the gallery runs them, and
// gives the picture of the last.
class GalleryIsolationTest : public GalleryTest {
  protected:
    std::vector<unsigned char> pictureOfTheLast(const std::vector<GalleryCase>& cases) {
        std::vector<unsigned char> picture;
        for (size_t i = 0; i < cases.size(); ++i) {
            // The first case uses the session GoogleTest has already set up; later ones close it
            // and open another, as between two separate tests.
            if (i > 0) {
                TearDown();
                SetUp();
            }
            const CaseReport report = runCase(*this, cases[i]);
            // A case that did not build would still give a picture, and comparing it would prove
            // nothing.
            EXPECT_TRUE(report.build.empty()) << cases[i].name;
            // Taken before the next TearDown, while the case's scene still runs. Earlier pictures
            // are overwritten; only the last is returned.
            picture =
                engine::SnapshotRenderer::forScreen()
                    .renderToImage(scene(), engine::Director::getInstance()->getNotificationNode())
                    .encodePng();
        }
        return picture;
    }
};

// The picture alone must come first, since the counter never goes back. It would show "0 fights"
// and then "1 fights"; if the test is repeated in one process the numbers are higher but still
// differ.
TEST_F(GalleryIsolationTest, ACaseThatLeaksStateIntoTheNextChangesItsPicture) {
    const std::vector<unsigned char> alone = pictureOfTheLast({readerCase()});
    // pictureOfTheLast leaves its last session open, so the test renews it before the second run.
    // GoogleTest closes the final one.
    TearDown();
    SetUp();
    const std::vector<unsigned char> afterTheLeak =
        pictureOfTheLast({leakyCase(false), readerCase()});
    // Without this, an empty first picture would differ from any real one and the test would pass
    // for nothing.
    ASSERT_FALSE(alone.empty());
    EXPECT_NE(alone, afterTheLeak) << "the picture alone and after the leak must differ";
}

// The counter may already be above zero here, but leakyCase(true) leaves it alone, so it reads the
// same in both pictures and only the piggy bank could make them differ.
TEST_F(GalleryIsolationTest, TheSessionResetsTheStateACaseChanges) {
    const std::vector<unsigned char> alone = pictureOfTheLast({readerCase()});
    TearDown();
    SetUp();
    const std::vector<unsigned char> afterTheCase =
        pictureOfTheLast({leakyCase(true), readerCase()});
    // Two empty pictures would be equal, so the comparison needs a real one.
    ASSERT_FALSE(alone.empty());
    EXPECT_EQ(alone, afterTheCase) << "the piggy bank must be fresh in every case";
}

// Snapshot file names are made from the subsystem and the screen, so a repeated name would make
// two cases share one picture.
TEST(GalleryRegistryTest, CaseNamesAreUniqueSubsystemSlashScreen) {
    std::set<std::string> names;
    for (const GalleryCase& c : registeredCases()) {
        // insert gives false in second when the name is already there.
        EXPECT_TRUE(names.insert(c.name).second) << "two cases named " << c.name;
        EXPECT_NE(c.name.find('/'), std::string::npos) << c.name;
        EXPECT_TRUE(c.build) << c.name;
    }
}

}  // namespace

}  // namespace gallery
