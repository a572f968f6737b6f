/*
 * Covers the sprite frame cache: loading property-list sheets into named frames, replacing and
 * removing them, and refusing bad input. Some tests read fixture sheets, others assemble a small
 * sheet with the string helpers and write it to a temporary directory. The cache remembers which
 * sheet files are loaded and which sheet a frame came from, and the replacement and layout tests
 * depend on that memory. The cache, the file utilities and the director are singletons, so the
 * fixture destroys them after each test.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/base/autorelease_pool.h"
#include "engine/runtime/director.h"
#include "engine/scene/sprite.h"
#include "engine/scene/sprite_frame_cache.h"
#include "engine/storage/file_utils.h"
#include "support/temp_dir.h"

namespace {

using engine::Director;
using engine::Rect;
using engine::Size;
using engine::Sprite;
using engine::SpriteFrame;
using engine::SpriteFrameCache;
using testing_support::fixturePath;
using testing_support::TempDir;

const std::string kSheet = fixturePath("engine/sheets/two_frames.plist");
const std::string kLocalizedSheet = fixturePath("engine/sheets/two_frames_fa.plist");

// Wraps frame entries in a minimal sheet, a root dict holding a frames dict. Unless rootExtra
// supplies more there is no metadata, so the loader has to derive the texture name from the
// sheet's own name.
std::string plist(const std::string& framesBody, const std::string& rootExtra = "") {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
           "<key>frames</key><dict>" +
           framesBody + "</dict>" + rootExtra + "</dict></plist>\n";
}

// Makes one key and dict pair for the frames dict. The name goes in unescaped, so an ampersand or
// angle bracket in it would break the XML; the body is expected to be markup already.
std::string frameEntry(const std::string& name, const std::string& body) {
    return "<key>" + name + "</key><dict>" + body + "</dict>";
}

// A valid 10 x 10 frame that the malformed sheets put ahead of a broken one, so that a loader
// storing frames while it is still parsing would be caught.
const std::string kGoodFrame =
    frameEntry("good.png", "<key>frame</key><string>{{0,0},{10,10}}</string>");

class SpriteFrameCacheTest : public ::testing::Test {
  protected:
    // GoogleTest builds a new fixture object for every test, so the cache member is fetched afresh
    // after this has destroyed the previous instance. Nothing may use the old pointer past this
    // point.
    void TearDown() override {
        SpriteFrameCache::destroyInstance();
        engine::FileUtils::destroyInstance();
        Director::destroyInstance();
        engine::AutoreleasePool::getInstance()->drain();
    }

    // Writes a sheet and returns its path. The name is appended directly, so dir.str() has to end
    // in a separator for the file to land inside the directory. A file of the same name is
    // overwritten, which lets the table-driven tests reuse one path.
    std::string writeSheet(const std::string& name, const std::string& content) {
        std::string path = dir.str() + name;
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the loader sees the whole content.
        std::ofstream(path) << content;
        return path;
    }

    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    TempDir dir;
};

TEST_F(SpriteFrameCacheTest, LoadsEveryFrameOfASheetWithItsTexture) {
    ASSERT_TRUE(cache->addSpriteFramesWithFile(kSheet));

    SpriteFrame* button = cache->getSpriteFrameByName("button.png");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getName(), "button.png");
    EXPECT_EQ(button->getRect(), Rect(2, 2, 120, 48));
    EXPECT_EQ(button->getOriginalSize(), Size(120, 48));
    EXPECT_FALSE(button->isRotated());
    // A sheet loaded by its full path reports its texture by full path too, in the same directory.
    // The next test loads the sheet by bare name and gets a bare texture name.
    EXPECT_EQ(button->getTextureFileName(), fixturePath("engine/sheets/two_frames.pvr.ccz"));

    SpriteFrame* icon = cache->getSpriteFrameByName("icon.png");
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->getRect(), Rect(124, 2, 30, 40));
    EXPECT_EQ(icon->getOriginalSize(), Size(34, 44)) << "untrimmed size, not the rect";
    EXPECT_TRUE(icon->isRotated());

    EXPECT_FALSE(cache->hasSpriteFrame("missing.png"));
    EXPECT_EQ(cache->getSpriteFrameByName("missing.png"), nullptr);
}

TEST_F(SpriteFrameCacheTest, SheetNamedAloneIsFoundThroughTheSearchPaths) {
    // This must fail because no search path holds the sheet yet. The success two lines down also
    // shows that a failed lookup does not block a later one.
    EXPECT_FALSE(cache->addSpriteFramesWithFile("two_frames.plist"));
    engine::FileUtils::getInstance()->addSearchPath(fixturePath("engine/sheets"));
    ASSERT_TRUE(cache->addSpriteFramesWithFile("two_frames.plist"));
    EXPECT_EQ(cache->getSpriteFrameByName("icon.png")->getTextureFileName(), "two_frames.pvr.ccz")
        << "the texture name is looked up the same way when it is drawn";
}

TEST_F(SpriteFrameCacheTest, SheetPixelsBecomePointsByTheContentScaleFactor) {
    // Sheets are written in pixels and frames are reported in points, so at factor 2 the button's
    // 120 x 48 at (2, 2) becomes 60 x 24 at (1, 1). The original size is divided in the same way.
    Director::getInstance()->setContentScaleFactor(2);
    ASSERT_TRUE(cache->addSpriteFramesWithFile(kSheet));
    SpriteFrame* button = cache->getSpriteFrameByName("button.png");
    EXPECT_EQ(button->getRect(), Rect(1, 1, 60, 24));
    EXPECT_EQ(button->getOriginalSize(), Size(60, 24));
}

TEST_F(SpriteFrameCacheTest, LaterSheetReplacesFramesAndReloadingTheFirstDoesNotUndoIt) {
    ASSERT_TRUE(cache->addSpriteFramesWithFile(kSheet));
    // The later sheet wins by name: button.png goes from 120 x 48 to 150 x 50. icon.png keeps its
    // 34 x 44, so a new sheet does not drop the other frames of an earlier one.
    ASSERT_TRUE(cache->addSpriteFramesWithFile(kLocalizedSheet));

    EXPECT_EQ(cache->getSpriteFrameByName("button.png")->getOriginalSize(), Size(150, 50));
    EXPECT_EQ(cache->getSpriteFrameByName("button.png")->getTextureFileName(),
              fixturePath("engine/sheets/two_frames_fa.png"));
    EXPECT_EQ(cache->getSpriteFrameByName("icon.png")->getOriginalSize(), Size(34, 44));
    ASSERT_TRUE(cache->hasSpriteFrame("button_wide.png")) << "alias of the replacing frame";
    EXPECT_EQ(cache->getSpriteFrameByName("button_wide.png")->getRect(), Rect(0, 0, 150, 48));

    // Another screen asks for the base sheet again: already loaded, so the replacement stays.
    EXPECT_TRUE(cache->addSpriteFramesWithFile(kSheet));
    EXPECT_EQ(cache->getSpriteFrameByName("button.png")->getOriginalSize(), Size(150, 50));

    // Removing the base sheet removes only the frames it still owns.
    cache->removeSpriteFramesFromFile(kSheet);
    EXPECT_FALSE(cache->hasSpriteFrame("icon.png"));
    EXPECT_TRUE(cache->hasSpriteFrame("button.png"));
    EXPECT_FALSE(cache->isSpriteFramesFileLoaded(kSheet));
    // Removal also forgets that the sheet was loaded, so this call reads it again and takes
    // button.png back to 120 x 48, where the repeated load above changed nothing.
    ASSERT_TRUE(cache->addSpriteFramesWithFile(kSheet));
    EXPECT_EQ(cache->getSpriteFrameByName("button.png")->getOriginalSize(), Size(120, 48));

    // Clears the record of loaded files along with the frames. If that record stayed, loading a
    // sheet again would report success and add nothing.
    cache->removeSpriteFrames();
    EXPECT_FALSE(cache->hasSpriteFrame("button.png"));
    EXPECT_FALSE(cache->isSpriteFramesFileLoaded(kLocalizedSheet));
}

// One way of writing a frame and what the cache must make of it. body is the inner XML of the
// frame's dict. rect and originalSize are in points, which equal sheet pixels here because the
// test sets no scale factor.
struct SceneSpriteFrameCacheLayoutCase {
    const char* label;
    std::string body;
    Rect rect;
    Size originalSize;
    bool rotated;
};

TEST_F(SpriteFrameCacheTest, ReadsEachFrameLayout) {
    // In the number style a negative original size loses its sign, so -24 is read as 24. Where no
    // original size is given the rect's own size stands in, such as 8 x 9. A rotated frame keeps
    // width and height as written: 30 x 40 does not turn into 40 x 30. Spaces inside the braces
    // are accepted.
    const std::vector<SceneSpriteFrameCacheLayoutCase> cases = {
        {"numbers",
         "<key>x</key><integer>4</integer><key>y</key><real>6.5</real>"
         "<key>width</key><integer>20</integer><key>height</key><integer>10</integer>"
         "<key>originalWidth</key><integer>-24</integer>"
         "<key>originalHeight</key><integer>12</integer>",
         Rect(4, 6.5f, 20, 10), Size(24, 12), false},
        {"numbers without original size",
         "<key>x</key><integer>0</integer><key>y</key><integer>0</integer>"
         "<key>width</key><integer>8</integer><key>height</key><integer>9</integer>",
         Rect(0, 0, 8, 9), Size(8, 9), false},
        {"frame and source size",
         "<key>frame</key><string>{ {1, 2}, {30, 40} }</string>"
         "<key>offset</key><string>{0,0}</string><key>sourceSize</key><string>{32,44}</string>",
         Rect(1, 2, 30, 40), Size(32, 44), false},
        {"rotated frame",
         "<key>frame</key><string>{{1,2},{30,40}}</string><key>rotated</key><true/>",
         Rect(1, 2, 30, 40), Size(30, 40), true},
        {"texture rect",
         "<key>textureRect</key><string>{{5,6},{7,8}}</string>"
         "<key>spriteSourceSize</key><string>{9,10}</string><key>textureRotated</key><true/>",
         Rect(5, 6, 7, 8), Size(9, 10), true},
    };
    for (const SceneSpriteFrameCacheLayoutCase& c : cases) {
        SCOPED_TRACE(c.label);
        // Each round writes to the same layout.plist, and a path already loaded is not read again.
        // Without this reset the second round would still see the frame of the first.
        cache->removeSpriteFrames();
        std::string path = writeSheet("layout.plist", plist(frameEntry("f.png", c.body)));
        ASSERT_TRUE(cache->addSpriteFramesWithFile(path));
        SpriteFrame* frame = cache->getSpriteFrameByName("f.png");
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->getRect(), c.rect);
        EXPECT_EQ(frame->getOriginalSize(), c.originalSize);
        EXPECT_EQ(frame->isRotated(), c.rotated);
        EXPECT_EQ(frame->getTextureFileName(), dir.str() + "layout.png")
            << "without metadata the texture is the sheet's name ending in .png";
    }
}

TEST_F(SpriteFrameCacheTest, MalformedSheetAddsNothingAndKeepsEarlierFrames) {
    // The cut at 120 characters falls inside the good frame: 114 characters lead up to the content
    // of its dict, and the remaining 6 end just after the f of its first key. From "frame not a
    // dict" on, each sheet holds the good frame followed by a bad.png with one fault, so a single
    // bad entry has to sink the whole sheet.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"empty file", ""},
        {"cut XML", plist(kGoodFrame).substr(0, 120)},
        {"no frames", "<plist><dict><key>metadata</key><dict/></dict></plist>"},
        {"frames not a dict", "<plist><dict><key>frames</key><array/></dict></plist>"},
        {"frame not a dict", plist(kGoodFrame + "<key>bad.png</key><string>x</string>")},
        {"three numbers for a rect",
         plist(kGoodFrame + frameEntry("bad.png", "<key>frame</key><string>{{1,2},{3}}</string>"))},
        {"five numbers for a rect",
         plist(kGoodFrame +
               frameEntry("bad.png", "<key>frame</key><string>{{1,2},{3,4,5}}</string>"))},
        {"empty number",
         plist(kGoodFrame +
               frameEntry("bad.png", "<key>frame</key><string>{{1,},{3,4}}</string>"))},
        {"letters", plist(kGoodFrame +
                          frameEntry("bad.png", "<key>frame</key><string>{{a,b},{c,d}}</string>"))},
        {"negative size",
         plist(kGoodFrame +
               frameEntry("bad.png", "<key>frame</key><string>{{0,0},{-5,4}}</string>"))},
        {"infinite size",
         plist(kGoodFrame +
               frameEntry("bad.png", "<key>frame</key><string>{{0,0},{inf,4}}</string>"))},
        {"rotated not a flag",
         plist(kGoodFrame + frameEntry("bad.png",
                                       "<key>frame</key><string>{{0,0},{5,4}}</string>"
                                       "<key>rotated</key><string>yes</string>"))},
        {"bad source size",
         plist(kGoodFrame + frameEntry("bad.png",
                                       "<key>frame</key><string>{{0,0},{5,4}}</string>"
                                       "<key>sourceSize</key><string>{5}</string>"))},
        {"numbers missing height",
         plist(kGoodFrame +
               frameEntry("bad.png",
                          "<key>x</key><integer>0</integer><key>y</key>"
                          "<integer>0</integer><key>width</key><integer>3</integer>"))},
        {"no rectangle at all",
         plist(kGoodFrame + frameEntry("bad.png", "<key>offset</key><string>{0,0}</string>"))},
    };
    // Registered by hand at 1 x 1 while good.png in the sheets is 10 x 10, so its size tells
    // whether a refused sheet has overwritten it.
    cache->registerFrame("good.png", Size(1, 1));
    for (const auto& [label, content] : cases) {
        SCOPED_TRACE(label);
        std::string path = writeSheet("bad.plist", content);
        // One path serves all rounds with no reset between them, which works because a failed load
        // is not recorded as loaded.
        EXPECT_FALSE(cache->addSpriteFramesWithFile(path));
        EXPECT_FALSE(cache->isSpriteFramesFileLoaded(path));
        EXPECT_FALSE(cache->hasSpriteFrame("bad.png"));
        ASSERT_TRUE(cache->hasSpriteFrame("good.png"));
        EXPECT_EQ(cache->getSpriteFrameByName("good.png")->getOriginalSize(), Size(1, 1))
            << "a sheet that fails adds none of its frames";
    }
    EXPECT_FALSE(cache->addSpriteFramesWithFile(dir.str() + "absent.plist"));
}

TEST_F(SpriteFrameCacheTest, RegisteredFrameServesSprites) {
    // Gives the cache a name and a size with no sheet or image behind them, which is enough for a
    // sprite to take its content size from.
    cache->registerFrame("SP_Container.png", Size(80, 30));
    Sprite* sprite = Sprite::createWithSpriteFrameName("SP_Container.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size(80, 30));
    cache->removeSpriteFrameByName("SP_Container.png");
    EXPECT_EQ(Sprite::createWithSpriteFrameName("SP_Container.png"), nullptr);
    EXPECT_EQ(sprite->getSpriteFrame()->getName(), "SP_Container.png")
        << "a sprite keeps the frame it shows";
}

}  // namespace
