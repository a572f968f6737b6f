/*
 * Registers a bare PopupPanel for each of the fifteen entries of kTypes, plus one with the
 * alternative frame, sixteen cases in all. The table drives the names and the types, so a new
 * header needs only a new row. It has to stay above the registration, because both are set up
 * during static initialisation, in the order they are written.
 */
#include <string>
#include <utility>
#include <vector>

#include "gallery/gallery.h"
#include "game/core/ui/popup_panel.h"

namespace {

using Galdora::PopupPanel;
using Galdora::PopupType;
using gallery::GallerySession;

// The framed panel as every derived panel starts: its header, underline and close button.
class EmptyPanel : public PopupPanel {
  public:
    // The initialiser captures the arguments by reference, so it has to run before create returns.
    static EmptyPanel* create(PopupType type, bool alternativeFrame) {
        return engine::createRef(new EmptyPanel(), [&](EmptyPanel* panel) {
            return panel->init(type, false, alternativeFrame);
        });
    }
};

// Every header, each under its own name.
const std::vector<std::pair<const char*, PopupType>> kTypes = {
    {"league", Galdora::POPUP_TYPE_LEAGUE},
    {"inbox", Galdora::POPUP_TYPE_INBOX},
    {"friends", Galdora::POPUP_TYPE_FRIENDS},
    {"treasury", Galdora::POPUP_TYPE_TREASURY},
    {"quest", Galdora::POPUP_TYPE_QUEST},
    {"clan_info", Galdora::POPUP_TYPE_CLAN_INFO},
    {"war_log", Galdora::POPUP_TYPE_WAR_LOG},
    {"join_clan", Galdora::POPUP_TYPE_JOIN_CLAN},
    {"search_clan", Galdora::POPUP_TYPE_SEARCH_CLAN},
    {"create_clan", Galdora::POPUP_TYPE_CREATE_CLAN},
    {"edit_clan", Galdora::POPUP_TYPE_EDIT_CLAN},
    {"league_promotion", Galdora::POPUP_TYPE_LEAGUE_PROMOTION},
    {"training", Galdora::POPUP_TYPE_TRAINING},
    {"plain", Galdora::POPUP_TYPE_PLAIN},
    {"donated_cards", Galdora::POPUP_TYPE_DONATED_CARDS},
};

std::vector<gallery::GalleryCase> panelCases() {
    std::vector<gallery::GalleryCase> cases;
    for (const auto& [name, type] : kTypes) {
        // The type is captured by value because the case runs long after the loop is over. The row
        // "league" becomes "core/popup_panel_league".
        cases.push_back({std::string("core/popup_panel_") + name, [type](GallerySession& s) {
                             return s.pushPopup(EmptyPanel::create(type, false));
                         }});
    }
    // Uses the inbox header again, so it differs from "core/popup_panel_inbox" by the frame alone.
    cases.push_back({"core/popup_panel_alternative_frame", [](GallerySession& s) {
                         return s.pushPopup(EmptyPanel::create(Galdora::POPUP_TYPE_INBOX, true));
                     }});
    return cases;
}

const bool corePopupPanelRegistered = gallery::registerCases(panelCases());

}  // namespace
