#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/base/geometry.h"
#include "game/core/services/user_system.h"

namespace Galdora {

// How a tutorial step behaves (the step object TutorialSystem builds for it).
enum class TutorialKind : int {
    // Texts only; the tap after the last text ends the step.
    TextsOnly = 1,
    // Texts, then the nodes are lifted with the last text; the step waits for a node's own touch.
    TextsThenWaitForNode = 2,
    // Nodes lifted at once; the step waits for a node's own touch.
    WaitForNode = 3,
    // Texts, then the nodes are lifted with the last text; the next tap ends the step.
    TextsThenTapToEnd = 4,
    // Nodes lifted at once; a tap outside them ends the step.
    NodesTapToEnd = 5,
};

// Where the pointing hand stands: x from the left of the visible area, y = the visible height
// times heightShare plus yOffset, from its bottom.
struct TutorialHandPlace {
    float x = 0;
    float heightShare = 0;
    float yOffset = 0;

    engine::Vec2 pointIn(float visibleHeight) const {
        return {x, visibleHeight * heightShare + yOffset};
    }
};

// One numbered step: who starts it, how it behaves and what it shows.
struct TutorialStepRow {
    TutorialSteps step = 0;
    // The type name of the screen that starts it; empty when no screen does.
    const char* startedBy = "";
    TutorialKind kind = TutorialKind::TextsOnly;
    // The guide character is shown.
    bool guide = false;
    // The nodes are lifted where they are, without remembering their parent.
    bool keepInPlace = false;
    // Localization keys, one per tap.
    std::vector<std::string> texts;
    std::optional<TutorialHandPlace> hand;
    // The analytics event sent when the step starts; empty for none.
    const char* analyticsEvent = "";
    // What the starting screen lifts, and what follows the step (for people reading the road).
    const char* lifts = "";
    const char* then = "";
};

// Every step of the tutorial in one table: 1 to 32 the first-run tutorial, 34 to 44 the hints.
class TutorialStepsTable {
  public:
    static constexpr TutorialSteps kFirstStep = 1;
    static constexpr TutorialSteps kBarracksStep = 2;
    static constexpr TutorialSteps kBackToMapStep = 4;
    static constexpr TutorialSteps kCampaignHintStep = 37;
    static constexpr TutorialSteps kFirstHintStep = 34;
    static constexpr TutorialSteps kLastHintStep = 44;
    // The key of step 37, formatted with the campaign's hint stage.
    static constexpr const char* kCampaignHintFormat = "HINT_CAMPAIGN_%d";
    // The name of the have-an-account button the tutorial adds at step 1.
    static constexpr const char* kHaveAccountButtonName = "tutorial_have_account";

    static const std::vector<TutorialStepRow>& rows();
    // The row of the step; null for a number that is no step.
    static const TutorialStepRow* find(TutorialSteps step);
};

}  // namespace Galdora
