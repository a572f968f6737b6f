/*
 * Serves the game's store calls from two in-memory lists, unconsumed and consumed orders, and
 * passes other host calls to the wrapped desktop backend. The constructor fills the lists from the
 * file, and invoke chooses sell, consume or answerDetails by method name. Selling and consuming
 * change the lists first, then save, then queue the reply, so the game hears of an order only
 * after the attempt to write it down. Queued replies hold copies of their data and need neither
 * the lists nor this object when they run.
 */
#include "host/desktop/desktop_store.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <utility>
#include <variant>

#include "engine/host/host_classes.h"
#include "engine/runtime/director.h"
#include "engine/runtime/scheduler.h"
#include "game/core/services/platform_bridge.h"

namespace desktop {

namespace {

// The JNI descriptor of a method that takes one Java string and returns nothing; results reach the
// game through separate calls later, not as a return value.
constexpr const char* kTextArgument = "(Ljava/lang/String;)V";
constexpr const char* kPurchaseFlow = "beginPurchaseFlow";
constexpr const char* kConsumptionFlow = "startConsumptionFlow";
constexpr const char* kDetails = "queryInventoryInfo";
// Every product costs the same here.
constexpr const char* kPrice = "$0.99";
// The same price in millionths of the currency unit: 0.99 * 1,000,000 = 990000. Change it together
// with kPrice.
constexpr int64_t kPriceMicros = 990000;

// Class and method must both match, so a method of the same name on another class still goes to
// the desktop backend.
bool isStoreMethod(const std::string& className, const std::string& method) {
    return className == engine::PLATFORM_LINK_CLASS &&
           (method == kPurchaseFlow || method == kConsumptionFlow || method == kDetails);
}

// Work for the main thread's next frame, as the phone's host calls back.
void later(std::function<void()> work) {
    engine::Director::getInstance()->getScheduler()->performOnMainThread(std::move(work));
}

// A missing member and one of another type both throw, which ends the constructor before an
// incomplete purchase joins a list.
std::string textOf(const rapidjson::Value& object, const char* key) {
    const auto member = object.FindMember(key);
    if (member == object.MemberEnd() || !member->value.IsString()) {
        throw std::runtime_error(std::string("a purchase without a text \"") + key + "\"");
    }
    return member->value.GetString();
}

}  // namespace

DesktopStore::DesktopStore(std::filesystem::path file,
                           std::function<void(const std::string&)> print)
    : _file(std::move(file)), _print(std::move(print)) {
    std::ifstream in(_file);
    if (!in) {
        return;  // a store nobody bought from yet
    }
    std::stringstream text;
    text << in.rdbuf();
    rapidjson::Document document;
    document.Parse(text.str().c_str());
    // An empty file is a parse error too, so it is refused instead of being taken for a store
    // without purchases.
    if (document.HasParseError() || !document.IsObject()) {
        throw std::runtime_error("the store file " + _file.string() + " is no JSON object");
    }
    // An absent list counts as empty. Entries are appended in file order, which keeps the oldest
    // first, as consume expects.
    const auto read = [&](const char* key, std::vector<Purchase>& into) {
        const auto list = document.FindMember(key);
        if (list == document.MemberEnd()) {
            return;
        }
        if (!list->value.IsArray()) {
            throw std::runtime_error(std::string("the store's \"") + key + "\" is no list");
        }
        for (const rapidjson::Value& entry : list->value.GetArray()) {
            if (!entry.IsObject()) {
                throw std::runtime_error("a purchase in the store file is no object");
            }
            into.push_back(
                {textOf(entry, "sku"), textOf(entry, "orderId"), textOf(entry, "token")});
        }
    };
    read("unconsumed", _unconsumed);
    read("consumed", _consumed);
    const auto next = document.FindMember("nextOrder");
    if (next != document.MemberEnd() && next->value.IsInt64()) {
        _nextOrder = next->value.GetInt64();
    }
}

void DesktopStore::reportUnconsumed() {
    for (const Purchase& purchase : _unconsumed) {
        _print("store: unconsumed purchase of " + purchase.sku + " reported");
        // Captured by value: the list may have changed by the time the work runs. The purchase
        // also stays in the list, since only consume takes it out.
        later([purchase] {
            Galdora::PlatformBridge::purchaseCompleted(purchase.sku, purchase.orderId,
                                                       purchase.token);
        });
    }
}

bool DesktopStore::lookup(const std::string& className, const std::string& method,
                          const std::string& signature) {
    if (isStoreMethod(className, method)) {
        // A store method with another signature is reported as absent; the desktop backend is not
        // asked about it.
        return signature == kTextArgument;
    }
    return _desktop.lookup(className, method, signature);
}

engine::HostValue DesktopStore::invoke(const engine::HostCall& call) {
    if (!isStoreMethod(call.className, call.method)) {
        return _desktop.invoke(call);
    }
    // Only the first argument counts. The pointer is null when there is none or when it holds
    // something other than a string, and the call then does nothing.
    const auto* argument =
        call.arguments.empty() ? nullptr : std::get_if<std::string>(&call.arguments.front());
    if (!argument) {
        return {};
    }
    if (call.method == kPurchaseFlow) {
        sell(*argument);
    } else if (call.method == kConsumptionFlow) {
        consume(*argument);
    } else {
        // isStoreMethod let just three names through, so what remains here is the details query.
        answerDetails(*argument);
    }
    return {};
}

void DesktopStore::sell(const std::string& sku) {
    // The number advances before save, so the file already holds the next one. With _nextOrder at
    // 5 this sale becomes desktop-order-5 and 6 is stored, which lets the numbering continue in
    // the next run.
    const std::string number = std::to_string(_nextOrder++);
    Purchase purchase{sku, "desktop-order-" + number, "desktop-token-" + number};
    _unconsumed.push_back(purchase);
    save();
    _print("store: purchase of " + sku + " reported");
    later([purchase] {
        Galdora::PlatformBridge::purchaseCompleted(purchase.sku, purchase.orderId, purchase.token);
    });
}

void DesktopStore::consume(const std::string& sku) {
    std::vector<Purchase> reported;
    for (auto it = _unconsumed.begin(); it != _unconsumed.end(); ++it) {
        if (it->sku == sku) {
            // Both copies are made before the erase, which invalidates the iterator; the break
            // then leaves the loop without using it again.
            reported.push_back(*it);
            _consumed.push_back(*it);
            _unconsumed.erase(it);
            break;
        }
    }
    if (reported.empty()) {
        // Consumed before: said again, as a store answers for a purchase it no longer owes.
        for (const Purchase& purchase : _consumed) {
            if (purchase.sku == sku) {
                reported.push_back(purchase);
            }
        }
    }
    // Drops the oldest orders from the front: with 17 remembered, one goes and 16 stay. The
    // replies were copied into reported above, so trimming cannot lose one.
    while (_consumed.size() > kRememberedConsumed) {
        _consumed.erase(_consumed.begin());
    }
    save();
    _print("store: consumption of " + sku + " asked");
    for (const Purchase& purchase : reported) {
        later([purchase] {
            Galdora::PlatformBridge::consumptionCompleted(purchase.sku, purchase.orderId);
        });
    }
}

void DesktopStore::answerDetails(const std::string& skus) {
    size_t start = 0;
    while (start < skus.size()) {
        // Without a further comma find gives npos, which min turns into the end of the text. "a,b"
        // yields "a" with start at 2, then "b" with start at 4, past the size of 3, and the loop
        // ends.
        const size_t comma = std::min(skus.find(',', start), skus.size());
        const std::string sku = skus.substr(start, comma - start);
        start = comma + 1;
        if (sku.empty()) {
            continue;
        }
        rapidjson::Document details(rapidjson::kObjectType);
        auto& allocator = details.GetAllocator();
        // The name is copied into the document's allocator, while the price and currency below are
        // only referenced, which suits literals that outlive the document.
        details.AddMember("productId", rapidjson::Value(sku.c_str(), allocator), allocator);
        details.AddMember("price", rapidjson::StringRef(kPrice), allocator);
        details.AddMember("price_amount_micros", kPriceMicros, allocator);
        details.AddMember("price_currency_code", rapidjson::StringRef("USD"), allocator);
        rapidjson::StringBuffer buffer;
        rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
        details.Accept(writer);
        // The buffer ends with this pass of the loop, so the reply takes its own copy of the text.
        // Each product gets a reply of its own.
        later([text = std::string(buffer.GetString(), buffer.GetSize())] {
            Galdora::PlatformBridge::skuInformationResponse(text);
        });
    }
}

void DesktopStore::save() const {
    rapidjson::Document document(rapidjson::kObjectType);
    auto& allocator = document.GetAllocator();
    const auto list = [&](const std::vector<Purchase>& purchases) {
        rapidjson::Value values(rapidjson::kArrayType);
        for (const Purchase& purchase : purchases) {
            rapidjson::Value entry(rapidjson::kObjectType);
            entry.AddMember("sku", rapidjson::Value(purchase.sku.c_str(), allocator), allocator);
            entry.AddMember("orderId", rapidjson::Value(purchase.orderId.c_str(), allocator),
                            allocator);
            entry.AddMember("token", rapidjson::Value(purchase.token.c_str(), allocator),
                            allocator);
            values.PushBack(entry, allocator);
        }
        return values;
    };
    document.AddMember("unconsumed", list(_unconsumed), allocator);
    document.AddMember("consumed", list(_consumed), allocator);
    // RapidJSON takes int64_t but has no overload for long long, which is a distinct type where
    // int64_t is long.
    document.AddMember("nextOrder", static_cast<int64_t>(_nextOrder), allocator);
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    document.Accept(writer);
    // Whole or not at all: the game may be killed at any moment.
    const std::filesystem::path partial = _file.string() + ".partial";
    {
        std::ofstream out(partial, std::ios::trunc);
        out << buffer.GetString() << '\n';
        // Flushing brings a failed write to light before the rename, so the previous store file
        // stays in place. The enclosing block closes the stream before the file is moved.
        if (!out.flush()) {
            _print("store: cannot write " + _file.string());
            return;
        }
    }
    std::error_code error;
    // The partial file lies in the same folder, so the rename replaces the old file without
    // copying across file systems. The error_code form reports failure without throwing, and the
    // lists in memory keep the change.
    std::filesystem::rename(partial, _file, error);
    if (error) {
        _print("store: cannot write " + _file.string());
    }
}

}  // namespace desktop
