#pragma once

#include <string>

namespace engine {

// Where the drawing classes (sprite sheets, images, shaders) look for an asset path. Paths
// are used as given, relative to the working directory; this is the one place that will ask
// the file utilities' search paths once they exist.
std::string fullPathForAsset(const std::string& path);

}  // namespace engine
