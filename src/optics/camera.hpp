#pragma once

#include <span>

#include "optics/detail_levels.hpp"
#include "optics/lens_projection.hpp"
#include "optics/safe_figures.hpp"
#include "optics/units.hpp"

namespace optics {

// A camera as its datasheet gives it: a sensor (by size, by a named format
// whose diagonal is what is known, or by pixel pitch) and a lens, or the
// angles of view the datasheet states, or both: then the angle fits the
// lens's projection (its barrel distortion). Everything in double: these
// answers go beyond the interactive program and are signed off as exact.
struct CameraDescription {
  double sensorWidthMm = 0;  // 0 when the camera is given by pitch or by angle
  double sensorHeightMm = 0;
  bool namedFormat = false;     // 1/N or a classic name: only the diagonal is fixed
  bool aspectGiven = false;     // --aspect: the sensor's sizes stand, the stream crops them
  double pixelPitchUm = 0;      // above 0: the active area is pixels x pitch
  double horizontalDeg = 0;     // above 0: by angle, or with a sensor and lens the lens model
  double verticalDeg = 0;       // 0: from the resolution's aspect, or the lens model
  double lensMm = 0;            // 0 with a sensor: the sensor alone, no angles
  double horizontalPixels = 0;  // 0 when no resolution is known
  double verticalPixels = 0;
};

// How the sensor was read, for the output to say.
enum class SensorReading {
  AsGiven,               // the sizes as named or typed
  AspectFromResolution,  // a named format takes the resolution's aspect, same diagonal
  HeightCropped,         // the stream uses the full width and crops the height
  WidthCropped,          // the stream uses the full height and crops the width
  FromPixelPitch,        // pixels x pitch
  ByAngle,               // the datasheet's angles of view
};

// What every command needs of a camera.
struct CameraView {
  SensorReading reading = SensorReading::AsGiven;
  double sensorWidthMm = 0;  // the area the stream uses; 0 by angle
  double sensorHeightMm = 0;
  double lensMm = 0;  // 0 by angle
  double horizontalDeg = 0;
  double verticalDeg = 0;
  double horizontalPixels = 0;
  double verticalPixels = 0;
  // Fitted to the datasheet's angle when sensor, lens and angle are all
  // known (lensModel); else rectilinear, as the lens's focal length says.
  bool lensModel = false;
  LensProjection projection{};

  // The width and height seen at a distance along the axis, in its unit:
  // with the lens model the datasheet's angles, which include the distortion.
  double widthAt(double distance) const;
  double heightAt(double distance) const;
  // The width seen at a distance, per unit distance.
  double widthPerDistance() const;
  // What sets the density on the axis, per unit distance: the sensor over
  // the focal length (a lens magnifies the centre by its focal length
  // whatever its distortion), or by angle alone the field's width.
  double centreWidthPerDistance() const;
  double diagonalDeg() const;
  // The horizontal angle the sensor and lens give without distortion.
  double distortionFreeHorizontalDeg() const;
};

// Throws DataError for a description that gives no view (no sensor and no
// angle, an angle outside 0 to 180, a lens of 0, an angle over 120 degrees
// without the sensor and lens to model it, an angle the lens model cannot
// fit).
CameraView cameraView(const CameraDescription& camera);

// Metres in one unit of length (1 or 0.3048).
double metresPerUnit(UnitsMode units);

// Pixels per metre on the axis at a distance in the run's unit: the centre
// of the picture, where a DORI table's figures hold. By angle alone, the
// average across the field.
double densityAt(const CameraView& camera, double distance, UnitsMode units);
// The same at the left and right edges of the picture, on the plane across
// the axis at that distance: below the centre's with barrel distortion.
double edgeDensityAt(const CameraView& camera, double distance, UnitsMode units);
// Across a target that stands offAxisDeg above or below the centre of the
// picture, at a distance along the axis.
double densityOffAxis(const CameraView& camera, double distance, double offAxisDeg, UnitsMode units);

// The farthest distance (in the run's unit) at which the camera gives a
// density on the axis; the density there equals it.
double farthestDistance(const CameraView& camera, double pixelsPerMetre, UnitsMode units);

// The focal length in mm a sensor needs for a density at a distance.
double focalLengthNeededMm(const CameraView& camera, double pixelsPerMetre, double distance, UnitsMode units);

// The widest horizontal angle of view that still gives a density at a
// distance, in degrees.
double widestAngleDeg(double horizontalPixels, double pixelsPerMetre, double distance, UnitsMode units);

}  // namespace optics
