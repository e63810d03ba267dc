#pragma once

#include <memory>

#include "plan/site_file.hpp"

namespace cli {

// Azimuthal equidistant about the centre, by PROJ: distances and bearings
// from it true, within a millimetre across a site of a kilometre. Throws
// plan::SiteFileError when PROJ cannot make it.
std::shared_ptr<const plan::LocalProjection> makeLocalProjection(double centreLongitude,
                                                                 double centreLatitude);

}  // namespace cli
