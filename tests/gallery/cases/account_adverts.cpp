// Gallery cases of the rewarded advert popup: waiting for the server, refused with the time
// until the next advert, and a video that could not be fetched.
#include <rapidjson/document.h>

#include <utility>

#include "engine/net/scripted_http_transport.h"
#include "gallery/gallery.h"
#include "game/account/ad_download_popup.h"
#include "game/account/chartboost_ad.h"

namespace {

using Galdora::AdDownloadPopup;
using Galdora::ChartboostAd;
using gallery::GalleryCase;
using gallery::GallerySession;
using Reply = engine::ScriptedHttpTransport::Reply;

constexpr int kNeverFrames = 1000000;

// The popup, its check answered after the reply's delay.
AdDownloadPopup* open(GallerySession& session, Reply reply) {
    session.http().reply(engine::HttpRequest::Type::POST, session.baseUrl() + "/ad/check",
                         std::move(reply));
    auto* popup = static_cast<AdDownloadPopup*>(session.pushPopup(AdDownloadPopup::create()));
    session.runFrames(2);
    return popup;
}

// The check refused with the time until the next advert. The framework's own toast for the
// refusal belongs to the background node, not to this popup, so the refusal is handed over
// directly.
engine::Node* refused(GallerySession& session) {
    AdDownloadPopup* popup = open(session, Reply::of(200, "{}").after(kNeverFrames));
    if (popup) {
        rapidjson::Document refusal;
        refusal.Parse(R"({"msg":"AD_NOT_READY","Data":3725})");
        popup->sendRequestFailed(AdDownloadPopup::kCheckApi,
                                 Galdora::FetchFailCause::UnknownMessage, refusal);
    }
    return popup;
}

engine::Node* downloadFailed(GallerySession& session) {
    AdDownloadPopup* popup = open(session, Reply::of(200, R"({"msg":"OK","data":{}})"));
    ChartboostAd::getInstance()->callAdResultCallback(AdDownloadPopup::kLocation,
                                                      ChartboostAd::REWARDED_VIDEO_CACHE_FAILED, 0);
    return popup;
}

const bool accountAdvertsRegistered = gallery::registerCases({
    GalleryCase{"account/ad_download_popup_waiting",
                [](GallerySession& session) -> engine::Node* {
                    return open(session, Reply::of(200, "{}").after(kNeverFrames));
                }},
    GalleryCase{"account/ad_download_popup_refused", refused},
    GalleryCase{"account/ad_download_popup_failed", downloadFailed},
});

}  // namespace
