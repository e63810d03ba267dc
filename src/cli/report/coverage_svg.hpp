#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace cli {

struct CoverageBand {
  std::string name;
  double distance;  // in the picture's units
};

struct CoveragePicture {
  std::string title;                // format, resolution, lens, standard
  double horizontalAngleDeg;        // the fan's opening
  double range;                     // how far the fan is drawn, in the picture's units
  std::string unitName;             // "m" or "ft", for the scale bar and labels
  std::vector<CoverageBand> bands;  // dori: one per detail level; fov: empty
};

// Writes an 800 x 600 SVG top view: the camera at (300, 544), the fan opening
// upwards, scaled so that it just fits the box from (20, 64) to (580, 544);
// each band a wedge of the same angle, clipped to the range, coloured by its
// index in `bands`; the labels in a column right of x = 590, a scale bar and
// the title above. A range that is not above zero falls back to the farthest
// band; angles are taken between 0 and 180 degrees.
void writeCoverageSvg(std::ostream& out, const CoveragePicture& picture);

}  // namespace cli
