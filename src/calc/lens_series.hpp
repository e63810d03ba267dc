#pragma once

#include <array>
#include <span>

namespace calc {

// The fixed focal lengths on sale for one image format, ascending, each
// series ending with 180 mm.
struct StandardLensSeries {
  char formatKey;
  std::span<const float> lensesMm;
};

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

inline constexpr std::array<StandardLensSeries, 4> standardLensSeries{{
    {'a', thirdInchLensesMm},
    {'b', halfInchLensesMm},
    {'c', twoThirdsInchLensesMm},
    {'d', oneInchLensesMm},
}};

// The standard lens nearest to an exact focal length, for a format key a to d
// in either case; a tie goes to the larger lens. Raises DataError when no lens
// of the series is larger than the focal length.
float findStandardLens(char formatKey, float focalLengthMm);

}  // namespace calc
