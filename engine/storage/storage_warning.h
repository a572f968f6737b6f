#pragma once

#include <functional>
#include <string>

namespace engine {

// Where the storage layer reports problems it recovered from (a database rebuilt, a write that
// failed). Standard error by default; tests install their own sink. Messages never carry values.
using StorageWarningSink = std::function<void(const std::string& message)>;

// Installs a sink; an empty function restores standard error.
void setStorageWarningSink(StorageWarningSink sink);
void storageWarning(const std::string& message);

}  // namespace engine
