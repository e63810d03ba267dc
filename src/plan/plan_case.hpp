#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "cases/camera_reading.hpp"
#include "cases/option.hpp"
#include "cases/run_options.hpp"
#include "cases/value_reading.hpp"
#include "optics/detail_levels.hpp"
#include "optics/lens_for_density.hpp"
#include "optics/mounting.hpp"
#include "optics/units.hpp"

namespace plan {

// Why a camera fails, the first reason that holds; none when it passes.
enum class PlanShortfall { None, Density, TargetOutOfView, PersonOutOfView, TooSteep };

// One camera of a site plan as its row gives it, every text read and
// checked: the camera as every command reads it (a varifocal lens at its
// wide end), its lens, where it hangs and what it is asked to show. Lengths
// in the run's unit.
struct PlanCamera : cases::CameraEcho {
  bool varifocal = false;
  double shortestMm = 0;  // the lens; a varifocal lens's wide end; 0 by angle
  double longestMm = 0;   // a varifocal lens's tele end, else as shortestMm
  optics::DetailAsked asked{};
  std::optional<double> maxAngleGiven;  // --max-angle, over the level's own
  // The angles of view are the solve's to fill, from the lens it settles on.
  optics::MountedCamera mount{};
  // The standard lenses a failing camera is proposed one from; empty: none.
  std::span<const float> series;
  // Given by a wide horizontal angle alone: the vertical one is worked out
  // as for a lens without distortion, which a wide lens is not.
  bool verticalWorkedOut = false;
};

// What a plan makes of a camera, from its numbers alone.
struct PlanResult : PlanCamera {
  double focalMm = 0;  // the lens, or the varifocal setting the figures are at; 0 by angle
  optics::MountingGeometry geometry{};
  double fieldWidth = 0;  // at the target, across
  double ppm = 0;         // at the target, per metre whatever the units, where it stands in the picture
  // On the axis and at the picture's left and right edges, at the target's
  // distance along the axis; known with a lens (0 by angle alone). They
  // differ with the lens model's barrel distortion.
  double centrePpm = 0;
  double edgePpm = 0;
  double ppf = 0;  // per foot
  const optics::DetailLevel* reached = nullptr;
  optics::DensityJudgement density{};
  bool inView = false;  // what the level judges (the face, or the whole person)
  PlanShortfall shortfall = PlanShortfall::None;
  // Given by lens: the focal length that reaches the level (with the
  // margin), and when the lens is too short the shortest of the series that
  // does (nullptr: none, or no series).
  double neededMm = 0;
  const float* proposedMm = nullptr;
  double widestHfovDeg = 0;                  // given by angle and too wide: the widest that reaches the level
  bool varifocalReaches = false;             // with a varifocal lens: some setting reaches it
  std::optional<optics::SteepFix> steepFix;  // seen too steeply
  // What must be in view is not: the tilt that brings it in, if one does.
  std::optional<double> tiltToSee;

  bool passes() const { return shortfall == PlanShortfall::None; }
};

// A solved camera with its words, made once: the text, the fields, the
// summary, the pictures and the report all take these.
struct PlanOutcome : PlanResult {
  std::string fix;       // planFixText
  std::string warnings;  // planWarningText
};

// Reads one camera's row: every check, every message (CaseFailure). Keeps
// the caches of its readers from case to case; the camera's views into the
// series stay valid until the next read.
class PlanReader {
 public:
  void read(const cases::CaseValues& values, const cases::RunOptions& run, PlanCamera& camera);

 private:
  cases::CameraReader cameras_;
  cases::LensSeriesBuffer lenses_{};
};

// Solves a camera: numbers in, numbers out, nothing read. Raises
// optics::DataError for a geometry it cannot hold (a target at the lens).
PlanResult solvePlan(const PlanCamera& camera, const optics::DetailStandard& standard,
                     optics::UnitsMode units);

// "pass" or "fail".
std::string_view verdictWord(const PlanResult& r);
std::string_view shortfallText(PlanShortfall shortfall);
// "face" or "person": what the level judges.
std::string_view judgedWord(const PlanResult& r);

// Every reason the camera fails and what mends each, in words: "needs 8.93
// mm: a 12 mm lens passes; seen 67.0 deg down, over 30 deg: stand at 3.29 m
// or more, or mount at 2.03 m or lower"; empty when it passes.
std::string planFixText(const PlanResult& r, const cases::RunOptions& run);
// What the figures rest on that the camera's row could not give, in words;
// empty when nothing.
std::string planWarningText(const PlanResult& r);

// The default heights of what must be seen and of a whole person.
inline constexpr float defaultTargetHeightM = 1.6f;
inline constexpr float defaultTargetHeightFt = 5.25f;
inline constexpr float defaultPersonHeightM = 1.8f;
inline constexpr float defaultPersonHeightFt = 5.9f;
// Beyond this horizontal angle a lens's barrel distortion makes the
// distortion-free vertical angle plainly wrong.
inline constexpr double widestAngleWithoutVfovDeg = 60;

}  // namespace plan
