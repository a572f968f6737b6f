#pragma once

#include <rapidjson/document.h>

#include <optional>

#include "engine/base/ref_ptr.h"
#include "engine/events/event_listener.h"
#include "engine/scene/node.h"
#include "engine/scene/sprite.h"
#include "game/core/screens/layer_extension.h"
#include "game/roosters/rooster_body_parts_data.h"

namespace Galdora {

class RoosterSkeleton;
class RoosterStatNode;

enum class LevelupType : int { User = 0, Rooster = 1 };

// Congratulates the player on a new level: the player's own (after login) or the current
// rooster's after a fight, with its new stats and rewards. Any touch closes it while it is
// visible; hidden, it lets touches through so that the fight ending popup keeps it for later.
class LevelupPopup : public LayerExtension {
  public:
    static constexpr const char* kSound = "NewUI/NU_Levelup";
    static constexpr const char* kRendererRecreatedEvent = "event_renderer_recreated";

    // The user form, or the rooster form of the current rooster without stats or rewards. Null
    // when a picture is missing or (rooster form) there is no current rooster.
    static LevelupPopup* create(LevelupType type);
    // The rooster form from a fight commit reply: its "stats", "train" and the rewards of
    // "playerLevelInfo" and "roosterLevelInfo".
    static LevelupPopup* create(const rapidjson::Value& reply);

    // The reward row: experience, gold and durability.
    void setRoosterLevelupRewards(int gold, int xp, int unused, int durability);
    static engine::Vec2 getRoosterPosition(Race race);
    void resetGLShader();

    LevelupType getType() const { return _type; }
    RoosterSkeleton* getSkeleton() const { return _skeleton; }
    RoosterStatNode* getStatNode() const { return _statNode; }
    engine::Node* getRewardsNode() const { return _rewards; }

    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;

    const char* getTypeName() const override { return "LevelupPopup"; }

  private:
    LevelupPopup() = default;
    bool init(LevelupType type);
    bool initWithReply(const rapidjson::Value& reply);
    bool buildUser(engine::Sprite* background);
    bool buildRooster(engine::Sprite* background);
    // Entries without a number are left out.
    void showRewards(std::optional<int> gold, std::optional<int> xp, int durability);

    LevelupType _type = LevelupType::User;
    RoosterSkeleton* _skeleton = nullptr;  // in the holder
    RoosterStatNode* _statNode = nullptr;  // on the background
    engine::Node* _rewards = nullptr;      // on the background
    engine::RefPtr<engine::EventListenerCustom> _rendererListener;
};

}  // namespace Galdora
