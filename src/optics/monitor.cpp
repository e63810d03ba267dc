/*
 * Relates the field of view to what a monitor shows: how large a person appears, whether they fit,
 * and the ratio of the diagonals.
 */
#include "optics/monitor.hpp"

#include <cmath>

#include "optics/narrowing.hpp"

namespace optics {

namespace {

constexpr double personHeightFeet = 6;
// Exactly 6 feet, so both unit modes measure against the same person.
constexpr double personHeightMetres = 1.8288;
constexpr double centimetresPerInch = 2.54;
constexpr double millimetresPerMonitorInch = 25.4;

}  // namespace

const Monitor* findMonitor(float monitorInches) {
  for (const Monitor& monitor : monitors) {
    // Exact float equality: a size matches only if it has the same float value as the table's.
    if (monitor.monitorInches == monitorInches) return &monitor;
  }
  return nullptr;
}

MonitorView monitorView(float fieldHeight, float pictureHeightCm, UnitsMode units) {
  MonitorView view{};
  const double personHeight = units == UnitsMode::Imperial ? personHeightFeet : personHeightMetres;
  // The field height must be in the unit that the mode selects. Each later figure builds on the
  // narrowed one before it: a field of 2 persons on a 20 cm picture gives a 10 cm person, 0.5
  // times the picture and 200 percent seen.
  view.fieldInPersons = narrowToFiniteFloat(fieldHeight / personHeight);
  view.personOnScreenCm = narrowToFiniteFloat(double{pictureHeightCm} / view.fieldInPersons);
  view.timesBigger = narrowToFiniteFloat(double{view.personOnScreenCm} / pictureHeightCm);
  view.percentSeen = narrowToFiniteFloat(100 * (double{pictureHeightCm} / view.personOnScreenCm));
  // In metric mode the inches stay at the 0 set by the initialiser.
  if (units == UnitsMode::Imperial)
    view.personOnScreenInches = narrowToFiniteFloat(view.personOnScreenCm / centimetresPerInch);
  // A person exactly as tall as the picture still fits.
  view.personFits = !(pictureHeightCm < view.personOnScreenCm);
  return view;
}

Magnification magnification(float monitorInches, float fieldWidthMm, float fieldHeightMm) {
  const float monitorDiagonalMm = narrowToFiniteFloat(millimetresPerMonitorInch * monitorInches);
  const double width = fieldWidthMm;
  const double height = fieldHeightMm;
  // Squaring in double keeps even the largest float sides from overflowing before the root.
  const float fieldDiagonalMm = narrowToFiniteFloat(std::pow(width * width + height * height, 0.5));
  return {monitorDiagonalMm, fieldDiagonalMm,
          narrowToFiniteFloat(double{monitorDiagonalMm} / fieldDiagonalMm)};
}

}  // namespace optics
