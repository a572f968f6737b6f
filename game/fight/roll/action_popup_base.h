#pragma once

#include "game/core/screens/layer_extension.h"
#include "game/fight/rules/fight_action.h"

namespace engine {
class Sprite;
}

namespace Galdora {

class FightScene;
class RoosterData;
class RoosterShopItem;

// The base of the action popups of both fights (the pattern popups and the online pattern
// challenge): it keeps the fight screen it acts for and that screen's fight variety, and claims
// no touches of its own.
class ActionPopupBase : public LayerExtension {
  public:
    // A new sprite for an action: the punch, shield and rage frames, or the icon of the
    // rooster's item in the weapon or consumable slot; none for an empty slot or another action.
    static engine::Sprite* getActionIcon(const RoosterData* rooster, FightAction action);
    // The item an action uses: the catalogue punch, or the rooster's item in the weapon or
    // consumable slot; none for an empty slot or another action.
    static const RoosterShopItem* actionItemOf(const RoosterData* rooster, FightAction action);

    // The initialiser of the action popups. The scene may be null; the variety is kept only
    // with a scene.
    virtual bool initWithScene(FightScene* scene, int fightVariety);

    FightScene* getFightScene() const { return _fightScene; }
    int getFightVariety() const { return _fightVariety; }

    const char* getTypeName() const override { return "ActionPopupBase"; }

  protected:
    ActionPopupBase() = default;

  private:
    // Not owned: the popup lives on top of its scene.
    FightScene* _fightScene = nullptr;
    int _fightVariety = 0;
};

}  // namespace Galdora
