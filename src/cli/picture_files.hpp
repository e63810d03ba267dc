#pragma once

#include <set>
#include <string>
#include <string_view>

namespace cli {

// Replaced whole or not at all (IoFailure when not): a picture that cannot
// be written leaves the one before it, and its mode.
void writePicture(const std::string& path, std::string_view svg);

// A case's name as a file name in the picture directory, "NAME.svg": every
// byte but letters, digits, '-', '_' and '.' made '_', a leading '.' too, at
// most 200 bytes; a name in `used` gets "-line-N" added.
std::string pictureFileName(std::string_view caseName, long line, std::set<std::string>& used);

// The directory, made if missing; UsageFailure when it is not one.
void makePictureDirectory(const std::string& path);

}  // namespace cli
