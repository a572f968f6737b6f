#pragma once

#include <jni.h>

#include <string>

#include "engine/host/host_link.h"

namespace engine {

// The host activity's classes on the phone, reached through the Java VM that loaded the
// library. A class name may have dots or slashes in its package part (both
// "info.velmont.galdora/LocalNotifReceiver" and "info/velmont/galdora/LocalNotifReceiver" name
// one class). Each lookup and call runs in a local reference frame of its own, so nothing made
// for it outlives it; a Java exception raised by a lookup or a call is cleared and the call
// gives its default. A thread the VM does not know is attached for the call and detached after.
class JniHostBackend : public HostBackend {
  public:
    explicit JniHostBackend(JavaVM* vm) : _vm(vm) {}

    bool lookup(const std::string& className, const std::string& method,
                const std::string& signature) override;
    HostValue invoke(const HostCall& call) override;

    // UTF-16 of Java to UTF-8 and back, for any text (unpaired surrogates and broken UTF-8
    // become U+FFFD); a null string reads as empty. The result of toJava is a local reference,
    // null when the VM could not make it.
    static std::string toUtf8(JNIEnv* env, jstring text);
    static jstring toJava(JNIEnv* env, const std::string& text);

  private:
    JavaVM* _vm;
};

}  // namespace engine
