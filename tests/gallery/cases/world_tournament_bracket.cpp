/*
 * Registers gallery cases for the tournament bracket, a match popup opened over it, the
 * leaderboard and the claim box. Each case scripts the HTTP reply its screen is to receive, then
 * creates the popup, pushes it and returns the node to show. The three bracket-based cases go
 * through openBracket, which takes its JSON from bracketReply, so they differ in the step they ask
 * for and in what is pushed on top.
 */
#include <string>
#include <utility>

#include "engine/net/scripted_http_transport.h"
#include "gallery/gallery.h"
#include "game/core/services/user_system.h"
#include "game/roosters/rooster_data.h"
#include "game/roosters/rooster_system.h"
#include "game/world/tournaments/tournament_claim_box_popup.h"
#include "game/world/tournaments/tournament_details_popup.h"
#include "game/world/tournaments/tournament_leaderboard_popup.h"
#include "game/world/tournaments/tournament_table_scene.h"

namespace {

using engine::ScriptedHttpTransport;
using Galdora::TournamentTableScene;
using gallery::GallerySession;
using Type = engine::HttpRequest::Type;

// The bracket of the player's current rooster ("PLAYER") and seven others: the player wins the
// first two rounds and loses the final; the round runs ("T0" < now < "T1").
const char* const kBracket =
    R"({"msg": "OK", "data": {"Data": {"Members": [)"
    R"({"Id": PLAYER, "Name": "Crimson", "Race": 1, "Level": 30},)"
    R"( {"Id": 21, "Name": "Dawn", "Race": 2, "Level": 28},)"
    R"( {"Id": 22, "Name": "Ember", "Race": 3, "Level": 27},)"
    R"( {"Id": 23, "Name": "Frost", "Race": 4, "Level": 31},)"
    R"( {"Id": 24, "Name": "Gale", "Race": 1, "Level": 29},)"
    R"( {"Id": 25, "Name": "Hawk", "Race": 2, "Level": 26},)"
    R"( {"Id": 26, "Name": "Iris", "Race": 3, "Level": 30},)"
    R"( {"Id": 27, "Name": "Jade", "Race": 4, "Level": 32}],)"
    R"( "Chart": [[PLAYER, 21, 22, 23, 24, 25, 26, 27], [PLAYER, 23, 24, 27], [PLAYER, 27], [27]],)"
    R"( "Logs": [[{"FirstRoosterId": PLAYER, "Status": 1, "RemainingHp": 40},)"
    R"( {"FirstRoosterId": 21, "Status": 2, "RemainingHp": 0}]],)"
    R"( "Step": STEP, "Times": [T0, T1, T2]}}})";

// Fills the placeholders of kBracket for one step. The step counts the rows of "Chart" from zero:
// 1 is the row of four that starts with PLAYER and 23, 3 is the last row, holding only 27.
std::string bracketReply(int step) {
    // Without a current rooster the id falls back to 1, which still differs from the other
    // members' 21 to 27.
    const Galdora::RoosterData* own =
        Galdora::RoosterSystem::getInstance()->getCurrentRoosterData();
    const int64_t now = Galdora::UserSystem::getInstance()->getNowTime();
    // No name here is part of another, and the JSON keys "Step" and "Times" differ in case, so
    // only the placeholders match. With now at 10000 the times become 9400, 13000 and 16000.
    const std::pair<std::string, std::string> values[] = {
        {"PLAYER", std::to_string(own ? own->getId() : 1)},
        {"STEP", std::to_string(step)},
        {"T0", std::to_string(now - 600)},
        {"T1", std::to_string(now + 3000)},
        {"T2", std::to_string(now + 6000)}};
    std::string reply = kBracket;
    for (const auto& [name, value] : values) {
        // The search resumes where the value was put in. The values are numbers and cannot contain
        // a name, so the loop ends; PLAYER is replaced in five places.
        for (size_t at = reply.find(name); at != std::string::npos; at = reply.find(name, at)) {
            reply.replace(at, name.size(), value);
        }
    }
    return reply;
}

// The bracket pushed on the gallery's screen, its reply scripted.
TournamentTableScene* openBracket(GallerySession& s, int step) {
    // The reply is scripted before the popup exists, so it is ready whenever the request goes out.
    s.http().reply(Type::POST, s.baseUrl() + "/tournament/detail",
                   ScriptedHttpTransport::Reply::of(200, bracketReply(step)));
    Galdora::TournamentData tournament;
    tournament.id = 4;
    tournament.gemReward = 40;
    tournament.goldReward = 1500;
    // The cast gives null when the pushed node is not a bracket, so callers must check the result.
    return dynamic_cast<TournamentTableScene*>(
        s.pushPopup(TournamentTableScene::create(tournament)));
}

// One side of a match for the details popup. The race doubles as the rooster id, so two records
// need different races to have different ids.
Galdora::TournamentDetailsData record(const std::string& name, int race, int wins, int fights,
                                      int64_t hp) {
    Galdora::TournamentDetailsData data;
    data.name = name;
    data.race = race;
    data.roosterId = race;
    data.wins = wins;
    data.fights = fights;
    data.hpTotal = hp;
    return data;
}

// The initializer runs the registration with the file's other globals; the lambdas run later, when
// a session is handed to them.
const bool worldTournamentBracketRegistered = gallery::registerCases({
    // The second round running: the first round's losers masked, the player's ring turning.
    {"world/tournament_bracket",
     [](GallerySession& s) -> engine::Node* { return openBracket(s, 1); }},
    // The tournament over: the champion at the centre and the finished badge.
    {"world/tournament_bracket_finished",
     [](GallerySession& s) -> engine::Node* { return openBracket(s, 3); }},
    // A match of the running round: the first leads on wins.
    {"world/tournament_match_popup",
     [](GallerySession& s) -> engine::Node* {
         TournamentTableScene* bracket = openBracket(s, 1);
         if (!bracket) {
             return nullptr;
         }
         // The pairing follows the second row of the bracket, the player against Frost: two wins
         // to one out of three fights.
         auto* popup = Galdora::TournamentDetailsPopup::create(
             bracket, record("Crimson", 1, 2, 3, 70), record("Frost", 4, 1, 3, 25), true);
         if (popup) {
             bracket->pushPopup(popup);
         }
         // The popup is returned, not the bracket under it, and is null if it could not be
         // created.
         return popup;
     },
     {},
     40,
     {"VS"}},
    {"world/tournament_leaderboard",
     [](GallerySession& s) -> engine::Node* {
         s.http().reply(Type::POST, s.baseUrl() + "/tournament/leaderboard",
                        ScriptedHttpTransport::Reply::of(
                            200, R"({"msg": "OK", "data": {"Data": {"Leaderboard": [)"
                                 R"({"Id": 1, "Name": "Crimson", "Score": 12},)"
                                 R"( {"Id": 2, "Name": "Frost", "Score": 9},)"
                                 R"( {"Id": 3, "Name": "Jade", "Score": 4}]}}})"));
         return s.pushPopup(Galdora::TournamentLeaderboardPopup::create());
     }},
    // Two rewards waiting to be claimed.
    {"world/tournament_claim_box",
     [](GallerySession& s) -> engine::Node* {
         // "Data" is a plain array here, while the leaderboard's reply wraps its rows in an
         // object.
         s.http().reply(Type::POST, s.baseUrl() + "/tournament/inbox",
                        ScriptedHttpTransport::Reply::of(
                            200, R"({"msg": "OK", "data": {"Data": [)"
                                 R"({"Id": 31, "Gold": 1500, "Gem": 40, "Type": 1},)"
                                 R"( {"Id": 32, "Gold": 500, "Gem": 10, "Type": 2}]}})"));
         return s.pushPopup(Galdora::TournamentClaimBoxPopup::create());
     }},
});

}  // namespace
