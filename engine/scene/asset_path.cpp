/*
 * Returns the asset path unchanged, without checking that the file exists.
 */
#include "engine/scene/asset_path.h"

namespace engine {

std::string fullPathForAsset(const std::string& path) {
    return path;
}

}  // namespace engine
