/*
 * Checks offscreen drawing through what a render texture records about its passes, namely the
 * clear colour, the nodes drawn and their described properties, without comparing pixels. The
 * first test feeds the texture captured by one pass into a second pass through a linked shader
 * program, so the second result depends on the first. The other two cover calls made outside an
 * open pass and uniform values held per program state. The engine objects behind them are
 * singletons, which the fixture destroys after each test so that a scale factor or frame set by
 * one does not reach the next.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <variant>

#include "engine/base/autorelease_pool.h"
#include "engine/runtime/director.h"
#include "engine/scene/gl_program.h"
#include "engine/scene/gl_program_state.h"
#include "engine/scene/render_texture.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "engine/scene/sprite_frame_cache.h"
#include "engine/storage/file_utils.h"
#include "support/temp_dir.h"

namespace {

using engine::Color4F;
using engine::DepthStencilFormat;
using engine::Director;
using engine::GLProgram;
using engine::GLProgramState;
using engine::Layer;
using engine::PixelFormat;
using engine::PropertyList;
using engine::RenderTexture;
using engine::Scene;
using engine::Size;
using engine::Sprite;
using engine::SpriteFrameCache;
using engine::Texture2D;
using engine::UniformVec4;
using engine::Vec2;
using testing_support::fixturePath;

const std::string kVertexShader = fixturePath("engine/shaders/blur.vsh");
const std::string kFragmentShader = fixturePath("engine/shaders/blur.fsh");

class RenderTextureTest : public ::testing::Test {
  protected:
    // Singletons go first and the pool is drained last. The tests release nothing that the create
    // functions hand back, so plain pointers such as capture and blurred must not be used once
    // this has run.
    void TearDown() override {
        SpriteFrameCache::destroyInstance();
        engine::FileUtils::destroyInstance();
        Director::destroyInstance();
        engine::AutoreleasePool::getInstance()->drain();
    }
};

// Returns the first value stored under the name. An absent property gives a marker text, so the
// end iterator is not dereferenced and a failed EXPECT_EQ prints a readable mismatch.
std::string property(const PropertyList& properties, const std::string& name) {
    auto it = std::find_if(properties.begin(), properties.end(),
                           [&](const auto& p) { return p.first == name; });
    return it == properties.end() ? "<none>" : it->second;
}

TEST_F(RenderTextureTest, TwoPassCaptureRecordsTargetsClearsDrawnNodesAndProgram) {
    // At 32/15 pixels to a point, a target of 480 x 270 points needs 480 * 32 / 15 = 1024 by 270 *
    // 32 / 15 = 576 pixels. The factor is set before anything is created, so the frame, the
    // sprites and both targets share it.
    Director::getInstance()->setContentScaleFactor(32.0f / 15);
    SpriteFrameCache::getInstance()->registerFrame("MAP_Back.png", Size(480, 270));
    Scene* scene = Scene::create();
    Sprite* backdrop = Sprite::createWithSpriteFrameName("MAP_Back.png");
    backdrop->setName("backdrop");
    scene->addChild(backdrop);
    Layer* screen = Layer::create();
    screen->setName("screen");
    screen->addChild(Sprite::create());
    scene->addChild(screen);
    screen->setVisible(false);  // not in its own picture

    RenderTexture* capture =
        RenderTexture::create(480, 270, PixelFormat::RGBA4444, DepthStencilFormat::D24S8);
    ASSERT_NE(capture, nullptr);
    capture->setKeepMatrix(true);
    capture->beginWithClear(0, 0, 0, 1);
    capture->drawNode(scene);
    capture->end();

    EXPECT_EQ(capture->getPixelFormat(), PixelFormat::RGBA4444);
    EXPECT_EQ(capture->getDepthStencilFormat(), DepthStencilFormat::D24S8);
    EXPECT_EQ(capture->getTexture()->getContentSizeInPixels(), Size(1024, 576));
    // Fuzzy because 32/15 has no exact float value, so turning 1024 x 576 pixels back into points
    // may miss 480 x 270 by a rounding error.
    EXPECT_TRUE(capture->getSprite()->getContentSize().fuzzyEquals(Size(480, 270)));
    ASSERT_EQ(capture->getPasses().size(), 1u);
    const RenderTexture::Pass& first = capture->getPasses()[0];
    EXPECT_EQ(first.clearColor, Color4F(0, 0, 0, 1));
    EXPECT_TRUE(first.keepMatrix);
    EXPECT_TRUE(first.ended);
    // The tree holds four nodes: the scene, the backdrop, the screen and the screen's unnamed
    // sprite. Hiding the screen drops its child with it, which leaves two. ASSERT guards the
    // indexing of drawn[1] below.
    ASSERT_EQ(first.drawn.size(), 2u) << "the hidden screen and its child are not drawn";
    EXPECT_EQ(first.drawn[0].typeName, "Scene");
    // Depth counts from the node handed to drawNode, so the scene is 0 and its direct child is 1.
    EXPECT_EQ(first.drawn[0].depth, 0);
    EXPECT_EQ(first.drawn[1].name, "backdrop");
    EXPECT_EQ(first.drawn[1].depth, 1);
    EXPECT_EQ(property(first.drawn[1].properties, "frame"), "MAP_Back.png");

    // Second pass: the capture through the blur program into a target of the same size.
    Sprite* captured = Sprite::createWithTexture(capture->getSprite()->getTexture());
    captured->setFlippedY(true);
    GLProgram* blur = GLProgram::createWithFilenames(kVertexShader, kFragmentShader);
    ASSERT_NE(blur, nullptr);
    // As in OpenGL, an attribute binding takes effect at the next link, so both calls have to come
    // before link().
    blur->bindAttribLocation(GLProgram::ATTRIBUTE_NAME_POSITION, GLProgram::VERTEX_ATTRIB_POSITION);
    blur->bindAttribLocation(GLProgram::ATTRIBUTE_NAME_TEX_COORD,
                             GLProgram::VERTEX_ATTRIB_TEX_COORD);
    ASSERT_TRUE(blur->link());
    captured->setGLProgram(blur);
    Texture2D* texture = captured->getTexture();
    // The uniforms go to this sprite's program state, so the program has to be set first. The
    // resolution is in pixels, 1024 x 576, not the 480 x 270 points the target was created with.
    captured->getGLProgramState()->setUniformVec2(
        "u_resolution", Vec2(texture->getPixelsWide(), texture->getPixelsHigh()));
    captured->getGLProgramState()->setUniformFloat("u_blurRadius", 8);
    captured->getGLProgramState()->setUniformFloat("u_sampleNum", 8);

    RenderTexture* blurred =
        RenderTexture::create(480, 270, PixelFormat::RGBA4444, DepthStencilFormat::D24S8);
    blurred->beginWithClear(Color4F(0, 0, 0, 1));
    blurred->drawNode(captured);
    blurred->end();

    ASSERT_EQ(blurred->getPasses().size(), 1u);
    ASSERT_EQ(blurred->getPasses()[0].drawn.size(), 1u);
    const PropertyList& drawn = blurred->getPasses()[0].drawn[0].properties;
    // The captured texture has no file behind it and is described by its pixel size, which ties
    // this pass to the first target.
    EXPECT_EQ(property(drawn, "texture"), "blank 1024 x 576 px");
    EXPECT_EQ(property(drawn, "flippedY"), "true");
    EXPECT_EQ(property(drawn, "program"), kVertexShader + " + " + kFragmentShader);
    EXPECT_EQ(property(drawn, "uniform u_resolution"), "(1024, 576)");
    EXPECT_EQ(property(drawn, "uniform u_blurRadius"), "8");
    EXPECT_EQ(blur->getAttribLocation("a_position"), 0);
    EXPECT_EQ(blur->getAttribLocation("a_texCoord"), 2);
    // No location was bound for a_color, and asking for it gives -1, OpenGL's answer for an
    // attribute the program does not have.
    EXPECT_EQ(blur->getAttribLocation("a_color"), -1);
}

TEST_F(RenderTextureTest, DrawingCountsOnlyInsideAnOpenPass) {
    // A zero width is refused with null, which is why the created targets are asserted before use.
    EXPECT_EQ(RenderTexture::create(0, 10), nullptr);
    RenderTexture* target = RenderTexture::create(64, 32);
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->getPixelFormat(), PixelFormat::RGBA8888);
    EXPECT_EQ(target->getDepthStencilFormat(), DepthStencilFormat::NONE);
    Sprite* a = Sprite::create();
    a->setName("a");
    Sprite* b = Sprite::create();
    b->setName("b");

    target->drawNode(a);  // no pass yet
    target->begin();
    target->beginWithClear(1, 1, 1, 1);  // already open: ignored
    target->drawNode(a);
    target->clear(0, 0, 1, 1);  // what was drawn is gone
    target->drawNode(b);
    target->drawNode(nullptr);
    target->end();
    target->drawNode(a);  // closed again

    // The pass count is what shows that the second begin opened nothing. The colour cannot show
    // it, since clear() replaces whatever colour the pass started with.
    ASSERT_EQ(target->getPasses().size(), 1u);
    const RenderTexture::Pass& pass = target->getPasses()[0];
    EXPECT_EQ(pass.clearColor, Color4F(0, 0, 1, 1));
    // Of five drawNode calls one leaves an entry: the first and last fall outside the pass, the
    // second is wiped by clear(), and the null node is skipped.
    ASSERT_EQ(pass.drawn.size(), 1u);
    EXPECT_EQ(pass.drawn[0].name, "b");
    EXPECT_FALSE(target->isDrawing());
}

TEST_F(RenderTextureTest, ProgramStatesKeepTheirOwnUniformsOverOneProgram) {
    // One bad shader path fails the whole creation, even when the other path is good.
    EXPECT_EQ(GLProgram::createWithFilenames(kVertexShader, fixturePath("engine/shaders/x.fsh")),
              nullptr);
    EXPECT_EQ(GLProgramState::create(nullptr), nullptr);

    GLProgram* program = GLProgram::createWithFilenames(kVertexShader, kFragmentShader);
    ASSERT_NE(program, nullptr);
    // Creating a program does not link it; link() is a separate step that comes before use().
    EXPECT_FALSE(program->isLinked());
    program->link();
    program->use();
    EXPECT_TRUE(program->isLinked());
    EXPECT_EQ(program->getUseCount(), 1);

    // Both states refer to the same program yet store their own values, so 0.018 and 0.008 can
    // stand under one name at the same time.
    GLProgramState* levelUp = GLProgramState::create(program);
    GLProgramState* topBar = GLProgramState::create(program);
    levelUp->setUniformFloat("u_discardSize", 0.018f);
    levelUp->setUniformVec2("u_pointH", Vec2(0.5f, 0.25f));
    topBar->setUniformFloat("u_discardSize", 0.008f);
    topBar->setUniformVec4("u_tint", UniformVec4{1, 0.5f, 0, 1});
    topBar->setUniformInt("u_mode", 3);

    // getUniform gives a pointer to a variant, null when that state has no such name. std::get
    // throws if another type is stored, so these lines check the type as well as the value. Exact
    // comparison works because the same float literal goes in and comes out.
    EXPECT_EQ(std::get<float>(*levelUp->getUniform("u_discardSize")), 0.018f);
    EXPECT_EQ(std::get<float>(*topBar->getUniform("u_discardSize")), 0.008f);
    EXPECT_EQ(std::get<Vec2>(*levelUp->getUniform("u_pointH")), Vec2(0.5f, 0.25f));
    EXPECT_EQ(topBar->getUniform("u_pointH"), nullptr);
    levelUp->setUniformFloat("u_discardSize", 0.01f);  // a value replaces the earlier one
    EXPECT_EQ(std::get<float>(*levelUp->getUniform("u_discardSize")), 0.01f);

    PropertyList properties;
    topBar->describe(properties);
    EXPECT_EQ(property(properties, "uniform u_tint"), "(1, 0.5, 0, 1)");
    EXPECT_EQ(property(properties, "uniform u_mode"), "3");
}

}  // namespace
