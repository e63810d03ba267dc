#pragma once

#include <string_view>

#include "plan/site_file.hpp"

namespace cli {

// Adds the cameras of a plan CSV to a site, a row a camera, read as the
// site file's Point features are. Throws plan::SiteFileError naming the line.
void addCsvCameras(std::string_view csv, bool grid, plan::SiteFile& file);

}  // namespace cli
