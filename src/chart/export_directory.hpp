#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "console/console.hpp"

namespace chart {

// Kept in the current directory from one run to the next.
constexpr std::string_view exportDirectoryFile = "lensdir.cfg";

// The first item of lensdir.cfg: blanks skipped, then either the text between
// double quotes or the text up to a comma, CR or LF, at most 255 characters,
// each whole; byte 26 ends the file. Nothing when the file ends before the
// value does.
std::optional<std::string> readExportDirectory(std::string_view bytes);

// The export directory from lensdir.cfg; FileFailure when the file is
// missing, cannot be read or ends too early.
std::string loadExportDirectory();

// The directory page: asks for the export directory and keeps it in
// lensdir.cfg. Returns to the main menu.
void askExportDirectory(console::Console& console);

}  // namespace chart
