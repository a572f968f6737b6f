/*
 * Serves settings from an in-memory map backed by an SQLite file. Opening checks the file, creates
 * the table, prepares the two write statements and loads the rows into _values; from then on
 * getters read that map and not the database. Setters and deletes change _values at once and note
 * the change in _pending, which flush() writes in one transaction and clears after the commit.
 * When that write fails, flush() reopens the file and writes the map again from memory. Numeric
 * reads pass through number() and convertNumber, which convert the stored kind or fall back to the
 * caller's default.
 */
#include "engine/storage/key_value_store.h"

#include <sqlite3.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/storage/file_utils.h"
#include "engine/storage/storage_warning.h"

namespace engine {

namespace {

// Null before the first getInstance and again after destroyInstance, so callers must test it.
std::unique_ptr<KeyValueStore>& instanceSlot() {
    static std::unique_ptr<KeyValueStore> instance;
    return instance;
}

// The kind column; the order of the variant's alternatives.
enum Kind : int { kBool = 0, kInteger = 1, kReal = 2, kText = 3 };

// The value column has no declared type, so SQLite keeps the storage class that was bound;
// loadRows relies on this when it matches kind against storage. The primary key is what lets
// INSERT OR REPLACE overwrite a key's row.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS entries("
    "key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)";

bool exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// A sound database answers with a single row holding "ok"; otherwise the first row describes a
// problem. The text belongs to the statement, so it is compared before the finalize.
bool quickCheckPasses(sqlite3* db) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &stmt, nullptr) != SQLITE_OK) {
        return false;
    }
    bool ok = sqlite3_step(stmt) == SQLITE_ROW;
    if (ok) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        ok = text && std::string(text) == "ok";
    }
    sqlite3_finalize(stmt);
    return ok;
}

// The side files must go with the main one, or SQLite could apply an old journal to the new
// database. The connection has to be closed first.
void removeDatabaseFiles(const std::string& path) {
    for (const char* suffix : {"", "-journal", "-wal", "-shm"}) {
        std::remove((path + suffix).c_str());
    }
}

// Gives nullopt when the source is text or its value does not fit Number; number() turns that into
// the default.
template <class Number, class Source>
std::optional<Number> convertNumber(const Source& source) {
    if constexpr (std::is_same_v<Source, std::string>) {
        return std::nullopt;
    } else if constexpr (std::is_same_v<Source, bool>) {
        return static_cast<Number>(source ? 1 : 0);
    } else if constexpr (std::is_same_v<Source, int64_t>) {
        if constexpr (std::is_integral_v<Number>) {
            // Reading a stored 3000000000 as int gives nullopt instead of a wrapped value.
            if (source < std::numeric_limits<Number>::min() ||
                source > std::numeric_limits<Number>::max()) {
                return std::nullopt;
            }
        }
        return static_cast<Number>(source);
    } else {
        if constexpr (std::is_integral_v<Number>) {
            const double truncated = std::trunc(source);
            // min() is a power of two, so -min() is the exclusive upper bound as a double.
            const double low = static_cast<double>(std::numeric_limits<Number>::min());
            // For int, low is -2147483648: 2147483647.9 truncates to 2147483647 and passes, while
            // 2147483648.0 is refused. For int64_t, max() itself would round up to 2^63 as a
            // double and let that value through to an undefined cast. NaN and infinities are
            // refused here too.
            if (!std::isfinite(truncated) || truncated < low || truncated >= -low) {
                return std::nullopt;
            }
            return static_cast<Number>(truncated);
        } else {
            // A finite 1e39 is too large for float and gives nullopt, but NaN and infinities have
            // float forms and pass.
            if (std::isfinite(source) &&
                std::fabs(source) > static_cast<double>(std::numeric_limits<Number>::max())) {
                return std::nullopt;
            }
            return static_cast<Number>(source);
        }
    }
}

}  // namespace

KeyValueStore* KeyValueStore::getInstance() {
    auto& instance = instanceSlot();
    if (!instance) {
        // The path is fixed here; a later change of the writable path takes effect only after
        // destroyInstance.
        const std::string path = FileUtils::getInstance()->getWritablePath() + kDatabaseFileName;
        instance.reset(new KeyValueStore(path));
    }
    return instance.get();
}

void KeyValueStore::destroyInstance() {
    instanceSlot().reset();
}

void KeyValueStore::flushInstance() {
    if (auto& instance = instanceSlot()) {
        instance->flush();
    }
}

KeyValueStore::KeyValueStore(std::string path) : _path(std::move(path)) {
    openOrRebuild();
}

KeyValueStore::~KeyValueStore() {
    flush();
    close();
}

