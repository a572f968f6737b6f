/*
 * Picks one of two text sets for the shared service layout and sends its main button to the store,
 * as a review or as a plain page.
 */
#include "game/core/ui/rating_force_update_popup.h"

#include "engine/host/url_opener.h"
#include "game/core/data/game_configs.h"
#include "game/core/services/platform_helper.h"

namespace Galdora {

namespace {
const SystemPopup::Texts kRatingTexts{"RATING_GAME", "RATING_GAME_TEXT", "RATING_LOWER"};
const SystemPopup::Texts kUpdateTexts{"FORCE_UPDATE_TITLE", "FORCE_UPDATE_TEXT",
                                      "FORCE_UPDATE_BUTTON"};
}  // namespace

RatingForceUpdatePopup* RatingForceUpdatePopup::create(bool rating) {
    return engine::createRef(new RatingForceUpdatePopup(),
                             [rating](RatingForceUpdatePopup* p) { return p->init(rating); });
}

bool RatingForceUpdatePopup::init(bool rating) {
    _rating = rating;
    // The flag picks the texts here and is read again at each press, so it is stored in the member
    // as well. "Clan" loads on top of the layout's own sheets.
    return initSystemPopup(rating ? kRatingTexts : kUpdateTexts, [this] { openStorePage(); },
                           {"Clan"});
}

void RatingForceUpdatePopup::openStorePage() const {
    const std::string storePage =
        GameConfigs::getInstance()->getConfig(kStorePageConfig).asString();
    // Both cases read the same configured address; only the way of opening it differs.
    if (_rating) {
        PlatformHelper::openReviewIntent(storePage);
    } else {
        engine::UrlOpener::open(storePage);
    }
}

}  // namespace Galdora
