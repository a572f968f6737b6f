#pragma once

#include <string>

// The desktop host of this build, which the road tests start.
inline const std::string kDesktopHostBinary = GALDORA_BUILD_DIR "/galdora-desktop";
