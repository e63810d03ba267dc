#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace report {

struct CoverageBand {
  std::string name;
  double distance;            // in the picture's units
  double pixelsPerMetre = 0;  // the level's figure, for the legend; 0 for none
};

struct CoveragePicture {
  std::string title;                // format, resolution, lens, standard
  double horizontalAngleDeg;        // the fan's opening
  double range;                     // how far the fan is drawn, in the picture's units
  std::string unitName;             // "m" or "ft", for the scale bar and labels
  std::vector<CoverageBand> bands;  // dori: one per detail level; fov: empty
  double target = 0;                // a distance marked across the field; 0 for none
  std::string targetLabel = {};     // beside the mark
};

// Writes an 800 x 600 SVG top view: the camera at (300, 544), the field
// opening upwards as a triangle whose far edge, straight across the axis, is
// 2 range tan(angle / 2) wide, scaled so that it just fits the box from
// (20, 64) to (580, 544); each band the same triangle out to its distance,
// clipped to the range, coloured by its index in `bands`; the labels with
// their px/m in a column right of x = 590, the target as a dashed line
// across the field, a scale bar and the title above. A range that is not
// above zero falls back to the farthest band; angles are taken between 0 and
// 179 degrees.
void writeCoverageSvg(std::ostream& out, const CoveragePicture& picture);

}  // namespace report
