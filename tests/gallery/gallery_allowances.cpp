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
        // Each impact of a many-hit attack shows its damage at the same point over the
        // defender, rising 10 points a second: the next hit's number starts on the last one.
        {"fight/fight_scene_mid", "gdLabel \"4\"", "gdLabel \"4\"",
         "one attack's impacts show their damage at the same point"},
        // The older clan's banner centres its war-log button 22 points left of where the
        // statistics' captions start: a caption on it wider than 44 (the Persian one) reaches
        // into the captions' column.
        {"legacy_clans/clan_info_own", "gdLabel \"تاریخچه جنگ\"", "gdLabel \"کشور\"",
         "the war-log button's caption reaches into the statistics' captions"},
        {"legacy_clans/clan_info_own", "gdLabel \"تاریخچه جنگ\"", "gdLabel \"جنگ‌های برده\"",
         "the war-log button's caption reaches into the statistics' captions"},
    };
    return allowed;
}

// Flaws the checks found that are not mended yet, by case and a part of the problem's wording.
const std::vector<KnownFault>& knownFaults() {
    static const std::vector<KnownFault> known = {
        // Texts over texts that our layout puts there (the font labels use is wider than the one
        // the positions were made for, or a size comes from a missing asset); to mend.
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
        // Texts and buttons cut by the screen's edge; the town map's are buildings of the scrolled
        // map past the edge.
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
        // Text on a colour fill or on the bare screen with too little contrast; to mend.
        {"shop/live_ops_popup", "gdLabel \"Gym discount\" contrast"},
        {"shop/live_ops_popup", "gdLabel \"Train for less while it lasts\" contrast"},
        {"shop/live_ops_popup",
         "gdLabel \"تمرین ارزان‌تر تا پایان رویداد\" contrast"},
        // Found when the checks first met the screens of the social, clan, account and older
        // clan subsystems: texts our layout puts over texts (mostly where the fixture art's
        // sizes differ from the positions the screens were laid out for); to mend.
        {"account/settings_scene_audio", "gdLabel \"Audio\" overlaps gdLabel \"Music\""},
        {"account/settings_scene_audio", "gdLabel \"صدا\" overlaps gdLabel \"موسیقی\""},
        {"account/sync_with_center_popup", "gdLabel \"همگام با حساب بازی\" overlaps gdLabel \"در گوشی جدید با همان حساب بازی وارد شوید تا بازی منتقل شود.\""},
    };
    return known;
}

}  // namespace gallery
