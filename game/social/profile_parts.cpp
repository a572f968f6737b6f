/*
 * Small helpers for profile screens: menu buttons, reading and stepping through a rooster list,
 * drawing a rooster and resetting the socket's watchdog. They keep no state of their own, and what
 * they create is handed to the caller or attached to the given node.
 */
#include "game/social/profile_parts.h"

#include <rapidjson/document.h>

#include "engine/scene/sprite.h"
#include "game/core/services/socket_connection.h"
#include "game/roosters/drawing/rooster_skeleton.h"
#include "game/roosters/rooster_system.h"

namespace Galdora::ProfileParts {

namespace {

const engine::Color3B kProfilePartsPressedTint(160, 160, 160);
constexpr float kSkeletonDrop = 30;
constexpr int kSkeletonZOrder = 5;
constexpr float kIdleStep = 0.1f;

}  // namespace

engine::ui::MenuItemSprite* makeItem(const char* frame, engine::ui::MenuItem::Callback callback) {
    engine::Sprite* normal = engine::Sprite::createWithSpriteFrameName(frame);
    // Each state needs its own sprite, since the tint would otherwise darken the normal one too.
    engine::Sprite* pressed = engine::Sprite::createWithSpriteFrameName(frame);
    if (!normal || !pressed) {
        return nullptr;
    }
    pressed->setColor(kProfilePartsPressedTint);
    return engine::ui::MenuItemSprite::create(normal, pressed, std::move(callback));
}

std::vector<std::unique_ptr<RoosterData>> readRoosters(const rapidjson::Value* roosters) {
    std::vector<std::unique_ptr<RoosterData>> result;
    if (roosters && roosters->IsArray()) {
        for (const rapidjson::Value& item : roosters->GetArray()) {
            auto rooster = std::make_unique<RoosterData>();
            // An entry that fails to parse is dropped, so positions in the result can differ from
            // those in the reply.
            if (rooster->initWithJson(item)) {
                result.push_back(std::move(rooster));
            }
        }
    }
    return result;
}

int stepIndex(int index, int count, int step) {
    if (count <= 0) {
        return 0;
    }
    const int from = index >= 0 && index < count ? index : 0;
    // The remainder keeps the step within one round and adding count keeps the sum from going
    // negative: from 0 of 5, a step of -1 gives (0 - 1 + 5) % 5 = 4.
    return (from + step % count + count) % count;
}

bool isAtMaxLevel(int level) {
    const int maxLevel = RoosterSystem::getInstance()->getMaxLevel();
    // A maximum of 0 or less counts as unknown, and then no level is at the maximum.
    return maxLevel > 0 && level >= maxLevel;
}

RoosterSkeleton* drawRooster(engine::Node* background, RoosterData* rooster, float scale) {
    RoosterSkeleton* skeleton = RoosterSkeleton::create(rooster);
    if (!skeleton) {
        return nullptr;
    }
    const engine::Size size = background->getContentSize();
    skeleton->setPosition(engine::Vec2(size.width / 2, size.height / 2 - kSkeletonDrop));
    skeleton->refreshPresentation();
    skeleton->setDirection(RoosterDirection::PlayerSide);
    skeleton->setAnimation(0, RoosterSkeleton::kIdleAnimation, true);
    if (engine::SkeletonAnimation* animation = skeleton->getSkeleton()) {
        // Moves the idle animation on by 0.1 before the skeleton is attached to the background.
        animation->update(kIdleStep);
    }
    skeleton->toggleStandAnimation(true, false, engine::Color3B::WHITE, 1, false);
    skeleton->setScale(scale, false);
    background->addChild(skeleton, kSkeletonZOrder);
    return skeleton;
}

void resetSocketWatchdog() {
    if (SocketConnection* socket = SocketConnection::get()) {
        socket->resetWatchdogTimer();
    }
}

}  // namespace Galdora::ProfileParts
