/*
 * Reads the camera part of a case, given as a format, a pixel pitch or an angle of view, and words
 * how its sensor was understood. checkCameraOptions settles which options may stand together;
 * CameraReader::read then turns their text into a CameraEcho and has the optics compute its view.
 * The label, the note and the reading's name are all derived from that view and the echoed inputs,
 * so they are meaningful only after a read.
 */
#include "cli/commands/common_fields.hpp"

#include "cli/case/shortest_number.hpp"
#include "cli/commands/command.hpp"
#include "optics/failure.hpp"

namespace cli {

namespace {

// Every real pixel is within these.
constexpr float smallestPitchUm = 0.5f;
// Both limits are exact as floats, so comparing them with a pitch held as a double has no rounding
// at the edges.
constexpr float largestPitchUm = 50;

double readAngle(std::string_view text, Option option) {
  const double angle = readExactPositive(text, option);
  // 180 itself is refused too: the tangent of half the angle, which relates width to distance, has
  // no finite value there.
  if (angle >= 180)
    throw CaseFailure(optionName(option), "an angle of view is above 0 and below 180 degrees");
  return angle;
}

// The common aspects by name; any other has none (a ratio such as
// 1.768421:1 says nothing to a reader: the stream's size says it).
std::string aspectText(double width, double height) {
  for (const auto& [w, h] : {std::pair{16, 9}, {4, 3}, {5, 4}, {3, 2}, {1, 1}, {16, 10}, {21, 9}, {32, 9}}) {
    // Within half a percent counts as the same aspect. A 1920 x 1080 shape gives exactly 16:9,
    // while 1.768421 x 9 / 16 is 0.9947, off by 0.0053, and gets no name. The listed ratios lie
    // much further apart than this, so at most one can match and their order does not matter.
    if (std::abs(width * h / (height * w) - 1) < 0.005) return std::to_string(w) + ":" + std::to_string(h);
  }
  return {};
}

}  // namespace

std::string_view readingName(optics::SensorReading reading) {
  switch (reading) {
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
  return {trimmed(formatText), aspectText, formats.read(formatText, aspectText, Option::Format)};
}

// Replaces whatever note held, and leaves it empty when the sensor was taken as given or the
// camera came by its angle, as there is nothing to explain.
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
      // Without a common name for the aspect the sentence refers to the stream's resolution
      // instead of an odd ratio.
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
      // The number's temporary text lives until the call to put ends, so the view of it in the
      // list stays valid while it is appended.
      put({"The sensor's active area is ", resolutionText, " pixels of ",
           shortestNumberText(static_cast<float>(pixelPitchUm)), " um"});
      return;
  }
}

std::string CameraEcho::label() const {
  // Angle and pitch are tested first because a camera given by either has no format to take a
  // label from.
  if (byAngle()) return shortestNumberText(static_cast<float>(view.horizontalDeg)) + " deg wide camera";
  if (pixelPitchUm > 0) return shortestNumberText(static_cast<float>(pixelPitchUm)) + " um pixels";
  std::string text = format.label();
  if (view.reading == optics::SensorReading::AspectFromResolution) {
    const std::string aspect = aspectText(view.sensorWidthMm, view.sensorHeightMm);
    text += " " + (aspect.empty() ? "in the aspect of " + std::string(resolutionText) : aspect);
  }
  return text;
}

