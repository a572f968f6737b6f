#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// The game's settings and flags: typed values under text keys, kept in an SQLite database in
// the writable directory.
//
// Reads and writes work on memory; set and delete calls are buffered and reach the database
// in one transaction on flush(). The rule of durability: a value set is on disk by the end of
// the frame in which it was set (the director flushes the open store after every frame, one
// transaction when something changed and none otherwise), and the game flushes on going to
// the background and on exit (destroyInstance), so a process killed between frames loses
// nothing it set. Each row holds the key, a kind (boolean, integer, real, text) and
// the value in the matching SQLite storage class. A database that cannot be opened, fails its
// integrity check or holds something else is deleted and rebuilt empty, with a warning.
//
// A value read as another kind than it was written: booleans, integers and reals convert
// among themselves (reals truncate toward zero; a value outside the result's range gives the
// default); text and numbers never convert (the default is returned). Main thread only.
class KeyValueStore {
  public:
    static constexpr const char* kDatabaseFileName = "settings.sqlite";

    // Opens (or creates) the database under FileUtils' writable path on first use.
    static KeyValueStore* getInstance();
    // Flushes and closes; the next getInstance opens the database again.
    static void destroyInstance();
    // Flushes the open store, if any, without opening one; the director's end of frame.
    static void flushInstance();

    bool getBoolForKey(const std::string& key, bool defaultValue = false) const;
    int getIntegerForKey(const std::string& key, int defaultValue = 0) const;
    int64_t getInt64ForKey(const std::string& key, int64_t defaultValue = 0) const;
    float getFloatForKey(const std::string& key, float defaultValue = 0.0f) const;
    double getDoubleForKey(const std::string& key, double defaultValue = 0.0) const;
    std::string getStringForKey(const std::string& key,
                                const std::string& defaultValue = std::string()) const;

    void setBoolForKey(const std::string& key, bool value);
    void setIntegerForKey(const std::string& key, int value);
    void setInt64ForKey(const std::string& key, int64_t value);
    void setFloatForKey(const std::string& key, float value);
    void setDoubleForKey(const std::string& key, double value);
    void setStringForKey(const std::string& key, const std::string& value);

    bool isKeyPresent(const std::string& key) const;
    void deleteValueForKey(const std::string& key);

    // Writes the buffered changes; false when the database refused them (they stay buffered
    // and the next flush tries again).
    bool flush();

    const std::string& getDatabasePath() const { return _path; }

    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

  private:
    using Value = std::variant<bool, int64_t, double, std::string>;

    explicit KeyValueStore(std::string path);
    void openOrRebuild();
    bool open();
    bool loadRows();
    void close();
    bool writeChanges(const std::map<std::string, std::optional<Value>>& changes);
    void set(const std::string& key, Value value);
    const Value* find(const std::string& key) const;
    template <class Number>
    Number number(const std::string& key, Number defaultValue) const;

    std::string _path;
    sqlite3* _db = nullptr;
    sqlite3_stmt* _upsert = nullptr;
    sqlite3_stmt* _delete = nullptr;
    std::map<std::string, Value> _values;
    // Changes not yet in the database; nullopt marks a deletion.
    std::map<std::string, std::optional<Value>> _pending;
};

}  // namespace engine
