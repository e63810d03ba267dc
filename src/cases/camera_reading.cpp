/*
 * Turns the camera options of a case into a CameraEcho: what was typed, the description handed to
 * optics::cameraView, and the view that comes back. checkCameraOptions judges which options go
 * together, by their presence and by whether they are ranges. CameraReader::read parses the values
 * themselves, and the echo's label and notes are then worded from the view. The echo holds string
 * views into the case's text, so that text must outlive it.
 */
#include "cases/camera_reading.hpp"

#include <cmath>
#include <cstdio>
#include <utility>

#include "cases/case_failure.hpp"
#include "cases/shortest_number.hpp"
#include "optics/failure.hpp"

namespace cases {

namespace {

// Every real pixel is within these.
constexpr float smallestPitchUm = 0.5f;
constexpr float largestPitchUm = 50;

double readAngle(std::string_view text, Option option) {
  const double angle = readExactPositive(text, option);
  // 180 itself is refused, while 179.9 is accepted.
  if (angle >= 180)
    throw CaseFailure(optionName(option), "an angle of view is above 0 and below 180 degrees");
  return angle;
}

// The common aspects by name; any other has none (a ratio such as
// 1.768421:1 says nothing to a reader: the stream's size says it).
std::string aspectText(double width, double height) {
  for (const auto& [w, h] : {std::pair{16, 9}, {4, 3}, {5, 4}, {3, 2}, {1, 1}, {16, 10}, {21, 9}, {32, 9}}) {
    // The two ratios may differ by just under 0.5 percent, and the first match wins. 1920 by 1080
    // gives 1920 * 9 / (1080 * 16) = 1, hence 16:9. 4096 by 2160 gives 1.067 against 16:9 and
    // misses the other pairs too, so its text is empty.
    if (std::abs(width * h / (height * w) - 1) < 0.005) return std::to_string(w) + ":" + std::to_string(h);
  }
  return {};
}

}  // namespace

std::string_view readingName(optics::SensorReading reading) {
  switch (reading) {
    // Leaves the switch for the shared answer below it. Without a default label, the compiler can
    // warn when a new reading has no name here.
    case optics::SensorReading::AsGiven: break;
    case optics::SensorReading::AspectFromResolution: return "aspect from resolution";
    case optics::SensorReading::HeightCropped: return "full width, height cropped";
    case optics::SensorReading::WidthCropped: return "full height, width cropped";
    case optics::SensorReading::FromPixelPitch: return "pixels x pitch";
    case optics::SensorReading::ByAngle: return "angle of view";
  }
  return "as named";
}

FormatEcho readFormatEcho(FormatReader& formats, const CaseValues& values) {
  const std::string_view formatText = values[slot(Option::Format)];
  const std::string_view aspectText = values[slot(Option::Aspect)];
  // The choice is copied out of the reader's cache, so a later read that reuses the cache entry
  // cannot change this echo. The aspect stays untrimmed here, as formatLabel trims it when it is
  // shown.
  return {trimmed(formatText), aspectText, formats.read(formatText, aspectText, Option::Format)};
}

void CameraEcho::writeReadingNote(std::string& note) const {
  note.clear();
  const auto put = [&](std::initializer_list<std::string_view> pieces) {
    for (const std::string_view piece : pieces) note += piece;
  };
  switch (view.reading) {
    case optics::SensorReading::AsGiven:
    case optics::SensorReading::ByAngle: return;
    case optics::SensorReading::AspectFromResolution: {
      const std::string aspect = aspectText(view.sensorWidthMm, view.sensorHeightMm);
      // The stream's resolution stands in for an aspect that has no common name.
      if (aspect.empty()) {
        put({"The sensor is read in the aspect of the ", resolutionText, " stream, same diagonal"});
      } else {
        put({"The sensor is read as ", aspect, ", the aspect of the ", resolutionText,
             " stream, same diagonal"});
      }
      return;
    }
    case optics::SensorReading::HeightCropped:
      put({"The ", resolutionText, " stream uses the sensor's full width and crops its height"});
      return;
    case optics::SensorReading::WidthCropped:
      put({"The ", resolutionText, " stream uses the sensor's full height and crops its width"});
      return;
    case optics::SensorReading::FromPixelPitch:
      put({"The sensor's active area is ", resolutionText, " pixels of ",
           shortestNumberText(static_cast<float>(pixelPitchUm)), " um"});
      return;
  }
}

void CameraEcho::writeLensModelNote(std::string& note) const {
  note.clear();
  if (!view.lensModel) return;
  // snprintf cuts the note off at 255 characters, so a longer wording needs a larger buffer.
  char text[256];
  if (view.projection.rectilinear()) {
    (void)std::snprintf(text, sizeof text,
                        "The datasheet's %s deg is the %.1f deg the lens gives without distortion",
                        shortestNumberText(static_cast<float>(view.horizontalDeg)).c_str(),
                        view.distortionFreeHorizontalDeg());
  } else {
    (void)std::snprintf(
        text, sizeof text,
        "The datasheet's %s deg against %.1f deg without distortion is barrel distortion:\n"
        "           the lens is read as r = f tan(k a)/k, k = %.3f (1 rectilinear, 0 equidistant)",
        shortestNumberText(static_cast<float>(view.horizontalDeg)).c_str(),
        view.distortionFreeHorizontalDeg(), view.projection.k);
  }
  note = text;
}

std::string CameraEcho::label() const {
  // This test goes by the view's reading and not by horizontalDeg, which is also set when an angle
  // comes with a sensor and a lens. After it the pixel pitch goes before the format, because a
  // camera given by pitch has no format text to show.
  if (byAngle()) return shortestNumberText(static_cast<float>(view.horizontalDeg)) + " deg wide camera";
  if (pixelPitchUm > 0) return shortestNumberText(static_cast<float>(pixelPitchUm)) + " um pixels";
  std::string text = format.label();
  if (view.reading == optics::SensorReading::AspectFromResolution) {
    const std::string aspect = aspectText(view.sensorWidthMm, view.sensorHeightMm);
    text += " " + (aspect.empty() ? "in the aspect of " + std::string(resolutionText) : aspect);
  }
  return text;
}

// The rules are tried from top to bottom and the first one broken is thrown, so their order
// decides which message a case with several slips gets. Later rules also lean on earlier ones
// having passed.
void checkCameraOptions(const CaseValues& values, bool lensTaken) {
  const bool format = isGiven(values, Option::Format);
  const bool pitch = isGiven(values, Option::PixelPitch);
  const bool angle = isGiven(values, Option::Hfov);
  const bool lens = isGiven(values, Option::Lens);
  if (!format && !pitch && !angle)
    throw CaseFailure("format", "missing value: give format, pixel-pitch or hfov");
  if (format && pitch) throw CaseFailure(optionName(Option::PixelPitch), "give one of format or pixel-pitch");
  if (isGiven(values, Option::Vfov) && !angle)
    throw CaseFailure(optionName(Option::Vfov), "a vertical angle goes with --hfov");
  if (angle && lens && !format && !pitch)
    throw CaseFailure(
        optionName(Option::Lens),
        "with --hfov a lens needs the sensor too (--format or --pixel-pitch), for the lens model");
  if (angle && (format || pitch) && !lens)
    throw CaseFailure(optionName(Option::Lens),
                      "missing value: with a sensor, --hfov goes with the lens, for the lens model");
  // A sensor with an angle but no lens was refused just above, so what is caught here is a sensor
  // alone, and only for callers that take a lens.
  if (lensTaken && !angle && !lens) throw CaseFailure(optionName(Option::Lens), "missing value");
  // A varifocal lens is read a row for each end, each with its own angle.
  const bool lensRange = rangeDash(values[slot(Option::Lens)]) != std::string_view::npos;
  // A lens of 2.8-12 needs a pair such as 105-30, and a single lens needs a single angle. Angles
  // without a lens cannot be a pair either, since lensRange is then false.
  for (const Option option : {Option::Hfov, Option::Vfov}) {
    if (!isGiven(values, option)) continue;
    const bool angleRange = isRange(values[slot(option)]);
    if (angleRange && !lensRange)
      throw CaseFailure(optionName(option), "an angle for each end goes with a varifocal lens");
    if (lensRange && !angleRange)
      throw CaseFailure(optionName(option),
                        "a varifocal lens takes the datasheet's angle at each end, such as 105-30");
  }
}

void CameraReader::read(const CaseValues& values, double lensMm, CameraEcho& into) {
  optics::CameraDescription description;
  // The same echo can be filled again for the next case, so what the blocks below may skip is
  // reset first. A leftover pitch, for instance, would end up in the label. If a value throws, the
  // echo holds new fields beside the previous view and must not be shown.
  into.format = {};
  into.pixelPitchUm = 0;
  into.horizontalDeg = 0;
  into.verticalDeg = 0;
  // The option that a failure of cameraView is reported under. Each block below overwrites it, so
  // the last one given of format, pixel pitch and horizontal angle is named.
  Option blamed = Option::Format;
  if (isGiven(values, Option::Format)) {
    into.format = readFormatEcho(formats_, values);
    description.sensorWidthMm = into.format.choice.widthMm;
    description.sensorHeightMm = into.format.choice.heightMm;
    // Letters, classic names and 1/N count as named formats, whereas WxH states the sides
    // themselves.
    description.namedFormat = into.format.choice.kind != FormatKind::Size;
    description.aspectGiven = !trimmed(values[slot(Option::Aspect)]).empty();
  } else if (isGiven(values, Option::Aspect)) {
    // Reached when the sensor comes from a pixel pitch, or when there is only an angle, so there
    // is no format for the aspect to reshape.
    throw CaseFailure(optionName(Option::Aspect), "an aspect goes with a named format");
  }
  if (isGiven(values, Option::PixelPitch)) {
    blamed = Option::PixelPitch;
    const double pitch = readExactPositive(values[slot(Option::PixelPitch)], Option::PixelPitch);
    if (pitch < smallestPitchUm || pitch > largestPitchUm)
      throw CaseFailure(optionName(Option::PixelPitch), "a pixel pitch is 0.5 to 50 um");
    into.pixelPitchUm = pitch;
    description.pixelPitchUm = into.pixelPitchUm;
  }
  if (isGiven(values, Option::Hfov)) {
    blamed = Option::Hfov;
    into.horizontalDeg = readAngle(values[slot(Option::Hfov)], Option::Hfov);
    description.horizontalDeg = into.horizontalDeg;
    // A vertical angle is looked at only beside a horizontal one. Without the check in
    // checkCameraOptions, one given alone would be passed over in silence.
    if (isGiven(values, Option::Vfov)) {
      into.verticalDeg = readAngle(values[slot(Option::Vfov)], Option::Vfov);
      description.verticalDeg = into.verticalDeg;
    }
  }
  into.resolutionText = trimmed(values[slot(Option::Resolution)]);
  into.resolution = into.resolutionText.empty()
                        ? Resolution{}
                        : resolutions_.read(values[slot(Option::Resolution)], Option::Resolution);
  description.horizontalPixels = into.resolution.horizontalPixels;
  description.verticalPixels = into.resolution.verticalPixels;
  description.lensMm = lensMm;
  into.description = description;
  // A camera that cannot be one is a slip in its description.
  into.view = computed(
      blamed, [&] { return optics::cameraView(description); }, FailureCause::Input);
}

}  // namespace cases
