#pragma once

// GCC takes Boost.Geometry's boxes and rescaling, set before they are read,
// for unset values once inlined; the warning says nothing about our code.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <boost/geometry.hpp>
#include <boost/geometry/geometries/box.hpp>
#include <boost/geometry/geometries/linestring.hpp>
#include <boost/geometry/geometries/multi_polygon.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

namespace site {

namespace bg = boost::geometry;

// Metres on the site's own plan: x east, y north (the plan's +y).
using Point = bg::model::d2::point_xy<double>;
using Polygon = bg::model::polygon<Point>;  // clockwise outer ring, closed
using Regions = bg::model::multi_polygon<Polygon>;
using Path = bg::model::linestring<Point>;
using Box = bg::model::box<Point>;

}  // namespace site
