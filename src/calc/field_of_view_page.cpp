/*
 * Introduces the field of view calculator and collects format, distance and lens into the desk's
 * context, then leaves computing, showing and recording to showFieldResult. A follow-on entry
 * skips the questions, so the context must already be filled.
 */
#include <array>
#include <string_view>

#include "calc/calculator_pages.hpp"
#include "calc/field_result_page.hpp"
#include "calc/image_format.hpp"
#include "calc/introduction_page.hpp"
#include "calc/questions.hpp"

namespace calc {

namespace {

// What the calculator works out, and from what.
constexpr std::array<console::BoxText, 6> purpose{{
    {},
    {"This program calculates the field of view of a lens", 12},
    {"when given the following :", 12},
    {"a:  the distance to the object", 25},
    {"and   b:  the lens size being used (in mm)", 19},
    {},
}};
constexpr std::array<console::BoxText, 6> lensSizes{{
    {},
    {"Lens sizes should range from 2.8mm to 180mm", 12},
    {},
    {},
    {},
    {},
}};
constexpr auto introductionBox = console::stackedLines(purpose, everyFormatSupported, lensSizes);
// The purpose and lens size blocks have 6 lines each, so the shared format lines must add 4 to
// make 16.
static_assert(introductionBox.size() == 16 && console::fitsBetween(introductionBox));
constexpr Introduction introduction{.boxLines = introductionBox, .hintRow = 17, .pollPauseSeconds = 0.1};

}  // namespace

Next runFieldOfViewCalculator(Desk& desk, Entry entry) {
  if (entry == Entry::Menu) {
    // Leaving at the introduction returns before the context is written, so an earlier calculation
    // survives.
    if (!showIntroduction(desk.console, introduction)) return Next::MainMenu;
    selectImageFormat(desk.console, desk.context);
    askDistance(desk);
    desk.context.lensMm = askLensMm(desk.console);
  }
  // The page argument picks the plain wording, without the line that names a proposed lens.
  return showFieldResult(desk, FieldResult::FieldOfView);
}

}  // namespace calc
