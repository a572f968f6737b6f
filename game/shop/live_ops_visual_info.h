#pragma once

#include <functional>

#include "engine/base/ref_ptr.h"
#include "engine/events/event_listener.h"
#include "engine/scene/node.h"
#include "engine/scene/sprite.h"
#include "game/core/services/gd_label.h"
#include "game/shop/live_ops_system.h"

namespace Galdora {

// The timer badge a shop screen shows while a live event of one type runs: the event's value
// as a percent and the time left, counted down on the event's ticks. When the event is over it
// calls its owner's callback and removes itself. Its content size is its background's.
class LiveOpsVisualInfo : public engine::Node {
  public:
    static constexpr const char* kSheet = "ShopScene";
    static constexpr const char* kBackgroundFrame = "SHOP_TimerBg.png";
    static constexpr const char* kPercentKey = "LIVE_OPS_REMIANED_PERCENT";

    // Null while LiveOpsSystem holds no record of the type, or when the background frame is
    // missing.
    static LiveOpsVisualInfo* create(LiveOpsType type, std::function<void()> onFinished = nullptr);

    void onEnter() override;
    void onExit() override;

    LiveOpsType getType() const { return _type; }
    gdLabel* getPercentLabel() const { return _percentLabel; }
    gdLabel* getTimeLabel() const { return _timeLabel; }

    const char* getTypeName() const override { return "LiveOpsVisualInfo"; }

  private:
    LiveOpsVisualInfo() = default;
    bool init(LiveOpsType type, std::function<void()> onFinished);

    // A "live_ops_event" of the badge's type: the new time left, or the end of the badge.
    void onLiveOpsEvent(engine::EventCustom* event);

    LiveOpsType _type = LiveOpsType::None;
    std::function<void()> _onFinished;
    gdLabel* _percentLabel = nullptr;  // child
    gdLabel* _timeLabel = nullptr;     // child
    engine::RefPtr<engine::EventListenerCustom> _listener;
};

}  // namespace Galdora
