#pragma once

namespace Galdora {

// Version of the native core, as the host shows it.
const char* libraryVersion();

}  // namespace Galdora