// Makes sure that exactly one of format, pixel pitch and horizontal angle describes the camera.
// CameraReader::read does not itself refuse two of them together. With lensTaken false a missing
// lens is accepted, but a lens beside an angle is still refused.
void checkCameraOptions(const CaseValues& values, bool lensTaken) {
  int given = 0;
  for (const Option option : {Option::Format, Option::PixelPitch, Option::Hfov})
    given += isGiven(values, option);
  if (given == 0) throw CaseFailure("format", "missing value: give format, pixel-pitch or hfov");
  if (given > 1) {
    // The failure names hfov whenever it is among those given; otherwise the pair can only be
    // format and pixel pitch, and the pitch is named.
    const Option second = isGiven(values, Option::Hfov) ? Option::Hfov : Option::PixelPitch;
    throw CaseFailure(optionName(second), "give one of format, pixel-pitch or hfov");
  }
  if (isGiven(values, Option::Vfov) && !isGiven(values, Option::Hfov))
    throw CaseFailure(optionName(Option::Vfov), "a vertical angle goes with --hfov");
  if (isGiven(values, Option::Hfov) && isGiven(values, Option::Lens))
    throw CaseFailure(optionName(Option::Lens), "an angle of view takes the place of format and lens");
  // An angle already fixes the view, so the lens is required only beside a format or a pixel
  // pitch.
  if (lensTaken && !isGiven(values, Option::Hfov) && !isGiven(values, Option::Lens))
    throw CaseFailure(optionName(Option::Lens), "missing value");
}

void CameraReader::read(const CaseValues& values, double lensMm, CameraEcho& into) {
  optics::CameraDescription description;
  // The caller may pass the same echo for case after case, so the inputs a case can leave out are
  // cleared first; otherwise a pitch from the last case would show up in this one. Zero stands for
  // not given.
  into.format = {};
  into.pixelPitchUm = 0;
  into.horizontalDeg = 0;
  into.verticalDeg = 0;
  // Follows the option that describes the camera, and goes to computed with the calculation at the
  // end.
  Option blamed = Option::Format;
  if (isGiven(values, Option::Format)) {
    into.format = readFormatEcho(formats_, values);
    description.sensorWidthMm = into.format.choice.widthMm;
    description.sensorHeightMm = into.format.choice.heightMm;
    // A format typed as a plain size does not count as named, which the optics are told apart from
    // the dimensions.
    description.namedFormat = into.format.choice.kind != FormatKind::Size;
    description.aspectGiven = !trimmed(values[slot(Option::Aspect)]).empty();
  } else if (isGiven(values, Option::Aspect)) {
    throw CaseFailure(optionName(Option::Aspect), "an aspect goes with a named format");
  }
  if (isGiven(values, Option::PixelPitch)) {
    blamed = Option::PixelPitch;
    const double pitch = readExactPositive(values[slot(Option::PixelPitch)], Option::PixelPitch);
    // Both ends are allowed: 0.5 and 50 pass, 0.49 does not.
    if (pitch < smallestPitchUm || pitch > largestPitchUm)
      throw CaseFailure(optionName(Option::PixelPitch), "a pixel pitch is 0.5 to 50 um");
    into.pixelPitchUm = pitch;
    description.pixelPitchUm = into.pixelPitchUm;
  }
  if (isGiven(values, Option::Hfov)) {
    blamed = Option::Hfov;
    into.horizontalDeg = readAngle(values[slot(Option::Hfov)], Option::Hfov);
    description.horizontalDeg = into.horizontalDeg;
    // The vertical angle is looked at only beside a horizontal one; left out, it stays 0 in the
    // echo.
    if (isGiven(values, Option::Vfov)) {
      into.verticalDeg = readAngle(values[slot(Option::Vfov)], Option::Vfov);
      description.verticalDeg = into.verticalDeg;
    }
  }
  into.resolutionText = trimmed(values[slot(Option::Resolution)]);
  // Blank text never reaches the reader: it gives a default Resolution, so a case may do without a
  // stream size.
  into.resolution = into.resolutionText.empty()
                        ? Resolution{}
                        : resolutions_.read(values[slot(Option::Resolution)], Option::Resolution);
  description.horizontalPixels = into.resolution.horizontalPixels;
  description.verticalPixels = into.resolution.verticalPixels;
  description.lensMm = lensMm;
  // Comes last because the view needs the whole description: sensor or angle, pixels and lens.
  into.view = computed(blamed, [&] { return optics::cameraView(description); });
}

}  // namespace cli
