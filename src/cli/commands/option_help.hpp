#pragma once

#include <array>
#include <cstddef>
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
inline constexpr std::string_view lens = "Focal length of the lens in mm, 1 to 3000. Example: --lens 8";
namespace detail {

// Two texts one after the other, as a constant.
template <std::size_t A, std::size_t B>
constexpr std::array<char, A + B - 1> joined(const char (&a)[A], const char (&b)[B]) {
  std::array<char, A + B - 1> text{};
  for (std::size_t i = 0; i + 1 < A; ++i) text[i] = a[i];
  for (std::size_t i = 0; i < B; ++i) text[A - 1 + i] = b[i];
  return text;
}

inline constexpr char cameraFormatText[] =
    "Image format: a, b, c, d or 1/3, 1/2, 2/3, 1 (the four classic formats), an optical format 1/N "
    "or 1/N.N from 1/10 to 1/0.5 (its diagonal 18 mm x 1/N below 1/2 inch, 16 mm x 1/N from 1/2 inch "
    "up; the aspect of --resolution unless --aspect), or WxH in mm, 0.5 to 100 a side (a stream of "
    "another aspect uses the full width and crops the height, or the reverse).";
inline constexpr auto byAngleToo =
    joined(cameraFormatText, " Or give --pixel-pitch or --hfov. Example: --format 1/2.8");
inline constexpr auto bySensorOnly =
    joined(cameraFormatText, " Or give --pixel-pitch. Example: --format 1/2.8");

}  // namespace detail

// A camera's format where an angle of view may take its place, and where
// only a pixel pitch may (lens-for works out the lens, so no angle is given).
inline constexpr std::string_view cameraFormat{detail::byAngleToo.data(), detail::byAngleToo.size() - 1};
inline constexpr std::string_view sensorFormat{detail::bySensorOnly.data(), detail::bySensorOnly.size() - 1};
inline constexpr std::string_view pixelPitch =
    "In place of --format: the pixel pitch in micrometres, 0.5 to 50, as a sensor datasheet gives "
    "it; the active area is the resolution times the pitch. Example: --pixel-pitch 2.0";
inline constexpr std::string_view hfov =
    "In place of --format and --lens: the horizontal angle of view in degrees, as a camera datasheet "
    "gives it; the width seen at distance d is 2 d tan(hfov/2). A datasheet angle includes the lens's "
    "distortion, so the density is the average across the width. Example: --hfov 102";
inline constexpr std::string_view vfov =
    "With --hfov: the vertical angle of view in degrees (else from the resolution's aspect). "
    "Example: --vfov 54";
inline constexpr std::string_view cameraLens =
    "Focal length of the lens in mm, 1 to 3000, or a varifocal lens MIN-MAX (a row for each end); not "
    "with --hfov. Example: --lens 8 or --lens 2.8-12";
inline constexpr std::string_view lenses =
    "The standard lenses to choose from, in mm; the classic formats have their own series. "
    "Example: --lenses 2.8,3.6,4,6,8,12,16";
inline constexpr std::string_view resolution =
    "Camera resolution in pixels, across x down. Example: --resolution 1920x1080";

}  // namespace cli::help
