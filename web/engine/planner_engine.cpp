// The planner page's engine: teleopt-calc's own reading of a site file, its
// site geometry, its words and its report writer, called from the page with
// JSON text in and JSON text out, so the page holds no formula of its own.
#include <emscripten/bind.h>

#include <algorithm>
#include <boost/archive/iterators/binary_from_base64.hpp>
#include <boost/archive/iterators/transform_width.hpp>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <exception>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <sstream>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "cases/run_options.hpp"
#include "optics/detail_levels.hpp"
#include "plan/plan_case.hpp"
#include "plan/plan_report.hpp"
#include "plan/site_file.hpp"
#include "plan/site_model.hpp"
#include "plan/site_report.hpp"
#include "plan/site_text.hpp"
#include "report/level_colours.hpp"
#include "report/site_map_svg.hpp"
#include "site/geometry.hpp"
#include "site/site.hpp"

namespace {

using nlohmann::json;

json pointJson(const site::Point& p) { return json::array({p.x(), p.y()}); }

json ringJson(const site::Polygon::ring_type& ring) {
  json out = json::array();
  for (const site::Point& p : ring) out.push_back(pointJson(p));
  return out;
}

json regionsJson(const site::Regions& regions) {
  json out = json::array();
  for (const site::Polygon& polygon : regions) {
    json rings = json::array({ringJson(polygon.outer())});
    for (const site::Polygon::ring_type& hole : polygon.inners()) rings.push_back(ringJson(hole));
    out.push_back(std::move(rings));
  }
  return out;
}

std::string withoutLineEnd(std::string line) {
  while (!line.empty() && line.back() == '\n') line.pop_back();
  return line;
}

// A camera read alone, as the site's reading reads each camera: its model
// (whose echoes point into its own file), or what is wrong with it.
struct CameraReading {
  plan::SiteFile file;
  std::optional<plan::SiteModel> model;
  std::string message;
};

// A site the page holds, read as plan --site FILE --grid reads it. A camera
// that is not one yet (a figure missing or wrong) is set aside with its
// message, so that the others are still drawn while it is typed.
struct PageSite {
  std::string text;
  cases::RunOptions run;
  plan::SiteFile file;
  std::vector<std::pair<std::string, std::string>> cameraErrors;  // name, message
  // By camera key; the model's echoes point into them.
  std::unordered_map<std::string, std::shared_ptr<const CameraReading>> readings;
  std::optional<plan::SiteModel> model;
  std::vector<std::string> cameraKeys;  // what each camera of the model was read from
  site::SiteCover solved;               // when solved whole
  const site::SiteCover* cover = nullptr;
};

// What a camera is read from, with the standard its level is read in: the
// same key, the same camera.
std::string cameraKey(const plan::CameraFeature& camera, const std::string& standard) {
  std::string key;
  const auto add = [&key](const auto& value) {
    char raw[sizeof value];
    std::memcpy(raw, &value, sizeof value);
    key.append(raw, sizeof value);
  };
  const auto addText = [&](const std::string& text) {
    add(text.size());
    key += text;
  };
  addText(standard);
  addText(camera.name);
  add(camera.position.x());
  add(camera.position.y());
  add(camera.bearingDeg.has_value());
  add(camera.bearingDeg.value_or(0));
  add(camera.aim.has_value());
  if (camera.aim) {
    add(camera.aim->x());
    add(camera.aim->y());
  }
  for (const auto& [name, value] : camera.columns) {
    addText(name);
    addText(value);
  }
  return key;
}

// What the engine keeps between the page's solves: a drag computes the
// camera dragged and the zones it saw or sees; the rest is what the same
// code gave before for the same input. The page is sent a camera's drawing
// once: after that the camera names its part, which the page kept.
struct Kept {
  std::optional<plan::SiteFile> file;  // the site last sent, as read, with its cameras as changed since
  site::SiteSolver solver;
  std::unordered_map<std::string, std::shared_ptr<const CameraReading>> readings;  // by camera key
  std::unordered_set<std::uint64_t> sent;                                          // the parts the page holds
  // Each part's camera as last written without its drawing, with the line
  // it was written with: a camera the same and saying the same is not
  // written again.
  std::unordered_map<std::uint64_t, std::pair<std::string, std::string>> written;
};
Kept kept;

std::shared_ptr<const CameraReading> readCamera(const plan::CameraFeature& camera,
                                                const cases::RunOptions& run) {
  auto reading = std::make_shared<CameraReading>();
  reading->file.cameras.push_back(camera);
  try {
    reading->model.emplace(plan::buildSiteModel(reading->file, run));
  } catch (const plan::SiteFileError& e) {
    reading->message = e.what();
  }
  return reading;
}

// The site's model from its file (page.file).
void build(PageSite& page, bool setBadCamerasAside) {
  page.run = plan::siteRunOptions(page.file, cases::RunOptions{});
  std::vector<std::string> keys;
  for (const plan::CameraFeature& camera : page.file.cameras)
    keys.push_back(cameraKey(camera, page.file.standard));
  if (!setBadCamerasAside) {
    page.cameraKeys = std::move(keys);
    page.model.emplace(plan::buildSiteModel(page.file, page.run));
    return;
  }
  // Each camera is read as it is read in the whole site, and the same
  // camera is not read again: the model is the site's walls and zones with
  // the cameras' readings in their order.
  std::unordered_map<std::string, std::shared_ptr<const CameraReading>> readings;
  std::vector<const CameraReading*> good;
  for (std::size_t i = 0; i < page.file.cameras.size(); ++i) {
    std::shared_ptr<const CameraReading>& reading = readings[keys[i]];
    if (reading == nullptr) {
      const auto before = kept.readings.find(keys[i]);
      reading = before != kept.readings.end() ? before->second : readCamera(page.file.cameras[i], page.run);
    }
    if (reading->model) {
      good.push_back(reading.get());
      page.cameraKeys.push_back(std::move(keys[i]));
    } else {
      page.cameraErrors.emplace_back(page.file.cameras[i].name, reading->message);
    }
  }
  page.file.cameras.clear();
  plan::SiteModel model = plan::buildSiteModel(page.file, page.run);
  for (const CameraReading* reading : good) {
    model.site.cameras.push_back(reading->model->site.cameras[0]);
    model.cameras.push_back(reading->model->cameras[0]);
    model.lensesMm.push_back(reading->model->lensesMm[0]);
    model.alone.push_back(reading->model->alone[0]);
  }
  page.readings = std::move(readings);
  page.model.emplace(std::move(model));
  kept.readings = page.readings;
}

void read(PageSite& page, bool setBadCamerasAside) {
  page.file = plan::readSiteFile(page.text, true);
  build(page, setBadCamerasAside);
}

std::string dumped(const json& value) { return value.dump(-1, ' ', false, json::error_handler_t::replace); }

// The answer to a solve, as text: a drag changes a camera or two of some
// hundreds, and the others are the text written for them before.
std::string solvedText(const PageSite& page) {
  const plan::SiteModel& model = *page.model;
  const site::SiteCover& cover = *page.cover;
  const std::span<const std::uint64_t> serials = kept.solver.partSerials();
  std::unordered_set<std::uint64_t> sent;
  std::unordered_map<std::uint64_t, std::pair<std::string, std::string>> written;
  std::string out = "{\"cameras\":[";
  const auto item = [&out](const std::string& text) {
    if (out.back() != '[') out += ',';
    out += text;
  };
  for (std::size_t i = 0; i < model.site.cameras.size(); ++i) {
    const site::SiteCamera& camera = model.site.cameras[i];
    const site::CameraCover& own = cover.cameras[i];
    const std::uint64_t serial = serials[i];
    std::string line = withoutLineEnd(plan::cameraLine(model, i, cover));
    const std::optional<plan::PlanResult>& alone = model.alone[i];
    const auto plain = [&] {
      return json{{"id", camera.name},
                  {"verdict", alone ? std::string(plan::verdictWord(*alone)) : std::string("pass")},
                  {"line", line},
                  {"footprint_m2", own.footprintArea},
                  {"part", serial}};
    };
    if (kept.sent.contains(serial)) {
      auto before = kept.written.find(serial);
      if (before == kept.written.end() || before->second.first != line)
        before = kept.written.insert_or_assign(serial, std::pair{line, dumped(plain())}).first;
      item(before->second.second);
      written.insert(*before);
    } else {
      json full = plain();
      json bands = json::array();
      for (const site::Band& band : own.bands) {
        std::size_t rank = 0;
        while (rank < model.site.levels.size() && &model.site.levels[rank] != band.level) ++rank;
        bands.push_back({{"level", band.level->name},
                         {"rank", rank},
                         {"colour", report::levelColour(rank)},
                         {"regions", regionsJson(band.area)}});
      }
      std::string fix;
      std::string sideView;
      if (alone) {
        if (!alone->passes()) fix = plan::planFixText(*alone, page.run);
        plan::PlanOutcome judged;
        static_cast<plan::PlanResult&>(judged) = *alone;
        sideView = plan::planSideView(judged, page.run, camera.name, "page-side-");
      }
      full["fix"] = std::move(fix);
      full["footprint"] = ringJson(own.footprint.outer());
      full["bands"] = std::move(bands);
      full["hidden"] = regionsJson(own.hidden);
      full["side_view_svg"] = std::move(sideView);
      item(dumped(full));
    }
    sent.insert(serial);
  }
  kept.sent = std::move(sent);
  kept.written = std::move(written);
  for (const auto& [name, message] : page.cameraErrors)
    item(dumped({{"id", name},
                 {"verdict", "error"},
                 {"line", message},
                 {"fix", ""},
                 {"footprint", json::array()},
                 {"bands", json::array()},
                 {"hidden", json::array()},
                 {"side_view_svg", ""}}));
  json zones = json::array();
  for (std::size_t z = 0; z < cover.zones.size(); ++z) {
    const site::ZoneCover& zone = cover.zones[z];
    json gaps = json::array();
    for (const site::Gap& gap : zone.gaps)
      gaps.push_back({{"ring", ringJson(gap.area.outer())},
                      {"area_m2", gap.squareMetres},
                      {"centre", pointJson(gap.centre)}});
    zones.push_back({{"id", model.site.zones[z].name},
                     {"passes", zone.passes},
                     {"share_percent", plan::sharePercentText(zone.share)},
                     {"line", withoutLineEnd(plan::zoneLine(model, z, zone))},
                     {"gaps", std::move(gaps)}});
  }
  json levels = json::array();
  for (std::size_t rank = 0; rank < model.site.levels.size(); ++rank)
    levels.push_back({{"name", model.site.levels[rank].name},
                      {"ppm", model.site.levels[rank].pixelsPerMetre},
                      {"colour", report::levelColour(rank)}});
  out += "],\"zones\":" + dumped(zones) + ",\"levels\":" + dumped(levels) +
         ",\"summary\":" + dumped(withoutLineEnd(plan::summaryLine(model, cover))) + "}";
  return out;
}

// "data:image/png;base64,...": the media type and the picture's bytes.
std::pair<std::string, std::string> dataUrlPicture(const std::string& url) {
  const std::string marker = ";base64,";
  const std::size_t at = url.find(marker);
  if (url.rfind("data:image/", 0) != 0 || at == std::string::npos) return {};
  std::string payload = url.substr(at + marker.size());
  while (!payload.empty() && payload.back() == '=') payload.pop_back();
  using namespace boost::archive::iterators;
  using Decoder = transform_width<binary_from_base64<std::string::const_iterator>, 8, 6>;
  try {
    std::string bytes(Decoder(payload.cbegin()), Decoder(payload.cend()));
    return {url.substr(5, at - 5), std::move(bytes)};
  } catch (const std::exception&) {
    return {};  // not base64: the map goes without its plan
  }
}

json reportJson(const PageSite& page) {
  const json document = json::parse(page.text);
  std::pair<std::string, std::string> picture;
  std::optional<report::SiteBackground> background;
  const auto b = document.find("background");
  if (b != document.end() && b->is_object() && b->contains("href")) {
    picture = dataUrlPicture(b->value("href", ""));
    const double x = b->value("x", 0.0), y = b->value("y", 0.0);
    const double width = b->value("width", 0.0), height = b->value("height", 0.0);
    if (!picture.second.empty() && width > 0 && height > 0)
      background = report::SiteBackground{picture.second, {{x, y}, {x + width, y + height}}, picture.first};
  }
  std::ostringstream map;
  report::writeSiteMapSvg(map, {"Site map: zones, walls and camera footprints", page.model->site, *page.cover,
                                background, "site", true});
  return {{"html", plan::siteReportPage(*page.model, *page.cover, page.run, map.str())}};
}

// Every failure reaches the page as a message, never as an abort.
template <typename Work>
std::string answer(Work work) {
  try {
    if constexpr (std::is_same_v<decltype(work()), std::string>)
      return work();
    else
      return dumped(work());
  } catch (const std::exception& failure) {
    return dumped({{"error", failure.what()}});
  }
}

// The page's solve, on every change: what stayed the same is kept.
std::string solved(PageSite& page) {
  build(page, true);
  page.cover = &kept.solver.solve(page.model->site, page.cameraKeys);
  return solvedText(page);
}

std::string solveSite(const std::string& siteText) {
  kept.file.reset();
  return answer([&] {
    PageSite page;
    page.text = siteText;
    page.file = plan::readSiteFile(page.text, true);
    kept.file = page.file;
    return solved(page);
  });
}

// A drag's solve: the site last sent with some of its cameras changed,
// given as a FeatureCollection of those cameras and a list of where each is
// among the site's cameras, so the rest of the site is not read again. A
// change it cannot take so (a camera renamed, one that does not read) gets
// {"again": true}: the page then sends the whole site, whose reading says
// what is wrong and where.
std::string solveCameras(const std::string& camerasText, const std::string& indicesText) {
  return answer([&] {
    const std::string again = dumped({{"again", true}});
    if (!kept.file) return again;
    plan::SiteFile changed;
    std::vector<std::size_t> at;
    try {
      changed = plan::readSiteFile(camerasText, true);
      at = json::parse(indicesText).get<std::vector<std::size_t>>();
    } catch (const std::exception&) {
      return again;
    }
    std::vector<plan::CameraFeature>& cameras = kept.file->cameras;
    if (!changed.walls.empty() || !changed.zones.empty() || changed.cameras.size() != at.size()) return again;
    for (std::size_t k = 0; k < at.size(); ++k)
      if (at[k] >= cameras.size() || (k > 0 && at[k] <= at[k - 1]) ||
          cameras[at[k]].name != changed.cameras[k].name)
        return again;
    for (std::size_t k = 0; k < at.size(); ++k) cameras[at[k]] = std::move(changed.cameras[k]);
    PageSite page;
    try {
      plan::refuseLongitudeLatitude(*kept.file);
    } catch (const plan::SiteFileError&) {
      kept.file.reset();
      throw;
    }
    page.file = *kept.file;
    return solved(page);
  });
}

// The page lost what it was sent: every camera's drawing goes again.
void forgetSent() {
  kept.sent.clear();
  kept.written.clear();
}

// The report is the command's, solved whole: every camera must be one.
std::string siteReport(const std::string& siteText) {
  return answer([&] {
    PageSite page;
    page.text = siteText;
    read(page, false);
    page.solved = site::solveSite(page.model->site, 1);
    page.cover = &page.solved;
    return reportJson(page);
  });
}

// Whether a file is a site the page can open, read as solveSite reads it.
std::string checkSite(const std::string& siteText) {
  return answer([&] {
    (void)plan::readSiteFile(siteText, true);
    return json{{"ok", true}};
  });
}

// The sets of detail levels a site may name, the command's default first.
std::string standards() {
  return answer([] {
    json sets = json::array();
    for (const optics::DetailStandard& standard : optics::detailStandards) {
      json levels = json::array();
      for (const optics::DetailLevel& level : standard.levels)
        levels.push_back({{"name", level.name}, {"ppm", level.pixelsPerMetre}});
      sets.push_back({{"year", standard.year},
                      {"default", standard.year == optics::defaultDetailStandard},
                      {"levels", std::move(levels)}});
    }
    std::stable_partition(sets.begin(), sets.end(),
                          [](const json& set) { return set["default"].get<bool>(); });
    return json{{"standards", std::move(sets)}};
  });
}

}  // namespace

EMSCRIPTEN_BINDINGS(teleopt_planner) {
  emscripten::function("solveSite", &solveSite);
  emscripten::function("solveCameras", &solveCameras);
  emscripten::function("forgetSent", &forgetSent);
  emscripten::function("siteReport", &siteReport);
  emscripten::function("standards", &standards);
  emscripten::function("checkSite", &checkSite);
}
