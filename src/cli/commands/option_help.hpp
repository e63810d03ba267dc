#pragma once

#include <string_view>

namespace cli::help {

// What the help says of each option, with an example. Commands that give an
// option a meaning of their own say so in their own words.
inline constexpr std::string_view format =
    "Image format: a, b, c, d or 1/3, 1/2, 2/3, 1 (the four classic formats, exactly their sizes), "
    "an optical format 1/N or 1/N.N (its diagonal 18 mm x 1/N below 1/2 inch, 16 mm x 1/N from 1/2 "
    "inch up; 4:3 unless --aspect), or WxH in mm. Example: --format 1/2.8";
inline constexpr std::string_view aspect =
    "With a named format: keep its diagonal, make its width to height this ratio. Example: --aspect 16:9";
inline constexpr std::string_view distance =
    "Distance to the object, in metres (feet with --units feet), above 0. Example: --distance 12.5";
inline constexpr std::string_view lens = "Focal length of the lens in mm, 1 to 400. Example: --lens 8";
inline constexpr std::string_view lenses =
    "The standard lenses to choose from, in mm; the classic formats have their own series. "
    "Example: --lenses 2.8,3.6,4,6,8,12,16";
inline constexpr std::string_view resolution =
    "Camera resolution in pixels, across x down. Example: --resolution 1920x1080";

}  // namespace cli::help
