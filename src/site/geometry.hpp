#pragma once

#include <boost/geometry.hpp>
#include <boost/geometry/geometries/box.hpp>
#include <boost/geometry/geometries/linestring.hpp>
#include <boost/geometry/geometries/multi_polygon.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>

namespace site {

namespace bg = boost::geometry;

// Metres on the site's own plan: x east, y north (the plan's +y).
using Point = bg::model::d2::point_xy<double>;
using Polygon = bg::model::polygon<Point>;  // clockwise outer ring, closed
using Regions = bg::model::multi_polygon<Polygon>;
using Path = bg::model::linestring<Point>;
using Box = bg::model::box<Point>;

}  // namespace site
