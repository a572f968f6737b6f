/*
 * Connects other subsystems to the world by filling tables of callbacks (ServiceHooks,
 * FightLoaderHooks, ScreenOpeners and MapHooks) with lambdas that forward to the world's
 * singletons and scenes. The stored lambdas capture nothing and look their singleton up when they
 * are called, so installing them builds no bar, panel or overlay. The tutorial entries share the
 * one TutorialSystem overlay: a step is started with init, which clears the close callback, and
 * the callback is set afterwards. The older tutorial panel is also a single instance, which is
 * closed, refilled and then placed on the screen for each new text.
 */
#include "game/world/world_services.h"

#include <algorithm>

#include "engine/runtime/director.h"
#include "game/core/screens/screen_openers.h"
#include "game/core/services/service_hooks.h"
#include "game/fight/loader/fight_loader_hooks.h"
#include "game/world/campaign/campaign_scene.h"
#include "game/world/campaign/campaign_system.h"
#include "game/world/dungeons/dungeon_system.h"
#include "game/world/dungeons/dungeone_scene.h"
#include "game/world/map/map_hooks.h"
#include "game/world/map/top_bar.h"
#include "game/world/raid/raid_fight_scene_loader.h"
#include "game/world/raid/raid_leader_board_popup.h"
#include "game/world/raid/raid_system.h"
#include "game/world/tournaments/tournament_table_scene.h"
#include "game/world/tutorial/hint_button.h"
#include "game/world/tutorial/tutorial_panel.h"
#include "game/world/tutorial/tutorial_system.h"

