#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Files of the game: resources found through search paths, and the writable directory where
// settings and caches live.
//
// A relative name is looked up under each search path in order, then under the default
// resource root itself; relative search paths are taken under the default resource root at
// lookup time. Writes replace a file atomically (a temporary file in the same directory,
// synced, then renamed over the target), so a reader or a crash sees the old or the new
// contents, never a mix. Main thread only.
class FileUtils {
  public:
    static FileUtils* getInstance();
    static void destroyInstance();

    // The folder relative search paths are taken under; the working directory by default.
    void setDefaultResourceRootPath(const std::string& path);
    const std::string& getDefaultResourceRootPath() const { return _resourceRoot; }

    // Replaces the whole list.
    void setSearchPaths(const std::vector<std::string>& paths);
    // Adds one path at the end, or in front when front is true.
    void addSearchPath(const std::string& path, bool front = false);
    const std::vector<std::string>& getSearchPaths() const { return _searchPaths; }

    // An absolute path is returned as it is; a relative name gives the first existing regular
    // file under the search paths (then the resource root); empty when none exists.
    std::string fullPathForFilename(const std::string& filename) const;

    // Ends with a separator. Default: $XDG_DATA_HOME/galdora/ or ~/.local/share/galdora/,
    // created when first asked for.
    std::string getWritablePath();
    void setWritablePath(const std::string& path);

    // A relative name is resolved like fullPathForFilename.
    bool isFileExist(const std::string& filename) const;
    bool isDirectoryExist(const std::string& path) const;
    // Creates the directory and its missing parents; true when it exists afterwards.
    bool createDirectory(const std::string& path);

    // The whole file; empty when it cannot be found or read.
    std::string getStringFromFile(const std::string& filename) const;
    // The whole file; nullopt when it cannot be found or read.
    std::optional<std::vector<unsigned char>> getDataFromFile(const std::string& filename) const;

    // The size in bytes of a regular file; nullopt when there is none.
    std::optional<uintmax_t> getFileSize(const std::string& fullPath) const;
    // The last maxBytes bytes of a file (all of it when shorter); nullopt when it cannot be
    // read.
    std::optional<std::string> getStringFromFileTail(const std::string& fullPath,
                                                     size_t maxBytes) const;

    // Atomic replacement of the file at fullPath; false (and the old file untouched) on failure.
    bool writeStringToFile(std::string_view contents, const std::string& fullPath);
    bool writeDataToFile(const std::vector<unsigned char>& data, const std::string& fullPath);
    // The atomic replacement behind those writes, for any thread: it touches no state of
    // FileUtils and reports nothing. False, and the old file untouched, on failure.
    static bool replaceFile(std::string_view contents, const std::string& fullPath);

    // Adds contents at the end of an existing file in place of its last dropBytes bytes (a
    // closing bracket to reopen). The dropped bytes are overwritten in the one write that adds
    // the contents, so a file that parsed before still parses after a kill between calls, and
    // a write that fails part way (a full disk) leaves the file as it was. False when the file
    // is missing or shorter than dropBytes, or the write failed.
    bool appendStringToFile(const std::string& contents, const std::string& fullPath,
                            size_t dropBytes = 0);

    bool removeFile(const std::string& fullPath);
    bool renameFile(const std::string& oldFullPath, const std::string& newFullPath);
    // Removes the temporary files that writes cut short by a killed process left in dirPath
    // and its sub-directories; the number removed. The launch runs it on the writable path.
    int removeOrphanWrites(const std::string& dirPath);
    // Full paths of the entries of a directory, sorted; directories end with a separator.
    std::vector<std::string> listFiles(const std::string& dirPath) const;

  private:
    FileUtils();
    std::vector<std::string> lookupDirectories() const;

    std::string _resourceRoot;
    std::vector<std::string> _searchPaths;
    std::string _writablePath;
};

}  // namespace engine
