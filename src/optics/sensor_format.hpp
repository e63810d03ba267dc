#pragma once

#include <array>

#include "optics/image_format.hpp"

namespace optics {

// The image area of any camera: one of the program's four rows, a named
// optical format such as 1/2.8 inch, or a width and height in millimetres.
struct SensorFormat {
  float widthMm;
  float heightMm;
  float diagonalMm;
  // The program's row this format is, or was before its aspect changed:
  // its lens series and circle of confusion still apply. nullptr otherwise.
  const ImageFormat* classic;
  bool aspectChanged;

  // Exactly one of the program's rows, sizes unchanged.
  bool isClassic() const { return classic != nullptr && !aspectChanged; }
};

// Optical format names are not sizes: a "1/N inch" sensor has a diagonal of
// 18 mm per inch below 1/2 inch and 16 mm per inch from 1/2 inch up.
inline constexpr double smallFormatMmPerInch = 18.0;
inline constexpr double largeFormatMmPerInch = 16.0;

// The aspect a named optical format has unless told otherwise.
inline constexpr float defaultAspectWidth = 4;
inline constexpr float defaultAspectHeight = 3;

// The common optical formats of today's cameras, as the N of "1/N inch", for
// listing; any other N is computed the same way.
inline constexpr std::array<float, 13> commonOpticalFormats{4.0f, 3.6f, 3.2f, 3.0f, 2.9f, 2.8f, 2.7f,
                                                            2.5f, 2.3f, 2.0f, 1.8f, 1.7f, 1.2f};

// The diagonal of a "1/N inch" format in mm.
float opticalFormatDiagonalMm(float denominator);

SensorFormat classicSensor(const ImageFormat& format);
// A "1/N inch" format, 4:3.
SensorFormat opticalFormatSensor(float denominator);
SensorFormat sensorOfSize(float widthMm, float heightMm);
// The same diagonal with another ratio of width to height.
SensorFormat withAspect(const SensorFormat& format, float aspectWidth, float aspectHeight);

}  // namespace optics
