/*
 * Gives the shared clan list its leaderboard form: create passes the fixed list height to the
 * inherited init, which calls createHeader back for the title and column titles.
 */
#include "game/clans/lists/gd_clan_leaderboard_node.h"

namespace Galdora {

GDClanLeaderboardNode* GDClanLeaderboardNode::create(const rapidjson::Value& json,
                                                     ClanTap onClanTap) {
    return engine::createRef(new GDClanLeaderboardNode(), [&](GDClanLeaderboardNode* node) {
        return node->init(json, std::move(onClanTap), kListHeight);
    });
}

bool GDClanLeaderboardNode::createHeader() {
    return addHeader("LEADERBOARD", {"CLAN_NAME", "GD_CLAN_MEMBERSHIP", "MEMBERS", "GD_CLAN_SCORE"},
                     167.81f);
}

}  // namespace Galdora
