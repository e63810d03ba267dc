#pragma once

#include <array>
#include <string_view>

#include "calc/calculation_context.hpp"
#include "console/console.hpp"

namespace calc {

// One camera image format: the sensor area the lens formulas use, the nominal
// size the chart records and the blur the depth of field allows.
struct ImageFormat {
  char key;
  std::string_view label;
  float sensorWidthMm;
  float sensorHeightMm;
  float formatInches;
  float circleOfConfusionMm;
};

// The thirds are the six-decimal numbers the chart has always recorded.
inline constexpr std::array<ImageFormat, 4> imageFormats{{
    {'a', "1/3 inch", 4.8f, 3.6f, 0.333333f, 0.011f},
    {'b', "1/2 inch", 6.4f, 4.8f, 0.5f, 0.015f},
    {'c', "2/3 inch", 8.8f, 6.6f, 0.666667f, 0.02f},
    {'d', "1.0 inch", 12.7f, 9.525f, 1.0f, 0.03f},
}};

inline constexpr char defaultFormatKey = 'b';

// The row of a format key, a to d in either case. Any other key is a
// programming error (std::out_of_range): every caller has a chosen format.
const ImageFormat& imageFormat(char formatKey);

// The depth of field calculator words the default differently.
enum class FormatPage { Standard, DepthOfField };

// Shows the format page until a, b, c or d (either case) or Enter for the
// default is pressed; keeps the choice in the context.
const ImageFormat& selectImageFormat(console::Console& console, CalculationContext& context,
                                     FormatPage page = FormatPage::Standard);

}  // namespace calc
