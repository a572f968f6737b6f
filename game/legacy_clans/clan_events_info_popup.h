#pragma once

#include <rapidjson/document.h>

#include <string>
#include <vector>

#include "engine/scene/sprite.h"
#include "game/core/screens/layer_extension.h"

namespace Galdora {

// The reward table of an older clan event by rank. It takes every touch that reaches it and
// closes on its close button or the back key.
class ClanEventsInfoPopup : public LayerExtension {
  public:
    static constexpr const char* kBackgroundFrame = "CA_MediumBackground.png";
    static constexpr const char* kTitleFrame = "CLANEVENTS_InfoTitle.png";
    static constexpr const char* kCloseFrame = "CA_CloseButton.png";
    static constexpr const char* kFieldFrame = "CLANEVENTS_InfoPopupField.png";
    static constexpr const char* kGemFrame = "QUEST_GemIcon.png";
    static constexpr const char* kGoldFrame = "QUEST_CoinIcon.png";
    static constexpr const char* kClanXpFrame = "QUEST_ClanXPIcon.png";

    // bands: arrays of five integers (first rank, last rank, clan experience, gold, gems); an
    // element that is not one is skipped. Null when a picture is missing.
    static ClanEventsInfoPopup* create(const rapidjson::Value& bands);

    void backCallback(engine::Ref* sender);
    // The rank labels of the rows, top to bottom.
    const std::vector<std::string>& getRowLabels() const { return _rowLabels; }

    const char* getTypeName() const override { return "ClanEventsInfoPopup"; }

  private:
    ClanEventsInfoPopup() = default;
    bool init(const rapidjson::Value& bands);
    // One row: the field, the rank label and the rewards that are above 0.
    bool addRow(const std::string& label, int clanXp, int gold, int gems, float y);

    engine::Sprite* _background = nullptr;  // child
    std::vector<std::string> _rowLabels;
};

}  // namespace Galdora
