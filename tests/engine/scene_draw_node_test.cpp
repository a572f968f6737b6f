/*
 * Drives draw nodes and clipping nodes through their public calls and compares the resulting state
 * with hand-computed values; no pixels are checked. The first test records primitives on one node
 * and reads them back as text and as a bounding box. The other two give a clipping node a stencil,
 * then follow the rectangle it yields in world space and the enter and exit calls passed on to it.
 * The fixture's teardown resets the shared director and autorelease pool, so no test sees the
 * nodes of another.
 */
#include <gtest/gtest.h>

#include "engine/base/autorelease_pool.h"
#include "engine/runtime/director.h"
#include "engine/scene/clipping_node.h"
#include "engine/scene/draw_node.h"
#include "engine/scene/scene.h"

namespace {

using engine::ClippingNode;
using engine::Color4B;
using engine::Color4F;
using engine::Director;
using engine::DrawNode;
using engine::LayerColor;
using engine::Node;
using engine::PropertyList;
using engine::Rect;
using engine::Scene;
using engine::Vec2;

class DrawNodeTest : public ::testing::Test {
  protected:
    // The director is a singleton that may still hold the scene a test started, so it goes first;
    // the pool is then drained of the references the create calls left in it.
    void TearDown() override {
        Director::destroyInstance();
        engine::AutoreleasePool::getInstance()->drain();
    }
};

TEST_F(DrawNodeTest, KeepsEachPrimitiveWithTheLineWidthOfItsTime) {
    DrawNode* stroke = DrawNode::create(4);
    stroke->drawLine(Vec2(0, 5), Vec2(100, 40), Color4F(1, 0, 0, 0.8f));
    // Changing the width must not touch the line already recorded: it stays at 4, while the
    // rectangle drawn next takes 2.
    stroke->setLineWidth(2);
    stroke->drawRect(Vec2(0, 0), Vec2(10, 20), Color4F::WHITE);
    stroke->drawSolidRect(Vec2(1, 1), Vec2(3, 3), Color4F(0, 0, 1, 1));
    stroke->drawSegment(Vec2(0, 0), Vec2(10, 0), 1.5f, Color4F::BLACK);
    stroke->drawDot(Vec2(50, 50), 3, Color4F(0, 1, 0, 1));
    stroke->drawPolygon({{0, 0}, {4, 0}, {2, 3}}, Color4F::WHITE, 1, Color4F::BLACK);

    PropertyList properties;
    stroke->describe(properties);
    EXPECT_EQ(properties,
              (PropertyList{
                  {"lineWidth", "2"},
                  {"line", "(0, 5) (100, 40) thickness 4 line 1,0,0,0.8"},
                  {"rect", "(0, 0) (10, 0) (10, 20) (0, 20) thickness 2 line 1,1,1,1"},
                  {"solidRect", "(1, 1) (3, 1) (3, 3) (1, 3) thickness 0 fill 0,0,1,1"},
                  {"segment", "(0, 0) (10, 0) thickness 1.5 line 0,0,0,1"},
                  {"dot", "(50, 50) thickness 3 fill 0,1,0,1"},
                  {"polygon", "(0, 0) (4, 0) (2, 3) thickness 1 line 0,0,0,1 fill 1,1,1,1"},
              }));
    EXPECT_EQ(stroke->getPrimitives()[0].kind, DrawNode::Kind::Line);
    // Round ends and dots reach their radius beyond their points.
    EXPECT_EQ(stroke->getPrimitiveBounds(), Rect(-1.5f, -1.5f, 101.5f, 54.5f));

    stroke->clear();
    EXPECT_TRUE(stroke->getPrimitives().empty());
    EXPECT_EQ(stroke->getPrimitiveBounds(), Rect::ZERO);
}

TEST_F(DrawNodeTest, ClippingRectIsTheStencilInWorldSpace) {
    Node* parent = Node::create();
    parent->setPosition(100, 0);
    ClippingNode* clip = ClippingNode::create();
    clip->setPosition(10, 20);
    parent->addChild(clip);
    EXPECT_FALSE(clip->getClippingRect().has_value());

    DrawNode* mask = DrawNode::create();
    mask->drawSolidRect(Vec2(0, 0), Vec2(100, 50), Color4F::WHITE);
    clip->setStencil(mask);
    // The parent's 100 and the clip's own 10 add up to x = 110, and 0 + 20 to y = 20; the size is
    // that of the mask's drawn rectangle.
    EXPECT_EQ(clip->getClippingRect(), Rect(110, 20, 100, 50));

    LayerColor* box = LayerColor::create(Color4B::WHITE, 30, 40);
    box->setPosition(5, 5);
    clip->setStencil(box);
    clip->setInverted(true);
    clip->setAlphaThreshold(0.05f);
    // The stencil's own position counts too: 110 + 5 and 20 + 5. Inverting the clip leaves the
    // reported rectangle unchanged.
    EXPECT_EQ(clip->getClippingRect(), Rect(115, 25, 30, 40));
    PropertyList properties;
    clip->describe(properties);
    EXPECT_EQ(properties, (PropertyList{{"inverted", "true"},
                                        {"alphaThreshold", "0.05"},
                                        {"clip", "(115, 25) 30 x 40"}}));
}

TEST_F(DrawNodeTest, StencilEntersAndLeavesTheStageWithItsClippingNode) {
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    // The scene has to be running before the clip is added, since the checks expect addChild
    // itself to start the stencil.
    Director::getInstance()->mainLoop(0);

    DrawNode* first = DrawNode::create();
    ClippingNode* clip = ClippingNode::create(first);
    EXPECT_FALSE(first->isRunning());
    scene->addChild(clip);
    EXPECT_TRUE(first->isRunning());
    EXPECT_TRUE(first->hasEnterTransitionFinished());

    DrawNode* second = DrawNode::create();
    // Swapping stencils on a running clip must stop the old one and start the new one at once,
    // without a frame in between.
    clip->setStencil(second);
    EXPECT_FALSE(first->isRunning());
    EXPECT_TRUE(second->isRunning());

    clip->removeFromParent();
    EXPECT_FALSE(second->isRunning());
}

}  // namespace
