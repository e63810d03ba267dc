#include "cli/report/coverage_svg.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <numeric>
#include <string_view>

namespace cli {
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

// Tableau 10, in its own order: colours that stay apart for most readers and
// on paper. Levels are at most seven, so the cycle is never reached in use.
constexpr std::array<std::string_view, 10> bandColours = {
    "#4e79a7", "#f28e2b", "#e15759", "#76b7b2", "#59a14f",
    "#edc948", "#b07aa1", "#ff9da7", "#9c755f", "#bab0ac",
};
constexpr std::string_view backgroundColour = "#ffffff";
constexpr std::string_view fanColour = "#dfe8f1";
constexpr std::string_view outlineColour = "#44546a";
constexpr std::string_view cameraColour = "#1f1f1f";
constexpr std::string_view inkColour = "#222222";

// Fixed notation, C locale whatever the stream or the process says, trailing
// zeros dropped. Callers pass finite values only.
std::string number(double x, int decimals) {
  std::array<char, 400> buffer{};
  const auto [end, error] =
      std::to_chars(buffer.data(), buffer.data() + buffer.size(), x, std::chars_format::fixed, decimals);
  if (error != std::errc{}) return "0";
  // Trimmed in the buffer: GCC 12 with the sanitizers warns falsely
  // (-Wrestrict) about the same steps on the string.
  const char* last = end;
  if (std::find(buffer.data(), end, '.') != end) {
    while (last[-1] == '0') --last;
    if (last[-1] == '.') --last;
  }
  const std::string_view text(buffer.data(), static_cast<std::size_t>(last - buffer.data()));
  return text == "-0" ? std::string("0") : std::string(text);
}

std::string coordinate(double x) { return number(x, 2); }

// Three significant digits, whole numbers in full: 1500, 62.5, 1.33, 0.125.
std::string distanceText(double x) {
  if (std::isnan(x)) return "-";
  if (std::isinf(x)) return x > 0 ? "&#8734;" : "-";
  if (x == 0) return "0";
  const int decimals = std::clamp(2 - static_cast<int>(std::floor(std::log10(std::abs(x)))), 0, 6);
  return number(x, decimals);
}

// Text for element content and attribute values. Control characters other
// than tab and line ends are not allowed in XML 1.0 at all, so they go.
std::string escaped(std::string_view text) {
  std::string result;
  result.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '&': result += "&amp;"; break;
      case '<': result += "&lt;"; break;
      case '>': result += "&gt;"; break;
      case '"': result += "&quot;"; break;
      case '\'': result += "&apos;"; break;
      default:
        if (static_cast<unsigned char>(c) >= 0x20 || c == '\t' || c == '\n' || c == '\r') result += c;
    }
  }
  return result;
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

struct Fan {
  double halfAngle;  // radians
  double pixelsPerUnit;
  double range;

  double radiusPx(double distance) const { return std::min(distance, range) * pixelsPerUnit; }
  double leaderAngle() const { return std::min(halfAngle, degreesToRadians(leaderRayDeg)); }
  double leaderX(double radius) const { return apexX + radius * std::sin(leaderAngle()); }
  double leaderY(double radius) const { return apexY - radius * std::cos(leaderAngle()); }
};

Fan fanFor(const CoveragePicture& picture) {
  const double degrees =
      std::isnan(picture.horizontalAngleDeg) ? 0 : std::clamp(picture.horizontalAngleDeg, 0.0, 180.0);
  const double halfAngle = degreesToRadians(degrees) / 2;
  // Up to 180 degrees the wedge is as tall as its radius and 2 r sin(half) wide.
  double radius = areaBottom - areaTop;
  const double widthPerRadius = 2 * std::sin(halfAngle);
  if (widthPerRadius * radius > areaRight - areaLeft) radius = (areaRight - areaLeft) / widthPerRadius;
  const double range = drawnRange(picture);
  return Fan{halfAngle, radius / range, range};
}

// Pieces of text one after the other, without the temporaries of a + b + c.
template <typename... Pieces>
void append(std::string& svg, const Pieces&... pieces) {
  (svg += ... += pieces);
}

