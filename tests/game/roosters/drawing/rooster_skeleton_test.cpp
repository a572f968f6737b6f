/*
 * Drives a rooster drawing through a scene and checks what ends up on its slots, child nodes and
 * shader uniforms. JSON text becomes a record, a drawing is created from that record, and entering
 * the scene binds the two so that later record changes reach the slots. Results are read back from
 * a text dump, from slot attachment names or from the engine nodes. Attack events are fed in by
 * hand or fired by animations while the frame clock runs. The shader centres are static and shared
 * between drawings, so the fixture resets them after each test.
 */
#include "game/roosters/drawing/rooster_skeleton.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/runtime/random.h"
#include "game/roosters/rooster_screens_test.h"

namespace {

using Galdora::RoosterDirection;
using Galdora::RoosterSkeleton;

// A rooster of a race with body parts as the server sends them ("pn" slot, "cat" part, "col"
// colour index) and equipped item ids.
std::string skeletonRoosterJson(int race, const std::string& bodyParts,
                                const std::string& equipment) {
    // bodyParts lands inside a JSON string, so its own quotes must arrive already escaped as \"; a
    // bare "[]" needs no escaping. Equipment is pasted straight into an array, so "0, 104" gives
    // two ids and "" gives an empty list.
    return R"({"roosterRace": )" + std::to_string(race) +
           R"(, "id": 77, "name": "Dotty", "levelInfo": [4, 10], "stats": [90, 9, 8, 7],
              "equipment": [)" +
           equipment + R"(], "bodyParts": ")" + bodyParts + R"("})";
}

// Supplies the scene, records and frame clock of the base fixture, plus helpers that put a drawing
// on screen and read it back.
class RoosterDrawingTest : public roosters_test::RoosterScreensTest {
  protected:
    void SetUp() override {
        // The base fixture is set up before the catalogue is loaded, and TearDown runs in the
        // opposite order.
        RoosterScreensTest::SetUp();
        loadCatalogue();
    }
    void TearDown() override {
        // The centres outlive a drawing, and the top bar centre keeps its first value, so without
        // this reset one test's centres would carry over into the next.
        RoosterSkeleton::resetCenters();
        RoosterScreensTest::TearDown();
    }
    // Creates the drawing and puts it in the scene, which is what binds it to its record. The
    // scene then holds the node, so the returned pointer is for use while the node stays there.
    RoosterSkeleton* show(Galdora::RoosterData* data) {
        RoosterSkeleton* drawing = RoosterSkeleton::create(data);
        EXPECT_NE(drawing, nullptr);
        if (drawing) {
            scene->addChild(drawing);
        }
        return drawing;
    }
    // Gives a missing slot its own text, so that it cannot be mistaken for an existing slot that
    // shows nothing, which yields an empty name.
    static std::string attachment(const RoosterSkeleton* drawing, const std::string& slot) {
        const engine::SkeletonSlot* found = drawing->getSkeleton()->findSlot(slot);
        return found ? found->getAttachmentName() : "no slot " + slot;
    }
    // Plain substring search, so a short text also matches a longer value that starts the same
    // way; a trailing space in the text pins the end of a value.
    static bool dumpHas(const RoosterSkeleton* drawing, const std::string& text) {
        return dump(drawing).find(text) != std::string::npos;
    }
};

// Race 2: head part 3 in colour 1 (blue), comb part 9 (not offered) in colour 0 (red), beak
// part 2 (never tinted), wings part 2 in colour 0 (the body-part data also names a slot the
// skeleton lacks).
const std::string kDressed = R"([{\"pn\":1,\"cat\":3,\"col\":1},{\"pn\":2,\"cat\":9,\"col\":0},)"
                             R"({\"pn\":3,\"cat\":2,\"col\":0},{\"pn\":5,\"cat\":2,\"col\":0}])";

// Follows one record from its first drawing through part and armour changes, then off screen and
// back.
TEST_F(RoosterDrawingTest, TheDumpShowsBodyPartsAndArmourAndFollowsTheRecord) {
    auto dotty = rooster(skeletonRoosterJson(2, kDressed, "0, 0, 0, 0, 0, 0"));
    RoosterSkeleton* drawing = show(dotty.get());
    EXPECT_EQ(dotty->getBoundSkeletonCount(), 1u);
    // Comb part 9 is not offered and falls back to comb-1, yet its colour still applies. Colour
    // index 0 is red on the comb but 0,128,255 on the wings, so the palette depends on the part.
    // The tail is absent from the record and gets part 1.
    for (const char* line :
         {"slot.head=2/head-3", "slot.head.color=0,0,255,255", "slot.comb=2/comb-1",
          "slot.comb.color=255,0,0,255", "slot.beak=2/beak-2", "slot.beak.color=255,255,255,255",
          "slot.wing_back=2/wing_back-2", "slot.wing_front.color=0,128,255,255",
          "slot.tail=2/tail-1", "track.0=Idle"}) {
        EXPECT_TRUE(dumpHas(drawing, line)) << line << "\n" << dump(drawing);
    }

    // Changes of the record redraw at once.
    dotty->setSlotAttachment(1, 2);
    EXPECT_TRUE(dumpHas(drawing, "slot.head=2/head-2"));
    dotty->setAssignedItems({101});
    EXPECT_TRUE(dumpHas(drawing, "slot.head=2/helmet_1")) << "the armour's attachment wins";
    // The space after "=" matters: it shows that the attachment name is empty, where "slot.comb="
    // alone would match a comb that is still drawn.
    EXPECT_TRUE(dumpHas(drawing, "slot.comb= ")) << "NULL hides the slot\n" << dump(drawing);
    // Item 102 leaves the comb alone, so the comb returns only if the slot hidden by item 101 is
    // restored before the new armour is applied.
    dotty->setAssignedItems({102});
    EXPECT_TRUE(dumpHas(drawing, "slot.head=2/helmet_2"));
    EXPECT_TRUE(dumpHas(drawing, "slot.comb=2/comb-1")) << "shown again from the setup pose";

    // Off screen the drawing is not bound and no longer follows.
    drawing->retain();
    // Leaving the scene drops the parent's reference; the retain above keeps the drawing alive
    // until it is added again.
    drawing->removeFromParent();
    EXPECT_EQ(dotty->getBoundSkeletonCount(), 0u);
    dotty->setSlotAttachment(1, 1);
    EXPECT_TRUE(dumpHas(drawing, "slot.head=2/helmet_2"));
    scene->addChild(drawing);
    // The scene owns the node once more, so the extra reference can be given back.
    drawing->release();
    EXPECT_TRUE(dumpHas(drawing, "slot.head=2/helmet_2")) << "entering redraws";
    EXPECT_TRUE(dumpHas(drawing, "slot.beak=2/beak-2"));
}

// A drawing can switch to another record, and it must also outlive the record it shows.
TEST_F(RoosterDrawingTest, AnotherRecordOrARecordThatGoes) {
    auto first = rooster(skeletonRoosterJson(1, kDressed, ""));
    auto second = rooster(skeletonRoosterJson(3, R"([{\"pn\":1,\"cat\":2,\"col\":0}])", ""));
    RoosterSkeleton* drawing = show(first.get());
    // The binding moves with the switch: the first record's count falls to 0 and the second's
    // rises to 1. The races differ, so another skeleton file is loaded as well.
    ASSERT_TRUE(drawing->changeRoosterData(second.get()));
    EXPECT_EQ(first->getBoundSkeletonCount(), 0u);
    EXPECT_EQ(second->getBoundSkeletonCount(), 1u);
    EXPECT_TRUE(dumpHas(drawing, "skeleton-3.skel"));
    EXPECT_EQ(attachment(drawing, "head"), "3/head-2") << "redrawn for the new record";

    // Destroying the record clears the drawing's pointer to it. The calls that follow must cope
    // with a null record, and no level label appears because there is no level to read.
    second.reset();
    EXPECT_EQ(drawing->getRoosterData(), nullptr);
    drawing->refreshPresentation();
    drawing->toggleLevelLabel(true);
    EXPECT_EQ(drawing->getLevelLabel(), nullptr);
    drawing->removeFromParent();
    // Runs one more frame after the removal, so that work left over for the next frame would show
    // up here.
    frames.tick();
}

// Creation yields null both without a record and for a record whose skeleton is not found; the
// failed attempt leaves no binding behind on the record.
TEST_F(RoosterDrawingTest, IsNotMadeWithoutARecordOrItsRaceSkeleton) {
    EXPECT_EQ(RoosterSkeleton::create(nullptr), nullptr);
    Galdora::RoosterData stranger;
    stranger.initCommon(6);
    EXPECT_EQ(RoosterSkeleton::create(&stranger), nullptr);
    EXPECT_EQ(stranger.getBoundSkeletonCount(), 0u);
}

// The node's scale is 0.24 times a race factor (0.76 for race 2, 1.01 for race 3, otherwise 1)
// times the caller's factor. Race 2 at factor 2 gives 0.24 * 0.76 * 2 = 0.3648.
TEST_F(RoosterDrawingTest, ScaleByRaceAndDirection) {
    struct Case {
        int race;
        float factor;
        float scale;
    };
    const Case cases[] = {{1, 1, 0.24f}, {2, 1, 0.1824f}, {3, 1, 0.2424f},
                          {4, 1, 0.24f}, {2, 2, 0.3648f}, {3, 0.5f, 0.1212f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.race);
        auto data = rooster(skeletonRoosterJson(c.race, "[]", ""));
        RoosterSkeleton* drawing = show(data.get());
        EXPECT_FLOAT_EQ(drawing->getScale(), 0.24f * (c.race == 2   ? 0.76f
                                                      : c.race == 3 ? 1.01f
                                                                    : 1))
            << "made at factor 1";
        // The argument is a factor, not a final scale, and the race factor is not applied a second
        // time: race 2 at factor 1 stays at 0.1824.
        drawing->setScale(c.factor, false);
        EXPECT_FLOAT_EQ(drawing->getScale(), c.scale);
        // Takes the drawing off the scene before its record goes out of scope at the end of the
        // pass.
        drawing->removeFromParent();
    }

    auto data = rooster(skeletonRoosterJson(1, "[]", ""));
    RoosterSkeleton* drawing = show(data.get());
    // Facing is read from the skeleton's own horizontal scale, apart from the node scale checked
    // above.
    drawing->setDirection(RoosterDirection::OpponentSide);
    EXPECT_EQ(drawing->getSkeleton()->getScaleX(), -1) << "mirrored for the opponent's side";
    drawing->setDirection(RoosterDirection::PlayerSide);
    EXPECT_EQ(drawing->getSkeleton()->getScaleX(), 1) << "the art faces right";
}

// An event value is split at "#" into slot, attachment and an optional condition. Two parts apply
// when the number in the event's name equals the attack number, three when the third part is the
// worn item's id, and four without a condition. The attachment "null" empties the slot.
TEST_F(RoosterDrawingTest, AttackEventsFollowTheirGrammar) {
    struct Case {
        const char* what;
        // Compared with the two digits in the event name: 7 matches "att07", while "att7" is not
        // accepted.
        int attackNumber;
        // Id in the second equipment place; 0 means nothing is worn there, so a condition of 0
        // does not match it.
        int secondArmor;
        std::string name;
        std::string value;
        std::pair<std::string, std::string> expected;  // slot, attachment afterwards
    };
    // An ignored event leaves the starting look, which for this race is an empty weapon slot and
    // comb-1. Those values in the last column therefore mean that nothing was applied.
    const Case cases[] = {
        {"two parts, this weapon's animation",
         7,
         0,
         "att07",
         "weapon#1/weapon-spear",
         {"weapon", "1/weapon-spear"}},
        {"two parts, another weapon's animation",
         3,
         0,
         "att07",
         "weapon#1/weapon-spear",
         {"weapon", ""}},
        {"three parts, the item worn", 0, 104, "att01", "comb#null#104", {"comb", ""}},
        {"three parts, another item worn", 0, 105, "att01", "comb#null#104", {"comb", "1/comb-1"}},
        {"three parts, nothing worn", 0, 0, "att01", "comb#null#0", {"comb", "1/comb-1"}},
        {"three parts, not a number", 0, 104, "att01", "comb#null#x104", {"comb", "1/comb-1"}},
        {"four parts always apply, line feeds removed",
         5,
         0,
         "att09",
         "beak#1/beak-2\n#a#b",
         {"beak", "1/beak-2"}},
        {"one part", 7, 0, "att07", "weapon", {"weapon", ""}},
        {"no number", 7, 0, "attack", "weapon#1/weapon-spear", {"weapon", ""}},
        {"one digit", 7, 0, "att7", "weapon#1/weapon-spear", {"weapon", ""}},
        {"an attachment the slot lacks", 7, 0, "att07", "weapon#1/axe", {"weapon", ""}},
        {"a slot the skeleton lacks", 7, 0, "att07", "wheel#1/weapon-spear", {"weapon", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto data = rooster(skeletonRoosterJson(1, "[]", "0, " + std::to_string(c.secondArmor)));
        RoosterSkeleton* drawing = show(data.get());
        drawing->attackNumber = c.attackNumber;
        engine::SkeletonEvent event;
        event.name = c.name;
        event.stringValue = c.value;
        // The handler is called directly with no track entry, so the outcome depends on the event,
        // the attack number and the equipment alone.
        drawing->attackAnimationEvent(nullptr, event);
        EXPECT_EQ(attachment(drawing, c.expected.first), c.expected.second);
        drawing->removeFromParent();
    }
}

// The limit is on the upper side only: 10 and 12 are dropped, while -2 passes through unchanged. A
// value of 0 is reported as 1.
TEST_F(RoosterDrawingTest, ImpactEventsCallTheCallbackUpToNine) {
    auto data = rooster(skeletonRoosterJson(1, "[]", ""));
    RoosterSkeleton* drawing = show(data.get());
    std::vector<int> impacts;
    drawing->setImpactCallback([&impacts](int value) { impacts.push_back(value); });
    for (int value : {0, 3, 9, 10, 12, -2}) {
        engine::SkeletonEvent event;
        event.name = "impact";
        event.intValue = value;
        drawing->attackAnimationEvent(nullptr, event);
    }
    EXPECT_EQ(impacts, (std::vector<int>{1, 3, 9, -2}));
}

// The same events, now fired by a playing animation, where their order relative to the impacts
// counts.
TEST_F(RoosterDrawingTest, AScriptedAttackSwapsAttachmentsAndCallsImpactsInOrder) {
    // Second armour slot: 104, the item the fixture animation's three-part event names.
    auto data = rooster(skeletonRoosterJson(1, "[]", "0, 104"));
    RoosterSkeleton* drawing = show(data.get());
    drawing->attackNumber = 7;
    std::vector<std::string> seen;
    // Captures the three slots at the moment of each impact, which shows which swaps came before
    // it.
    drawing->setImpactCallback([&seen, drawing](int value) {
        seen.push_back(std::to_string(value) + " " + attachment(drawing, "weapon") + " " +
                       attachment(drawing, "comb") + " " + attachment(drawing, "beak"));
    });
    ASSERT_NE(drawing->setAnimation(1, "Attack1", false), nullptr);
    frames.runSeconds(1.1f);
    // The spear is in place by the first impact, while comb and beak still have their starting
    // parts. By the second the comb is empty, hence the two spaces in a row, and the beak has
    // changed.
    EXPECT_EQ(seen, (std::vector<std::string>{"1 1/weapon-spear 1/comb-1 1/beak-1",
                                              "3 1/weapon-spear  1/beak-2"}));
    // "reload" dresses the rooster again.
    ASSERT_NE(drawing->addAnimation(1, "Hit1", false), nullptr);
    frames.runSeconds(0.3f);
    EXPECT_EQ(attachment(drawing, "weapon"), "");
    EXPECT_EQ(attachment(drawing, "comb"), "1/comb-1");
    // An unknown animation name gives null instead of a track entry.
    EXPECT_EQ(drawing->setAnimation(0, "NoSuchAnimation", true), nullptr);
}

// Starting from 3, three hits play "3", "4" and "1" and leave the counter at 2, so it wraps from 4
// to 1.
TEST_F(RoosterDrawingTest, RageHitsCycleFromTheDrawnStart) {
    auto source = std::make_unique<engine::ScriptedRandomSource>();
    source->push(3);
    // The scripted source has to be in place before the drawing is made, because the counter
    // already holds the drawn number once the drawing is on screen.
    engine::Random::setSource(std::move(source));
    auto data = rooster(skeletonRoosterJson(1, "[]", ""));
    RoosterSkeleton* drawing = show(data.get());
    ASSERT_EQ(drawing->getRageCounter(), 3);
    std::vector<std::string> played;
    for (int hit = 0; hit < 3; ++hit) {
        drawing->showRageHitEffect(engine::Vec2(24, 48));
        // The newest effect is taken from the end of the child list.
        auto* effect = dynamic_cast<engine::SkeletonAnimation*>(drawing->getChildren().back());
        ASSERT_NE(effect, nullptr);
        played.push_back(effect->getCurrent(0)->getAnimationName());
        // The point in the node's space.
        EXPECT_NEAR(effect->getPosition().x, 100, 1e-3);
        EXPECT_NEAR(effect->getPosition().y, 200, 1e-3);
        EXPECT_EQ(effect->getLocalZOrder(), 5);
    }
    EXPECT_EQ(played, (std::vector<std::string>{"3", "4", "1"}));
    EXPECT_EQ(drawing->getRageCounter(), 2);
    frames.runSeconds(2.1f);
    // One skeleton animation is left, the same count as in the stands test after its stands are
    // removed.
    EXPECT_TRUE(engine::NodeQuery::findByType(drawing, "SkeletonAnimation").size() == 1)
        << "the effects are gone\n"
        << dump(drawing);
}

// Children inherit the node's scale, so they carry its inverse to keep their own size on screen.
TEST_F(RoosterDrawingTest, StandsGlowAndLevelKeepTheirOwnSize) {
    auto data = rooster(skeletonRoosterJson(2, "[]", ""));
    RoosterSkeleton* drawing = show(data.get());
    // Race 2 at factor 1 has scale 0.1824, so the inverse is about 5.48.
    const float inverse = 1 / 0.1824f;
    drawing->toggleStandAnimation(true, true, engine::Color3B(10, 20, 30), 1.5f, true);
    for (engine::SkeletonAnimation* stand :
         {drawing->getBackStand(), drawing->getFrontStand(), drawing->getStage()}) {
        ASSERT_NE(stand, nullptr);
        EXPECT_FLOAT_EQ(stand->getScaleY(), inverse);
        EXPECT_FLOAT_EQ(stand->getScaleX(), 10.5f) << "race 2 stretches its stands further";
        EXPECT_EQ(stand->getPosition(), engine::Vec2(145, 0));
    }
    EXPECT_EQ(drawing->getBackStand()->getCurrent(0)->getAnimationName(), "stand_down");
    EXPECT_EQ(drawing->getFrontStand()->getCurrent(0)->getAnimationName(), "stand_up");
    EXPECT_EQ(drawing->getBackStand()->getColor(), engine::Color3B(10, 20, 30));
    // Lower z orders are drawn first, so the stage at -2 lies behind the back stand at -1.
    EXPECT_EQ(drawing->getBackStand()->getLocalZOrder(), -1);
    EXPECT_EQ(drawing->getStage()->getLocalZOrder(), -2);
    // Passing true here moves the stage from x 145 to -145, while its stretched width stays at
    // 10.5.
    drawing->setScale(1, true);
    EXPECT_FLOAT_EQ(drawing->getStage()->getScaleX(), 10.5f);
    EXPECT_EQ(drawing->getStage()->getPosition(), engine::Vec2(-145, 0));
    // Switching off both removes the nodes and clears the getters, so no stale pointer is left to
    // read.
    drawing->toggleStandAnimation(false, false, engine::Color3B::WHITE, 1, false);
    EXPECT_EQ(drawing->getBackStand(), nullptr);
    EXPECT_EQ(drawing->getStage(), nullptr);
    EXPECT_EQ(engine::NodeQuery::findByType(drawing, "SkeletonAnimation").size(), 1u);

    drawing->toggleGlow(true, true);
    ASSERT_NE(drawing->getGlowBack(), nullptr);
    EXPECT_EQ(drawing->getGlowBack()->getSpriteFrame()->getName(), "FIGHTSCENE_GlowAttackBack.png");
    EXPECT_EQ(drawing->getGlowFront()->getPosition(), engine::Vec2(0, -50));
    EXPECT_EQ(drawing->getGlowBack()->getPosition(), engine::Vec2(0, -80));
    EXPECT_EQ(drawing->getGlowFront()->getAnchorPoint(), engine::Vec2(0.5f, 0));
    EXPECT_FLOAT_EQ(drawing->getGlowFront()->getScale(), inverse);
    // The second argument picks the attack or the defence picture. Toggling while a glow is shown
    // swaps the pair, so the sprite count stays at two instead of growing to four.
    drawing->toggleGlow(true, false);
    EXPECT_EQ(drawing->getGlowFront()->getSpriteFrame()->getName(),
              "FIGHTSCENE_GlowDefenseFront.png");
    EXPECT_EQ(engine::NodeQuery::findByType(drawing, "Sprite").size(), 2u) << "replaced";
    drawing->toggleGlow(false, false);
    EXPECT_EQ(drawing->getGlowFront(), nullptr);

    drawing->toggleLevelLabel(true);
    ASSERT_NE(drawing->getLevelLabel(), nullptr);
    // The level is the first number of the record's "levelInfo", here [4, 10].
    EXPECT_EQ(drawing->getLevelLabel()->getString(), " Level 4 ");
    EXPECT_EQ(drawing->getLevelLabel()->getPosition(), engine::Vec2(0, -100));
    EXPECT_FLOAT_EQ(drawing->getLevelLabel()->getScale(), inverse);
    drawing->toggleLevelLabel(false);
    EXPECT_EQ(drawing->getLevelLabel(), nullptr);
}

// Screen points are stored in a range from -1 to 1 with the middle of the visible area at 0, which
// is the form handed to the shader.
TEST_F(RoosterDrawingTest, TheCutOffShaderUsesTheSharedCentres) {
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    RoosterSkeleton::setEndGameCenter(engine::Vec2(visible.width / 2, visible.height / 2));
    // The right end of the bottom edge: full width becomes 1 and height 0 becomes -1.
    RoosterSkeleton::setLevelupCenter(engine::Vec2(visible.width, 0));
    // This centre is shifted by 43.25 and -10.6 before conversion, so the point given here comes
    // out as (0, -1).
    RoosterSkeleton::setTopbarOverlayCenter(engine::Vec2(visible.width / 2 - 43.25f, 10.6f));
    RoosterSkeleton::setTopbarOverlayCenter(engine::Vec2(0, 0));
    EXPECT_EQ(RoosterSkeleton::GAME_ENDING_CENTER, engine::Vec2(0, 0));
    EXPECT_EQ(RoosterSkeleton::LEVELUP_CENTER, engine::Vec2(1, -1));
    EXPECT_NEAR(RoosterSkeleton::TOPBAR_OVERLAY_CENTER.x, 0, 1e-5) << "only the first call counts";
    EXPECT_NEAR(RoosterSkeleton::TOPBAR_OVERLAY_CENTER.y, -1, 1e-5);

    auto data = rooster(skeletonRoosterJson(1, "[]", ""));
    RoosterSkeleton* drawing = show(data.get());
    // Looks up the program state on every call, so it sees the values set by the latest reset. A
    // missing uniform is reported by name.
    const auto uniform = [drawing](const std::string& name) {
        const engine::UniformValue* value =
            drawing->getSkeleton()->getGLProgramState()->getUniform(name);
        EXPECT_NE(value, nullptr) << name;
        return value ? *value : engine::UniformValue();
    };
    struct Case {
        bool topBar;
        bool levelUp;
        engine::Vec2 centre;
        float discard;
    };
    // The centres are copied here, after the setters have run. Level-up takes precedence when both
    // flags are set, and with neither flag the game-ending centre is used.
    const Case cases[] = {{false, true, RoosterSkeleton::LEVELUP_CENTER, 0.018f},
                          {true, true, RoosterSkeleton::LEVELUP_CENTER, 0.018f},
                          {true, false, RoosterSkeleton::TOPBAR_OVERLAY_CENTER, 0.008f},
                          {false, false, RoosterSkeleton::GAME_ENDING_CENTER, 0.01f}};
    for (const Case& c : cases) {
        drawing->resetGLShader(c.topBar, c.levelUp);
        const engine::GLProgram* program =
            drawing->getSkeleton()->getGLProgramState()->getGLProgram();
        EXPECT_EQ(program->getVertexShaderFile(), "shaders/shader12.vsh");
        EXPECT_EQ(program->getAttribLocation(engine::GLProgram::ATTRIBUTE_NAME_COLOR), 1);
        EXPECT_EQ(std::get<engine::Vec2>(uniform("u_pointH")), c.centre);
        EXPECT_FLOAT_EQ(std::get<float>(uniform("u_discardSize")), c.discard);
        // The ratio is height over width, not the usual width over height.
        EXPECT_FLOAT_EQ(std::get<float>(uniform("u_ratio")), visible.height / visible.width);
    }
    // Switches between the top bar and game-ending values without a full shader reset: true brings
    // the discard size 0.008, false brings back the game-ending centre.
    drawing->setTopbarOverlayRoosterGLStatePos(true);
    EXPECT_FLOAT_EQ(std::get<float>(uniform("u_discardSize")), 0.008f);
    drawing->setTopbarOverlayRoosterGLStatePos(false);
    EXPECT_EQ(std::get<engine::Vec2>(uniform("u_pointH")), RoosterSkeleton::GAME_ENDING_CENTER);
    EXPECT_TRUE(dumpHas(drawing, "uniform u_pointH"));
}

}  // namespace