// The close() calls also follow a failed open, because SQLite can hand back a handle even then.
// Clearing _values drops rows read before the failure. If the second attempt fails too, _db stays
// null and the store works from memory.
void KeyValueStore::openOrRebuild() {
    if (open()) {
        return;
    }
    close();
    _values.clear();
    storageWarning("the settings database could not be read and was rebuilt empty");
    removeDatabaseFiles(_path);
    if (!open()) {
        close();
        _values.clear();
        storageWarning("the settings database cannot be created; settings stay in memory");
    }
}

bool KeyValueStore::open() {
    if (sqlite3_open_v2(_path.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        return false;
    }
    sqlite3_extended_result_codes(_db, 1);
    if (!quickCheckPasses(_db) || !exec(_db, kSchema)) {
        return false;
    }
    // Prepared after the schema has run, since preparing fails while the table does not exist.
    if (sqlite3_prepare_v2(_db,
                           "INSERT OR REPLACE INTO entries(key, kind, value) VALUES(?1, ?2, ?3)",
                           -1, &_upsert, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(_db, "DELETE FROM entries WHERE key = ?1", -1, &_delete, nullptr) !=
            SQLITE_OK) {
        return false;
    }
    return loadRows();
}

// Tells two kinds of trouble apart: a row of the wrong shape is skipped with a warning, while a
// read error returns false and makes openOrRebuild start over.
bool KeyValueStore::loadRows() {
    sqlite3_stmt* select = nullptr;
    if (sqlite3_prepare_v2(_db, "SELECT key, kind, value FROM entries", -1, &select, nullptr) !=
        SQLITE_OK) {
        return false;
    }
    int rc = SQLITE_ROW;
    bool wellFormed = true;
    while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
        if (sqlite3_column_type(select, 0) != SQLITE_TEXT) {
            wellFormed = false;
            continue;
        }
        std::string key(reinterpret_cast<const char*>(sqlite3_column_text(select, 0)),
                        static_cast<size_t>(sqlite3_column_bytes(select, 0)));
        const int kind = sqlite3_column_int(select, 1);
        const int storage = sqlite3_column_type(select, 2);
        if ((kind == kBool || kind == kInteger) && storage == SQLITE_INTEGER) {
            const int64_t integer = sqlite3_column_int64(select, 2);
            // A boolean is stored as an integer, and any nonzero one reads as true.
            _values[std::move(key)] = kind == kBool ? Value(integer != 0) : Value(integer);
        } else if (kind == kReal && (storage == SQLITE_FLOAT || storage == SQLITE_INTEGER)) {
            _values[std::move(key)] = sqlite3_column_double(select, 2);
        } else if (kind == kReal && storage == SQLITE_NULL) {
            // SQLite keeps a NaN as NULL.
            _values[std::move(key)] = std::numeric_limits<double>::quiet_NaN();
        } else if (kind == kText && storage == SQLITE_TEXT) {
            _values[std::move(key)] =
                std::string(reinterpret_cast<const char*>(sqlite3_column_text(select, 2)),
                            static_cast<size_t>(sqlite3_column_bytes(select, 2)));
        } else {
            wellFormed = false;
        }
    }
    sqlite3_finalize(select);
    if (!wellFormed) {
        storageWarning("the settings database held malformed rows; they were skipped");
    }
    // The loop also ends on an error code; only SQLITE_DONE means the rows were read to the end.
    return rc == SQLITE_DONE;
}

// Statements are finalized before the connection, because sqlite3_close refuses while one is open.
// Finalizing null does nothing and the pointers are nulled, so a second call is harmless.
void KeyValueStore::close() {
    sqlite3_finalize(_upsert);
    sqlite3_finalize(_delete);
    _upsert = nullptr;
    _delete = nullptr;
    if (_db) {
        sqlite3_close(_db);
        _db = nullptr;
    }
}

bool KeyValueStore::writeChanges(const std::map<std::string, std::optional<Value>>& changes) {
    // IMMEDIATE takes the write lock now, so a lock conflict shows before any row is touched.
    if (!_db || !exec(_db, "BEGIN IMMEDIATE")) {
        return false;
    }
    bool ok = true;
    for (const auto& [key, change] : changes) {
        sqlite3_stmt* stmt = change ? _upsert : _delete;
        // A statement that has been stepped must be reset before it accepts new bindings, and a
        // reset alone keeps the old ones.
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        if (change) {
            // The variant index is the kind number: a double has index 2, which is kReal.
            // Reordering Value or Kind would misread existing databases.
            sqlite3_bind_int(stmt, 2, static_cast<int>(change->index()));
            std::visit(
                [stmt](const auto& value) {
                    using T = std::decay_t<decltype(value)>;
                    if constexpr (std::is_same_v<T, std::string>) {
                        sqlite3_bind_text(stmt, 3, value.data(), static_cast<int>(value.size()),
                                          SQLITE_TRANSIENT);
                    } else if constexpr (std::is_same_v<T, double>) {
                        sqlite3_bind_double(stmt, 3, value);
                    } else {
                        sqlite3_bind_int64(stmt, 3, static_cast<int64_t>(value));
                    }
                },
                *change);
        }
        ok = sqlite3_step(stmt) == SQLITE_DONE;
        sqlite3_reset(stmt);
        if (!ok) {
            break;
        }
    }
    if (ok && exec(_db, "COMMIT")) {
        return true;
    }
    // A failed COMMIT can leave the transaction open, and the next BEGIN would then fail.
    exec(_db, "ROLLBACK");
    return false;
}

bool KeyValueStore::flush() {
    if (_pending.empty()) {
        return true;
    }
    if (writeChanges(_pending)) {
        _pending.clear();
        return true;
    }
    // The database may have been damaged under us: reopen (rebuilding it when it is no longer
    // readable) and write everything held in memory.
    close();
    // Moved aside because reopening loads the file's rows into _values; the memory copy is newer
    // and replaces them below.
    const auto values = std::move(_values);
    openOrRebuild();
    _values = values;
    std::map<std::string, std::optional<Value>> everything;
    for (const auto& [key, value] : _values) {
        everything.emplace(key, value);
    }
    // Rows deleted in memory may still be in a file that reopened intact, so their deletions are
    // sent as well. With a=1 held and b deleted, everything is {a: 1, b: nullopt}. Deleting a row
    // that is not there succeeds.
    for (const auto& [key, change] : _pending) {
        if (!change) {
            everything.emplace(key, std::nullopt);
        }
    }
    if (writeChanges(everything)) {
        _pending.clear();
        return true;
    }
    storageWarning("settings could not be written; they stay buffered");
    return false;
}

// _pending keeps the last change per key, so setting 1 and then 2 before a flush writes one row,
// and a set after a delete cancels the deletion.
void KeyValueStore::set(const std::string& key, Value value) {
    _values[key] = value;
    _pending[key] = std::move(value);
}

// The pointer leads into _values and must not be kept across a delete or a flush, which can
// replace the map.
const KeyValueStore::Value* KeyValueStore::find(const std::string& key) const {
    const auto it = _values.find(key);
    return it == _values.end() ? nullptr : &it->second;
}

template <class Number>
Number KeyValueStore::number(const std::string& key, Number defaultValue) const {
    const Value* value = find(key);
    if (!value) {
        return defaultValue;
    }
    return std::visit([](const auto& v) { return convertNumber<Number>(v); }, *value)
        .value_or(defaultValue);
}

bool KeyValueStore::getBoolForKey(const std::string& key, bool defaultValue) const {
    const Value* value = find(key);
    // Text is ruled out first, or the 0.0 fallback below would turn it into false instead of the
    // caller's default. Going through double keeps 0.5 true, where an integer read would truncate
    // it to 0.
    if (!value || std::holds_alternative<std::string>(*value)) {
        return defaultValue;
    }
    return number<double>(key, 0.0) != 0.0;
}

int KeyValueStore::getIntegerForKey(const std::string& key, int defaultValue) const {
    return number<int>(key, defaultValue);
}

int64_t KeyValueStore::getInt64ForKey(const std::string& key, int64_t defaultValue) const {
    return number<int64_t>(key, defaultValue);
}

float KeyValueStore::getFloatForKey(const std::string& key, float defaultValue) const {
    return number<float>(key, defaultValue);
}

double KeyValueStore::getDoubleForKey(const std::string& key, double defaultValue) const {
    return number<double>(key, defaultValue);
}

std::string KeyValueStore::getStringForKey(const std::string& key,
                                           const std::string& defaultValue) const {
    const Value* value = find(key);
    if (!value || !std::holds_alternative<std::string>(*value)) {
        return defaultValue;
    }
    return std::get<std::string>(*value);
}

void KeyValueStore::setBoolForKey(const std::string& key, bool value) {
    set(key, value);
}

void KeyValueStore::setIntegerForKey(const std::string& key, int value) {
    set(key, static_cast<int64_t>(value));
}

void KeyValueStore::setInt64ForKey(const std::string& key, int64_t value) {
    set(key, value);
}

// Widening to double is exact, so getFloatForKey gives the same float back.
void KeyValueStore::setFloatForKey(const std::string& key, float value) {
    set(key, static_cast<double>(value));
}

void KeyValueStore::setDoubleForKey(const std::string& key, double value) {
    set(key, value);
}

void KeyValueStore::setStringForKey(const std::string& key, const std::string& value) {
    set(key, value);
}

// True for any kind, even where a typed getter would return its default.
bool KeyValueStore::isKeyPresent(const std::string& key) const {
    return find(key) != nullptr;
}

void KeyValueStore::deleteValueForKey(const std::string& key) {
    _values.erase(key);
    // Noted even when the key is not in memory, so a row skipped as malformed at load can still be
    // deleted.
    _pending[key] = std::nullopt;
}

}  // namespace engine
