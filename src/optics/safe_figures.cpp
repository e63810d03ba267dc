/*
 * Compares and rounds figures with one relative tolerance, so that a verdict and the figure
 * printed beside it agree.
 */
#include "optics/safe_figures.hpp"

#include <cmath>

namespace optics {

namespace {

// At or above the figure, less the tolerance of its size.
bool atLeast(double x, double figure) { return x >= figure - figureTolerance * std::abs(figure); }

}  // namespace

bool reachesFigure(double density, double figure) { return atLeast(density, figure); }

const DetailLevel* highestLevelReached(std::span<const DetailLevel> levels, double pixelsPerMetre) {
  const DetailLevel* reached = nullptr;
  for (const DetailLevel& level : levels) {
    // The last match is kept, not the largest, so the levels must be in ascending order.
    if (reachesFigure(pixelsPerMetre, level.pixelsPerMetre)) reached = &level;
  }
  return reached;
}

double roundedDown(double x, int decimals) {
  const double scale = std::pow(10.0, decimals);
  const double above = std::ceil(x * scale) / scale;
  return atLeast(x, above) ? above : std::floor(x * scale) / scale;
}

double roundedUp(double x, int decimals) {
  const double scale = std::pow(10.0, decimals);
  // Tries the step below first: at one decimal 2.8000000001 stays 2.8, while 2.83 is out of
  // tolerance and becomes 2.9.
  const double below = std::floor(x * scale) / scale;
  return atLeast(below, x) ? below : std::ceil(x * scale) / scale;
}

}  // namespace optics
