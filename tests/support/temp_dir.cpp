/*
 * Creates uniquely named directories for tests, deletes them again, and builds paths to fixture
 * files.
 */
#include "support/temp_dir.h"

#include <random>
#include <system_error>

namespace testing_support {

TempDir::TempDir() {
    std::random_device rd;
    auto base = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        auto candidate = base / ("galdora-test-" + std::to_string(rd()));
        std::error_code ec;
        // create_directory returns false without an error when the name already exists, so a
        // directory left by another run is not adopted and a new number is drawn.
        if (std::filesystem::create_directory(candidate, ec)) {
            _path = candidate;
            return;
        }
    }
    throw std::runtime_error("cannot create a temporary directory");
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(_path, ec);
}

std::string fixturePath(const std::string& relative) {
    return std::string(GALDORA_FIXTURES_DIR) + "/" + relative;
}

}  // namespace testing_support
