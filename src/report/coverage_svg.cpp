#include "report/coverage_svg.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <numeric>
#include <string_view>

#include "report/level_colours.hpp"
#include "report/markup_text.hpp"
#include "report/scale_bar.hpp"

namespace report {
namespace {

constexpr double canvasWidth = 800;
constexpr double canvasHeight = 600;
// The fan's box; the camera sits at the middle of its bottom edge.
constexpr double areaLeft = 20;
constexpr double areaRight = 580;
constexpr double areaTop = 64;
constexpr double areaBottom = 544;
constexpr double apexX = (areaLeft + areaRight) / 2;
constexpr double apexY = areaBottom;
// The label column, right of the box.
constexpr double labelX = 590;
constexpr double labelTop = 72;
constexpr double labelBottom = 536;
constexpr double labelSpacing = 18;
// Leaders meet each arc on one ray, at most this far right of the middle,
// so that on a wide fan the labels still spread out from top to bottom.
constexpr double leaderRayDeg = 30;
constexpr double scaleBarY = 574;
constexpr double scaleBarLongestPx = 160;

constexpr std::string_view backgroundColour = "#ffffff";
constexpr std::string_view fanColour = "#dfe8f1";
constexpr std::string_view outlineColour = "#44546a";
constexpr std::string_view cameraColour = "#1f1f1f";
constexpr std::string_view inkColour = "#222222";

std::string coordinate(double x) { return fixedNumber(x, 2); }

// Three significant digits, whole numbers in full: 1500, 62.5, 1.33, 0.125;
// rounded down, as a farthest distance is, so that the figure shown holds.
std::string distanceText(double x) {
  if (std::isnan(x)) return "-";
  if (std::isinf(x)) return x > 0 ? "&#8734;" : "-";
  if (x == 0) return "0";
  const int decimals = std::clamp(2 - static_cast<int>(std::floor(std::log10(std::abs(x)))), 0, 6);
  std::string text = figureText(x, decimals, Rounding::Down);
  if (text.find('.') != std::string::npos) {
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
  }
  return text;
}

double degreesToRadians(double degrees) { return degrees * std::numbers::pi / 180; }

// How far the fan reaches: the range, or the farthest band when the range
// says nothing usable.
double drawnRange(const CoveragePicture& picture) {
  if (std::isfinite(picture.range) && picture.range > 0) return picture.range;
  double farthest = 0;
  for (const CoverageBand& band : picture.bands) {
    if (std::isfinite(band.distance)) farthest = std::max(farthest, band.distance);
  }
  return farthest > 0 ? farthest : 1;
}

// A band's reach before clipping; nothing drawn for a distance that is not
// a length.
double bandReach(const CoverageBand& band) {
  return std::isnan(band.distance) || band.distance < 0 ? 0 : band.distance;
}

// The field as the numbers have it: at a distance d along the axis it is
// 2 d tan(half) wide, so every edge across the axis is a straight line.
struct Fan {
  double halfAngle;  // radians
  double pixelsPerUnit;
  double range;

