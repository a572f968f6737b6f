/*
 * Registers the maintenance popup and both forms of RatingForceUpdatePopup, a single class whose
 * create flag picks the form: true for the case named rating, false for the one named force
 * update.
 */
#include "gallery/gallery.h"
#include "game/core/ui/maintenance_popup.h"
#include "game/core/ui/rating_force_update_popup.h"

namespace {

using Galdora::MaintenancePopup;
using Galdora::RatingForceUpdatePopup;
using gallery::GallerySession;

const bool coreSystemPopupsRegistered = gallery::registerCases({
    {"core/maintenance_popup",
     [](GallerySession& s) { return s.pushPopup(MaintenancePopup::create()); }},
    {"core/rating_popup",
     [](GallerySession& s) { return s.pushPopup(RatingForceUpdatePopup::create(true)); }},
    {"core/force_update_popup",
     [](GallerySession& s) { return s.pushPopup(RatingForceUpdatePopup::create(false)); }},
});

}  // namespace
