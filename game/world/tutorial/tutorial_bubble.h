#pragma once

#include <string>

#include "engine/media/skeleton_animation.h"
#include "engine/scene/node.h"
#include "engine/scene/scale9_sprite.h"
#include "game/core/services/gd_label.h"

namespace Galdora {

// The text bubble and the guide character that both tutorial overlays show: a container at the
// horizontal centre of the screen holding the nine-slice bubble with its key-based label, and
// the guide skeleton beside it. The bubble opens at the bottom or the top of the screen and
// closes off its left edge; the guide rises into view and sinks below the screen. The nodes are
// children of the overlay that builds it, which outlives this helper's use of them.
class TutorialBubble {
  public:
    static constexpr const char* kSheet = "TutorialPanel";
    static constexpr const char* kSettingsSheet = "SettingsScene";
    static constexpr const char* kBubbleFrame = "TP_Popup.png";
    static constexpr const char* kGuideSkeleton = "Guide/skeleton.json";
    static constexpr const char* kGuideAtlas = "Guide/skeleton.atlas";
    static constexpr const char* kGuideAnimation = "animation";
    // Node names of the bubble and the guide, which wait off screen while closed.
    static constexpr const char* kBubbleName = "tutorial_bubble";
    static constexpr const char* kGuideName = "tutorial_guide";
    static constexpr int kContainerTag = 801;
    // Resting heights of the guide in the container.
    static constexpr float kGuideShownY = 114.83f;
    static constexpr float kGuideHiddenY = -130;
    static constexpr float kSlideSeconds = 0.2f;

    // Loads the two sheets and adds the container on overlay at zOrder; false when the bubble's
    // picture or the guide cannot be made.
    bool build(engine::Node* overlay, int zOrder);

    // The label shows the key's text; the bubble's height follows the label.
    void setText(const std::string& key);
    // Slides (or, not animated, moves) the bubble to its open place at the top or the bottom.
    void open(bool top, bool animated);
    // Slides the bubble off the left edge of the screen, at its height.
    void close(bool animated);
    // Puts the bubble below the screen at its open x, where it waits for a text.
    void waitBelow();
    void openGuide(bool animated);
    void closeGuide(bool animated);
    // The bubble and the guide away at once.
    void snapAway();

    bool isOpen() const { return _open; }
    bool isGuideOpen() const { return _guideOpen; }
    engine::Scale9Sprite* getBubble() const { return _bubble; }
    gdLabel* getLabel() const { return _label; }
    engine::SkeletonAnimation* getGuide() const { return _guide; }

  private:
    static void moveTo(engine::Node* node, const engine::Vec2& position, bool animated);

    engine::Scale9Sprite* _bubble = nullptr;
    gdLabel* _label = nullptr;
    engine::SkeletonAnimation* _guide = nullptr;
    bool _open = false;
    bool _guideOpen = false;
};

}  // namespace Galdora