  // Pixels from the camera, along the axis, to a distance clipped to the range.
  double depthPx(double distance) const { return std::min(distance, range) * pixelsPerUnit; }
  double halfWidthPx(double depth) const { return depth * std::tan(halfAngle); }
  // Leaders meet each edge on one line from the camera.
  double leaderX(double depth) const {
    return apexX + depth * std::tan(std::min(halfAngle, degreesToRadians(leaderRayDeg)));
  }
  static double leaderY(double depth) { return apexY - depth; }
};

Fan fanFor(const CoveragePicture& picture) {
  // Wider than this the field has no far edge worth drawing.
  constexpr double widestDeg = 179;
  const double degrees =
      std::isnan(picture.horizontalAngleDeg) ? 0 : std::clamp(picture.horizontalAngleDeg, 0.0, widestDeg);
  const double halfAngle = degreesToRadians(degrees) / 2;
  double depth = areaBottom - areaTop;
  const double widthPerDepth = 2 * std::tan(halfAngle);
  if (widthPerDepth * depth > areaRight - areaLeft) depth = (areaRight - areaLeft) / widthPerDepth;
  const double range = drawnRange(picture);
  return Fan{halfAngle, depth / range, range};
}

// The field out to a depth: the camera, then the straight edge across the axis.
void appendWedge(std::string& svg, const Fan& fan, double depth, std::string_view attributes) {
  const double x = fan.halfWidthPx(depth);
  const std::string y = coordinate(apexY - depth);
  append(svg, "<path d=\"M", coordinate(apexX), ' ', coordinate(apexY), " L", coordinate(apexX - x), ' ', y,
         " L", coordinate(apexX + x), ' ', y, " Z\" ", attributes, "/>\n");
}

// Label heights: each level with its leader's end where there is room,
// pushed apart where there is not, all kept inside the column.
std::vector<double> labelHeights(const std::vector<double>& wanted) {
  std::vector<double> heights(wanted.size());
  if (wanted.empty()) return heights;
  const double spacing =
      wanted.size() == 1
          ? labelSpacing
          : std::min(labelSpacing, (labelBottom - labelTop) / static_cast<double>(wanted.size() - 1));
  for (std::size_t i = 0; i < wanted.size(); ++i) {
    const double lowest = i == 0 ? labelTop : heights[i - 1] + spacing;
    heights[i] = std::max(wanted[i], lowest);
  }
  heights.back() = std::min(heights.back(), labelBottom);
  for (std::size_t i = wanted.size() - 1; i-- > 0;)
    heights[i] = std::min(heights[i], heights[i + 1] - spacing);
  return heights;
}

void appendLabels(std::string& svg, const CoveragePicture& picture, const Fan& fan) {
  std::vector<std::size_t> order(picture.bands.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::vector<double> radii;
  radii.reserve(order.size());
  for (const CoverageBand& band : picture.bands) radii.push_back(fan.depthPx(bandReach(band)));
  // Top to bottom as the leaders' ends lie, so that leaders do not cross.
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return radii[a] > radii[b]; });
  std::vector<double> wanted;
  wanted.reserve(order.size());
  for (const std::size_t index : order) wanted.push_back(Fan::leaderY(radii[index]));
  const std::vector<double> heights = labelHeights(wanted);

  const std::string unit = escapedMarkup(picture.unitName);
  for (std::size_t i = 0; i < order.size(); ++i) {
    const std::size_t index = order[i];
    const CoverageBand& band = picture.bands[index];
    const std::string endX = coordinate(fan.leaderX(radii[index]));
    const std::string endY = coordinate(Fan::leaderY(radii[index]));
    append(svg, "<line x1=\"", endX, "\" y1=\"", endY, "\" x2=\"", coordinate(labelX - 2), "\" y2=\"",
           coordinate(heights[i]), "\" stroke=\"#666666\" stroke-width=\"0.75\"/>\n");
    append(svg, "<circle cx=\"", endX, "\" cy=\"", endY, "\" r=\"1.75\"/>\n");
    append(svg, "<rect x=\"", coordinate(labelX), "\" y=\"", coordinate(heights[i] - 6),
           "\" width=\"12\" height=\"12\" fill=\"", levelColour(index), "\" stroke=\"", outlineColour,
           "\" stroke-width=\"0.5\"/>\n");
    append(svg, "<text x=\"", coordinate(labelX + 18), "\" y=\"", coordinate(heights[i] + 4.5),
           "\" font-size=\"12\">", escapedMarkup(band.name), ' ', distanceText(band.distance), ' ', unit,
           band.pixelsPerMetre > 0 && std::isfinite(band.pixelsPerMetre)
               ? ", " + fixedNumber(band.pixelsPerMetre, 1) + " px/m"
               : std::string(),
           "</text>\n");
  }
}

void appendScaleBar(std::string& svg, const CoveragePicture& picture, const Fan& fan) {
  const double longest = scaleBarLongestPx / fan.pixelsPerUnit;
  if (!std::isfinite(longest) || longest <= 0) return;
  const double length = scaleBarLength(longest);
  const double lengthPx = length * fan.pixelsPerUnit;
  const std::string left = coordinate(areaLeft);
  const std::string right = coordinate(areaLeft + lengthPx);
  append(svg, "<g stroke=\"", inkColour, "\" stroke-width=\"2\">");
  append(svg, "<line x1=\"", left, "\" y1=\"", coordinate(scaleBarY), "\" x2=\"", right, "\" y2=\"",
         coordinate(scaleBarY), "\"/>");
  for (const std::string& x : {left, right}) {
    append(svg, "<line x1=\"", x, "\" y1=\"", coordinate(scaleBarY - 5), "\" x2=\"", x, "\" y2=\"",
           coordinate(scaleBarY + 5), "\"/>");
  }
  append(svg, "</g>\n");
  append(svg, "<text x=\"", coordinate(areaLeft + lengthPx + 8), "\" y=\"", coordinate(scaleBarY + 4.5),
         "\" font-size=\"13\">", fixedNumber(length, 12), ' ', escapedMarkup(picture.unitName), "</text>\n");
}

}  // namespace

