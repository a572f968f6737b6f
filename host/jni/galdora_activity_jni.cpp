// The native methods of the host's activity class info.velmont.galdora.GaldoraActivity, of its
// carrier payment wrapper info.velmont.galdora.InTouchWrapper and of its video-advert wrapper
// info.velmont.galdora.ChartboostAd, and the library's load hook that connects the host link to
// the Java VM. The host calls the activity's and the payment wrapper's on the engine's main
// thread; the advert wrapper's may come on any thread and are handed to the main thread.
#include <jni.h>

#include <exception>
#include <iostream>
#include <memory>

#include "engine/host/host_link.h"
#include "engine/host/jni_host_backend.h"
#include "game/account/chartboost_ad.h"
#include "game/core/services/platform_bridge.h"
#include "game/shop/in_touch.h"

namespace {

using engine::JniHostBackend;
using Galdora::PlatformBridge;

// A jstring is a local reference, valid only on this thread and during the native call, so the
// text is converted here before anything is passed on.
std::string text(JNIEnv* env, jstring value) {
    return JniHostBackend::toUtf8(env, value);
}

// No C++ exception may unwind into the VM's frames.
template <class Body>
void guarded(const char* method, Body&& body) {
    // The body runs at once on the calling thread, which is why the lambdas below may capture
    // their parameters by reference. After a failure the native method returns normally, so the
    // host learns nothing of it and the log line is the only trace.
    try {
        body();
    } catch (const std::exception& error) {
        std::clog << "native " << method << " failed: " << error.what() << '\n';
    } catch (...) {
        // Catches thrown values not derived from std::exception, which carry no text to print.
        std::clog << "native " << method << " failed\n";
    }
}

}  // namespace

extern "C" {

// The VM calls this while it loads the library, before the library's native methods can be called,
// so the backend is in place by the time the first of them runs. The backend gets the JavaVM,
// which is valid for the whole process, and not a JNIEnv, which belongs to one thread.
JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    engine::HostLink::getInstance()->setBackend(std::make_unique<JniHostBackend>(vm));
    // The JNI version the library needs; the VM refuses to load a library that returns one it does
    // not know.
    return JNI_VERSION_1_6;
}

// The VM finds these functions by name: "Java_", then package, class and method joined by
// underscores. Renaming the Java class, its package or a method means renaming the function here
// too, or the Java call fails with UnsatisfiedLinkError.
JNIEXPORT void JNICALL Java_info_velmont_galdora_GaldoraActivity_purchaseCompleted(
    JNIEnv* env, jobject, jstring sku, jstring orderId, jstring token) {
    guarded("purchaseCompleted", [&] {
        // The strings are converted inside the guarded body, so an exception from the conversion
        // is caught as well.
        PlatformBridge::purchaseCompleted(text(env, sku), text(env, orderId), text(env, token));
    });
}

JNIEXPORT void JNICALL Java_info_velmont_galdora_GaldoraActivity_consumptionCompleted(
    JNIEnv* env, jobject, jstring sku, jstring second) {
    // The second text is passed on as it came; the desktop store puts the order id in this place.
    guarded("consumptionCompleted",
            [&] { PlatformBridge::consumptionCompleted(text(env, sku), text(env, second)); });
}

JNIEXPORT void JNICALL Java_info_velmont_galdora_GaldoraActivity_skuInformationResponse(
    JNIEnv* env, jobject, jstring json) {
    // The JSON is handed on unparsed. The desktop store sends one object per product through the
    // same bridge method.
    guarded("skuInformationResponse",
            [&] { PlatformBridge::skuInformationResponse(text(env, json)); });
}

JNIEXPORT void JNICALL Java_info_velmont_galdora_GaldoraActivity_adEvent(JNIEnv*, jobject,
                                                                         jint code) {
    guarded("adEvent", [&] { PlatformBridge::adEvent(code); });
}

JNIEXPORT void JNICALL
Java_info_velmont_galdora_GaldoraActivity_adAvailability(JNIEnv*, jobject, jboolean available) {
    // jboolean is an unsigned 8-bit integer; the comparison turns it into a C++ bool.
    guarded("adAvailability", [&] { PlatformBridge::adAvailability(available == JNI_TRUE); });
}

