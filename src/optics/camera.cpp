/*
 * Turns a camera description into a view, then answers questions of width, angle, pixel density,
 * distance and lens from it. An angle without a sensor gives the view directly; otherwise the used
 * sensor area is settled first, and the lens, with a fitted projection when an angle is also
 * given, supplies the angles. Densities start from the centre of the picture, and the edge and
 * off-axis ones scale that by a ratio from the projection. Distances come in the run's unit and
 * are turned into metres inside the density formulas.
 */
#include "optics/camera.hpp"

#include <cmath>
#include <cstdio>
#include <numbers>

#include "optics/failure.hpp"
#include "optics/units.hpp"

namespace optics {

namespace {

constexpr double degreesPerRadian = 180.0 / std::numbers::pi;
// Two aspects this close are the same: 1920x1080 on a 16:9 sensor of
// rounded sizes crops nothing.
constexpr double sameAspect = 0.005;

// Half the picture's width at distance 1: 90 degrees gives 1, so a field 2 wide. angleOf is the
// inverse.
double halfTangent(double angleDeg) { return std::tan(angleDeg / 2 / degreesPerRadian); }
double angleOf(double halfTangentValue) { return 2 * std::atan(halfTangentValue) * degreesPerRadian; }

void requireAngle(double angleDeg, const char* what) {
  // Negated so that a NaN, which fails every comparison, is refused too.
  if (!(angleDeg > 0 && angleDeg < 180)) throw DataError(what);
}

// The sensor area the stream uses.
void readSensor(const CameraDescription& c, CameraView& view) {
  const bool withResolution = c.horizontalPixels > 0 && c.verticalPixels > 0;
  view.sensorWidthMm = c.sensorWidthMm;
  view.sensorHeightMm = c.sensorHeightMm;
  if (c.pixelPitchUm > 0) {
    if (!withResolution) throw DataError("a pixel pitch needs the resolution");
    view.reading = SensorReading::FromPixelPitch;
    // Micrometres to millimetres: 1920 pixels of 3 um make 5.76 mm. The pitch overrides any sizes
    // given, and no crop follows, since this is already the streamed area.
    view.sensorWidthMm = c.horizontalPixels * c.pixelPitchUm / 1000;
    view.sensorHeightMm = c.verticalPixels * c.pixelPitchUm / 1000;
    return;
  }
  if (!(view.sensorWidthMm > 0 && view.sensorHeightMm > 0)) throw DataError("no sensor size");
  if (!withResolution) return;
  const double streamAspect = c.horizontalPixels / c.verticalPixels;
  const double sensorAspect = view.sensorWidthMm / view.sensorHeightMm;
  if (std::abs(streamAspect / sensorAspect - 1) <= sameAspect) return;
  // A named format of an aspect given is a sensor of those sizes: the
  // stream crops it, as it would the same sizes typed in mm.
  if (c.namedFormat && !c.aspectGiven) {
    // Keeps the diagonal and changes the sides: 6.4 x 4.8 mm has a diagonal of 8 mm, which at 16:9
    // becomes about 6.97 x 3.92 mm.
    const double diagonal = std::hypot(view.sensorWidthMm, view.sensorHeightMm);
    const double across = std::hypot(streamAspect, 1.0);
    view.sensorWidthMm = diagonal * streamAspect / across;
    view.sensorHeightMm = diagonal / across;
    view.reading = SensorReading::AspectFromResolution;
  } else if (streamAspect > sensorAspect) {
    // A 16:9 stream on 6.4 x 4.8 mm keeps the 6.4 and uses 3.6 mm of the height.
    view.sensorHeightMm = view.sensorWidthMm / streamAspect;
    view.reading = SensorReading::HeightCropped;
  } else {
    view.sensorWidthMm = view.sensorHeightMm * streamAspect;
    view.reading = SensorReading::WidthCropped;
  }
}

}  // namespace

double CameraView::widthPerDistance() const {
  // With the lens model the field is wider or narrower than sensor over lens says, so the stated
  // angle decides. The centre's figure below keeps to sensor over lens even then.
  return lensMm > 0 && !lensModel ? sensorWidthMm / lensMm : 2 * halfTangent(horizontalDeg);
}

double CameraView::centreWidthPerDistance() const {
  return lensMm > 0 ? sensorWidthMm / lensMm : 2 * halfTangent(horizontalDeg);
}

double CameraView::widthAt(double distance) const { return distance * widthPerDistance(); }

double CameraView::heightAt(double distance) const {
  return lensMm > 0 && !lensModel ? distance * sensorHeightMm / lensMm
                                  : 2 * distance * halfTangent(verticalDeg);
}

// Needs a view with a lens, as it divides by the focal length.
double CameraView::distortionFreeHorizontalDeg() const { return angleOf(sensorWidthMm / (2 * lensMm)); }

double CameraView::diagonalDeg() const {
  if (lensModel) {
    // Half the diagonal in focal lengths, the measure angleAt takes; it returns the half angle in
    // radians.
    const double half = std::hypot(sensorWidthMm, sensorHeightMm) / (2 * lensMm);
    return 2 * projection.angleAt(half) * degreesPerRadian;
  }
  if (lensMm > 0) return angleOf(std::hypot(sensorWidthMm, sensorHeightMm) / (2 * lensMm));
  // The tangents combine as sides of a right triangle, the angles do not: 90 by 90 degrees gives
  // about 109.5.
  return angleOf(std::hypot(halfTangent(horizontalDeg), halfTangent(verticalDeg)));
}

CameraView cameraView(const CameraDescription& c) {
  CameraView view;
  view.horizontalPixels = c.horizontalPixels;
  view.verticalPixels = c.verticalPixels;
  const bool withSensor = c.sensorWidthMm > 0 || c.pixelPitchUm > 0;
  // An angle that comes with a sensor is left for the lens model further down.
  if (c.horizontalDeg > 0 && !withSensor) {
    requireAngle(c.horizontalDeg, "a horizontal angle of view is above 0 and below 180 degrees");
    if (c.horizontalDeg > widestDistortionFreeDeg)
      throw DataError(
          "over 120 degrees wide a lens is far from distortion-free and its angle alone gives neither "
          "width nor density: give the sensor and the lens as well, for the lens model");
    view.reading = SensorReading::ByAngle;
    view.horizontalDeg = c.horizontalDeg;
    if (c.verticalDeg > 0) {
      requireAngle(c.verticalDeg, "a vertical angle of view is above 0 and below 180 degrees");
      view.verticalDeg = c.verticalDeg;
    } else if (c.horizontalPixels > 0 && c.verticalPixels > 0) {
      // Scales the tangent, not the angle: 90 degrees at 1920x1080 gives about 58.7 degrees, not
      // 50.6.
      view.verticalDeg = angleOf(halfTangent(c.horizontalDeg) * c.verticalPixels / c.horizontalPixels);
    } else {
      throw DataError("a vertical angle of view, or the resolution, is needed with a horizontal one");
    }
    return view;
  }
  // Must run before the lens is used: the angles and the fit below take the cropped sizes.
  readSensor(c, view);
  // A lens of 0: the sensor alone, for the lens it needs.
  if (!(c.lensMm >= 0)) throw DataError("no lens");
  // Both angles stay 0 here, even if one was given. Such a view suits focalLengthNeededMm, which
  // reads only sensor width and pixels; densityAt would divide by zero.
  if (c.lensMm == 0) return view;
  view.lensMm = c.lensMm;
  if (c.horizontalDeg > 0) {
    // The datasheet's angle and the distortion-free one differ by the
    // lens's barrel distortion.
    requireAngle(c.horizontalDeg, "a horizontal angle of view is above 0 and below 180 degrees");
    view.lensModel = true;
    view.projection = fittedProjection(view.sensorWidthMm, c.lensMm, c.horizontalDeg);
    view.horizontalDeg = c.horizontalDeg;
    if (c.verticalDeg > 0) {
      requireAngle(c.verticalDeg, "a vertical angle of view is above 0 and below 180 degrees");
      view.verticalDeg = c.verticalDeg;
    } else {
      view.verticalDeg = 2 * view.projection.angleAt(view.sensorHeightMm / (2 * c.lensMm)) * degreesPerRadian;
      // A sensor taller than wide under a strong barrel can reach behind
      // the lens, which no field across the axis holds.
      if (!(view.verticalDeg < 180)) {
        char reason[160];
        (void)std::snprintf(
            reason, sizeof reason,
            "the lens model makes the vertical angle %.1f deg, 180 or more: check the sensor, "
            "the lens and the angle, or give the vertical angle too",
            view.verticalDeg);
        throw DataError(reason);
      }
    }
    return view;
  }
  view.horizontalDeg = angleOf(view.sensorWidthMm / (2 * c.lensMm));
  view.verticalDeg = angleOf(view.sensorHeightMm / (2 * c.lensMm));
  return view;
}

double metresPerUnit(UnitsMode units) {
  return units == UnitsMode::Imperial ? millimetresPerFoot / millimetresPerMetre : 1.0;
}

double densityAt(const CameraView& camera, double distance, UnitsMode units) {
  // 1920 pixels on a 6.4 mm wide sensor behind a 4 mm lens see 16 m at 10 m, so 120 pixels per
  // metre.
  return camera.horizontalPixels / (distance * camera.centreWidthPerDistance() * metresPerUnit(units));
}

double edgeDensityAt(const CameraView& camera, double distance, UnitsMode units) {
  return densityAt(camera, distance, units) *
         camera.projection.radialDensityRatio(camera.horizontalDeg / 2 / degreesPerRadian);
}

double densityOffAxis(const CameraView& camera, double distance, double offAxisDeg, UnitsMode units) {
  return densityAt(camera, distance, units) *
         camera.projection.tangentialDensityRatio(std::abs(offAxisDeg) / degreesPerRadian);
}

double farthestDistance(const CameraView& camera, double pixelsPerMetre, UnitsMode units) {
  // densityAt solved for the distance: the same camera gives 125 pixels per metre at 9.6 m.
  return camera.horizontalPixels / (pixelsPerMetre * camera.centreWidthPerDistance() * metresPerUnit(units));
}

double focalLengthNeededMm(const CameraView& camera, double pixelsPerMetre, double distance,
                           UnitsMode units) {
  // densityAt solved for the lens, so the view needs a sensor and a resolution but no lens: 125
  // pixels per metre at 10 m takes about 4.17 mm.
  return pixelsPerMetre * distance * metresPerUnit(units) * camera.sensorWidthMm / camera.horizontalPixels;
}

double widestAngleDeg(double horizontalPixels, double pixelsPerMetre, double distance, UnitsMode units) {
  // The pixels over the density are the field's width in metres: 1920 at 125 make 15.36 m, which
  // at 10 m spans about 75 degrees.
  return angleOf(horizontalPixels / (2 * pixelsPerMetre * distance * metresPerUnit(units)));
}

}  // namespace optics
