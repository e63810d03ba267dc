#pragma once

#include <string>
#include <string_view>

#include "cases/format_reading.hpp"
#include "cases/option.hpp"
#include "cases/value_reading.hpp"
#include "optics/camera.hpp"
#include "optics/lens_projection.hpp"

namespace cases {

// The format of a case as typed, and the sensor it stands for.
struct FormatEcho {
  std::string_view text;
  std::string_view aspectText;
  FormatChoice choice;

  // As the text output names it: "1/2.8 inch 16:9".
  std::string label() const { return formatLabel(text, aspectText, choice); }
};

// The name of how a sensor was read, for CSV and JSON.
std::string_view readingName(optics::SensorReading reading);

// The format and aspect options of a case, read through a run's cache.
FormatEcho readFormatEcho(FormatReader& formats, const CaseValues& values);

// A camera of the density commands as its datasheet gives it: a format (or
// a pixel pitch) and a lens, or its angles of view; and its resolution.
struct CameraEcho {
  FormatEcho format;  // text empty when the camera is given by pitch or angle
  std::string_view resolutionText;
  Resolution resolution;
  double pixelPitchUm = 0;
  double horizontalDeg = 0;  // as given, 0 when not
  double verticalDeg = 0;
  optics::CameraDescription description;  // as read, for the view with another lens
  optics::CameraView view;

  bool byAngle() const { return view.reading == optics::SensorReading::ByAngle; }
  // Density at the picture's edge is known with a lens: the focal length's
  // rectilinear view, or the lens model.
  bool knowsEdge() const { return view.lensMm > 0; }
  // The lens model found barrel distortion: centre and edges differ.
  bool distorted() const { return view.lensModel && !view.projection.rectilinear(); }
  // "The datasheet's 105 deg, against 90.0 deg without distortion, ..."
  // into note, or note left empty without the lens model.
  void writeLensModelNote(std::string& note) const;
  // "The sensor is read as 16:9, the aspect of the 3840x2160 stream, ..."
  // into note, or note left empty when the sensor is as named. The note's
  // room is kept from row to row: a batch row allocates nothing.
  void writeReadingNote(std::string& note) const;
  // "1/2.8 inch", "2.0 um pixels", "100.0 deg wide".
  std::string label() const;
};

// Reads the camera of a case through caches kept for the run: the format,
// pixel pitch or angles, the resolution, and the lens (a lens of 0 for a
// camera given by angle). Every command that has a camera reads it here.
class CameraReader {
 public:
  void read(const CaseValues& values, double lensMm, CameraEcho& into);

 private:
  FormatReader formats_;
  ResolutionReader resolutions_;
};

// The camera options: format or pixel-pitch, or hfov, or both with a lens
// (the lens model); a lens unless by angle alone; a varifocal lens's
// angles a pair.
void checkCameraOptions(const CaseValues& values, bool lensTaken);

}  // namespace cases
