#pragma once

#include <functional>
#include <string>

#include "engine/base/color.h"
#include "engine/media/skeleton_animation.h"
#include "engine/scene/node.h"
#include "engine/scene/sprite.h"
#include "game/core/services/gd_label.h"
#include "game/roosters/rooster_data.h"

namespace Galdora {

// Which way a rooster faces. The race skeletons face right: the player's side shows them as
// they are, the opponent's side mirrored.
enum class RoosterDirection : int { PlayerSide = 0, OpponentSide = 1 };

// The drawing of one rooster record wherever a rooster is shown: its race skeleton dressed
// with the record's body parts (attachments and tints) and armour (attachment overrides), and
// the fight's extras around it: stands and stage, attack or defence glow, a level label, the
// cut-off shader, attack and impact events, and the rage hit effect.
//
// While on screen the node is bound to its record, so every change of the record's items or
// body parts redraws it with no other call; a record that goes leaves the node drawing what it
// drew. The record is not owned.
class RoosterSkeleton : public engine::Node, public RoosterDrawing {
  public:
    static constexpr const char* kPictureFolder = "roosters/";
    static constexpr const char* kPictureExtension = ".pvr.ccz";
    static constexpr const char* kIdleAnimation = "Idle";
    // Shared centres of the cut-off shader in normalised screen coordinates; (20, 20) until set.
    static engine::Vec2 TOPBAR_OVERLAY_CENTER;
    static engine::Vec2 GAME_ENDING_CENTER;
    static engine::Vec2 LEVELUP_CENTER;

    // Null without a record or without skeleton data for its race.
    static RoosterSkeleton* create(RoosterData* rooster);

    ~RoosterSkeleton() override;

    // Draws another record (none: nothing is drawn): the race skeleton is made again. False
    // when that fails.
    bool changeRoosterData(RoosterData* rooster);
    RoosterData* getRoosterData() const { return _rooster; }
    // A new skeleton node of the record's race playing "Idle"; false without skeleton data.
    bool initDefaultSkeletonForRace();
    engine::SkeletonAnimation* getSkeleton() const { return _skeleton; }

    // The setup pose dressed with the record's body parts and armour.
    void refreshPresentation();
    void resetSkeleton();
    void updateBodyParts();
    void updateAssignedItems();

    // The race's size at factor 1 (0.24, smaller for race 2 and larger for race 3); the stands
    // keep their own size. With stage, the stage is stretched behind the rooster.
    void setScale(float factor, bool stage);
    using Node::setScale;

    // Play on the skeleton with the attack events handled; null without a skeleton or without
    // such an animation.
    engine::TrackEntry* setAnimation(int track, const std::string& name, bool loop);
    engine::TrackEntry* addAnimation(int track, const std::string& name, bool loop);
    // Called with the value of each "impact" event of the animations played here.
    void setImpactCallback(std::function<void(int)> callback) {
        _impactCallback = std::move(callback);
    }
    // The attack events of a played animation: "reload" redraws, "impact" calls the impact
    // callback, "attNN" swaps a slot's attachment.
    void attackAnimationEvent(engine::TrackEntry* entry, const engine::SkeletonEvent& event);
    void setDirection(RoosterDirection direction);

    // Fight extras. scaleX above 1 stretches the stands; side true puts them to the right.
    void toggleStandAnimation(bool showStands, bool showStage, const engine::Color3B& color,
                              float scaleX, bool side);
    void toggleGlow(bool show, bool attack);
    void toggleLevelLabel(bool show);
    void showRageHitEffect(const engine::Vec2& point);

    // The cut-off shader around the level-up, top-bar or game-ending centre.
    void resetGLShader(bool topBar, bool levelUp);
    // Switches an installed shader between the top-bar and the game-ending centre.
    void setTopbarOverlayRoosterGLStatePos(bool topBar);
    // Centres from screen points; the top-bar one is taken only once.
    static void setTopbarOverlayCenter(const engine::Vec2& point);
    static void setEndGameCenter(const engine::Vec2& point);
    static void setLevelupCenter(const engine::Vec2& point);
    // The centres back to (20, 20) (tests).
    static void resetCenters();

    engine::SkeletonAnimation* getBackStand() const { return _backStand; }
    engine::SkeletonAnimation* getFrontStand() const { return _frontStand; }
    engine::SkeletonAnimation* getStage() const { return _stage; }
    engine::Sprite* getGlowBack() const { return _glowBack; }
    engine::Sprite* getGlowFront() const { return _glowFront; }
    gdLabel* getLevelLabel() const { return _levelLabel; }
    int getRageCounter() const { return _rageCounter; }

    // Set by the fight to the equipped weapon's attack animation number.
    int attackNumber = 0;

    void onEnter() override;
    void onExit() override;
    void onRoosterDataChanged() override { refreshPresentation(); }
    void onRoosterDataDestroyed() override;

    const char* getTypeName() const override { return "RoosterSkeleton"; }

  private:
    RoosterSkeleton() = default;
    bool init(RoosterData* rooster);
    void bind();
    void unbind();
    engine::TrackEntry* listenTo(engine::TrackEntry* entry);
    void applyAttackEvent(const std::string& name, const std::string& value);
    // The stands, stage, glow and label keep their own size whatever the node's scale.
    float inverseScale() const;
    void installShaderCenter(engine::GLProgramState* state, bool topBar, bool levelUp) const;

    RoosterData* _rooster = nullptr;
    bool _bound = false;
    // Children, or null.
    engine::SkeletonAnimation* _skeleton = nullptr;
    engine::SkeletonAnimation* _backStand = nullptr;
    engine::SkeletonAnimation* _frontStand = nullptr;
    engine::SkeletonAnimation* _stage = nullptr;
    engine::Sprite* _glowBack = nullptr;
    engine::Sprite* _glowFront = nullptr;
    gdLabel* _levelLabel = nullptr;
    std::function<void(int)> _impactCallback;
    int _rageCounter = 1;
};

}  // namespace Galdora
