#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace engine {

// A value crossing the link: nothing (a void result), text, flag, 32-bit or 64-bit integer, or
// double. Signature codes: "Ljava/lang/String;", "Z", "I", "J", "D", and "V" for no result.
using HostValue = std::variant<std::monostate, std::string, bool, int32_t, int64_t, double>;

// One call of a static method of a host class.
struct HostCall {
    std::string className;
    std::string method;
    std::string signature;
    std::vector<HostValue> arguments;
};

// What answers the calls: the phone's host, or a stand-in on this machine.
class HostBackend {
  public:
    virtual ~HostBackend() = default;
    // Whether the host class has a static method of that name and signature.
    virtual bool lookup(const std::string& className, const std::string& method,
                        const std::string& signature) = 0;
    // Runs a method found by lookup. The arguments match the signature; a result of another
    // type than the signature's is dropped by HostLink.
    virtual HostValue invoke(const HostCall& call) = 0;
};

// Calls static methods of the host's classes by class, method name and signature
// ("(Ljava/lang/String;I)Z"). When the signature is not understood, the arguments do not match
// it, the call kind does not match its result, or the lookup fails, nothing is called and the
// call returns its default (empty text, false, 0). A result of the wrong type also gives the
// default. Arguments map from C++ as: text -> String, bool -> Z, 32-bit int -> I,
// 64-bit int -> J, double -> D, with no widening (an int for "J" is a mismatch).
//
// The backend is the desktop stand-in unless a test or the host installs another.
// Main thread only.
class HostLink {
  public:
    static HostLink* getInstance();
    // Drops the backend; the next getInstance starts with the desktop stand-in again.
    static void destroyInstance();

    // Installs a backend (not null) and returns it for scripting.
    template <class Backend>
    Backend& setBackend(std::unique_ptr<Backend> backend) {
        Backend& result = *backend;
        _backend = std::move(backend);
        return result;
    }
    HostBackend& getBackend() { return *_backend; }

    bool hasStaticMethod(const std::string& className, const std::string& method,
                         const std::string& signature);

    template <class... Args>
    void callStaticVoidMethod(const std::string& className, const std::string& method,
                              const std::string& signature, const Args&... args) {
        call(className, method, signature, {toHostValue(args)...}, ResultKind::Void);
    }
    template <class... Args>
    std::string callStaticStringMethod(const std::string& className, const std::string& method,
                                       const std::string& signature, const Args&... args) {
        return callFor<std::string>(ResultKind::String, {}, className, method, signature, args...);
    }
    template <class... Args>
    bool callStaticBooleanMethod(const std::string& className, const std::string& method,
                                 const std::string& signature, const Args&... args) {
        return callFor<bool>(ResultKind::Boolean, false, className, method, signature, args...);
    }
    template <class... Args>
    int32_t callStaticIntMethod(const std::string& className, const std::string& method,
                                const std::string& signature, const Args&... args) {
        return callFor<int32_t>(ResultKind::Int, 0, className, method, signature, args...);
    }

    // The result kinds of a signature: its HostValue alternative index.
    enum class ResultKind { Void = 0, String = 1, Boolean = 2, Int = 3, Long = 4, Double = 5 };
    struct Signature {
        std::vector<ResultKind> arguments;
        ResultKind result;
    };
    // None when the text is not a signature of the supported types.
    static std::optional<Signature> parseSignature(std::string_view signature);

    // The general form of the calls above; the result is monostate on any failure.
    HostValue call(const std::string& className, const std::string& method,
                   const std::string& signature, std::vector<HostValue> arguments,
                   ResultKind expected);

    template <class T>
    static HostValue toHostValue(const T& value) {
        if constexpr (std::is_same_v<T, bool>) {
            return value;
        } else if constexpr (std::is_integral_v<T>) {
            static_assert(std::is_signed_v<T> && sizeof(T) <= sizeof(int64_t),
                          "host integers are signed 32 or 64 bits");
            if constexpr (sizeof(T) <= sizeof(int32_t)) {
                return static_cast<int32_t>(value);
            } else {
                return static_cast<int64_t>(value);
            }
        } else if constexpr (std::is_floating_point_v<T>) {
            return static_cast<double>(value);
        } else {
            static_assert(std::is_convertible_v<const T&, std::string_view>,
                          "host arguments are text, bool, integers or double");
            return std::string(std::string_view(value));
        }
    }

  private:
    HostLink();

    template <class Result, class... Args>
    Result callFor(ResultKind kind, Result fallback, const std::string& className,
                   const std::string& method, const std::string& signature, const Args&... args) {
        HostValue result = call(className, method, signature, {toHostValue(args)...}, kind);
        auto* value = std::get_if<Result>(&result);
        return value ? std::move(*value) : fallback;
    }

    std::unique_ptr<HostBackend> _backend;
};

}  // namespace engine
