// The planner page's engine: teleopt-calc's own optics, called from the page
// with JSON text in and JSON text out, so the page holds no formula of its own.
#include <emscripten/bind.h>

#include <array>
#include <cstdio>
#include <exception>
#include <nlohmann/json.hpp>
#include <string>

#include "optics/camera.hpp"
#include "optics/detail_levels.hpp"
#include "optics/units.hpp"

namespace {

using nlohmann::json;

double number(const json& camera, const char* key) {
  const auto found = camera.find(key);
  if (found == camera.end() || found->is_null()) {
    return 0;
  }
  if (!found->is_number()) {
    throw std::invalid_argument(std::string(key) + " is not a number");
  }
  return found->get<double>();
}

// A camera by its datasheet: sensor size and lens, or the horizontal angle;
// the stream's pixels across and down.
optics::CameraDescription describe(const json& camera) {
  optics::CameraDescription d;
  d.sensorWidthMm = number(camera, "sensor_width_mm");
  d.sensorHeightMm = number(camera, "sensor_height_mm");
  d.aspectGiven = d.sensorWidthMm > 0;
  d.lensMm = number(camera, "lens_mm");
  d.horizontalDeg = number(camera, "hfov");
  d.verticalDeg = number(camera, "vfov");
  d.horizontalPixels = number(camera, "pixels_across");
  d.verticalPixels = number(camera, "pixels_down");
  return d;
}

// A farthest distance as teleopt-calc prints it: rounded down, two decimals.
std::string distanceText(double metres) {
  std::array<char, 32> text{};
  std::snprintf(text.data(), text.size(), "%.2f", optics::roundedDown(metres, 2));
  return text.data();
}

json levelsOf(const json& request) {
  const auto view = optics::cameraView(describe(request.at("camera")));
  const auto year = request.value("standard", std::string(optics::defaultDetailStandard));
  const auto* standard = optics::findDetailStandard(year);
  if (standard == nullptr) {
    throw std::invalid_argument("no detail levels of " + year);
  }
  json levels = json::array();
  for (const auto& level : standard->levels) {
    const double farthest = optics::farthestDistance(view, level.pixelsPerMetre, optics::UnitsMode::Metric);
    levels.push_back({{"name", level.name},
                      {"ppm", level.pixelsPerMetre},
                      {"farthest_m", farthest},
                      {"farthest_text", distanceText(farthest)}});
  }
  return {{"horizontal_deg", view.horizontalDeg}, {"vertical_deg", view.verticalDeg}, {"levels", levels}};
}

// Every failure reaches the page as a message, never as an abort.
template <typename Work>
std::string answer(const std::string& requestText, Work work) {
  try {
    return work(json::parse(requestText)).dump(-1, ' ', false, json::error_handler_t::replace);
  } catch (const std::exception& failure) {
    return json{{"error", failure.what()}}.dump(-1, ' ', false, json::error_handler_t::replace);
  }
}

std::string detailLevels(const std::string& requestText) { return answer(requestText, levelsOf); }

}  // namespace

EMSCRIPTEN_BINDINGS(teleopt_planner) { emscripten::function("detailLevels", &detailLevels); }
