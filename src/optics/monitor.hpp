#pragma once

#include <array>

#include "optics/units.hpp"

namespace optics {

// A CCTV monitor: its nominal size and the height of its picture.
struct Monitor {
  char key;
  float monitorInches;
  float pictureHeightCm;
};

// The 13 inch monitor shows a picture no taller than the 12 inch one.
inline constexpr std::array<Monitor, 3> monitors{{
    {'a', 9.0f, 14.605f},
    {'b', 12.0f, 20.32f},
    {'c', 13.0f, 20.32f},
}};

// The monitor of a nominal size (9, 12 or 13 inches), or nullptr.
const Monitor* findMonitor(float monitorInches);

// How a person of average height shows on a monitor, for a field height in
// feet or metres.
struct MonitorView {
  float fieldInPersons;
  float personOnScreenCm;
  float timesBigger;
  float percentSeen;
  float personOnScreenInches;  // imperial only, else 0
  bool personFits;             // a person just as tall as the field fits
};

MonitorView monitorView(float fieldHeight, float pictureHeightCm, UnitsMode units);

// The monitor diagonal over the diagonal of a field, both in millimetres.
// With no field (a zero diagonal) the division fails.
struct Magnification {
  float monitorDiagonalMm;
  float fieldDiagonalMm;
  float magnification;
};

Magnification magnification(float monitorInches, float fieldWidthMm, float fieldHeightMm);

}  // namespace optics
