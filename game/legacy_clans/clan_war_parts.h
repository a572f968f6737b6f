#pragma once

#include "engine/base/geometry.h"
#include "engine/scene/node.h"
#include "engine/ui/bars.h"
#include "game/core/services/gd_label.h"
#include "game/legacy_clans/clan_war_entry.h"

namespace Galdora {

// Pieces the older clan war screens share.
namespace ClanWarParts {

inline constexpr const char* kSpinnerFrame = "LWait.png";

// The turning wait picture on parent at position, unless parent has a child of that tag.
void addSpinner(engine::Node* parent, const engine::Vec2& position, int zOrder, int tag);

// A war star bar of the frame: horizontal, growing from the midpoint (1, 0), empty; turned
// over when mirrored. Null when the picture is missing.
engine::ui::ProgressTimer* createStarBar(const char* frame, bool mirrored);

// The side's stars on its bar and label.
void showStars(engine::ui::ProgressTimer* bar, gdLabel* label, const ClanWarTotals& totals);

}  // namespace ClanWarParts

}  // namespace Galdora
