#pragma once

#include <array>
#include <span>
#include <string_view>

namespace optics {

// The fixed focal lengths on sale for each classic format, ascending, each
// series ending with 180 mm.
inline constexpr std::array<float, 19> thirdInchLensesMm{2.8f,  3.7f,   4.2f,   4.8f,   6.0f,  6.5f,  8.0f,
                                                         8.5f,  12.0f,  12.5f,  16.0f,  25.0f, 50.0f, 75.0f,
                                                         90.0f, 105.0f, 140.0f, 160.0f, 180.0f};
inline constexpr std::array<float, 18> halfInchLensesMm{3.7f,  4.2f,  4.8f,   6.0f,   6.5f,   8.0f,
                                                        8.5f,  12.0f, 12.5f,  16.0f,  25.0f,  50.0f,
                                                        75.0f, 90.0f, 105.0f, 140.0f, 160.0f, 180.0f};
inline constexpr std::array<float, 14> twoThirdsInchLensesMm{
    4.8f, 6.5f, 8.0f, 8.5f, 12.5f, 16.0f, 25.0f, 50.0f, 75.0f, 90.0f, 105.0f, 140.0f, 160.0f, 180.0f};
inline constexpr std::array<float, 13> oneInchLensesMm{6.5f,  8.0f,  8.5f,   12.5f,  16.0f,  25.0f, 50.0f,
                                                       75.0f, 90.0f, 105.0f, 140.0f, 160.0f, 180.0f};

// One camera image format: the sensor area the lens formulas use, the nominal
// size the chart records, the blur the depth of field allows and the
// standard lenses sold for it.
struct ImageFormat {
  char key;
  std::string_view label;
  float sensorWidthMm;
  float sensorHeightMm;
  float formatInches;
  float circleOfConfusionMm;
  std::span<const float> standardLensesMm;
};

// The thirds are the six-decimal numbers the chart has always recorded.
inline constexpr std::array<ImageFormat, 4> imageFormats{{
    {'a', "1/3 inch", 4.8f, 3.6f, 0.333333f, 0.011f, thirdInchLensesMm},
    {'b', "1/2 inch", 6.4f, 4.8f, 0.5f, 0.015f, halfInchLensesMm},
    {'c', "2/3 inch", 8.8f, 6.6f, 0.666667f, 0.02f, twoThirdsInchLensesMm},
    {'d', "1.0 inch", 12.7f, 9.525f, 1.0f, 0.03f, oneInchLensesMm},
}};

inline constexpr char defaultFormatKey = 'b';

// The row of a format key, a to d in either case, or nullptr.
const ImageFormat* findImageFormat(char formatKey);

// The row of a format key, a to d in either case. Any other key is a
// programming error (std::out_of_range): every caller has a chosen format.
const ImageFormat& imageFormat(char formatKey);

}  // namespace optics
