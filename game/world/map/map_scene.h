#pragma once

#include <cstdint>

#include "engine/base/ref_ptr.h"
#include "engine/events/event_listener.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "engine/ui/button.h"
#include "game/core/services/gd_label.h"
#include "game/social/layer_ex_global_chat.h"
#include "game/world/map/map_background.h"

namespace Galdora {

// The town hub: the map with its fourteen buildings, the resources bar, the left-edge buttons
// (settings, inbox, friends, live events) and the cover frame. Building touches open screens
// and popups, the buildings' badges and locks follow the player's state, a chain of popups
// greets the player after login and after each popup closes, the tutorial's map steps start
// here, and the back key asks before the game is left.
class MapScene : public LayerExGlobalChat {
  public:
    static constexpr const char* kSceneName = "MAP_SCENE";
    static constexpr const char* kExitPopupName = "exit_popup";
    static constexpr const char* kRatingCounterKey = "rating_counter";
    static constexpr const char* kMapMusic = "music/map.mp3";
    // Names of children that hold back some popups.
    static constexpr const char* kRatingPopupName = "RatingPopup";
    static constexpr const char* kInvitationCodePopupName = "InvCodePopup";
    static constexpr const char* kInvitationCodeDoneName = "InvCodeDonePopup";
    // Left-edge buttons, by tag.
    enum ButtonTag : int {
        SettingsButton = 1,
        InboxButton = 2,
        FriendsButton = 3,
        LiveOpsButton = 4
    };

    // A new scene named "MAP_SCENE" holding a new town map; null only when the scene itself
    // cannot be made (a map that cannot be made leaves the scene empty).
    static engine::Scene* createScene();
    // Null when the base, the map, a button or a badge cannot be made.
    static MapScene* create();

    // The map's building callback.
    void buildingTouched(unsigned type);
    // False, with the "needs a rooster" toast, for the arena and the gym without roosters.
    bool isValidTouch(unsigned type);
    void setAllBuildingsEnable(bool enabled);
    // Only this building enabled, and only its badge shown (the tutorial points at it).
    void setOneBuildingEnable(int type);
    // Every building but the coming-soon ones and those above the player's level.
    void setDefaultBuildingEnable();
    void setBuildingNotificationVisible(int type, bool visible);
    void setAllBuildingsNotificationVisible(bool visible);
    void updateBuildingNotifications();
    // Shows at most one popup of the chain, the first that applies.
    void updatePopups();
    void updateNewUnlockBuildingsNotification();
    void showNewUnlockBuildingsMessage(int type);

    bool isTrainingNotification() const;
    bool isQuestNotification() const;
    bool isSlotsNotification() const;
    bool isArsenalNotification() const;

    // The popup chain's steps; each is true when it pushed a popup.
    bool setRoosterLeaguePromotion();
    bool setUserLevelUpPopup();
    bool setServerMessages();
    bool SetNickName();
    bool setRatingPopup();
    bool showPiggyBankPopup();
    bool showSpecialOfferPopup();

    void updateOnClanJoinGlobalChatPopup() override;
    // The back key: closes the chat, or asks to leave on the second press within 2 s.
    void popThis() override;
    void refreshPopup() override;

    MapBackground* getMapBackground() const { return _map.get(); }
    engine::ui::Button* getButton(ButtonTag tag) const;
    engine::Sprite* getInboxBadge() const { return _inboxBadge; }
    engine::Sprite* getFriendsBadge() const { return _friendsBadge; }
    gdLabel* getLiveOpsLabel() const { return _liveOpsLabel; }

    void onEnter() override;
    void onExit() override;

    const char* getTypeName() const override { return "MapScene"; }

  protected:
    MapScene() = default;
    bool init() override;

  private:
    bool addCover();
    bool addButtons();
    bool createLiveOpsButton(const engine::Vec2& position);
    void addTestVersionMark();
    void applyTutorialHooks();
    void showLiveOpsCountdown();

    void tutorialCallback(int step);
    void campaignCallback();
    void tournamentCallback() {}
    void shopCallback();
    void setDailyLoginPanel();
    void settingsCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void inboxCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void friendCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void liveOpsButtonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void cancelExitCallback(engine::Ref* sender);
    void exitCallback(engine::Ref* sender);

    void customEventsCallbackV2(engine::EventCustom* event);

    engine::RefPtr<MapBackground> _map;
    engine::Sprite* _cover = nullptr;
    engine::Sprite* _inboxBadge = nullptr;
    engine::Sprite* _friendsBadge = nullptr;
    engine::ui::Button* _liveOpsButton = nullptr;
    gdLabel* _liveOpsLabel = nullptr;
    engine::RefPtr<engine::EventListenerCustom> _liveOpsListener;
    bool _levelUpAnimationPending = false;
    int64_t _lastBackPress = 0;
};

}  // namespace Galdora
