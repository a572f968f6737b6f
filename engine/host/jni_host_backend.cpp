/*
 * Runs static Java methods for the engine over JNI and turns their results into plain C++ values.
 * A call parses its signature, gets an environment for the current thread, opens a local reference
 * frame, finds the class and method, converts the arguments and then picks the JNI call by result
 * kind. Classes and methods are looked up afresh each time, so no JNI reference is kept between
 * calls. The thread guard must be declared before the frame guard, because the frame has to be
 * popped while the thread is still attached.
 */
#include "engine/host/jni_host_backend.h"

#include <algorithm>
#include <iostream>
#include <optional>
#include <vector>

#include "engine/base/utf.h"

namespace engine {

namespace {

// The calling thread's environment, attached for the lifetime of this object when the VM did
// not know the thread.
class ThreadEnv {
  public:
    explicit ThreadEnv(JavaVM* vm) : _vm(vm) {
        if (!vm) {
            return;
        }
        void* env = nullptr;
        const jint status = vm->GetEnv(&env, JNI_VERSION_1_6);
        if (status == JNI_OK) {
            // The VM already knew this thread, so _attached stays false and the destructor leaves
            // the thread attached for whoever attached it.
            _env = static_cast<JNIEnv*>(env);
        } else if (status == JNI_EDETACHED &&
                   vm->AttachCurrentThread(reinterpret_cast<void**>(&_env), nullptr) == JNI_OK) {
            // Set only after a successful attach. On any other outcome _env stays null, and
            // callers must test get() before use.
            _attached = true;
        }
    }
    ~ThreadEnv() {
        if (_attached) {
            _vm->DetachCurrentThread();
        }
    }
    ThreadEnv(const ThreadEnv&) = delete;
    ThreadEnv& operator=(const ThreadEnv&) = delete;

    JNIEnv* get() const { return _env; }

  private:
    JavaVM* _vm;
    JNIEnv* _env = nullptr;
    bool _attached = false;
};

// A local reference frame popped on every way out.
class LocalFrame {
  public:
    LocalFrame(JNIEnv* env, jint capacity)
        : _env(env), _pushed(env->PushLocalFrame(capacity) == 0) {}
    ~LocalFrame() {
        if (_pushed) {
            // Null means no reference is carried out to the outer frame; results leave as C++
            // values instead.
            _env->PopLocalFrame(nullptr);
        }
    }
    LocalFrame(const LocalFrame&) = delete;
    LocalFrame& operator=(const LocalFrame&) = delete;

    bool pushed() const { return _pushed; }

