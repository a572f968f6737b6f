/*
 * Flattens one land's level nodes and dots into a single ordered list, then colours, fades in and
 * travels along that list. init has to run first, because the other steps read the scene pointer
 * and node lists it stores. An arrival is a chain of callbacks: the marker is stored, the nodes
 * are dimmed, each node's scaling starts the next, and the marker appears last. The scene's
 * inputBlocked flag is shared state: a marker move or fade-out sets it, and the end of a move or
 * of the arrival chain clears it.
 */
#include "game/world/campaign/campaign_world.h"

#include "engine/actions/composite_actions.h"
#include "engine/actions/instant_actions.h"
#include "engine/actions/interval_actions.h"
#include "game/world/campaign/campaign_scene.h"
#include "game/world/campaign/campaign_system.h"

namespace Galdora {

namespace {

// Callers index entries 0 to 2 (world, district, level index) without further checks, so any other
// length has to be turned away first.
bool isFullPosition(const std::vector<int>& position) {
    return position.size() == 3;
}

}  // namespace

void CampaignWorld::init(int world, int district, CampaignScene* scene) {
    _world = world;
    _district = district;
    _scene = scene;
    // Null entries stay in _levelNodes, so its index remains the level index that moveTaw looks
    // up; _nodes leaves them out and can be walked without null checks.
    _levelNodes = scene->getLandLevelNodes(world, district);
    const auto dots = scene->getLandDotNodes(world, district);
    _nodes.clear();
    for (size_t level = 0; level < _levelNodes.size(); ++level) {
        if (_levelNodes[level]) {
            _nodes.push_back(_levelNodes[level]);
        }
        // There may be fewer dot lists than levels. The dots of a null level are still added.
        if (level < dots.size()) {
            for (engine::Node* dot : dots[level]) {
                if (dot) {
                    _nodes.push_back(dot);
                }
            }
        }
    }
}

int CampaignWorld::getTawDirection() const {
    engine::Node* first = nullptr;
    engine::Node* last = nullptr;
    for (engine::Node* node : _levelNodes) {
        if (node) {
            first = first ? first : node;
            last = node;
        }
    }
    if (!first) {
        return 0;
    }
    // With a single level node, first and last are the same, so the result is 1.
    return first->getPositionX() > last->getPositionX() ? -1 : 1;
}

void CampaignWorld::setTaw(engine::Node* marker) {
    _marker = marker;
    if (_marker) {
        _marker->setScale(static_cast<float>(getTawDirection()), 1);
    }
}

void CampaignWorld::shipArrivedToDistrict(engine::Node* marker) {
    // The marker has to be stored before the fade starts, because fadeInMarker reads it at the end
    // of the chain, which comes at once when the land has no nodes.
    setTaw(marker);
    startFadeInLevels();
}

void CampaignWorld::tagTouchAreas() {
    const CampaignSystem* campaign = CampaignSystem::getInstance();
    int count = 0;
    for (engine::Node* node : _nodes) {
        if (node->getTag() != CampaignScene::kLevelTag) {
            continue;
        }
        ++count;
        engine::Node* area = node->getChildByName(CampaignScene::kTouchAreaName);
        // count is one ahead of the zero-based index: the third level node is looked up as index
        // 2.
        const CampaignBaseData* level = campaign->getLevelDataByIndex(_world, _district, count - 1);
        // Only areas still carrying the placeholder tag are changed, so the repeated calls from
        // updateMap and startFadeInLevels keep ids already set.
        if (area && level && area->getTag() == kUntaggedTouchArea) {
            area->setTag(level->getId());
        }
    }
}

void CampaignWorld::updateMap() {
    const std::vector<int>& position = CampaignSystem::getInstance()->getPosition();
    if (!isFullPosition(position)) {
        return;
    }
    tagTouchAreas();
    const bool currentLand = position[0] == _world && position[1] == _district;
    int levels = 0;
    bool ahead = false;
    // With the player at level index 1 of this land, level 0, its dots and level 1 get the open
    // colour, while the dots after level 1 and everything from level 2 on get the ahead colour. In
    // a land the player is not in, ahead stays false and all nodes look open.
    for (engine::Node* node : _nodes) {
        node->setVisible(true);
        if (node->getTag() == CampaignScene::kLevelTag) {
            ++levels;
            // Every node up to and including the current level is open; its dots are ahead.
            ahead = currentLand && levels - 1 > position[2];
        } else if (currentLand && levels - 1 >= position[2]) {
            ahead = true;
        }
        node->setColor(ahead ? kAheadColor : kOpenColor);
    }
}

void CampaignWorld::startFadeInLevels() {
    // fadeInNext increments before it reads, so -1 makes node 0 the first.
    _fadeIndex = -1;
    tagTouchAreas();
    for (engine::Node* node : _nodes) {
        node->setColor(kAheadColor);
    }
    fadeInNext();
}

void CampaignWorld::fadeInNext() {
    ++_fadeIndex;
    // Past the last node, or at once for an empty list, the marker takes its turn.
    if (_fadeIndex >= static_cast<int>(_nodes.size())) {
        fadeInMarker();
        return;
    }
    engine::Node* node = _nodes[static_cast<size_t>(_fadeIndex)];
    node->setVisible(true);
    node->setScale(0);
    // The land lives as long as its screen, which owns the map and so every node's actions.
    node->runAction(engine::Sequence::create(engine::ScaleTo::create(kNodeFadeSeconds, 1),
                                             engine::CallFunc::create([this] { fadeInNext(); })));
}

void CampaignWorld::fadeInMarker() {
    CampaignScene* scene = _scene;
    // No action will run in this case, so the flag is cleared here; otherwise input blocked before
    // the arrival would stay blocked.
    if (!_marker || _levelNodes.empty() || !_levelNodes.front()) {
        scene->inputBlocked = false;
        return;
    }
    _marker->setPosition(scene->containerPositionOf(_levelNodes.front()));
    _marker->setVisible(true);
    _marker->setScale(0);
    // Scaling to 0 discarded the facing set by setTaw, so the x scale grows back to the signed
    // direction.
    _marker->runAction(engine::Sequence::create(
        engine::ScaleTo::create(kMarkerFadeSeconds, static_cast<float>(getTawDirection()), 1),
        engine::CallFunc::create([scene] { scene->inputBlocked = false; })));
}

void CampaignWorld::moveTaw(const std::vector<int>& position, bool delayed) {
    // All checks come before input is blocked, because after an early return no callback would
    // unblock it.
    if (!isFullPosition(position) || position[2] < 0 ||
        position[2] >= static_cast<int>(_levelNodes.size()) ||
        !_levelNodes[static_cast<size_t>(position[2])] || !_marker) {
        return;
    }
    // The colours follow the campaign system's own position, not the position argument.
    updateMap();
    CampaignScene* scene = _scene;
    scene->inputBlocked = true;
    auto* move = engine::MoveTo::create(
        kMarkerMoveSeconds,
        scene->containerPositionOf(_levelNodes[static_cast<size_t>(position[2])]));
    auto* done = engine::CallFunc::create([scene] { scene->inputBlocked = false; });
    _marker->runAction(delayed ? engine::Sequence::create(
                                     engine::DelayTime::create(kMarkerWaitSeconds), move, done)
                               : engine::Sequence::create(move, done));
}

void CampaignWorld::fadeOutTaw() {
    CampaignScene* scene = _scene;
    scene->inputBlocked = true;
    if (!_marker) {
        scene->moveShip(CampaignSystem::getInstance()->getPosition());
        return;
    }
    // Input stays blocked when the ship is sent on. The position is read inside the callback, so a
    // change made during the fade still counts.
    _marker->runAction(
        engine::Sequence::create(engine::ScaleTo::create(kNodeFadeSeconds, 0),
                                 engine::Hide::create(), engine::CallFunc::create([scene] {
                                     scene->moveShip(CampaignSystem::getInstance()->getPosition());
                                 })));
}

}  // namespace Galdora
