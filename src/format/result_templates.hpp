#pragma once

#include <array>
#include <string_view>

namespace format {

// The template of every result line the program writes, in one place so that
// both programs, the template tests and the fuzzer fill the same ones.
namespace templates {

// The focal length result: the proposed lens, and the area with the words
// " wide" and " high" filled in after the unit words.
inline constexpr std::string_view proposedLens = "           The lens should have a focal length of ###.# mm";
inline constexpr std::string_view areaInWords = "           an area #####.### & & by #####.### & &";
// The focal length and field of view results.
inline constexpr std::string_view lensAt = "           A ###.# mm lens at #####.## & will see";
inline constexpr std::string_view area = "           an area #####.### & wide by #####.### & high";
// The depth of field result.
inline constexpr std::string_view focusedAt =
    "      A ###.# mm lens focused at a distance of #####.## & with an";
inline constexpr std::string_view inFocusFrom =
    "      F Stop of ###.# will also be in focus from #####.## & away";
inline constexpr std::string_view inFocusTo = "      to #####.## &";
// The format conversion: the 1/2 inch lens, then the 2/3 inch lens.
inline constexpr std::string_view equivalentLenses =
    "             ####.## mm                      ####.## mm";
// The monitor view.
inline constexpr std::string_view monitorView = "  When using a ####.## mm Lens at a distance of ####.## & ";
inline constexpr std::string_view timesBigger =
    "  an average height person would be ##.## times bigger than the screen";
inline constexpr std::string_view percentSeen =
    "  In other words we see ###.## percent of this person's height";
inline constexpr std::string_view inchesTall =
    "  a 6 foot tall person would appear approximately ###.## Inches tall";
inline constexpr std::string_view centimetresTall =
    "  a 1.82 m tall person would appear approximately ###.## cm tall";
// The magnification page.
inline constexpr std::string_view magnification = "  Magnification is ###.### times using a ## Inch monitor";
// A chart row on the chart page and the printer copy, and in the export file.
inline constexpr std::string_view chartRow =
    " ####.###     ###.#     #####.##      #####.##    #####.##    &";
inline constexpr std::string_view exportRow = "##.###     ###.#     #####.##      #####.##    #####.##    &";

}  // namespace templates

inline constexpr std::array<std::string_view, 16> resultTemplates{
    templates::proposedLens,    templates::areaInWords,   templates::lensAt,      templates::area,
    templates::focusedAt,       templates::inFocusFrom,   templates::inFocusTo,   templates::equivalentLenses,
    templates::monitorView,     templates::timesBigger,   templates::percentSeen, templates::inchesTall,
    templates::centimetresTall, templates::magnification, templates::chartRow,    templates::exportRow,
};

}  // namespace format
