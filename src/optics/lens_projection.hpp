#pragma once

namespace optics {

// How a lens maps the angle θ off its axis to the distance r from the
// picture's centre: r = f tan(kθ) / k. k = 1 is the rectilinear lens (no
// distortion), k = 1/2 the stereographic one, and k towards 0 the
// equidistant one (r = f θ); every k between is a barrel distortion of its
// own strength. One parameter, so one datasheet angle fits it; for a given
// sensor and lens the angle seen grows steadily as k falls, so the fit is
// unique; and the image height, its inverse and its slope all have closed
// forms. A wide CCTV lens lies between the two ends; a polynomial
// distortion model has more terms than a datasheet has figures.
struct LensProjection {
  double k = 1;

  bool rectilinear() const { return k == 1; }
  // r / f for θ in radians, and θ for r / f.
  double heightPerFocal(double angleRad) const;
  double angleAt(double heightPerFocal) const;
  // The density at θ off the axis relative to the centre's, both on the
  // plane across the axis at one distance: radially (across the picture
  // through its centre, as at the left and right edges) cos²θ / cos²(kθ),
  // tangentially (at right angles to that, as across a target above or
  // below the centre) tan(kθ) / (k tan θ). Both 1 for the rectilinear lens.
  double radialDensityRatio(double angleRad) const;
  double tangentialDensityRatio(double angleRad) const;
};

// Beyond this a lens's angle of view alone says nothing of its width and
// density: a panoramic lens is far from distortion-free.
inline constexpr double widestDistortionFreeDeg = 120;

// A datasheet angle may be rounded to the degree: an angle this much
// outside what the family reaches is taken as its nearest end.
inline constexpr double projectionFitToleranceDeg = 0.5;

// The projection under which a lens of lensMm sees angleDeg across a size
// of the sensor of sizeMm. Throws DataError, saying what to check, for an
// angle narrower than the lens sees without distortion or wider than it
// sees even as an equidistant lens (no barrel distortion explains either:
// the sensor, the focal length or the angle is not as given).
LensProjection fittedProjection(double sizeMm, double lensMm, double angleDeg);

}  // namespace optics
