/*
 * Tests how sprites, nine-slice sprites and textures get their picture and size, and what remains
 * when a picture cannot be found. Image data is built byte by byte or read from a small fixture
 * file, and frames are registered by name and size during setup. A factory asks the frame cache or
 * the texture cache, and a missing picture comes back as null and is noted in the cache that was
 * asked. Both caches, the file utilities and the director outlive a single test unless destroyed,
 * so the fixture tears them down each time.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/autorelease_pool.h"
#include "engine/runtime/director.h"
#include "engine/scene/gl_program.h"
#include "engine/scene/scale9_sprite.h"
#include "engine/scene/sprite.h"
#include "engine/scene/sprite_frame_cache.h"
#include "engine/scene/texture2d.h"
#include "engine/scene/texture_cache.h"
#include "engine/storage/file_utils.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "support/temp_dir.h"

namespace {

using engine::BlendFunc;
using engine::Director;
using engine::GLProgram;
using engine::PropertyList;
using engine::Rect;
using engine::Scale9Sprite;
using engine::Size;
using engine::Sprite;
using engine::SpriteFrameCache;
using engine::Texture2D;
using engine::TextureCache;
using engine::Vec2;
using testing_support::fixturePath;
using testing_support::TempDir;

const std::string kPng = fixturePath("engine/images/icon_5x3.png");

class SpriteTest : public ::testing::Test {
  protected:
    // The member initialiser of frames has already run, so the cache exists here. The two frames
    // differ in size, 40 x 20 and 60 x 30, so a test can tell from the size alone which one a
    // sprite took.
    void SetUp() override {
        frames->registerFrame("SP_Container.png", Size(40, 20));
        frames->registerFrame("9Slice2.png", Size(60, 30));
    }
    // The texture cache has to go as well: it keeps loaded images by path, and one left behind
    // could answer a later test's request for the same file. The tests hold plain pointers and
    // release nothing themselves, so the pool is drained at the end.
    void TearDown() override {
        SpriteFrameCache::destroyInstance();
        engine::FileUtils::destroyInstance();
        TextureCache::destroyInstance();
        Director::destroyInstance();
        engine::AutoreleasePool::getInstance()->drain();
    }

    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    TempDir dir;
};

// Gives the lowest bytes of value, highest first, the order PNG and JPEG headers use.
// bigEndian(300, 4) yields 00 00 01 2C. Bits that do not fit are dropped silently: with 2 bytes,
// 65536 would become 0.
std::string bigEndian(uint32_t value, int bytes) {
    std::string out;
    for (int i = bytes - 1; i >= 0; --i) {
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
    }
    return out;
}

// Only the start of a PNG: the 8-byte signature, the chunk length 13 (4 + 4 + 5), the chunk type,
// then width, height and five format bytes. Checksum and pixel data are left out, so the tests
// rely on the reader needing no more than the header. The explicit length 5 keeps the zero bytes,
// which would otherwise end the string early.
std::string pngHeader(uint32_t width, uint32_t height) {
    return std::string("\x89PNG\r\n\x1a\n", 8) + bigEndian(13, 4) + "IHDR" + bigEndian(width, 4) +
           bigEndian(height, 4) + std::string("\x08\x06\x00\x00\x00", 5);
}

// A JPEG segment: marker, then a length that counts itself.
std::string segment(uint8_t marker, const std::string& body) {
    // With the 14-byte JFIF body below, the length field reads 16.
    return std::string("\xFF", 1) + static_cast<char>(marker) +
           bigEndian(static_cast<uint32_t>(body.size() + 2), 2) + body;
}

// JPEG stores height before width, the reverse of PNG. The body is 1 + 2 + 2 + 4 = 9 bytes and
// describes a single colour component, so with marker and length the segment takes 13 bytes.
std::string startOfFrame(uint8_t marker, uint32_t width, uint32_t height) {
    return segment(marker,
                   std::string("\x08").append(bigEndian(height, 2)).append(bigEndian(width, 2)) +
                       std::string("\x01\x01\x11\x00", 4));
}

const std::string kSoi("\xFF\xD8", 2);
// The explicit 14 keeps the zero bytes inside the literal; without it the body would end right
// after the letters JFIF.
const std::string kJfif = segment(0xE0, std::string("JFIF\0\x01\x01\0\0\x01\0\x01\0\0", 14));

TEST_F(SpriteTest, ImageSizeComesFromTheHeader) {
    struct Case {
        const char* label;
        std::string bytes;
        // Empty when the bytes must be refused and no texture made.
        std::optional<Size> pixels;
    };
    // The cut cases stop just short of a full size: 20 bytes of PNG end after the width, and 7
    // bytes of the JPEG frame end after the height. The overlong segment claims 0x7FFF = 32767
    // bytes where five follow. Marker 0xC4 lies among the frame markers but carries a Huffman
    // table, so it has to be skipped, and extra 0xFF bytes before a marker are legal padding. Once
    // a scan (0xDA) has come, a later frame no longer counts.
    const std::vector<Case> cases = {
        {"png", pngHeader(300, 200), Size(300, 200)},
        {"baseline jpeg after an app segment", kSoi + kJfif + startOfFrame(0xC0, 7, 4), Size(7, 4)},
        {"progressive jpeg after a huffman table and fill bytes",
         kSoi + kJfif + segment(0xC4, std::string(20, '\0')) + "\xFF\xFF" +
             startOfFrame(0xC2, 640, 480),
         Size(640, 480)},
        {"jpeg scan before any frame", kSoi + segment(0xDA, "abc") + startOfFrame(0xC0, 7, 4),
         std::nullopt},
        {"jpeg segment running past the end", kSoi + "\xFF\xE0\x7F\xFF" + "short", std::nullopt},
        {"jpeg frame cut short", kSoi + startOfFrame(0xC0, 7, 4).substr(0, 7), std::nullopt},
        {"png cut inside the header", pngHeader(300, 200).substr(0, 20), std::nullopt},
        {"png of zero width", pngHeader(0, 200), std::nullopt},
        {"png of absurd size", pngHeader(0x7FFFFFFF, 2), std::nullopt},
        {"text", "not an image at all", std::nullopt},
        {"empty", "", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The name is only a label that getFileName() hands back. It has no extension, so the
        // format has to be told from the bytes.
        Texture2D* texture = Texture2D::createWithImageData("image", c.bytes);
        if (!c.pixels) {
            EXPECT_EQ(texture, nullptr);
            continue;
        }
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->getContentSizeInPixels(), *c.pixels);
        EXPECT_EQ(texture->getFileName(), "image");
    }
}

TEST_F(SpriteTest, SpriteFromAnImageFileTakesItsSizeInPoints) {
    Sprite* sprite = Sprite::create(kPng);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size(5, 3));
    EXPECT_EQ(sprite->getTexture()->getFileName(), kPng);
    EXPECT_EQ(sprite->getSpriteFrame(), nullptr);

    // A size in points is pixels divided by the factor, so 5 x 3 gives 2.5 x 1.5 with no rounding,
    // while the texture still counts 5 pixels.
    Director::getInstance()->setContentScaleFactor(2);
    EXPECT_EQ(Sprite::create(kPng)->getContentSize(), Size(2.5f, 1.5f));
    EXPECT_EQ(Sprite::create(kPng)->getTexture()->getPixelsWide(), 5);

    EXPECT_EQ(Sprite::create("icon_5x3.png"), nullptr);
    engine::FileUtils::getInstance()->addSearchPath(fixturePath("engine/images"));
    ASSERT_NE(Sprite::create("icon_5x3.png"), nullptr) << "found through the search paths";
}

TEST_F(SpriteTest, MissingPicturesGiveNoSprite) {
    EXPECT_EQ(Sprite::create(dir.str() + "absent.png"), nullptr);
    EXPECT_EQ(Sprite::createWithSpriteFrameName("absent.png"), nullptr);
    EXPECT_EQ(Sprite::createWithSpriteFrame(nullptr), nullptr);
    EXPECT_EQ(Sprite::createWithTexture(nullptr), nullptr);
    // This file exists but holds no known image header, and the result is the same null as for an
    // absent file.
    std::ofstream(dir.str() + "garbage.png") << "not an image";
    EXPECT_EQ(Sprite::create(dir.str() + "garbage.png"), nullptr);
}

TEST_F(SpriteTest, EveryFactoryLogsTheFramesAndFilesItMissed) {
    using engine::ui::TextureResType;
    const std::string absentFile = dir.str() + "absent.png";
    EXPECT_EQ(Sprite::createWithSpriteFrameName("no_sprite.png"), nullptr);
    EXPECT_EQ(Scale9Sprite::createWithSpriteFrameName("no_slice.png"), nullptr);
    // The two empty arguments add no entries of their own to the list of missed names checked
    // below.
    EXPECT_EQ(engine::ui::Button::create("no_button.png", {}, {}, TextureResType::PLIST), nullptr);
    EXPECT_EQ(engine::ui::ImageView::create("no_image.png", TextureResType::PLIST), nullptr);
    EXPECT_EQ(engine::ui::ImageView::create(absentFile), nullptr);
    EXPECT_EQ(Sprite::create(absentFile), nullptr);
    // Found pictures and plain questions are not misses.
    EXPECT_NE(Sprite::createWithSpriteFrameName("SP_Container.png"), nullptr);
    EXPECT_NE(Sprite::create(kPng), nullptr);
    EXPECT_FALSE(frames->hasSpriteFrame("only_asked.png"));

    // Misses are listed in the order they were asked for, and repeats are kept: the image view and
    // the sprite both wanted absentFile, so it appears twice in the file list.
    EXPECT_EQ(frames->getMissedFrameNames(),
              (std::vector<std::string>{"no_sprite.png", "no_slice.png", "no_button.png",
                                        "no_image.png"}));
    EXPECT_EQ(TextureCache::getInstance()->getMissedFiles(),
              (std::vector<std::string>{absentFile, absentFile}));
    frames->clearMissedFrameNames();
    TextureCache::getInstance()->clearMissedFiles();
    EXPECT_TRUE(frames->getMissedFrameNames().empty());
    EXPECT_TRUE(TextureCache::getInstance()->getMissedFiles().empty());
}

TEST_F(SpriteTest, TextureCacheReusesLoadsButRetriesFilesThatWereMissing) {
    TextureCache* cache = TextureCache::getInstance();
    Texture2D* first = cache->addImage(kPng);
    ASSERT_NE(first, nullptr);
    // Equal pointers show that the second request got the texture already loaded, not a new copy.
    EXPECT_EQ(cache->addImage(kPng), first);

    const std::string downloaded = dir.str() + "image";
    EXPECT_EQ(cache->addImage(downloaded), nullptr);
    // Binary mode matters on platforms that translate line ends in text mode, since the PNG
    // signature contains carriage return and line feed bytes. The temporary stream closes at the
    // end of the statement, before the file is loaded.
    std::ofstream(downloaded, std::ios::binary) << pngHeader(64, 32);
    ASSERT_NE(cache->addImage(downloaded), nullptr) << "a failed load is not remembered";
    EXPECT_EQ(cache->addImage(downloaded)->getPixelsHigh(), 32);
}

TEST_F(SpriteTest, ChangingTheFrameTakesItsSizeAndAnUnknownFrameChangesNothing) {
    frames->registerFrame("GC_Back_BigBar.png", Size(200, 50));
    Sprite* sprite = Sprite::createWithSpriteFrameName("SP_Container.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getAnchorPoint(), Vec2::ANCHOR_MIDDLE);
    EXPECT_EQ(sprite->getContentSize(), Size(40, 20));

    EXPECT_TRUE(sprite->setSpriteFrame("GC_Back_BigBar.png"));
    EXPECT_EQ(sprite->getSpriteFrame()->getName(), "GC_Back_BigBar.png");
    EXPECT_EQ(sprite->getContentSize(), Size(200, 50));
    EXPECT_EQ(sprite->getTextureRect(), Rect(0, 0, 200, 50));

    // A failed change returns false and leaves frame and size as they were, so the old picture
    // must not be given up before the new one is found. The three calls cover an unknown name, a
    // null frame and an absent file.
    EXPECT_FALSE(sprite->setSpriteFrame("GC_Back_SmallBar.png"));
    EXPECT_FALSE(sprite->setSpriteFrame(nullptr));
    EXPECT_FALSE(sprite->setTexture(dir.str() + "absent.png"));
    EXPECT_EQ(sprite->getSpriteFrame()->getName(), "GC_Back_BigBar.png");
    EXPECT_EQ(sprite->getContentSize(), Size(200, 50));

    ASSERT_TRUE(sprite->setTexture(kPng));
    // Taking a whole image drops the named frame, so code that reads getSpriteFrame() has to
    // expect null after setTexture().
    EXPECT_EQ(sprite->getSpriteFrame(), nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size(5, 3));
}

TEST_F(SpriteTest, EmptySpriteIsASizelessHolder) {
    Sprite* holder = Sprite::create();
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->getContentSize(), Size::ZERO);
    EXPECT_EQ(holder->getTexture(), nullptr);
    holder->setContentSize(Size(480, 270));
    // The position is still the origin, so the corner lies half the size away: -480 / 2 = -240 and
    // -270 / 2 = -135.
    EXPECT_EQ(holder->getBoundingBox(), Rect(-240, -135, 480, 270)) << "anchored in the middle";
}

TEST_F(SpriteTest, DescribeReportsFrameFlipsBlendAndProgram) {
    Sprite* sprite = Sprite::createWithSpriteFrameName("SP_Container.png");
    // Settings left at their defaults are not reported. An entry such as flippedX with the value
    // false would break this exact comparison.
    PropertyList plain;
    sprite->describe(plain);
    EXPECT_EQ(plain, (PropertyList{{"frame", "SP_Container.png"}}));

    sprite->setFlippedX(true);
    sprite->setFlippedY(true);
    sprite->setBlendFunc(BlendFunc::ADDITIVE);
    sprite->setGLProgram(GLProgram::createWithFilenames(fixturePath("engine/shaders/blur.vsh"),
                                                        fixturePath("engine/shaders/blur.fsh")));
    sprite->getGLProgramState()->setUniformFloat("u_discardSize", 0.018f);
    PropertyList all;
    sprite->describe(all);
    EXPECT_EQ(all, (PropertyList{
                       {"frame", "SP_Container.png"},
                       {"flippedX", "true"},
                       {"flippedY", "true"},
                       {"blend", "additive"},
                       {"program", fixturePath("engine/shaders/blur.vsh") + " + " +
                                       fixturePath("engine/shaders/blur.fsh")},
                       {"uniform u_discardSize", "0.018"},
                   }));
}

TEST_F(SpriteTest, NineSliceKeepsItsNaturalSizeApartFromTheSizeItIsDrawnAt) {
    EXPECT_EQ(Scale9Sprite::createWithSpriteFrameName("absent.png"), nullptr);

    const Rect insets(10, 8, 40, 14);
    Scale9Sprite* box = Scale9Sprite::createWithSpriteFrameName("9Slice2.png", insets);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getContentSize(), Size(60, 30)) << "starts at the natural size";
    // From here on the box counts as sized. Content size and preferred size move together, while
    // the natural size and the insets stay as they were.
    box->setContentSize(Size(260, 100));
    EXPECT_EQ(box->getPreferredSize(), Size(260, 100));
    EXPECT_EQ(box->getOriginalSize(), Size(60, 30));
    EXPECT_EQ(box->getCapInsets(), insets);

    // A new frame keeps a size that was set; a box never sized takes the new natural size.
    ASSERT_TRUE(box->setSpriteFrame("SP_Container.png"));
    EXPECT_EQ(box->getContentSize(), Size(260, 100));
    EXPECT_EQ(box->getOriginalSize(), Size(40, 20));
    // The 60 x 30 it takes from its first frame does not count as a size that was set, so the next
    // frame may still change it to 40 x 20.
    Scale9Sprite* unsized = Scale9Sprite::createWithSpriteFrameName("9Slice2.png");
    ASSERT_TRUE(unsized->setSpriteFrame("SP_Container.png"));
    EXPECT_EQ(unsized->getContentSize(), Size(40, 20));
    EXPECT_FALSE(unsized->setSpriteFrame("absent.png"));
    EXPECT_EQ(unsized->getSpriteFrame()->getName(), "SP_Container.png");
}

}  // namespace
