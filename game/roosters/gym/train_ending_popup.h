#pragma once

#include <rapidjson/document.h>

#include <string>
#include <vector>

#include "engine/base/color.h"
#include "engine/scene/scale9_sprite.h"
#include "engine/scene/sprite.h"
#include "game/core/screens/layer_extension.h"

namespace Galdora {

// The end of a pattern-training run: how many patterns were played, how many perfect, good
// and bad, the longest combo, and a grade letter from A+ to C that drops onto the panel. A
// touch leaves the training scene.
class TrainEndingPopup : public LayerExtension {
  public:
    // The name of the "tap to continue" label below the frame.
    static constexpr const char* kContinueName = "tapToContinue";

    struct Grade {
        const char* text;
        engine::Color3B colour;
    };

    // The commit reply (kept for the caller, not read), the perfect, good and bad counts and the
    // longest combo. Null when a picture is missing or results has not three entries.
    static TrainEndingPopup* create(const rapidjson::Value& reply, const std::vector<int>& results,
                                    int longestCombo);

    // The sum of the non-negative entries among the first three.
    static int getTotalPatternCount(const std::vector<int>& results);
    // By the share of perfect patterns: A+ at 100 %, A from 70, B+ from 50, B from 30, else C.
    static Grade getFinalGradeText(float perfect, float total);
    // One row on the frame: the key's text and the value, at an opacity.
    engine::Sprite* createInfoRecord(const std::string& key, int value,
                                     const engine::Vec2& position, int opacity);
    // Shakes the popup when the grade has landed.
    void onGradeFallingEnd();

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;

    engine::Scale9Sprite* getFrame() const { return _frame; }
    const engine::Color3B& getGradeColour() const { return _gradeColour; }

    const char* getTypeName() const override { return "TrainEndingPopup"; }

  private:
    TrainEndingPopup() = default;
    virtual bool init(const std::vector<int>& results, int longestCombo);

    engine::Sprite* _content = nullptr;
    engine::Scale9Sprite* _frame = nullptr;
    engine::Size _frameSize;
    engine::Color3B _gradeColour;
};

}  // namespace Galdora
