#pragma once

#include <ostream>
#include <string>

#include "optics/mounting.hpp"

namespace cli {

struct SideViewPicture {
  optics::MountingGeometry geometry;  // every length in the picture's unit
  std::string title;                  // the camera's name and what it looks at
  std::string unitName;               // "m" or "ft", for the labels and the scale bar
  // Put before every id, so that several pictures in one page keep their ids
  // apart ("camera-3-" gives "camera-3-mast"); empty for a file of its own.
  std::string idPrefix;
};

// Writes an 800 x 600 SVG side view, drawn to one scale across and up: the
// ground at y = 470 from x = 20 to 780, the mast's foot at x = 120, the
// camera on top of it, the view between its upper and lower edges clipped
// to the box from (20, 84) to (780, 470), the axis dashed, the blind zone
// on the ground, the person at the target's distance with the target point
// on it, the slant line from the lens to the target, the distance and the
// height as dimension lines, a scale bar and the title above. The scale fits
// the mast, the target, the person and the blind zone with room to spare,
// and the farthest ground seen when it is not much farther. Figures are
// shown to two decimals, the blind zone rounded up and the farthest ground
// down, so that neither promises more than the camera gives.
// Elements that a reader may want to measure carry ids (after idPrefix):
// mast, camera, axis, upper-edge, lower-edge, view, ground, blind-zone,
// person, target, slant, scale-bar.
void writeSideViewSvg(std::ostream& out, const SideViewPicture& picture);
std::string sideViewSvg(const SideViewPicture& picture);

}  // namespace cli
