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
// fov reads a stream's aspect too, as every camera command does.
inline constexpr std::string_view formatWithStream =
    "Image format: a, b, c, d or 1/3, 1/2, 2/3, 1 (the four classic formats, exactly their sizes), "
    "an optical format 1/N or 1/N.N (its diagonal 18 mm x 1/N below 1/2 inch, 16 mm x 1/N from 1/2 "
    "inch up; 4:3, or the aspect of --resolution, unless --aspect), or WxH in mm. Example: --format 1/2.8";
inline constexpr std::string_view aspect =
    "With a named format: keep its diagonal, make its width to height this ratio; a stream of another "
    "aspect then crops it, as it would the same sizes in mm. Example: --aspect 16:9";
inline constexpr std::string_view distance =
    "Distance to the object, in metres (feet with --units feet), above 0. Example: --distance 12.5";
inline constexpr std::string_view lens = "Focal length of the lens in mm, 1 to 3000. Example: --lens 8";
namespace detail {

// Texts one after the other, as a constant.
template <std::size_t... N>
constexpr std::array<char, (N + ...) - sizeof...(N) + 1> joined(const char (&... parts)[N]) {
  std::array<char, (N + ...) - sizeof...(N) + 1> text{};
  std::size_t at = 0;
  const auto append = [&](const char* part, std::size_t size) {
    for (std::size_t i = 0; i + 1 < size; ++i) text[at++] = part[i];
  };
  (append(parts, N), ...);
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
namespace detail {

inline constexpr char hfovAlone[] =
    "The horizontal angle of view in degrees, as a camera datasheet gives it. Alone, in place of "
    "--format and --lens, up to 120 degrees: the width seen at distance d is 2 d tan(hfov/2) and the "
    "density the average across it.";
inline constexpr char hfovModel[] =
    " and --lens as well, the lens "
    "model: what the datasheet's angle has beyond the distortion-free one is the lens's barrel "
    "distortion, fitted as r = f tan(k a)/k (k 1 rectilinear, 0 equidistant); the density is given on "
    "the axis (from the focal length, as DORI tables give it) and at the picture's edges. On fov, density "
    "and dori a varifocal lens takes an angle for each end. Example: --hfov 102 or --hfov 105-30";
inline constexpr auto hfovBySensor = joined(hfovAlone, " With --format (or --pixel-pitch)", hfovModel);
inline constexpr auto hfovByFormat = joined(hfovAlone, " With --format", hfovModel);

}  // namespace detail

// The datasheet's angle, where a sensor is a format or a pixel pitch, and
// where it is a format alone (fov).
inline constexpr std::string_view hfov{detail::hfovBySensor.data(), detail::hfovBySensor.size() - 1};
inline constexpr std::string_view hfovBesideFormat{detail::hfovByFormat.data(),
                                                   detail::hfovByFormat.size() - 1};
inline constexpr std::string_view vfov =
    "With --hfov: the vertical angle of view in degrees (else from the resolution's aspect, or the lens "
    "model). Example: --vfov 54";
namespace detail {

inline constexpr char lensText[] =
    "Focal length of the lens in mm, 1 to 3000, or a varifocal lens MIN-MAX (a row for each end); with "
    "--hfov only beside --format";
inline constexpr char lensModelText[] = " (the lens model). Example: --lens 8 or --lens 2.8-12";
inline constexpr auto lensBySensor = joined(lensText, " or --pixel-pitch", lensModelText);
inline constexpr auto lensByFormat = joined(lensText, lensModelText);

}  // namespace detail

// A camera's lens where its sensor is a format or a pixel pitch, and where it
// is a format alone (fov).
inline constexpr std::string_view cameraLens{detail::lensBySensor.data(), detail::lensBySensor.size() - 1};
inline constexpr std::string_view cameraLensBesideFormat{detail::lensByFormat.data(),
                                                         detail::lensByFormat.size() - 1};
inline constexpr std::string_view lenses =
    "The standard lenses to choose from, in mm; the classic formats have their own series. "
    "Example: --lenses 2.8,3.6,4,6,8,12,16";
inline constexpr std::string_view resolution =
    "Camera resolution in pixels, across x down. Example: --resolution 1920x1080";

}  // namespace cli::help
