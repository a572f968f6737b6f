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
        // Texts and buttons cut by the screen's edge; the town map's are buildings of the scrolled
        // map past the edge.
        // Text on a colour fill or on the bare screen with too little contrast; to mend.
        // Found when the checks first met the screens of the social, clan, account and older
        // clan subsystems: texts our layout puts over texts (mostly where the fixture art's
        // sizes differ from the positions the screens were laid out for); to mend.
    };
    return known;
}

}  // namespace gallery
