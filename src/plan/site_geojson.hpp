#pragma once

#include <string>

#include "plan/site_file.hpp"
#include "site/site.hpp"

namespace plan {

// The solve as a GeoJSON FeatureCollection in the input's coordinates
// (longitude and latitude back through the file's projection, or the plan's
// metres): each camera's footprint and level bands, each zone with its
// shares and verdict, each gap with its area and centre. Outer rings run
// counter-clockwise, holes clockwise.
std::string siteGeoJson(const site::Site& site, const site::SiteCover& cover,
                        const LocalProjection* projection);

}  // namespace plan
