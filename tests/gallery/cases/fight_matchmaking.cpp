// Gallery cases of the online fight's matchmaking popup: searching (the dots run) and after the
// server announced the match.
#include <string>

#include "engine/events/event_dispatcher.h"
#include "engine/net/scripted_http_transport.h"
#include "engine/runtime/director.h"
#include "gallery/gallery.h"
#include "game/core/data/custom_socket_event.h"
#include "game/fight/online/online_fight_queue_popup.h"

namespace {

using Galdora::OnlineFightQueuePopup;
using gallery::GalleryCase;
using gallery::GallerySession;
using Reply = engine::ScriptedHttpTransport::Reply;

// The reply is scripted before the popup is created, so the fight request finds an answer whenever
// it is sent.
OnlineFightQueuePopup* openPopup(GallerySession& session) {
    session.http().reply(engine::HttpRequest::Type::POST,
                         session.baseUrl() + "/fight/online/request",
                         Reply::of(200, R"({"msg":"OK","data":{"fightId":-1}})"));
    auto* popup =
        OnlineFightQueuePopup::create(3000000001, 3000000002, [](int64_t, int64_t, int) {});
    // The cast relies on pushPopup returning the popup it was given, or null, which stays null.
    return static_cast<OnlineFightQueuePopup*>(session.pushPopup(popup));
}

engine::Node* buildMatched(GallerySession& session) {
    OnlineFightQueuePopup* popup = openPopup(session);
    if (!popup) {
        return nullptr;
    }
    // Gives the popup two frames to get going before the match is announced.
    session.runFrames(2);
    // Both ids need 64 bits: the host 4294967310 is 2^32 + 14 and would shrink to 14 in 32 bits.
    Galdora::CustomSocketEvent match(R"({"Type":1,"FightId":9000000000077,"Host":4294967310})",
                                     Galdora::SocketEventType::FightMessage);
    engine::Director::getInstance()->getEventDispatcher()->dispatchEvent(&match);
    // A popup that did not take the event fails the case, so the searching state is never shown
    // under the matched name.
    return popup->getMatch().isMatched() ? popup : nullptr;
}

const bool fightMatchmakingRegistered = gallery::registerCases({
    GalleryCase{"fight/online_fight_queue_popup_searching",
                [](GallerySession& session) -> engine::Node* { return openPopup(session); }},
    GalleryCase{"fight/online_fight_queue_popup_matched", buildMatched},
});

}  // namespace
