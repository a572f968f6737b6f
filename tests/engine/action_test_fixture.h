/*
 * Supplies what the action tests share: a fixture that runs a scene with one node, and a snapshot
 * of a node's properties that can be read, written back, printed and compared. SetUp starts the
 * scene, tests add nodes and actions and advance time with frames, and TearDown destroys the
 * director so the next test starts anew.
 */
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/actions/action.h"
#include "engine/runtime/director.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"

namespace actions_test {

// Every property an action of the library may change.
struct NodeState {
    engine::Vec2 position;
    float scaleX = 1;
    float scaleY = 1;
    float rotation = 0;
    engine::Vec3 rotation3D;
    uint8_t opacity = 255;
    engine::Color3B color = engine::Color3B::WHITE;
    bool visible = true;

    static NodeState of(const engine::Node* node) {
        // The values are matched to fields by position, so this list must follow the declaration
        // order. The scales and the rotation are all floats, and swapping them would compile
        // without an error.
        return {node->getPosition(),   node->getScaleX(),  node->getScaleY(), node->getRotation(),
                node->getRotation3D(), node->getOpacity(), node->getColor(),  node->isVisible()};
    }
    // Writes every field, so nothing from the node's earlier state shows through.
    void applyTo(engine::Node* node) const {
        node->setPosition(position);
        node->setScaleX(scaleX);
        node->setScaleY(scaleY);
        node->setRotation(rotation);
        node->setRotation3D(rotation3D);
        node->setOpacity(opacity);
        node->setColor(color);
        node->setVisible(visible);
    }
};

inline std::ostream& operator<<(std::ostream& out, const NodeState& s) {
    // Opacity and colour channels are bytes, which a stream may print as characters, so they are
    // converted to int.
    return out << "pos (" << s.position.x << ", " << s.position.y << ") scale (" << s.scaleX << ", "
               << s.scaleY << ") rot " << s.rotation << " rot3D (" << s.rotation3D.x << ", "
               << s.rotation3D.y << ", " << s.rotation3D.z << ") opacity " << int(s.opacity)
               << " color (" << int(s.color.r) << ", " << int(s.color.g) << ", " << int(s.color.b)
               << ") visible " << s.visible;
}

// Floats within `tolerance` (0: exactly equal); bytes and flags exactly.
inline void expectState(const NodeState& actual, const NodeState& expected, float tolerance,
                        const std::string& where) {
    // The three traces last until the function returns and are attached to any failure below. The
    // checks are non-fatal, so one call reports all the properties that differ.
    SCOPED_TRACE(where);
    SCOPED_TRACE(::testing::Message() << "actual   " << actual);
    SCOPED_TRACE(::testing::Message() << "expected " << expected);
    EXPECT_NEAR(actual.position.x, expected.position.x, tolerance);
    EXPECT_NEAR(actual.position.y, expected.position.y, tolerance);
    EXPECT_NEAR(actual.scaleX, expected.scaleX, tolerance);
    EXPECT_NEAR(actual.scaleY, expected.scaleY, tolerance);
    EXPECT_NEAR(actual.rotation, expected.rotation, tolerance);
    EXPECT_NEAR(actual.rotation3D.x, expected.rotation3D.x, tolerance);
    EXPECT_NEAR(actual.rotation3D.y, expected.rotation3D.y, tolerance);
    EXPECT_NEAR(actual.rotation3D.z, expected.rotation3D.z, tolerance);
    EXPECT_EQ(actual.opacity, expected.opacity);
    EXPECT_EQ(actual.color, expected.color);
    EXPECT_EQ(actual.visible, expected.visible);
}

// A running scene with one node on it; frames are driven through Director::mainLoop.
class ActionFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        director = engine::Director::getInstance();
        scene = engine::Scene::create();
        director->runWithScene(scene);
        // A frame of zero length steps the new scene without letting any time pass for the tests.
        director->mainLoop(0);
        node = addNode();
    }
    // Pointers taken from the director, including the three below, must not be used after this.
    void TearDown() override { engine::Director::destroyInstance(); }

    // The scene holds the node as its child; the returned pointer is for access only.
    engine::Node* addNode() {
        engine::Node* n = engine::Node::create();
        scene->addChild(n);
        return n;
    }
    void frames(int count, float dt) {
        for (int i = 0; i < count; ++i) {
            director->mainLoop(dt);
        }
    }

    // Plain pointers that own nothing, set anew by SetUp for each test.
    engine::Director* director = nullptr;
    engine::Scene* scene = nullptr;
    engine::Node* node = nullptr;
    // What callbacks saw, in order.
    std::vector<std::string> log;
};

}  // namespace actions_test
