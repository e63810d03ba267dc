#pragma once

#include <array>
#include <string_view>

namespace format {

// The result lines of the calculators, as templates. Both programs write a
// result through the same line, so it reads the same everywhere.

// Focal length.
inline constexpr std::string_view proposedLensLine =
    "           The lens should have a focal length of ###.# mm";
// Focal length and field of view.
inline constexpr std::string_view lensAtDistanceLine = "           A ###.# mm lens at #####.## & will see";
// Focal length: filled with " wide" and " high" after the unit words.
inline constexpr std::string_view proposedAreaLine = "           an area #####.### & & by #####.### & &";
inline constexpr std::string_view areaWideWord = " wide";
inline constexpr std::string_view areaHighWord = " high";
// Field of view.
inline constexpr std::string_view areaLine = "           an area #####.### & wide by #####.### & high";

// Depth of field.
inline constexpr std::string_view focusLine =
    "      A ###.# mm lens focused at a distance of #####.## & with an";
inline constexpr std::string_view nearLimitLine =
    "      F Stop of ###.# will also be in focus from #####.## & away";
inline constexpr std::string_view farLimitLine = "      to #####.## &";
inline constexpr std::string_view infinityLine = "      to infinity";

// Format conversion: the two headings, then the lenses under them.
inline constexpr std::string_view conversionHeadingLine =
    "           1/2 Inch Format                 2/3 Inch Format ";
inline constexpr std::string_view conversionRuleLine =
    "           ---------------                 ---------------  ";
inline constexpr std::string_view equivalentLensesLine =
    "             ####.## mm                      ####.## mm";

// Monitor view.
inline constexpr std::string_view monitorViewLine =
    "  When using a ####.## mm Lens at a distance of ####.## & ";
inline constexpr std::string_view timesBiggerLine =
    "  an average height person would be ##.## times bigger than the screen";
inline constexpr std::string_view percentSeenLine =
    "  In other words we see ###.## percent of this person's height";
inline constexpr std::string_view personInchesLine =
    "  a 6 foot tall person would appear approximately ###.## Inches tall";
inline constexpr std::string_view personCentimetresLine =
    "  a 1.82 m tall person would appear approximately ###.## cm tall";
// Around the plain number text of the monitor size: «  on a 9  Inch monitor».
inline constexpr std::string_view monitorSizeBefore = "  on a";
inline constexpr std::string_view monitorSizeAfter = " Inch monitor";

// Magnification.
inline constexpr std::string_view magnificationLine =
    "  Magnification is ###.### times using a ## Inch monitor";

// A chart row on the chart page and the printer copy, and in the export file.
inline constexpr std::string_view chartRowLine =
    " ####.###     ###.#     #####.##      #####.##    #####.##    &";
inline constexpr std::string_view exportRowLine =
    "##.###     ###.#     #####.##      #####.##    #####.##    &";

// Every template above, for the tests and the fuzzer that fill them all.
inline constexpr std::array<std::string_view, 16> resultTemplates{
    proposedLensLine, lensAtDistanceLine, proposedAreaLine,      areaLine,          focusLine,
    nearLimitLine,    farLimitLine,       equivalentLensesLine,  monitorViewLine,   timesBiggerLine,
    percentSeenLine,  personInchesLine,   personCentimetresLine, magnificationLine, chartRowLine,
    exportRowLine,
};

}  // namespace format
