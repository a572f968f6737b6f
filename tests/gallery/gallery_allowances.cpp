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
        // The clan screen shows the same faction map and clan rows.
        {"clans/scene_faction_map", "gdLabel \"VS\" overlaps gdLabel \"bluePercent\" \"29 %\""},
        {"clans/scene_faction_map", "gdLabel \"VS\" overlaps gdLabel \"redPercent\" \"71 %\""},
        {"clans/scene_faction_map",
         "gdLabel \"bluePercent\" \"29 %\" overlaps gdLabel \"redPercent\" \"71 %\""},
        {"clans/scene_faction_map", "gdLabel \"در برابر\" overlaps gdLabel \"redPercent\" \"۷۱ %\""},
        {"clans/scene_leaderboard", "gdLabel \"By request\" in GDClanLeaderboardNode"},
        {"clans/scene_leaderboard", "gdLabel \"با درخواست\" in GDClanLeaderboardNode"},
        {"clans/scene_search", "gdLabel \"By request\" in GDClanSearchNode"},
        {"clans/scene_search", "gdLabel \"با درخواست\" in GDClanSearchNode"},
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
        {"roosters/repair_panel", "gdLabel \"ارتقا و تعمیر\" overlaps gdLabel \"همه نژادها\""},
        {"roosters/train_ending_popup", "gdLabel \"الگوها\" overlaps gdLabel \"۱۰\""},
        {"roosters/train_ending_popup", "gdLabel \"بلندترین زنجیره\" overlaps gdLabel \"۴\""},
        {"roosters/training_scene_running", "gdLabel \"Skip training\" overlaps gdLabel \"4\""},
        {"shop/card_shop", "gdLabel \"0\" overlaps gdLabel \"+0\""},
        {"shop/card_shop", "gdLabel \"200\" overlaps gdLabel \"+1\""},
        {"shop/card_shop", "gdLabel \"450\" overlaps gdLabel \"+2\""},
        {"shop/card_shop", "gdLabel \"۲۰۰\" overlaps gdLabel \"+۱\""},
        {"shop/card_shop", "gdLabel \"۴۵۰\" overlaps gdLabel \"+۲\""},
        {"shop/chest_confirm_locked",
         "gdLabel \"x12\" overlaps gdLabel \"Another chest is opening\""},
        {"shop/chest_confirm_locked",
         "gdLabel \"x۱۲\" overlaps gdLabel \"صندوق دیگری در حال باز شدن است\""},
        {"shop/chest_confirm_locked",
         "gdLabel \"کمیاب\" overlaps gdLabel \"صندوق دیگری در حال باز شدن است\""},
        {"shop/chest_confirm_opening", "gdLabel \"Rare\" overlaps gdLabel \"x20\""},
        {"shop/chest_confirm_opening", "gdLabel \"کمیاب\" overlaps gdLabel \"x۲۰\""},
        {"shop/chest_confirm_other_opening", "gdLabel \"Common\" overlaps gdLabel \"x8\""},
        {"shop/chest_confirm_other_opening",
         "gdLabel \"x8\" overlaps gdLabel \"Another chest is opening\""},
        {"shop/chest_confirm_other_opening",
         "gdLabel \"x۸\" overlaps gdLabel \"صندوق دیگری در حال باز شدن است\""},
        {"shop/chest_confirm_other_opening", "gdLabel \"معمولی\" overlaps gdLabel \"x۸\""},
        {"shop/chest_confirm_other_opening",
         "gdLabel \"معمولی\" overlaps gdLabel \"صندوق دیگری در حال باز شدن است\""},
        {"shop/chest_confirm_shop", "gdLabel \"Epic\" overlaps gdLabel \"x30\""},
        {"shop/chest_confirm_shop", "gdLabel \"حماسی\" overlaps gdLabel \"x۳۰\""},
        {"shop/chest_confirm_shop", "gdLabel \"همین حالا باز کن\" overlaps gdLabel \"۳۰۰\""},
        {"shop/chest_shop",
         "gdLabel \"صندوق بزرگ فروشگاه\" overlaps gdLabel \"صندوق غول فروشگاه\""},
        {"world/raid_leader_board", "gdLabel \"4100\" overlaps gdLabel \"62000/100000\""},
        {"world/raid_leader_board", "gdLabel \"Player\" overlaps gdLabel \"62000/100000\""},
        {"world/raid_leader_board", "gdLabel \"Player\" overlaps gdLabel \"۶۲۰۰۰/۱۰۰۰۰۰\""},
        // Texts and buttons cut by the screen's edge; the town map's are buildings of the scrolled
        // map past the edge.
        {"fight/fight_scene_loader_arena", "Button \"\" reaches past the screen's edge"},
        {"fight/fight_scene_loader_campaign", "Button \"\" reaches past the screen's edge"},
        {"fight/fight_scene_loader_dungeon", "Button \"\" reaches past the screen's edge"},
        {"fight/fight_scene_loader_online", "Button \"\" reaches past the screen's edge"},
        {"roosters/inventory_panel", "gdLabel \"بر پایه سطح\" reaches past the screen's edge"},
        {"roosters/inventory_scene", "Button \"\" reaches past the screen's edge"},
        {"roosters/inventory_scene", "gdLabel \"Crimson\" reaches past the screen's edge"},
        {"roosters/inventory_scene_free_race", "Button \"\" reaches past the screen's edge"},
        {"roosters/inventory_scene_free_race", "gdLabel \"0\" reaches past the screen's edge"},
        {"roosters/inventory_scene_free_race",
         "gdLabel \"Crimson\" reaches past the screen's edge"},
        {"roosters/training_panel", "Button \"\" reaches past the screen's edge"},
        {"roosters/training_panel", "gdLabel \"00:35:00\" reaches past the screen's edge"},
        {"roosters/training_panel", "gdLabel \"595\" reaches past the screen's edge"},
        {"roosters/training_panel", "gdLabel \"Train\" reaches past the screen's edge"},
        {"roosters/training_panel", "gdLabel \"۰۰:۳۵:۰۰\" reaches past the screen's edge"},
        {"roosters/training_panel", "gdLabel \"۵۹۵\" reaches past the screen's edge"},
        {"shop/card_shop", "gdLabel \"02:00:00\" reaches past the screen's edge"},
        {"shop/card_shop", "gdLabel \"Offer ends in\" reaches past the screen's edge"},
        {"shop/chest_slots", "Button \"\" reaches past the screen's edge"},
        {"shop/treasury_panel", "Button \"\" reaches past the screen's edge"},
        {"shop/treasury_panel", "gdLabel \"Claim\" reaches past the screen's edge"},
        {"shop/treasury_panel",
         "gdLabel \"Your clan completed the event\" reaches past the screen's edge"},
        {"shop/treasury_panel", "gdLabel \"دریافت\" reaches past the screen's edge"},
        {"shop/treasury_panel",
         "gdLabel \"قبیله‌ات رویداد را تمام کرد\" reaches past the screen's "
         "edge"},
        {"world/raid_fight_scene_loader", "Button \"\" reaches past the screen's edge"},
        // Text on a colour fill or on the bare screen with too little contrast; to mend.
        {"legacy_clans/clan_flag_xp_bar", "gdLabel \"4\" contrast"},
        {"legacy_clans/clan_flag_xp_bar", "gdLabel \"۴\" contrast"},
        {"legacy_clans/clan_flags", "gdLabel \"12\" contrast"},
        {"legacy_clans/clan_flags", "gdLabel \"3\" contrast"},
        {"legacy_clans/clan_flags", "gdLabel \"۱۲\" contrast"},
        {"legacy_clans/clan_flags", "gdLabel \"۳\" contrast"},
        {"shop/live_ops_popup", "gdLabel \"Gym discount\" contrast"},
        {"shop/live_ops_popup", "gdLabel \"Train for less while it lasts\" contrast"},
        {"shop/live_ops_popup",
         "gdLabel \"تمرین ارزان‌تر تا پایان رویداد\" contrast"},
        // Found when the checks first met the screens of the social, clan, account and older
        // clan subsystems: texts our layout puts over texts (mostly where the fixture art's
        // sizes differ from the positions the screens were laid out for); to mend.
        {"social/league_my_league", "gdLabel \"15,420\" overlaps gdLabel \"lvl 64\""},
        {"social/league_my_league", "gdLabel \"۱۵,۴۲۰\" overlaps gdLabel \"lvl ۶۴\""},
        {"social/league_info", "gdLabel \"15,420\" overlaps gdLabel \"lvl 64\""},
        {"social/league_info", "gdLabel \"۱۵,۴۲۰\" overlaps gdLabel \"lvl ۶۴\""},
        {"account/settings_scene_audio", "gdLabel \"Audio\" overlaps gdLabel \"Music\""},
        {"account/settings_scene_audio", "gdLabel \"صدا\" overlaps gdLabel \"موسیقی\""},
        {"account/sync_with_center_popup", "gdLabel \"همگام با حساب بازی\" overlaps gdLabel \"در گوشی جدید با همان حساب بازی وارد شوید تا بازی منتقل شود.\""},
        {"clans/war_scene_preparation", "gdLabel \"Cyrus\" overlaps gdLabel \"lvl 5\""},
        {"clans/war_scene_preparation", "gdLabel \"Cyrus\" overlaps gdLabel \"lvl ۵\""},
        {"clans/war_scene_war", "gdLabel \"Cyrus\" overlaps gdLabel \"lvl 5\""},
        {"clans/war_scene_war", "gdLabel \"Cyrus\" overlaps gdLabel \"lvl ۵\""},
    };
    return known;
}

}  // namespace gallery
