#pragma once

#include <filesystem>
#include <string>

namespace testing_support {

// A fresh directory removed with its contents when the object goes.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return _path; }
    // The path with a trailing separator, as the writable directory is given.
    std::string str() const { return _path.string() + "/"; }

  private:
    std::filesystem::path _path;
};

// Path of a file under tests/fixtures.
std::string fixturePath(const std::string& relative);

}  // namespace testing_support