namespace Galdora {

namespace {

// The older tutorial panel closed and filled for the text, to be placed on the screen; null
// without a panel or a screen.
TutorialPanel* openTutorialPanel(LayerExtension* screen, const std::string& key, int option = 1) {
    TutorialPanel* panel = TutorialPanel::getInstance();
    if (!panel || !screen) {
        return nullptr;
    }
    // The same panel serves one text after another, so whatever it still shows is closed before
    // init fills it again.
    panel->closeTutorialPanel();
    // A close callback of an earlier screen must not run for this one.
    panel->setCallBack(nullptr);
    // The panel comes back filled but not yet placed, which leaves the caller room to set a close
    // callback before placeOn.
    panel->init(key, nullptr, /*closeOnTap=*/true, /*nodeTakesTouch=*/false, option);
    return panel;
}

}  // namespace

void WorldServices::install() {
    // The hooks are plain assignments, so a later assignment to the same hook replaces the one
    // made here.
    ServiceHooks& hooks = ServiceHooks::get();
    hooks.purgeTopBar = [] { TopBar::purge(); };
    hooks.purgeTutorialPanel = [] { TutorialPanel::purge(); };
    // A bar that was never made has no warning to show; the next one checks when it is placed.
    hooks.checkChestInventoryFull = [] {
        if (TopBar::hasInstance()) {
            TopBar::getInstance()->checkIsChestInventoryFull();
        }
    };
    hooks.updateTopBar = [] {
        // A redraw is skipped while there is no bar. The height and back button hooks below go
        // through getInstance instead and check its result for null.
        if (TopBar::hasInstance()) {
            TopBar::getInstance()->updateUI();
        }
    };
    hooks.topBarBackgroundHeight = [] {
        TopBar* bar = TopBar::getInstance();
        // Without a bar the height is 0, a number the caller can use as it is, while the back
        // button hook below answers null.
        return bar ? bar->getBackgroundHeight() : 0.0f;
    };
    hooks.topBarBackButton = [] {
        TopBar* bar = TopBar::getInstance();
        return bar ? bar->getBackButtonClone() : nullptr;
    };
    hooks.initCampaignProgress = [](const rapidjson::Value& loginData) {
        CampaignSystem::getInstance()->initCampaignProgress(loginData);
    };
    hooks.purgeCampaign = [] { CampaignSystem::getInstance()->purge(); };
    hooks.setCurrentDungeonId = [](int dungeonId) {
        DungeonSystem::getInstance()->setCurrentId(dungeonId);
    };
    hooks.purgeDungeon = [] { DungeonSystem::getInstance()->purge(); };
    hooks.currentDungeonId = [] { return DungeonSystem::getInstance()->getCurrentId(); };
    hooks.updateDungeonUserData = [](const rapidjson::Value& data) {
        DungeonSystem::getInstance()->updateUserData(data);
    };
    hooks.raidBackgroundNumber = [] { return RaidSystem::getInstance()->getBackgroundTypeId(); };
    hooks.raidDefenseComboLimit = [] { return RaidSystem::getInstance()->getMaxCombo(); };
    // The status crosses this hook as a plain int, so the numbers of the dungeon status enum are
    // part of what the fight loader sees. Renumbering the enum changes the hook's answers.
    FightLoaderHooks::get().currentDungeonStatus = [] {
        return static_cast<int>(DungeonSystem::getInstance()->getCurrentDungeoneStatus());
    };

    ScreenOpeners& openers = ScreenOpeners::get();
    openers.topBar.set(
        [](LayerExtension* screen, bool showShopShortcuts, bool force, bool showXpBar) {
            if (TopBar* bar = TopBar::getInstance()) {
                // The outer two flags swap places: the opener takes the shop shortcuts first and
                // the experience bar last, changeParent the other way round. All three are bool,
                // so the compiler would not notice a mix-up.
                bar->changeParent(screen, showXpBar, force, showShopShortcuts);
            }
        });
    openers.topBarXpBar.set([](bool visible) {
        if (TopBar* bar = TopBar::getInstance()) {
            bar->setXpBarVisible(visible);
        }
    });
    openers.dungeonScene.set([] {
        if (engine::Scene* scene = DungeoneScene::createScene()) {
            engine::Director::getInstance()->pushScene(scene);
        }
    });
    openers.raidLeaderBoardPopup.set(
        [](LayerExtension* screen, const rapidjson::Value& data, int openAnimation) {
            // The popup needs a screen to be pushed on, so without one nothing is created.
            if (!screen) {
                return;
            }
            // The number is reduced to yes or no: 0 opens without the animation flag, any other
            // value, such as 1 or 2, sets it.
            if (auto* popup = RaidLeaderBoardPopup::create(data, screen, openAnimation != 0)) {
                screen->pushPopup(popup);
            }
        });
    openers.raidScene.set([] {
        if (engine::Scene* scene = RaidFightSceneLoader::createScene()) {
            engine::Director::getInstance()->pushScene(scene);
        }
    });
    openers.tournamentBracket.set([](LayerExtension* screen, const TournamentData& tournament) {
        if (!screen) {
            return;
        }
        if (auto* bracket = TournamentTableScene::create(tournament)) {
            screen->pushPopup(bracket);
        }
    });
    openers.campaignScene.set([](int unused) {
        if (engine::Scene* scene = CampaignScene::createScene(unused)) {
            engine::Director::getInstance()->pushScene(scene);
        }
    });

    // The town map's tutorial steps. Without an overlay (its pictures missing) a step ends at
    // once, so that the map never waits for a step that cannot show.
    MapHooks::get().startTutorialStep = [](int step, LayerExtension* screen,
                                           std::function<void(int)> onClose) {
        TutorialSystem* tutorial = TutorialSystem::getInstance();
        if (!tutorial) {
            if (onClose) {
                onClose(step);
            }
            return;
        }
        if (!tutorial->init(step, screen, {})) {
            return;
        }
        // This has to follow init, which clears the close callback; set earlier, onClose would be
        // lost. The list of lifted nodes is ignored because the map handed none to the step.
        tutorial->setTutorialCloseCallback(
            [onClose](TutorialSteps closed, const std::vector<NodeObjects>&) {
                if (onClose) {
                    onClose(closed);
                }
            });
    };

    // The tutorial for the screens of other subsystems.
    openers.hintButton.set([](engine::Node* parent, LayerExtension* screen, int step, int place) {
        HintButton::create(parent, screen, step, place);
    });
    openers.closeTutorialNow.set([] {
        if (TutorialSystem* tutorial = TutorialSystem::getInstance()) {
            tutorial->closeThisNow();
        }
    });
    openers.tutorialStep.set([](LayerExtension* screen, int step, engine::Node* node) {
        if (TutorialSystem* tutorial = TutorialSystem::getInstance()) {
            // A null node becomes an empty list rather than a list holding a null. This opener
            // sets no close callback, so its caller is not told when the step ends.
            std::vector<engine::Node*> nodes;
            if (node) {
                nodes.push_back(node);
            }
            tutorial->init(step, screen, nodes);
        }
    });
    // The classic fight's tutorial steps.
    hooks.startTutorialStep = [](int step, LayerExtension* screen,
                                 const std::vector<engine::Node*>& nodes) {
        TutorialSystem* tutorial = TutorialSystem::getInstance();
        // False covers both a missing overlay and a refused init. The caller sets its close
        // callback through the next hook, after this one, since init clears it.
        return tutorial != nullptr && tutorial->init(step, screen, nodes);
    };
    hooks.setTutorialCloseCallback = [](ServiceHooks::TutorialCloseCallback callback) {
        TutorialSystem* tutorial = TutorialSystem::getInstance();
        if (tutorial == nullptr) {
            return;
        }
        // An empty function has to be passed on as empty. Wrapped in the lambda below it would
        // look like a real callback, and calling it at the end of the step would throw
        // std::bad_function_call.
        if (!callback) {
            tutorial->setTutorialCloseCallback({});
            return;
        }
        tutorial->setTutorialCloseCallback(
            [callback](TutorialSteps step, const std::vector<NodeObjects>& lifted) {
                // The hook's callback takes plain nodes, so former parent, position and z-order
                // are dropped here. Nothing is put back on this path; the receiver gets the nodes
                // as the step left them and has to place them itself.
                std::vector<engine::Node*> nodes;
                for (const NodeObjects& object : lifted) {
                    nodes.push_back(object.getNode());
                }
                callback(step, nodes);
            });
    };
    // The lifted nodes go home before the screen hears of the end. Without an overlay (its
    // pictures missing) the step ends at once, so that the screen never waits for a step that
    // cannot show.
    openers.tutorialStepWithNodes.set([](LayerExtension* screen, int step,
                                         std::vector<engine::Node*> nodes,
                                         std::function<void(int)> onClose) {
        TutorialSystem* tutorial = TutorialSystem::getInstance();
        if (!tutorial) {
            if (onClose) {
                onClose(step);
            }
            return;
        }
        // std::remove shifts the real nodes forward in their order and erase cuts off the rest:
        // {a, null, b} becomes {a, b}.
        nodes.erase(std::remove(nodes.begin(), nodes.end(), nullptr), nodes.end());
        if (!tutorial->init(step, screen, nodes)) {
            return;
        }
        tutorial->setTutorialCloseCallback(
            [onClose](TutorialSteps closed, const std::vector<NodeObjects>& lifted) {
                // A node that had no former parent is just taken off the overlay; putBack's false
                // for it is ignored.
                for (const NodeObjects& object : lifted) {
                    object.putBack();
                }
                if (onClose) {
                    onClose(closed);
                }
            });
    });
    openers.tutorialOnChange.set([](std::function<void()> onChange) {
        if (TutorialSystem* tutorial = TutorialSystem::getInstance()) {
            // The change callback is kept for one call. tutorialChanged below runs and forgets it,
            // so a screen that wants to hear of the next change has to set it again.
            tutorial->setOnChangeCallback(std::move(onChange));
        }
    });
    openers.tutorialChanged.set([] {
        if (TutorialSystem* tutorial = TutorialSystem::getInstance()) {
            tutorial->callOnChangeCallback();
        }
    });
    openers.tutorialPanel.set([](LayerExtension* screen, std::string key) {
        if (TutorialPanel* panel = openTutorialPanel(screen, key)) {
            panel->placeOn(screen);
        }
    });
    openers.tutorialPanelWithOption.set([](LayerExtension* screen, std::string key, int option) {
        if (TutorialPanel* panel = openTutorialPanel(screen, key, option)) {
            panel->placeOn(screen);
        }
    });
    openers.tutorialPanelWithCallback.set(
        [](LayerExtension* screen, std::string key, std::function<void()> onClose) {
            if (TutorialPanel* panel = openTutorialPanel(screen, key)) {
                // The callback goes in after openTutorialPanel, which clears the old one, and
                // before the panel is placed on the screen.
                panel->setCallBack(std::move(onClose));
                panel->placeOn(screen);
            }
        });
    openers.closeTutorialPanel.set([] {
        // With no panel there is nothing to close, so getInstance is not called just for that.
        if (TutorialPanel::hasInstance()) {
            TutorialPanel* panel = TutorialPanel::getInstance();
            panel->closeTutorialPanel();
            // The callback is dropped after the close, so it cannot run when the panel is later
            // closed for another text.
            panel->setCallBack(nullptr);
        }
    });
    openers.tutorialPanelState.set([](int state) {
        if (TutorialPanel* panel = TutorialPanel::getInstance()) {
            panel->setTutorialState(state);
        }
    });
}

}  // namespace Galdora
