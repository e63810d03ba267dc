#pragma once

#include <string>
#include <vector>

#include "optics/mounting.hpp"

namespace report {

struct GroundBand {
  std::string name;
  double pixelsPerMetre;  // the level's figure, for the legend
  // How far along the axis the camera gives the level: its density falls
  // to the figure there. In the picture's unit.
  double axialReach;
};

struct GroundViewPicture {
  optics::MountingGeometry geometry;  // every length in the picture's unit
  std::string title;
  std::string unitName;           // "m" or "ft"
  std::vector<GroundBand> bands;  // the levels, in any order
};

// Writes an SVG plan of the ground a mounted camera covers, seen from
// above and drawn to one scale, 800 wide: the mast on the left, the view
// running right along the dashed axis, the blind zone from the mast to the
// near edge, the ground seen out to the far edge (a trapezoid: the width at
// ground distance x is 2 (x cos θ + H sin θ) tan(h/2)) or, where the view
// reaches much farther, cut where the lowest level ends, the width at each
// edge, and the target at its ground distance. Each level is the strip of
// ground where a target of the target's height standing there is seen at
// that level and no higher, clipped to the ground seen: no band lies on
// ground the camera does not see. Distances are ground distances from the
// mast. With no ground in view, the level plane of the target is drawn.
// Every label is placed clear of every other label and line.
std::string groundViewSvg(const GroundViewPicture& picture);

}  // namespace report
