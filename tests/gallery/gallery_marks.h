#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "gallery/gallery_checks.h"

namespace gallery {

// Writes what failed in a case next to its picture (<picture>.marks, for the gallery's index),
// or removes an old one when nothing failed. One problem a line: the box it points at as
// fractions of the picture, "left top width height" from the top left, or "-" when it has
// none, a tab, then the reason. False when the file cannot be written.
bool writeMarks(const CaseReport& report, const std::filesystem::path& picture);

}  // namespace gallery
