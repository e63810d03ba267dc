#pragma once

#include <string>

#include "optics/mounting.hpp"

namespace report {

struct SideViewPicture {
  optics::MountingGeometry geometry;  // every length in the picture's unit
  std::string title;                  // the camera's name and what it looks at
  std::string unitName;               // "m" or "ft", for the labels and the scale bar
  // Put before every id, so that several pictures in one page keep their ids
  // apart ("camera-3-" gives "camera-3-mast"); empty for a file of its own.
  std::string idPrefix;
};

// Writes an SVG side view 800 wide, drawn to one scale across and up: the
// title lines at the top, the mast's foot at x = 120 on the ground line,
// which runs from x = 20 to 780, the camera on top of the mast, the view
// between its upper and lower edges clipped to the box from (20, 84) down
// to the ground, the axis dashed, the blind zone on the ground, the person
// at the target's distance with the target point on it, the slant line from
// the lens to the target, the distance and the height as dimension lines,
// and a scale bar 84 below the ground. The scale fits the mast, the target,
// the person and the blind zone with room to spare, and the farthest ground
// seen when it is not much farther; the ground lies at most at y = 250, and
// higher (down to y = 204) when the width sets the scale, so that a long low
// scene does not leave the top of the picture empty: the picture ends 100
// below the ground. Every label is placed clear of every line and every
// other label; one that finds no room is written on the scale bar's row.
// Figures are shown to two decimals, the blind zone rounded up and the
// farthest ground down, so that neither promises more than the camera gives.
// Elements that a reader may want to measure carry ids (after idPrefix):
// mast, camera, axis, upper-edge, lower-edge, view, ground, blind-zone,
// person, target, slant, scale-bar.
std::string sideViewSvg(const SideViewPicture& picture);

}  // namespace report