void writeCoverageSvg(std::ostream& out, const CoveragePicture& picture) {
  const Fan fan = fanFor(picture);
  const std::string width = fixedNumber(canvasWidth, 0);
  const std::string height = fixedNumber(canvasHeight, 0);
  const std::string title = escapedMarkup(picture.title);
  const std::string unit = escapedMarkup(picture.unitName);

  std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  append(svg, "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"", width, "\" height=\"", height,
         "\" viewBox=\"0 0 ", width, ' ', height, "\" font-family=\"sans-serif\" fill=\"", inkColour,
         "\">\n");
  append(svg, "<title>", title, "</title>\n");
  append(svg, "<rect width=\"", width, "\" height=\"", height, "\" fill=\"", backgroundColour, "\"/>\n");

  const double fanRadius = fan.depthPx(fan.range);
  std::string attributes;
  append(attributes, "fill=\"", fanColour, "\" stroke=\"none\"");
  appendWedge(svg, fan, fanRadius, attributes);
  // Farthest first, so that each nearer band lies on top of the ones beyond.
  std::vector<std::size_t> order(picture.bands.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return bandReach(picture.bands[a]) > bandReach(picture.bands[b]);
  });
  for (const std::size_t index : order) {
    const double radius = fan.depthPx(bandReach(picture.bands[index]));
    if (radius <= 0) continue;
    attributes.clear();
    append(attributes, "fill=\"", levelColour(index), "\" stroke=\"none\"");
    appendWedge(svg, fan, radius, attributes);
  }
  attributes.clear();
  append(attributes, "fill=\"none\" stroke=\"", outlineColour,
         "\" stroke-width=\"1.5\" stroke-linejoin=\"round\"");
  appendWedge(svg, fan, fanRadius, attributes);
  append(svg, "<circle cx=\"", coordinate(apexX), "\" cy=\"", coordinate(apexY), "\" r=\"4\" fill=\"",
         cameraColour, "\"/>\n");

  if (std::isfinite(picture.target) && picture.target > 0) {
    const double depth = fan.depthPx(picture.target);
    const double half = fan.halfWidthPx(depth);
    const std::string y = coordinate(apexY - depth);
    append(svg, "<line x1=\"", coordinate(apexX - half), "\" y1=\"", y, "\" x2=\"", coordinate(apexX + half),
           "\" y2=\"", y, "\" stroke=\"", cameraColour, "\" stroke-width=\"2\" stroke-dasharray=\"6 4\"/>\n");
    // Above the line, in the middle, on a halo so that it reads over any band.
    append(svg, "<text x=\"", coordinate(apexX), "\" y=\"", coordinate(apexY - depth - 6),
           "\" font-size=\"13\" text-anchor=\"middle\" stroke=\"", backgroundColour,
           "\" stroke-width=\"3\" paint-order=\"stroke\">", escapedMarkup(picture.targetLabel), "</text>\n");
  }
  appendLabels(svg, picture, fan);
  appendScaleBar(svg, picture, fan);

  const double degrees = std::isfinite(picture.horizontalAngleDeg) ? picture.horizontalAngleDeg : 0;
  append(svg, "<text x=\"", coordinate(areaLeft), "\" y=\"30\" font-size=\"17\" font-weight=\"bold\">", title,
         "</text>\n");
  append(svg, "<text x=\"", coordinate(areaLeft), "\" y=\"50\" font-size=\"13\">Horizontal angle of view ",
         fixedNumber(degrees, 1), "&#176;, drawn to ", distanceText(fan.range), ' ', unit, "</text>\n");
  svg += "</svg>\n";
  out.write(svg.data(), static_cast<std::streamsize>(svg.size()));
}

}  // namespace report
