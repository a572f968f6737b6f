/*
 * Answers host calls from a table filled once in the constructor, where a class and method name
 * lead to a signature and a function to run. A caller first asks lookup, which compares the
 * signature, and then invoke, which finds the entry again and runs it. Device queries compute
 * their answer on each call, while unavailable commands log their name and return an empty value.
 * The functions take no parameters, so call arguments are ignored here.
 */
#include "engine/host/desktop_host_backend.h"

#include <openssl/rand.h>
#include <sys/utsname.h>

#include <array>
#include <cstdlib>
#include <iostream>

#include "engine/host/host_classes.h"

namespace engine {

DesktopHostBackend::DesktopHostBackend() {
    const char* link = PLATFORM_LINK_CLASS;
    // No arguments, text result: the signature shared by the four text queries below.
    constexpr const char* kText = "()Ljava/lang/String;";
    add(link, "getUDID", kText, [] { return HostValue(std::string()); });
    add(link, "getGUID", kText, [] { return HostValue(makeGuid()); });
    add(link, "getDeviceInfo", kText, [] { return HostValue(deviceInfo()); });
    add(link, "getCurrentLanguage", kText, [] { return HostValue(environmentLanguage()); });
    add(link, "isConnectedToGoogle", "()Z", [] { return HostValue(false); });

    addUnavailable(link, "openMailIntent", "(Ljava/lang/String;Ljava/lang/String;)V");
    addUnavailable(link, "updatePushServiceTags", "(Ljava/lang/String;Ljava/lang/String;)V");
    addUnavailable(link, "showAd", "(I)V");
    addUnavailable(link, "beginPurchaseFlow", "(Ljava/lang/String;)V");
    addUnavailable(link, "startConsumptionFlow", "(Ljava/lang/String;)V");
    addUnavailable(link, "queryInventoryInfo", "(Ljava/lang/String;)V");
    addUnavailable(link, "googleSignIn", "()V");
    addUnavailable(link, "googleSignOut", "()V");
    addUnavailable(link, "loadSavedGame", "()V");
    addUnavailable(link, "updateSavedGame", "(Ljava/lang/String;)V");
    addUnavailable(link, "openSendStringIntent", "(Ljava/lang/String;)V");
    addUnavailable(link, "openReviewIntent", "(Ljava/lang/String;)V");
    addUnavailable(NOTIFICATION_RECEIVER_CLASS, "SetNotification",
                   "(Ljava/lang/String;Ljava/lang/String;IJ)V");
    addUnavailable(NOTIFICATION_RECEIVER_CLASS, "CancelNotification", "(I)V");
    addUnavailable(ENGINE_HELPER_CLASS, "openURL", "(Ljava/lang/String;)Z");
}

void DesktopHostBackend::add(const char* className, const char* method, const char* signature,
                             std::function<HostValue()> run) {
    // The signature is not part of the key, so a method name has one entry per class and adding it
    // again replaces the earlier one.
    _methods[{className, method}] = Method{signature, std::move(run)};
}

void DesktopHostBackend::addUnavailable(const char* className, const char* method,
                                        const char* signature) {
    // An owned copy for the lambda to capture, since it runs long after this call and should not
    // depend on the caller's pointer.
    const std::string name = method;
    // Arguments are not logged: they may carry account data.
    add(className, method, signature, [name] {
        std::clog << "desktop host: " << name << " is not available on this machine\n";
        // Holds monostate whatever the signature promises. For openURL, declared "Z", HostLink
        // sees index 0 instead of 2 and the caller gets false.
        return HostValue();
    });
}

bool DesktopHostBackend::lookup(const std::string& className, const std::string& method,
                                const std::string& signature) {
    auto it = _methods.find({className, method});
    return it != _methods.end() && it->second.signature == signature;
}

HostValue DesktopHostBackend::invoke(const HostCall& call) {
    auto it = _methods.find({call.className, call.method});
    // The signature is not compared here; that is lookup's part. An unknown method gives an empty
    // value.
    return it == _methods.end() ? HostValue() : it->second.run();
}

std::string DesktopHostBackend::makeGuid() {
    std::array<unsigned char, 16> bytes{};
    // RAND_bytes returns 1 only on success; with any other result the buffer must not be used as
    // an identifier.
    if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) {
        std::clog << "desktop host: no random bytes for a GUID\n";
        return {};
    }
    // Keeps the low four bits and forces the high ones to 4: 0xb7 becomes 0x47.
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0f) | 0x40);  // version 4
    // Fixes the top two bits to 10, so this byte's first digit is 8, 9, a or b: 0xff becomes 0xbf.
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3f) | 0x80);  // RFC 4122 variant
    static constexpr char kHex[] = "0123456789abcdef";
    std::string guid;
    guid.reserve(36);
    for (size_t i = 0; i < bytes.size(); ++i) {
        // Hyphens before bytes 4, 6, 8 and 10 give groups of 8-4-4-4-12 digits: 32 digits and 4
        // hyphens, the 36 reserved above.
        if (i == 4 || i == 6 || i == 8 || i == 10) {
            guid += '-';
        }
        guid += kHex[bytes[i] >> 4];
        guid += kHex[bytes[i] & 0x0f];
    }
    return guid;
}

std::string DesktopHostBackend::deviceInfo() {
    utsname name{};
    if (uname(&name) != 0) {
        return "unknown";
    }
    return std::string(name.sysname) + " " + name.release + " " + name.machine;
}

std::string DesktopHostBackend::environmentLanguage() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        // A variable set to empty text counts as unset. The first non-empty one decides even if it
        // names no language: LC_ALL=C gives "en" although LANG may be fa_IR.
        if (value && *value) {
            return languageOfLocale(value);
        }
    }
    return languageOfLocale({});
}

std::string DesktopHostBackend::languageOfLocale(std::string_view locale) {
    // Without a separator find_first_of returns npos and substr keeps the whole name;
    // "pt_BR.UTF-8" is cut to "pt".
    const std::string_view code = locale.substr(0, locale.find_first_of("_.@"));
    std::string language;
    for (char c : code) {
        // Lower-cases ASCII by hand, so the outcome does not depend on the process locale.
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
        if (c < 'a' || c > 'z') {
            return "en";
        }
        language += c;
    }
    // Two or three letters are accepted. "C.UTF-8" gets here as "c" and "POSIX" as "posix", and
    // both fall back to "en".
    if (language.size() < 2 || language.size() > 3) {
        return "en";
    }
    return language;
}

}  // namespace engine
