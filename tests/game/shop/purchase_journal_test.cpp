/*
 * Checks a persistent list of store purchases both through its public calls and through the row it
 * leaves in the database. The tests record entries, change or remove them, then compare the
 * in-memory list with the text a separate SQLite connection reads. Destroying the two singletons
 * stands for a process restart, so the next access has to load from storage. The stored form is a
 * JSON array under one key, and the first test pins its exact text.
 */
#include "game/shop/purchase_journal.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/storage/key_value_store.h"
#include "game/core/data/core_test.h"

namespace {

using Galdora::PurchaseJournal;
using State = PurchaseJournal::State;

class PurchaseJournalTest : public core_test::CoreTest {
  protected:
    void TearDown() override {
        // The journal is a singleton and would outlive the test, so it is dropped here and the
        // next test builds its own.
        PurchaseJournal::destroyInstance();
        CoreTest::TearDown();
    }
    static PurchaseJournal* journal() { return PurchaseJournal::getInstance(); }
    // The journal as a second connection reads it from disk, as the next process would after
    // a kill: nothing left waiting for the end of the frame.
    static std::optional<std::string> onDisk() {
        sqlite3* db = nullptr;
        const std::string path = engine::KeyValueStore::getInstance()->getDatabasePath();
        if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
            // SQLite can hand out a handle even when opening fails, so it is closed on this path
            // too; closing a null handle does nothing.
            sqlite3_close(db);
            return std::nullopt;
        }
        std::optional<std::string> text;
        sqlite3_stmt* select = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT value FROM entries WHERE key = 'purchase_journal'", -1,
                               &select, nullptr) == SQLITE_OK &&
            sqlite3_step(select) == SQLITE_ROW) {
            // The text belongs to the statement, so it is copied into the string before finalize
            // releases it.
            text = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
        }
        sqlite3_finalize(select);
        sqlite3_close(db);
        return text;
    }
    // A new start: the journal read again from the settings.
    static void restart() {
        // Both singletons go: with only the journal destroyed, its reload would come from the
        // store object still in memory.
        PurchaseJournal::destroyInstance();
        engine::KeyValueStore::destroyInstance();
    }
};

TEST_F(PurchaseJournalTest, EveryChangeIsOnDiskAtOnceAndSurvivesARestart) {
    ASSERT_TRUE(journal()->record("gems_1", "order-1", "token-1"));
    // record() takes product, order id, token, while the stored object puts orderId first. A new
    // entry starts as "reported".
    EXPECT_EQ(onDisk(),
              R"([{"orderId":"order-1","sku":"gems_1","token":"token-1","state":"reported"}])");
    ASSERT_TRUE(journal()->record("gems_2", "order-2", "token-2"));
    ASSERT_TRUE(journal()->setState("order-1", State::Confirmed));
    EXPECT_NE(onDisk()->find(R"("state":"confirmed")"), std::string::npos);

    restart();
    // Entry lists the order id before the product, the reverse of record(). The order of recording
    // survives the reload.
    EXPECT_EQ(journal()->entries(), (std::vector<PurchaseJournal::Entry>{
                                        {"order-1", "gems_1", "token-1", State::Confirmed},
                                        {"order-2", "gems_2", "token-2", State::Reported}}));
    journal()->remove("order-1");
    journal()->remove("order-2");
    // Removing the last entry writes an empty array and keeps the row; a missing row would read as
    // nullopt and fail here.
    EXPECT_EQ(onDisk(), "[]");
    restart();
    EXPECT_TRUE(journal()->empty());
}

TEST_F(PurchaseJournalTest, ReportsThatCannotBeKeptAreRefused) {
    // One character over the limit, the shortest text that has to be refused.
    const std::string tooLong(PurchaseJournal::kMaxFieldLength + 1, 'x');
    struct Case {
        const char* what;
        std::string sku;
        std::string orderId;
        std::string token;
    };
    ASSERT_TRUE(journal()->record("gems_1", "order-1", "token-1"));
    const Case cases[] = {
        {"no order id", "gems_1", "", "t"},
        {"no product", "", "order-2", "t"},
        {"an order id already journalled", "gems_2", "order-1", "t"},
        {"an over-long token", "gems_1", "order-3", tooLong},
        {"an over-long order id", "gems_1", tooLong, "t"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(journal()->record(c.sku, c.orderId, c.token));
    }
    // The refused report of order-1 named gems_2, so this also shows that a duplicate does not
    // overwrite the first entry.
    EXPECT_EQ(journal()->entries().size(), 1u);
    EXPECT_EQ(journal()->entries()[0].sku, "gems_1");
    EXPECT_FALSE(journal()->setState("order-9", State::Sent));
}

TEST_F(PurchaseJournalTest, AFullJournalRefusesMore) {
    for (size_t i = 0; i < PurchaseJournal::kMaxEntries; ++i) {
        // Each order id differs, because a repeated one would be refused for that reason and the
        // journal would never fill up.
        ASSERT_TRUE(journal()->record("gems_1", "order-" + std::to_string(i), "t"));
    }
    EXPECT_FALSE(journal()->record("gems_1", "one-more", "t"));
}

// Stored text is outside input: readable entries are kept, the rest skipped.
TEST_F(PurchaseJournalTest, UnreadableStoredEntriesAreSkipped) {
    struct Case {
        const char* what;
        const char* stored;
        size_t kept;
    };
    const Case cases[] = {
        {"not JSON", "[{", 0},
        {"not an array", R"({"orderId":"o"})", 0},
        {"a bad entry beside a good one",
         R"([{"orderId":"o1","sku":"s","token":"t","state":"sent"},)"
         R"({"orderId":"o2","sku":"s","token":"t","state":"lost"},)"
         R"({"orderId":7,"sku":"s","token":"t","state":"sent"},)"
         R"({"orderId":"o1","sku":"s","token":"t","state":"confirmed"}])",
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The restart comes before the write, so no journal is loaded yet and the next journal()
        // call reads the text set here.
        restart();
        engine::KeyValueStore::getInstance()->setStringForKey(PurchaseJournal::kStoreKey, c.stored);
        EXPECT_EQ(journal()->entries().size(), c.kept);
    }
    // The journal still holds the last case. The state "lost" is unknown, the order id 7 is not a
    // string, and the final entry repeats o1, so the first o1 stays with Sent and not Confirmed.
    EXPECT_EQ(journal()->entries()[0], (PurchaseJournal::Entry{"o1", "s", "t", State::Sent}));
}

}  // namespace