JNIEXPORT void JNICALL Java_info_velmont_galdora_GaldoraActivity_addGem(JNIEnv*, jobject,
                                                                        jint amount) {
    guarded("addGem", [&] { PlatformBridge::addGem(amount); });
}

JNIEXPORT void JNICALL Java_info_velmont_galdora_GaldoraActivity_addGold(JNIEnv*, jobject,
                                                                         jint amount) {
    guarded("addGold", [&] { PlatformBridge::addGold(amount); });
}

JNIEXPORT void JNICALL
Java_info_velmont_galdora_GaldoraActivity_onSignInFinished(JNIEnv*, jobject, jboolean success) {
    guarded("onSignInFinished", [&] { PlatformBridge::onSignInFinished(success == JNI_TRUE); });
}

JNIEXPORT void JNICALL
Java_info_velmont_galdora_GaldoraActivity_onSignOutFinished(JNIEnv*, jobject, jboolean success) {
    guarded("onSignOutFinished", [&] { PlatformBridge::onSignOutFinished(success == JNI_TRUE); });
}

JNIEXPORT void JNICALL Java_info_velmont_galdora_GaldoraActivity_onGetSavedDataFinished(
    JNIEnv* env, jobject, jboolean success, jstring data) {
    // The data is converted and passed on whatever success says, so it is up to the bridge to
    // weigh the two together.
    guarded("onGetSavedDataFinished",
            [&] { PlatformBridge::onGetSavedDataFinished(success == JNI_TRUE, text(env, data)); });
}

JNIEXPORT void JNICALL Java_info_velmont_galdora_GaldoraActivity_onUpdateSavedDataFinished(
    JNIEnv*, jobject, jboolean success) {
    guarded("onUpdateSavedDataFinished",
            [&] { PlatformBridge::onUpdateSavedDataFinished(success == JNI_TRUE); });
}

// The jclass parameter marks a static native method on the Java side, as with the advert wrapper
// below; the activity's methods take a jobject and are called on an instance.
JNIEXPORT void JNICALL Java_info_velmont_galdora_InTouchWrapper_initSuccess(JNIEnv*, jclass) {
    guarded("initSuccess", [] { Galdora::InTouch::initSuccess(); });
}

JNIEXPORT void JNICALL Java_info_velmont_galdora_ChartboostAd_didCompleteRewardedVideoNative(
    JNIEnv*, jclass, jint location, jint reward) {
    // Runs on whichever thread the caller used. Only two integers go along, so nothing tied to
    // that thread's JNIEnv is passed on.
    guarded("didCompleteRewardedVideoNative",
            [&] { Galdora::ChartboostAd::didCompleteRewardedVideo(location, reward); });
}

// The "Native" suffix belongs to the Java method's name and must stay in the exported symbol,
// although the C++ method it calls has none.
JNIEXPORT void JNICALL
Java_info_velmont_galdora_ChartboostAd_didCacheRewardedVideoNative(JNIEnv*, jclass, jint location) {
    guarded("didCacheRewardedVideoNative",
            [&] { Galdora::ChartboostAd::didCacheRewardedVideo(location); });
}

JNIEXPORT void JNICALL Java_info_velmont_galdora_ChartboostAd_didFailCacheRewardedVideoNative(
    JNIEnv*, jclass, jint location) {
    guarded("didFailCacheRewardedVideoNative",
            [&] { Galdora::ChartboostAd::didFailCacheRewardedVideo(location); });
}

JNIEXPORT void JNICALL Java_info_velmont_galdora_ChartboostAd_didDisplayRewardedVideoNative(
    JNIEnv*, jclass, jint location) {
    // guarded gets the Java method's name, suffix included, so a log line leads to the exported
    // function.
    guarded("didDisplayRewardedVideoNative",
            [&] { Galdora::ChartboostAd::didDisplayRewardedVideo(location); });
}

}  // extern "C"
