/*
 * Keeps the purchases in memory as a vector and mirrors it as one JSON array under a single key of
 * the key-value store. Building the singleton loads the stored array; after that, record, setState
 * and remove change the vector first and then call save, which rewrites the whole array. Order ids
 * are the identity of an entry, so both load and record turn away one that is already held. The
 * entry limit and the field limits are also applied on both paths, so what record accepts can be
 * read back.
 */
#include "game/shop/purchase_journal.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <iostream>
#include <memory>
#include <optional>

#include "engine/storage/key_value_store.h"
#include "game/core/data/parser_helper.h"

namespace Galdora {

namespace {

using Json = rapidjson::Value;

struct StateName {
    PurchaseJournal::State state;
    const char* name;
};
// These names are the stored format. Renaming one makes entries saved under the old name
// unreadable, because stateNamed finds no match and readEntry drops them. A new State needs its
// own row, or nameOf writes it as "reported".
constexpr StateName kStateNames[] = {
    {PurchaseJournal::State::Reported, "reported"},
    {PurchaseJournal::State::Sent, "sent"},
    {PurchaseJournal::State::Confirmed, "confirmed"},
    {PurchaseJournal::State::Consumed, "consumed"},
};

const char* nameOf(PurchaseJournal::State state) {
    for (const StateName& entry : kStateNames) {
        if (entry.state == state) {
            return entry.name;
        }
    }
    return "reported";
}

std::optional<PurchaseJournal::State> stateNamed(const std::string& name) {
    for (const StateName& entry : kStateNames) {
        if (name == entry.name) {
            return entry.state;
        }
    }
    return std::nullopt;
}

// Sizes are in bytes, from 1 up to and including 4096.
bool acceptable(const std::string& field) {
    return !field.empty() && field.size() <= PurchaseJournal::kMaxFieldLength;
}

// The length comes from the JSON value, so text with a zero character inside is not cut short.
std::optional<std::string> textMember(const Json& object, const char* key) {
    const Json* member = ParserHelper::findMember(object, key);
    if (!member || !member->IsString()) {
        return std::nullopt;
    }
    return std::string(member->GetString(), member->GetStringLength());
}

// All four members must be present as strings. An empty token passes while an empty order id or
// sku does not, which is the same rule record applies.
std::optional<PurchaseJournal::Entry> readEntry(const Json& value) {
    const auto orderId = textMember(value, "orderId");
    const auto sku = textMember(value, "sku");
    const auto token = textMember(value, "token");
    const auto state = textMember(value, "state");
    if (!orderId || !sku || !token || !state || !acceptable(*orderId) || !acceptable(*sku) ||
        token->size() > PurchaseJournal::kMaxFieldLength) {
        return std::nullopt;
    }
    const auto known = stateNamed(*state);
    if (!known) {
        return std::nullopt;
    }
    return PurchaseJournal::Entry{*orderId, *sku, *token, *known};
}

// Passing the allocator makes rapidjson copy the text, so the document does not depend on the
// entry's strings.
Json purchaseJournalText(const std::string& value, rapidjson::Document& document) {
    return Json(value.c_str(), static_cast<rapidjson::SizeType>(value.size()),
                document.GetAllocator());
}

std::unique_ptr<PurchaseJournal>& purchaseJournalInstanceSlot() {
    static std::unique_ptr<PurchaseJournal> instance;
    return instance;
}

}  // namespace

PurchaseJournal* PurchaseJournal::getInstance() {
    auto& instance = purchaseJournalInstanceSlot();
    if (!instance) {
        instance.reset(new PurchaseJournal());
    }
    return instance.get();
}

void PurchaseJournal::destroyInstance() {
    purchaseJournalInstanceSlot().reset();
}

PurchaseJournal::PurchaseJournal() {
    load();
}

void PurchaseJournal::load() {
    // Cleared before anything is read, so a reload replaces the list and never merges into it.
    _entries.clear();
    const std::string stored = engine::KeyValueStore::getInstance()->getStringForKey(kStoreKey);
    if (stored.empty()) {
        return;
    }
    rapidjson::Document document;
    if (!ParserHelper::parseDocument(stored, document) || !document.IsArray()) {
        // Kept as it is: a later record writes the readable entries back, nothing earlier.
        std::clog << "purchase journal: the stored journal cannot be read\n";
        return;
    }
    for (const Json& value : document.GetArray()) {
        std::optional<Entry> entry = readEntry(value);
        // The null test must stay first, since find needs the order id. Of two stored entries with
        // the same order id the first one wins.
        if (!entry || find(entry->orderId) || _entries.size() >= kMaxEntries) {
            std::clog << "purchase journal: an unreadable entry is skipped\n";
            continue;
        }
        _entries.push_back(std::move(*entry));
    }
}

bool PurchaseJournal::record(const std::string& sku, const std::string& orderId,
                             const std::string& token) {
    // Everything is checked before the list changes. With 64 entries held, a 65th is refused. Only
    // the order id has to be unique: the same sku may be journalled twice under two orders.
    if (!acceptable(sku) || !acceptable(orderId) || token.size() > kMaxFieldLength ||
        find(orderId) || _entries.size() >= kMaxEntries) {
        return false;
    }
    // Entry starts with the order id while the parameters start with the sku; both are strings, so
    // a swap would compile unnoticed. Appending keeps the list oldest first.
    _entries.push_back({orderId, sku, token, State::Reported});
    save();
    return true;
}

bool PurchaseJournal::setState(const std::string& orderId, State state) {
    const auto it = std::find_if(_entries.begin(), _entries.end(),
                                 [&](const Entry& entry) { return entry.orderId == orderId; });
    if (it == _entries.end()) {
        return false;
    }
    // Setting the state an entry already has succeeds without a disk write. No order of states is
    // enforced here.
    if (it->state != state) {
        it->state = state;
        save();
    }
    return true;
}

void PurchaseJournal::remove(const std::string& orderId) {
    // remove_if keeps the remaining entries in their order and returns the end when nothing
    // matched, in which case nothing is written.
    const auto it = std::remove_if(_entries.begin(), _entries.end(),
                                   [&](const Entry& entry) { return entry.orderId == orderId; });
    if (it == _entries.end()) {
        return;
    }
    _entries.erase(it, _entries.end());
    save();
}

// The pointer goes into the vector, so it must not be kept across load, record or remove.
const PurchaseJournal::Entry* PurchaseJournal::find(const std::string& orderId) const {
    for (const Entry& entry : _entries) {
        if (entry.orderId == orderId) {
            return &entry;
        }
    }
    return nullptr;
}

void PurchaseJournal::save() const {
    rapidjson::Document document(rapidjson::kArrayType);
    auto& allocator = document.GetAllocator();
    for (const Entry& entry : _entries) {
        Json value(rapidjson::kObjectType);
        value.AddMember("orderId", purchaseJournalText(entry.orderId, document), allocator);
        value.AddMember("sku", purchaseJournalText(entry.sku, document), allocator);
        value.AddMember("token", purchaseJournalText(entry.token, document), allocator);
        // StringRef stores the pointer without copying, which holds because nameOf returns string
        // literals.
        value.AddMember("state", rapidjson::StringRef(nameOf(entry.state)), allocator);
        document.PushBack(value, allocator);
    }
    auto* store = engine::KeyValueStore::getInstance();
    store->setStringForKey(kStoreKey, ParserHelper::compactText(document).value_or("[]"));
    // Written through at once: a kill later in this frame must not lose the change.
    if (!store->flush()) {
        std::clog << "purchase journal: the settings store refused the change; kept in memory\n";
    }
}

}  // namespace Galdora
