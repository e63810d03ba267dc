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
    "With a named format: keep its diagonal, make its width to height this ratio; a stream of another "
    "aspect then crops it, as it would the same sizes in mm. Example: --aspect 16:9";
inline constexpr std::string_view distance =
    "Distance to the object, in metres (feet with --units feet), above 0. Example: --distance 12.5";
inline constexpr std::string_view lens = "Focal length of the lens in mm, 1 to 3000. Example: --lens 8";
inline constexpr std::string_view cameraFormat =
    "Image format: a, b, c, d or 1/3, 1/2, 2/3, 1 (the four classic formats), an optical format 1/N "
    "or 1/N.N from 1/10 to 1/0.5 (its diagonal 18 mm x 1/N below 1/2 inch, 16 mm x 1/N from 1/2 inch "
    "up; the aspect of --resolution unless --aspect), or WxH in mm, 0.5 to 100 a side (a stream of "
    "another aspect uses the full width and crops the height, or the reverse). Or give --pixel-pitch "
    "or --hfov. Example: --format 1/2.8";
inline constexpr std::string_view pixelPitch =
    "In place of --format: the pixel pitch in micrometres, 0.5 to 50, as a sensor datasheet gives "
    "it; the active area is the resolution times the pitch. Example: --pixel-pitch 2.0";
inline constexpr std::string_view hfov =
    "The horizontal angle of view in degrees, as a camera datasheet gives it. Alone, in place of "
    "--format and --lens, up to 120 degrees: the width seen at distance d is 2 d tan(hfov/2) and the "
    "density the average across it. With --format (or --pixel-pitch) and --lens as well, the lens "
    "model: what the datasheet's angle has beyond the distortion-free one is the lens's barrel "
    "distortion, fitted as r = f tan(k a)/k (k 1 rectilinear, 0 equidistant); the density is given on "
    "the axis (from the focal length, as DORI tables give it) and at the picture's edges. On fov, density "
    "and dori a varifocal lens takes an angle for each end. Example: --hfov 102 or --hfov 105-30";
inline constexpr std::string_view vfov =
    "With --hfov: the vertical angle of view in degrees (else from the resolution's aspect, or the lens "
    "model). Example: --vfov 54";
inline constexpr std::string_view cameraLens =
    "Focal length of the lens in mm, 1 to 3000, or a varifocal lens MIN-MAX (a row for each end); with "
    "--hfov only beside --format or --pixel-pitch (the lens model). Example: --lens 8 or --lens 2.8-12";
inline constexpr std::string_view lenses =
    "The standard lenses to choose from, in mm; the classic formats have their own series. "
    "Example: --lenses 2.8,3.6,4,6,8,12,16";
inline constexpr std::string_view resolution =
    "Camera resolution in pixels, across x down. Example: --resolution 1920x1080";

}  // namespace cli::help