void appendWedge(std::string& svg, const Fan& fan, double radius, std::string_view attributes) {
  const double x = radius * std::sin(fan.halfAngle);
  const std::string y = coordinate(apexY - radius * std::cos(fan.halfAngle));
  const std::string r = coordinate(radius);
  append(svg, "<path d=\"M", coordinate(apexX), ' ', coordinate(apexY), " L", coordinate(apexX - x), ' ', y,
         " A", r, ' ', r, " 0 0 1 ", coordinate(apexX + x), ' ', y, " Z\" ", attributes, "/>\n");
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
  for (const CoverageBand& band : picture.bands) radii.push_back(fan.radiusPx(bandReach(band)));
  // Top to bottom as the leaders' ends lie, so that leaders do not cross.
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return radii[a] > radii[b]; });
  std::vector<double> wanted;
  wanted.reserve(order.size());
  for (const std::size_t index : order) wanted.push_back(fan.leaderY(radii[index]));
  const std::vector<double> heights = labelHeights(wanted);

  const std::string unit = escaped(picture.unitName);
  for (std::size_t i = 0; i < order.size(); ++i) {
    const std::size_t index = order[i];
    const CoverageBand& band = picture.bands[index];
    const std::string endX = coordinate(fan.leaderX(radii[index]));
    const std::string endY = coordinate(fan.leaderY(radii[index]));
    append(svg, "<line x1=\"", endX, "\" y1=\"", endY, "\" x2=\"", coordinate(labelX - 2), "\" y2=\"",
           coordinate(heights[i]), "\" stroke=\"#666666\" stroke-width=\"0.75\"/>\n");
    append(svg, "<circle cx=\"", endX, "\" cy=\"", endY, "\" r=\"1.75\"/>\n");
    append(svg, "<rect x=\"", coordinate(labelX), "\" y=\"", coordinate(heights[i] - 6),
           "\" width=\"12\" height=\"12\" fill=\"", bandColours[index % bandColours.size()], "\" stroke=\"",
           outlineColour, "\" stroke-width=\"0.5\"/>\n");
    append(svg, "<text x=\"", coordinate(labelX + 18), "\" y=\"", coordinate(heights[i] + 4.5),
           "\" font-size=\"13\">", escaped(band.name), ' ', distanceText(band.distance), ' ', unit,
           "</text>\n");
  }
}

// The longest 1, 2 or 5 times a power of ten that fits the bar.
double roundBarLength(double longest) {
  const int exponent = static_cast<int>(std::floor(std::log10(longest)));
  for (const double mantissa : {5.0, 2.0, 1.0}) {
    // Dividing by an exact power of ten keeps 0.2 as the double nearest 0.2.
    const double length =
        exponent >= 0 ? mantissa * std::pow(10.0, exponent) : mantissa / std::pow(10.0, -exponent);
    if (length <= longest) return length;
  }
  return std::pow(10.0, exponent);
}

void appendScaleBar(std::string& svg, const CoveragePicture& picture, const Fan& fan) {
  const double longest = scaleBarLongestPx / fan.pixelsPerUnit;
  if (!std::isfinite(longest) || longest <= 0) return;
  const double length = roundBarLength(longest);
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
         "\" font-size=\"13\">", number(length, 12), ' ', escaped(picture.unitName), "</text>\n");
}

}  // namespace

void writeCoverageSvg(std::ostream& out, const CoveragePicture& picture) {
  const Fan fan = fanFor(picture);
  const std::string width = number(canvasWidth, 0);
  const std::string height = number(canvasHeight, 0);
  const std::string title = escaped(picture.title);
  const std::string unit = escaped(picture.unitName);

  std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  append(svg, "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"", width, "\" height=\"", height,
         "\" viewBox=\"0 0 ", width, ' ', height, "\" font-family=\"sans-serif\" fill=\"", inkColour,
         "\">\n");
  append(svg, "<title>", title, "</title>\n");
  append(svg, "<rect width=\"", width, "\" height=\"", height, "\" fill=\"", backgroundColour, "\"/>\n");

  const double fanRadius = fan.radiusPx(fan.range);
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
    const double radius = fan.radiusPx(bandReach(picture.bands[index]));
    if (radius <= 0) continue;
    attributes.clear();
    append(attributes, "fill=\"", bandColours[index % bandColours.size()], "\" stroke=\"none\"");
    appendWedge(svg, fan, radius, attributes);
  }
  attributes.clear();
  append(attributes, "fill=\"none\" stroke=\"", outlineColour,
         "\" stroke-width=\"1.5\" stroke-linejoin=\"round\"");
  appendWedge(svg, fan, fanRadius, attributes);
  append(svg, "<circle cx=\"", coordinate(apexX), "\" cy=\"", coordinate(apexY), "\" r=\"4\" fill=\"",
         cameraColour, "\"/>\n");

  appendLabels(svg, picture, fan);
  appendScaleBar(svg, picture, fan);

  const double degrees = std::isfinite(picture.horizontalAngleDeg) ? picture.horizontalAngleDeg : 0;
  append(svg, "<text x=\"", coordinate(areaLeft), "\" y=\"30\" font-size=\"17\" font-weight=\"bold\">", title,
         "</text>\n");
  append(svg, "<text x=\"", coordinate(areaLeft), "\" y=\"50\" font-size=\"13\">Horizontal angle of view ",
         number(degrees, 1), "&#176;, drawn to ", distanceText(fan.range), ' ', unit, "</text>\n");
  svg += "</svg>\n";
  out.write(svg.data(), static_cast<std::streamsize>(svg.size()));
}

}  // namespace cli
