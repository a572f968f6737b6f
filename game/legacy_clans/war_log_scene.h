#pragma once

#include <cstdint>

#include "engine/scene/scene.h"
#include "game/core/ui/popup_panel.h"
#include "game/legacy_clans/clan_war_parts.h"
#include "game/legacy_clans/i_clan_info_panel.h"
#include "game/legacy_clans/war_log_table.h"

namespace Galdora {

// The older clan's war log: fetches the clan's past wars with "clan_log" each time it enters
// the stage and lists them; a row's information button opens the war's result popup. A failed
// fetch is tried again 2 s later, at most kMaxFailures times in a row; then the log shows as
// empty and asks no more until it is opened again.
class WarLogScene : public PopupPanel {
  public:
    static constexpr const char* kApiName = "clan_log";
    static constexpr const char* kSpinnerFrame = ClanWarParts::kSpinnerFrame;
    static constexpr const char* kCloseSound = "NewUI/NU_CloseButtonSFX";
    static constexpr int kSpinnerTag = 10;
    static constexpr int kSpinnerZOrder = 10;
    static constexpr int kRemovedTag = 101;
    static constexpr float kRetrySeconds = 2;
    static constexpr int kMaxFailures = 5;

    // The panel of the clan's log, opened from its information panel (none for a log of its
    // own); null when a picture is missing.
    static WarLogScene* create(int64_t clanId, IClanInfoPanel* parent);
    // A scene holding the log of a clan, without information panel.
    static engine::Scene* createScene(int64_t clanId);

    void startFetchingWars();
    void fetchWars();
    // Clears the fetching flag and removes the spinner.
    void fetchWarsComplete();
    // Opens the result popup of the entry the sender carries.
    void viewCallback(engine::Ref* sender);
    void closeCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type) override;
    // Removes the sender from its parent.
    void removeSenderFromParent(engine::Ref* sender);

    WarLogTable* getTable() const { return _table; }
    IClanInfoPanel* getParentPanel() const { return _parent; }

    void onEnter() override;
    void update(float dt) override;
    void sendRequestSuccedded(const std::string& apiName, const rapidjson::Value& reply) override;
    void sendRequestFailed(const std::string& apiName, FetchFailCause cause,
                           const rapidjson::Value& reply) override;

    const char* getTypeName() const override { return "WarLogScene"; }

  private:
    WarLogScene() = default;
    bool init(int64_t clanId, IClanInfoPanel* parent);
    void showEntries(std::vector<engine::RefPtr<WarLogEntry>> entries);

    int64_t _clanId = 0;
    WarLogTable* _table = nullptr;      // child of the frame
    IClanInfoPanel* _parent = nullptr;  // the panel this log is pushed on; may be none
    bool _fetching = false;
    bool _fetched = false;
    int _failures = 0;
    // Seconds left before a failed fetch is tried again.
    float _retryIn = 0;
};

}  // namespace Galdora
