#pragma once

#include <memory>
#include <vector>

#include "engine/ui/menu.h"
#include "game/roosters/rooster_data.h"

namespace Galdora {

class RoosterSkeleton;

// What the two public profiles share: their menu items, the roosters read from a reply, the
// browsing index and the rooster's drawing.
namespace ProfileParts {

// An item of the frame, its pressed picture tinted grey; null without the frame.
engine::ui::MenuItemSprite* makeItem(const char* frame, engine::ui::MenuItem::Callback callback);
// The roosters of a reply's array that read; none for anything but an array.
std::vector<std::unique_ptr<RoosterData>> readRoosters(const rapidjson::Value* roosters);
// index moved by step (+1 or -1) among count, wrapping around; an index out of range counts as 0.
int stepIndex(int index, int count, int step);
// At or above the game's highest rooster level (never without a level table).
bool isAtMaxLevel(int level);
// The rooster on the background at its middle, 30 lower, idling in its setup pose with its
// white stand; scale is the drawing's size factor. Null when it cannot be drawn.
RoosterSkeleton* drawRooster(engine::Node* background, RoosterData* rooster, float scale);
// The socket's idle watchdog restarted, as every browsing tap does.
void resetSocketWatchdog();

}  // namespace ProfileParts

}  // namespace Galdora
