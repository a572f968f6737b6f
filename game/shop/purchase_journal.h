#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace Galdora {

// The real-money purchases in flight, kept in the settings store so that a paid purchase
// survives a kill of the app: every purchase the store reports is written here, by its order
// id, before anything else is done with it, and leaves once the store has consumed it and its
// goods were handed out.
// Every change is written through to disk at once.
//
// The journal only keeps the facts; the background node drives each entry from reported to
// consumed.
class PurchaseJournal {
  public:
    // Settings key holding the journal as JSON text.
    static constexpr const char* kStoreKey = "purchase_journal";
    // Entries kept at most; a report beyond them is refused (and stays unconsumed in the store,
    // which hands it back at the next start).
    static constexpr size_t kMaxEntries = 64;
    // Longest order id, product id or token accepted from the host.
    static constexpr size_t kMaxFieldLength = 4096;

    enum class State {
        // The store reported it; the game server has not been asked yet.
        Reported,
        // The confirmation went out; its answer has not been read.
        Sent,
        // The game server confirmed it: its goods are due once the store has consumed it.
        Confirmed,
        // The store consumed it while its catalogue item was missing (after a log-out): its
        // goods are handed out, and the entry leaves, once the catalogue has the item again.
        Consumed,
    };

    struct Entry {
        std::string orderId;
        std::string sku;
        std::string token;
        State state = State::Reported;
        bool operator==(const Entry&) const = default;
    };

    static PurchaseJournal* getInstance();
    // Forgets the instance; the stored journal stays (tests, a fresh start).
    static void destroyInstance();

    // Reads the stored journal again; entries that cannot be read are skipped.
    void load();
    // Journals a reported purchase as Reported. False, with nothing written, for an empty or
    // over-long field, an order id already journalled, or a full journal.
    bool record(const std::string& sku, const std::string& orderId, const std::string& token);
    // False when no entry has that order id.
    bool setState(const std::string& orderId, State state);
    // Its goods were handed out: the entry leaves.
    void remove(const std::string& orderId);

    // Oldest first.
    const std::vector<Entry>& entries() const { return _entries; }
    const Entry* find(const std::string& orderId) const;
    bool empty() const { return _entries.empty(); }

  private:
    PurchaseJournal();
    void save() const;

    std::vector<Entry> _entries;
};

}  // namespace Galdora
