/*
 * Finds, reads and replaces files for the rest of the engine. Reads by name go through
 * fullPathForFilename, which tries the search paths in order and the resource root last, while
 * writes and size queries take the path as given. Writing goes through replaceFile, which fills a
 * temporary file beside the target and renames it over, so readers see the old contents or the
 * new. Failures come back as false, empty or no value; file system calls mostly use the error_code
 * forms, which report errors without throwing.
 */
#include "engine/storage/file_utils.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string_view>
#include <system_error>

#include "engine/storage/storage_warning.h"

namespace fs = std::filesystem;

namespace engine {

namespace {

// Made on first use, so the order in which other statics are initialised does not matter.
std::unique_ptr<FileUtils>& fileUtilsInstanceSlot() {
    static std::unique_ptr<FileUtils> instance;
    return instance;
}

std::string withTrailingSeparator(std::string path) {
    // An empty path stays empty: adding the separator would turn it into the root directory.
    if (!path.empty() && path.back() != '/') {
        path += '/';
    }
    return path;
}

bool isRegularFile(const fs::path& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

bool isDirectory(const fs::path& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

// A write's temporary file: "." + the target's name + kTemporaryMark + six mkstemp letters.
constexpr std::string_view kTemporaryMark = ".tmp-";
constexpr size_t kTemporaryLetters = 6;

bool isTemporaryName(std::string_view name) {
    // The leading 2 is the dot and at least one letter of the target's name, so the shortest match
    // has 2 + 5 + 6 = 13 characters, such as ".a.tmp-Ab3dE9", where the mark is found at 2.
    if (name.size() < 2 + kTemporaryMark.size() + kTemporaryLetters || name.front() != '.') {
        return false;
    }
    const size_t mark = name.size() - kTemporaryLetters - kTemporaryMark.size();
    if (name.substr(mark, kTemporaryMark.size()) != kTemporaryMark) {
        return false;
    }
    const std::string_view letters = name.substr(name.size() - kTemporaryLetters);
    return std::all_of(letters.begin(), letters.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

std::string defaultWritablePath() {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is ignored, as the result would move with the working directory.
    if (dataHome && *dataHome && fs::path(dataHome).is_absolute()) {
        return (fs::path(dataHome) / "galdora").string() + "/";
    }
    const char* home = std::getenv("HOME");
    if (home && *home) {
        return (fs::path(home) / ".local" / "share" / "galdora").string() + "/";
    }
    std::error_code ec;
    // The user id keeps accounts that share the temporary directory apart.
    return (fs::temp_directory_path(ec) / ("galdora-" + std::to_string(getuid()))).string() + "/";
}

template <class Bytes>
std::optional<Bytes> readWholeFile(const std::string& fullPath) {
    // Directories are turned away here because on Linux opening one for reading can succeed. An
    // empty file is a success with no bytes, unlike the missing value returned for a failure.
    if (fullPath.empty() || !isRegularFile(fullPath)) {
        return std::nullopt;
    }
    std::ifstream in(fullPath, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    Bytes bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) {
        return std::nullopt;
    }
    return bytes;
}

bool writeAll(int fd, const char* bytes, size_t size) {
    while (size > 0) {
        // A write may take fewer bytes than asked, so the loop advances by what was taken. A call
        // interrupted by a signal is simply repeated.
        const ssize_t written = ::write(fd, bytes, size);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        bytes += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

// Makes a completed rename durable.
void syncDirectory(const fs::path& dir) {
    // The rename has already happened by now, so a failure here does not change the caller's
    // result.
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

FileUtils* FileUtils::getInstance() {
    auto& instance = fileUtilsInstanceSlot();
    if (!instance) {
        instance.reset(new FileUtils());
    }
    return instance.get();
}

void FileUtils::destroyInstance() {
    fileUtilsInstanceSlot().reset();
}

FileUtils::FileUtils() {
    std::error_code ec;
    // The working directory at the time of creation serves until setDefaultResourceRootPath
    // replaces it.
    _resourceRoot = withTrailingSeparator(fs::current_path(ec).string());
}

void FileUtils::setDefaultResourceRootPath(const std::string& path) {
    _resourceRoot = withTrailingSeparator(path);
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    _searchPaths = paths;
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
    if (front) {
        _searchPaths.insert(_searchPaths.begin(), path);
    } else {
        _searchPaths.push_back(path);
    }
}

// Built anew at each call, so relative search paths follow a later change of the root. With root
// "/app/" and search path "hd" the list is "/app/hd", "/app/".
std::vector<std::string> FileUtils::lookupDirectories() const {
    std::vector<std::string> dirs;
    for (const auto& entry : _searchPaths) {
        const fs::path path(entry);
        dirs.push_back(path.is_absolute() ? entry : (fs::path(_resourceRoot) / path).string());
    }
    dirs.push_back(_resourceRoot);
    return dirs;
}

std::string FileUtils::fullPathForFilename(const std::string& filename) const {
    if (filename.empty()) {
        return {};
    }
    if (fs::path(filename).is_absolute()) {
        // Returned without looking at the disk, so a result that is not empty does not prove that
        // the file exists; isFileExist tests again for this reason.
        return filename;
    }
    for (const auto& dir : lookupDirectories()) {
        const fs::path candidate = fs::path(dir) / filename;
        // The first directory holding the file wins, which lets an earlier search path override a
        // later one.
        if (isRegularFile(candidate)) {
            return candidate.lexically_normal().string();
        }
    }
    return {};
}

std::string FileUtils::getWritablePath() {
    if (_writablePath.empty()) {
        _writablePath = defaultWritablePath();
    }
    // Tried at each call, so a directory removed meanwhile is made again. The path is returned
    // even when this fails, and later writes then report their own failure.
    if (!createDirectory(_writablePath)) {
        storageWarning("cannot create the writable directory");
    }
    return _writablePath;
}

void FileUtils::setWritablePath(const std::string& path) {
    // Creates nothing yet. An empty path brings back the default at the next getWritablePath.
    _writablePath = withTrailingSeparator(path);
}

bool FileUtils::isFileExist(const std::string& filename) const {
    const std::string fullPath = fullPathForFilename(filename);
    return !fullPath.empty() && isRegularFile(fullPath);
}

bool FileUtils::isDirectoryExist(const std::string& path) const {
    if (path.empty()) {
        return false;
    }
    if (fs::path(path).is_absolute()) {
        return isDirectory(path);
    }
    const auto dirs = lookupDirectories();
    return std::any_of(dirs.begin(), dirs.end(),
                       [&](const std::string& dir) { return isDirectory(fs::path(dir) / path); });
}

bool FileUtils::createDirectory(const std::string& path) {
    if (path.empty()) {
        return false;
    }
    std::error_code ec;
    fs::create_directories(path, ec);
    // Judged by the outcome, since create_directories also returns false for a directory that was
    // there already.
    return isDirectory(path);
}

std::string FileUtils::getStringFromFile(const std::string& filename) const {
    // A missing file and an empty one both give an empty string; getDataFromFile keeps them apart.
    return readWholeFile<std::string>(fullPathForFilename(filename)).value_or(std::string());
}

std::optional<std::vector<unsigned char>> FileUtils::getDataFromFile(
    const std::string& filename) const {
    return readWholeFile<std::vector<unsigned char>>(fullPathForFilename(filename));
}

bool FileUtils::writeStringToFile(std::string_view contents, const std::string& fullPath) {
    // The warning is added here and not in replaceFile, which the background writer calls from its
    // worker and reports on from the main thread.
    if (!replaceFile(contents, fullPath)) {
        storageWarning("a file write failed and was abandoned");
        return false;
    }
    return true;
}

bool FileUtils::writeDataToFile(const std::vector<unsigned char>& data,
                                const std::string& fullPath) {
    return writeStringToFile(
        std::string_view(reinterpret_cast<const char*>(data.data()), data.size()), fullPath);
}

bool FileUtils::replaceFile(std::string_view contents, const std::string& fullPath) {
    const fs::path target(fullPath);
    if (fullPath.empty() || !target.has_filename() || isDirectory(target)) {
        return false;
    }
    // The temporary file must share the target's directory, because a rename does not work across
    // file systems. The directory has to exist already. For "/d/save.json" the pattern is
    // "/d/.save.json.tmp-XXXXXX".
    const fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");
    // Appended rather than joined with +, which trips a false -Wrestrict in release builds.
    std::string pattern = (dir / std::string(".")
                                     .append(target.filename().string())
                                     .append(kTemporaryMark)
                                     .append(kTemporaryLetters, 'X'))
                              .string();
    // mkstemp writes the chosen letters into the pattern itself, which then names the file for the
    // rename or the unlink.
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) {
        return false;
    }
    // Synced before the rename; otherwise a power loss could leave the new name on contents that
    // never reached the disk.
    const bool written = writeAll(fd, contents.data(), contents.size()) && ::fsync(fd) == 0;
    // A statement of its own, so the descriptor is closed even when the write failed.
    const bool closed = ::close(fd) == 0;
    if (!written || !closed || ::rename(pattern.c_str(), target.c_str()) != 0) {
        ::unlink(pattern.c_str());
        return false;
    }
    syncDirectory(dir);
    return true;
}

std::optional<uintmax_t> FileUtils::getFileSize(const std::string& fullPath) const {
    std::error_code ec;
    if (!isRegularFile(fullPath)) {
        return std::nullopt;
    }
    const uintmax_t size = fs::file_size(fullPath, ec);
    return ec ? std::nullopt : std::optional<uintmax_t>(size);
}

std::optional<std::string> FileUtils::getStringFromFileTail(const std::string& fullPath,
                                                            size_t maxBytes) const {
    const std::optional<uintmax_t> size = getFileSize(fullPath);
    if (!size) {
        return std::nullopt;
    }
    std::ifstream in(fullPath, std::ios::binary);
    // For a file of 10 bytes and a limit of 4, reading starts at 6; with a limit of 20 it starts
    // at 0. The cut goes by bytes, so the text may begin in the middle of a line or a character.
    const uintmax_t start = *size > maxBytes ? *size - maxBytes : 0;
    in.seekg(static_cast<std::streamoff>(start));
    std::string text(static_cast<size_t>(*size - start), '\0');
    // Also fails when the file could not be opened or has shrunk since its size was taken.
    if (!in.read(text.data(), static_cast<std::streamsize>(text.size()))) {
        return std::nullopt;
    }
    return text;
}

bool FileUtils::appendStringToFile(const std::string& contents, const std::string& fullPath,
                                   size_t dropBytes) {
    if (!isRegularFile(fullPath)) {
        return false;
    }
    const int fd = ::open(fullPath.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    const off_t end = ::lseek(fd, 0, SEEK_END);
    // Where the new contents start: in a file of 100 bytes with 3 dropped, at 97. Dropping more
    // than the file holds makes this negative, and the call fails with the file untouched.
    const off_t keep = end - static_cast<off_t>(dropBytes);
    // The dropped bytes are overwritten by the same write that adds the contents, never cut
    // first: a kill between two calls finds the file as it was, and a write that fails part
    // way puts the dropped bytes back.
    std::string dropped(dropBytes, '\0');
    bool written =
        end >= 0 && keep >= 0 &&
        ::pread(fd, dropped.data(), dropped.size(), keep) == static_cast<ssize_t>(dropped.size()) &&
        ::lseek(fd, keep, SEEK_SET) == keep && writeAll(fd, contents.data(), contents.size());
    // Contents shorter than the dropped part leave old bytes behind them: 1 byte written at 97 of
    // 100 needs a cut at 98.
    if (written && contents.size() < dropBytes) {
        written = ::ftruncate(fd, keep + static_cast<off_t>(contents.size())) == 0;
    } else if (!written && end >= 0 && keep >= 0) {
        const bool restored = ::ftruncate(fd, keep) == 0 && ::lseek(fd, keep, SEEK_SET) == keep &&
                              writeAll(fd, dropped.data(), dropped.size());
        static_cast<void>(restored);
    }
    const bool closed = ::close(fd) == 0;
    return written && closed;
}

bool FileUtils::removeFile(const std::string& fullPath) {
    std::error_code ec;
    // The type test keeps an empty directory from being removed, which fs::remove alone would do.
    return isRegularFile(fullPath) && fs::remove(fullPath, ec);
}

bool FileUtils::renameFile(const std::string& oldFullPath, const std::string& newFullPath) {
    std::error_code ec;
    // An existing file at the new path is replaced.
    fs::rename(oldFullPath, newFullPath, ec);
    return !ec;
}

// Clears temporaries left when a process died before its rename, in subdirectories too. A
// replaceFile under way in the tree would lose its temporary as well, so no write may be running
// there. A directory that cannot be opened counts as 0.
int FileUtils::removeOrphanWrites(const std::string& dirPath) {
    int removed = 0;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(dirPath, ec), end; !ec && it != end;
         it.increment(ec)) {
        if (it->is_regular_file(ec) && isTemporaryName(it->path().filename().string()) &&
            fs::remove(it->path(), ec)) {
            ++removed;
        }
    }
    return removed;
}

std::vector<std::string> FileUtils::listFiles(const std::string& dirPath) const {
    std::vector<std::string> entries;
    std::error_code ec;
    for (fs::directory_iterator it(dirPath, ec), end; !ec && it != end; it.increment(ec)) {
        std::string path = it->path().string();
        if (isDirectory(it->path())) {
            path += '/';
        }
        entries.push_back(std::move(path));
    }
    // Directory order is unspecified; sorting makes the list repeatable. The slash added to
    // directories takes part in the comparison.
    std::sort(entries.begin(), entries.end());
    return entries;
}

}  // namespace engine
