#include <rapidjson/document.h>

#include <string>

#include "gallery/gallery.h"
#include "game/core/services/user_system.h"
#include "game/shop/live_ops_system.h"
#include "game/world/raid/raid_leader_board_popup.h"

namespace {

using gallery::GallerySession;

// A board of eight players, the signed-in player seventh.
std::string board() {
    const int64_t self = Galdora::UserSystem::getInstance()->playerId;
    std::string rows;
    for (int rank = 1; rank <= 8; ++rank) {
        const int64_t id = rank == 7 ? self : 1000 + rank;
        rows += (rows.empty() ? "" : ", ") + std::string(R"({"playerId": )") +
                std::to_string(id) + R"(, "playerName": "Rooster )" + std::to_string(rank) +
                R"(", "damage": )" + std::to_string(9000 - rank * 700) + "}";
    }
    return "[" + rows + "]";
}

const bool registered = gallery::registerCases({
    // The raid running for another ninety minutes: the boss at 62 % of the damage needed, the
    // player seventh with his row pinned under three rows, and the fight button.
    {"world/raid_leader_board",
     [](GallerySession& s) -> engine::Node* {
         const int64_t now = Galdora::UserSystem::getInstance()->getNowTime();
         auto* liveOps = Galdora::LiveOpsSystem::getInstance();
         liveOps->setLiveOpsData(Galdora::LiveOpsType::Raid, 7, now - 3600, now + 5400);
         liveOps->oneSecondUpdate(1);
         rapidjson::Document data;
         data.Parse((R"({"name": "Iron Vulture", "playerDamage": 4100, "playerStatus": 1,)"
                     R"( "totalDamage": 62000, "maxDamage": 100000, "totalPlayer": 318,)"
                     R"( "boards": )" +
                     board() + "}")
                        .c_str());
         return s.pushPopup(Galdora::RaidLeaderBoardPopup::create(data, s.screen(), true));
     }},
});

}  // namespace
