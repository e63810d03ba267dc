#pragma once

#include <string_view>

namespace optics {

enum class UnitsMode { Imperial, Metric };

constexpr double inchesPerFoot = 12.0;
constexpr double millimetresPerInch = 25.4;
constexpr double millimetresPerFoot = 304.8;
constexpr double millimetresPerMetre = 1000.0;

// "feet" or "metres": the word a calculation shows and records.
constexpr std::string_view unitWord(UnitsMode mode) {
  return mode == UnitsMode::Imperial ? "feet" : "metres";
}

// A length typed in feet or metres, in millimetres: feet go by inches first.
float lengthToMillimetres(float length, UnitsMode mode);
// Millimetres in the operator's unit.
float millimetresToLength(float millimetres, UnitsMode mode);
// A length shown in feet or metres back in millimetres (by 304.8 or 1000).
float lengthBackToMillimetres(float length, UnitsMode mode);

}  // namespace optics
