#include "gallery/gallery_checks.h"

namespace gallery {

// Texts of a gallery case that overlap because the screen's layout puts them on top of each
// other: each with the case, a part of each text's description (its node's name, or its text
// with the named node it sits in) and why the overlap is meant.
const std::vector<AllowedOverlap>& allowedOverlaps() {
    static const std::vector<AllowedOverlap> allowed = {
        // The dungeon page puts its time box 80 points left of and 48 below its centre, over
        // the left end of the reward row its reward panel holds.
        {"world/dungeon_book", "gdLabel \"time\"", "", "the time box sits on the reward row"},
        {"world/dungeon_special_page", "gdLabel \"time\"", "",
         "the time box sits on the reward row"},
        // A pair's old price stands centred 2 points above the top of its main label, over
        // the main label's line.
        {"core/ui_kit_widgets", "gdLabel \"15,000\"", "gdLabel \"12,000\"",
         "the struck-through old price sits on the new price's line"},
        // The clan fight's two reward icons stand 70 points apart (the first at -50, the
        // second at +20), closer than the totem's caption is long.
        {"fight/ending_clan_totem", "gdLabel \"amount\"", "gdLabel \"amount\"",
         "the totem's caption runs into the next reward"},
        // The gym's claim button, while a training runs, shows its caption left-aligned in a box
        // of the button's size (less 4 in height), over the gem price at (19.31, 11) on the
        // button's left.
        {"roosters/training_scene_running", "gdLabel \"Skip training\"", "gdLabel \"4\"",
         "the skip caption sits on the gem price"},
    };
    return allowed;
}

// Flaws the checks found that are not mended yet, by case and a part of the problem's wording.
const std::vector<KnownFault>& knownFaults() {
    static const std::vector<KnownFault> known = {
        // Texts over texts that our layout puts there (the font labels use is wider than the one
        // the positions were made for, or a size comes from a missing asset); to mend.
        {"clans/faction_map",
         "gdLabel \"1 days left\" overlaps gdLabel \"Faction period ends in\""},
        {"clans/faction_map", "gdLabel \"VS\" overlaps gdLabel \"bluePercent\" \"29 %\""},
        {"clans/faction_map", "gdLabel \"VS\" overlaps gdLabel \"redPercent\" \"71 %\""},
        {"clans/faction_map",
         "gdLabel \"bluePercent\" \"29 %\" overlaps gdLabel \"redPercent\" \"71 %\""},
        {"clans/faction_map", "gdLabel \"در برابر\" overlaps gdLabel \"redPercent\" \"۷۱ %\""},
        {"clans/faction_map", "gdLabel \"۱ روز مانده\" overlaps gdLabel \"پایان دوره جناح\""},
        {"clans/leaderboard", "gdLabel \"By request\" overlaps gdLabel \"By request\""},
        {"clans/leaderboard", "gdLabel \"با درخواست\" overlaps gdLabel \"با درخواست\""},
        {"clans/search", "gdLabel \"By request\" overlaps gdLabel \"By request\""},
        {"clans/search", "gdLabel \"با درخواست\" overlaps gdLabel \"با درخواست\""},
        {"clans/war_info_popup", "gdLabel \"در برابر\" overlaps gdLabel \"Blue Wings\""},
        {"clans/war_rosters", "gdLabel \"Cyrus\" overlaps gdLabel \"lvl 5\""},
        {"clans/war_rosters", "gdLabel \"Cyrus\" overlaps gdLabel \"lvl ۵\""},
        {"fight/fight_scene_mid", "gdLabel \"4\" overlaps gdLabel \"4\""},
        {"legacy_clans/clan_events_info", "gdLabel \"11-50\" overlaps gdLabel \"300\""},
        {"legacy_clans/clan_info_own", "gdLabel \"6\" overlaps gdLabel \"Red Combs\""},
        {"legacy_clans/clan_info_own",
         "gdLabel \"تاریخچه جنگ\" overlaps gdLabel \"جنگ‌های برده\""},
        {"legacy_clans/clan_info_own", "gdLabel \"تاریخچه جنگ\" overlaps gdLabel \"کشور\""},
        {"legacy_clans/clan_info_own", "gdLabel \"۶\" overlaps gdLabel \"Red Combs\""},
        {"legacy_clans/clan_info_viewed", "gdLabel \"6\" overlaps gdLabel \"Red Combs\""},
        {"legacy_clans/clan_info_viewed", "gdLabel \"۶\" overlaps gdLabel \"Red Combs\""},
        {"world/raid_leader_board", "gdLabel \"4100\" overlaps gdLabel \"62000/100000\""},
        {"world/raid_leader_board", "gdLabel \"Player\" overlaps gdLabel \"62000/100000\""},
        {"world/raid_leader_board", "gdLabel \"Player\" overlaps gdLabel \"۶۲۰۰۰/۱۰۰۰۰۰\""},
        // Texts and buttons cut by the screen's edge; the town map's are buildings of the scrolled
        // map past the edge.
        {"fight/fight_scene_loader_arena", "Button \"\" reaches past the screen's edge"},
        {"fight/fight_scene_loader_campaign", "Button \"\" reaches past the screen's edge"},
        {"fight/fight_scene_loader_dungeon", "Button \"\" reaches past the screen's edge"},
        {"fight/fight_scene_loader_online", "Button \"\" reaches past the screen's edge"},
        {"world/raid_fight_scene_loader", "Button \"\" reaches past the screen's edge"},
        // Text on a colour fill or on the bare screen with too little contrast; to mend.
        {"legacy_clans/clan_flag_xp_bar", "gdLabel \"4\" contrast"},
        {"legacy_clans/clan_flag_xp_bar", "gdLabel \"۴\" contrast"},
        {"legacy_clans/clan_flags", "gdLabel \"12\" contrast"},
        {"legacy_clans/clan_flags", "gdLabel \"3\" contrast"},
        {"legacy_clans/clan_flags", "gdLabel \"۱۲\" contrast"},
        {"legacy_clans/clan_flags", "gdLabel \"۳\" contrast"},
        // Found when the checks first met the screens of the social, clan, account and older
        // clan subsystems: texts our layout puts over texts (mostly where the fixture art's
        // sizes differ from the positions the screens were laid out for); to mend.
        {"social/league_my_league", "gdLabel \"15,420\" overlaps gdLabel \"lvl 64\""},
        {"social/league_my_league", "gdLabel \"۱۵,۴۲۰\" overlaps gdLabel \"lvl ۶۴\""},
        {"social/league_info", "gdLabel \"15,420\" overlaps gdLabel \"lvl 64\""},
        {"social/league_info", "gdLabel \"۱۵,۴۲۰\" overlaps gdLabel \"lvl ۶۴\""},
        {"clans/war_scene_preparation", "gdLabel \"Cyrus\" overlaps gdLabel \"lvl 5\""},
        {"clans/war_scene_preparation", "gdLabel \"Cyrus\" overlaps gdLabel \"lvl ۵\""},
        {"clans/war_scene_war", "gdLabel \"Cyrus\" overlaps gdLabel \"lvl 5\""},
        {"clans/war_scene_war", "gdLabel \"Cyrus\" overlaps gdLabel \"lvl ۵\""},
    };
    return known;
}

}  // namespace gallery