  private:
    JNIEnv* _env;
    bool _pushed;
};

// Clears a pending Java exception; true when there was one.
bool clearException(JNIEnv* env, const std::string& method) {
    if (!env->ExceptionCheck()) {
        return false;
    }
    // JNI allows only a few functions while an exception is pending, so it must be cleared before
    // further work on this environment.
    env->ExceptionClear();
    std::clog << "host link: " << method << " raised a Java exception\n";
    return true;
}

struct StaticMethod {
    jclass type = nullptr;
    jmethodID id = nullptr;
};

// The class (a local reference) and the method; both null when either is missing.
StaticMethod findStaticMethod(JNIEnv* env, const std::string& className, const std::string& method,
                              const std::string& signature) {
    std::string internalName = className;
    // FindClass wants slashes throughout, so "info.velmont.galdora/LocalNotifReceiver" becomes
    // "info/velmont/galdora/LocalNotifReceiver".
    std::replace(internalName.begin(), internalName.end(), '.', '/');
    jclass type = env->FindClass(internalName.c_str());
    if (!type) {
        // A failed FindClass leaves an exception pending, which would spoil the next JNI call. A
        // missing class is an ordinary answer here, so it is not logged.
        env->ExceptionClear();
        return {};
    }
    jmethodID id = env->GetStaticMethodID(type, method.c_str(), signature.c_str());
    if (!id) {
        env->ExceptionClear();
        return {};
    }
    return {type, id};
}

}  // namespace

bool JniHostBackend::lookup(const std::string& className, const std::string& method,
                            const std::string& signature) {
    ThreadEnv env(_vm);
    if (!env.get()) {
        return false;
    }
    LocalFrame frame(env.get(), 4);
    return frame.pushed() && findStaticMethod(env.get(), className, method, signature).id;
}

HostValue JniHostBackend::invoke(const HostCall& call) {
    const std::optional<HostLink::Signature> signature = HostLink::parseSignature(call.signature);
    ThreadEnv threadEnv(_vm);
    JNIEnv* env = threadEnv.get();
    // The argument count must match the signature, since JNI reads as many jvalues as the method
    // declares and has no count to check against.
    if (!signature || signature->arguments.size() != call.arguments.size() || !env) {
        return {};
    }
    // Room for one local reference per argument, as each may be a string, plus a few for the class
    // and a returned string. A call with two arguments asks for 6.
    LocalFrame frame(env, static_cast<jint>(call.arguments.size()) + 4);
    if (!frame.pushed()) {
        clearException(env, call.method);
        return {};
    }
    const auto [type, id] = findStaticMethod(env, call.className, call.method, call.signature);
    if (!id) {
        return {};
    }

    // jvalue is a union, so the C++ type held by each argument decides which member is written:
    // int32_t fills i, int64_t fills j. That type has to agree with the letter in the signature.
    std::vector<jvalue> arguments(call.arguments.size());
    for (size_t i = 0; i < arguments.size(); ++i) {
        const HostValue& value = call.arguments[i];
        if (const auto* text = std::get_if<std::string>(&value)) {
            arguments[i].l = toJava(env, *text);
            if (!arguments[i].l) {
                // A failed string conversion leaves a Java exception pending; it is cleared before
                // giving up, and the method is not called.
                clearException(env, call.method);
                return {};
            }
        } else if (const auto* flag = std::get_if<bool>(&value)) {
            arguments[i].z = *flag ? JNI_TRUE : JNI_FALSE;
        } else if (const auto* number = std::get_if<int32_t>(&value)) {
            arguments[i].i = *number;
        } else if (const auto* wide = std::get_if<int64_t>(&value)) {
            arguments[i].j = *wide;
        } else if (const auto* real = std::get_if<double>(&value)) {
            arguments[i].d = *real;
        }
    }
    const jvalue* args = arguments.data();

    HostValue result;
    using Kind = HostLink::ResultKind;
    switch (signature->result) {
        case Kind::Void:
            env->CallStaticVoidMethodA(type, id, args);
            break;
        case Kind::String: {
            auto text = static_cast<jstring>(env->CallStaticObjectMethodA(type, id, args));
            // While an exception is pending the returned string must not be used, nor may the
            // string functions be called. The exception itself is cleared after the switch.
            if (!env->ExceptionCheck()) {
                result = toUtf8(env, text);
            }
            break;
        }
        case Kind::Boolean:
            // The comparison yields a real bool, so the result holds the bool alternative and not
            // a number.
            result = env->CallStaticBooleanMethodA(type, id, args) == JNI_TRUE;
            break;
        case Kind::Int:
            result = static_cast<int32_t>(env->CallStaticIntMethodA(type, id, args));
            break;
        case Kind::Long:
            result = static_cast<int64_t>(env->CallStaticLongMethodA(type, id, args));
            break;
        case Kind::Double:
            result = static_cast<double>(env->CallStaticDoubleMethodA(type, id, args));
            break;
    }
    // A method that threw returns an undefined number or flag, so whatever the switch stored is
    // dropped here.
    if (clearException(env, call.method)) {
        return {};
    }
    return result;
}

std::string JniHostBackend::toUtf8(JNIEnv* env, jstring text) {
    if (!text) {
        return {};
    }
    // The length counts UTF-16 units and is needed because the characters are not promised to end
    // in a zero.
    const jsize length = env->GetStringLength(text);
    const jchar* chars = env->GetStringChars(text, nullptr);
    if (!chars) {
        env->ExceptionClear();
        return {};
    }
    // Copied before the release, after which chars may no longer be read.
    std::u16string units(reinterpret_cast<const char16_t*>(chars), static_cast<size_t>(length));
    env->ReleaseStringChars(text, chars);
    return utf16ToUtf8(units);
}

jstring JniHostBackend::toJava(JNIEnv* env, const std::string& text) {
    // Going through UTF-16 avoids NewStringUTF, which expects Java's modified UTF-8. A character
    // outside the basic plane, four bytes in UTF-8, becomes two units here.
    const std::u16string units = utf8ToUtf16(text);
    return env->NewString(reinterpret_cast<const jchar*>(units.data()),
                          static_cast<jsize>(units.size()));
}

}  // namespace engine
