/*
 * Passes calls for the carrier payment service to static methods of a host wrapper class, found by
 * name and signature through HostLink. The answer to readiness comes separately, through
 * initSuccess, which ends the wait recorded in GameOptions.
 */
#include "game/shop/in_touch.h"

#include "engine/host/host_classes.h"
#include "engine/host/host_link.h"
#include "game/core/data/game_options.h"

namespace Galdora {

namespace {

constexpr const char* kInitMethod = "initSDK";
constexpr const char* kInitSignature = "()V";
constexpr const char* kPayMethod = "pay";
// Three strings, a double, an int and a double, returning an int. The arguments in pay must keep
// exactly this order and these types.
constexpr const char* kPaySignature =
    "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;DID)I";

}  // namespace

InTouch* InTouch::getInstance() {
    static InTouch instance;
    return &instance;
}

void InTouch::initSDK() {
    engine::HostLink::getInstance()->callStaticVoidMethod(engine::IN_TOUCH_WRAPPER_CLASS,
                                                          kInitMethod, kInitSignature);
}

int InTouch::pay(const char* productId, const char* title, const char* description, double amount,
                 int count, double amount2) {
    engine::HostLink* link = engine::HostLink::getInstance();
    if (!link->hasStaticMethod(engine::IN_TOUCH_WRAPPER_CLASS, kPayMethod, kPaySignature)) {
        return kMethodMissing;
    }
    // Null texts are sent as empty strings, so the wrapper receives a string for each of the
    // three.
    return link->callStaticIntMethod(engine::IN_TOUCH_WRAPPER_CLASS, kPayMethod, kPaySignature,
                                     productId ? productId : "", title ? title : "",
                                     description ? description : "", amount, count, amount2);
}

void InTouch::initSuccess() {
    GameOptions::getInstance()->setWaitingForCarrier(false);
}

}  // namespace Galdora
