#include "gallery/gallery.h"
#include "game/world/map/top_bar.h"
#include "game/world/tutorial/hint_button.h"
#include "game/world/tutorial/tutorial_panel.h"
#include "game/world/tutorial/tutorial_system.h"

namespace {

using Galdora::TutorialPanel;
using Galdora::TutorialSystem;
using gallery::GallerySession;

// The case's own overlay and resources bar: those of an earlier case hold frames of its
// session.
TutorialSystem* freshTutorial() {
    TutorialSystem::destroyInstance();
    return TutorialSystem::getInstance();
}

// The case's own older panel, for the same reason.
TutorialPanel* freshPanel() {
    TutorialPanel::purge();
    return TutorialPanel::getInstance();
}

// The gallery's plain screen with the resources bar on it; null when either cannot be made.
Galdora::LayerExtension* screenWithBar(GallerySession& s) {
    Galdora::TopBar::purge();
    Galdora::LayerExtension* screen = s.screen();
    Galdora::TopBar* bar = Galdora::TopBar::getInstance();
    if (!screen || !bar) {
        return nullptr;
    }
    bar->changeParent(screen, /*showXpBar=*/true, /*force=*/true, /*showShopShortcuts=*/false);
    return screen;
}

const bool worldTutorialRegistered = gallery::registerCases({
    // A text step with the guide over a screen: the first text of the first-run road.
    {"world/tutorial_text_step",
     [](GallerySession& s) -> engine::Node* {
         Galdora::LayerExtension* screen = screenWithBar(s);
         TutorialSystem* tutorial = freshTutorial();
         if (!screen || !tutorial || !tutorial->init(2, screen)) {
             return nullptr;
         }
         return tutorial;
     },
     {},
     40},
    // A step that lifts a node: the resources bar's back button copied above the overlay, the
    // hand turned towards it; the bubble waits off screen.
    {"world/tutorial_lifted_node",
     [](GallerySession& s) -> engine::Node* {
         Galdora::LayerExtension* screen = screenWithBar(s);
         TutorialSystem* tutorial = freshTutorial();
         if (!screen || !tutorial) {
             return nullptr;
         }
         engine::ui::Button* back = Galdora::TopBar::getInstance()->getBackButtonClone();
         if (!back || !tutorial->init(4, screen, {back})) {
             return nullptr;
         }
         return tutorial;
     },
     {Galdora::TutorialBubble::kBubbleName},
     40},
    // The older panel's first-visit explanation: the bubble at the bottom with the guide.
    {"world/tutorial_panel",
     [](GallerySession& s) -> engine::Node* {
         Galdora::LayerExtension* screen = screenWithBar(s);
         TutorialPanel* panel = freshPanel();
         if (!screen || !panel) {
             return nullptr;
         }
         panel->init("TUT_SECRET_SHOP_01", nullptr, /*closeOnTap=*/true,
                     /*nodeTakesTouch=*/false, 1);
         panel->placeOn(screen);
         return panel;
     },
     {},
     40},
    // The older panel pointing at a node of the screen: the bubble at the top, the resources
    // bar's back button lifted above the dim layer.
    {"world/tutorial_panel_lifted_node",
     [](GallerySession& s) -> engine::Node* {
         Galdora::LayerExtension* screen = screenWithBar(s);
         TutorialPanel* panel = freshPanel();
         engine::ui::Button* back =
             screen ? Galdora::TopBar::getInstance()->getBackButtonClone() : nullptr;
         if (!back || !panel) {
             return nullptr;
         }
         screen->addChild(back);
         panel->initType2("TUT_FIRST_CREATE_ROOSTER", back, /*closeOnTap=*/false,
                          /*nodeTakesTouch=*/true, 1);
         panel->placeOn(screen);
         return panel;
     },
     {},
     40},
    // The hint buttons of a screen, in the bottom left and bottom right corners.
    {"world/hint_button",
     [](GallerySession& s) -> engine::Node* {
         Galdora::LayerExtension* screen = s.screen();
         if (!screen || !Galdora::HintButton::create(screen, screen, 42, Galdora::HintBottomLeft) ||
             !Galdora::HintButton::create(screen, screen, 35, Galdora::HintBottomRight)) {
             return nullptr;
         }
         return screen;
     },
     {},
     10},
});

}  // namespace
