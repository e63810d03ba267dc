#include "format/template.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "format/number_text.hpp"
#include "format/quoted_text.hpp"

namespace {

using format::Value;
using ::testing::ElementsAre;

// The program's templates.
constexpr const char* kFocalLength = "           The lens should have a focal length of ###.# mm";
constexpr const char* kLensAt = "           A ###.# mm lens at #####.## & will see";
constexpr const char* kAreaWords = "           an area #####.### & & by #####.### & &";
constexpr const char* kArea = "           an area #####.### & wide by #####.### & high";
constexpr const char* kFocused = "      A ###.# mm lens focused at a distance of #####.## & with an";
constexpr const char* kFStop = "      F Stop of ###.# will also be in focus from #####.## & away";
constexpr const char* kFarLimit = "      to #####.## &";
constexpr const char* kConversion = "             ####.## mm                      ####.## mm";
constexpr const char* kWhenUsing = "  When using a ####.## mm Lens at a distance of ####.## & ";
constexpr const char* kTimesBigger = "  an average height person would be ##.## times bigger than the screen";
constexpr const char* kSixFoot = "  a 6 foot tall person would appear approximately ###.## Inches tall";
constexpr const char* kMetrePerson = "  a 1.82 m tall person would appear approximately ###.## cm tall";
constexpr const char* kPercent = "  In other words we see ###.## percent of this person's height";
constexpr const char* kMagnification = "  Magnification is ###.### times using a ## Inch monitor";
constexpr const char* kChartRow = " ####.###     ###.#     #####.##      #####.##    #####.##    &";
constexpr const char* kFileRow = "##.###     ###.#     #####.##      #####.##    #####.##    &";

// The depth of field limits, in 32-bit steps.
struct FocusLimits {
  float nearLimit;
  float farLimit;
};
FocusLimits focusLimits(float lensMm, float fStop, float circleOfConfusionMm, float distanceMm,
                        float mmPerUnit) {
  const float hyperfocalMm = lensMm * lensMm / (fStop * circleOfConfusionMm);
  const float nearMm = (lensMm + hyperfocalMm) * distanceMm / (distanceMm + hyperfocalMm);
  const float farMm = (hyperfocalMm - lensMm) * distanceMm / (hyperfocalMm - distanceMm);
  return {nearMm / mmPerUnit, farMm / mmPerUnit};
}

// The depth of field examples give only the limits; these are the same
// calculations, whose results (9.03, 11.20, 2.34, 10.82) the lines show.
const FocusLimits kFocus50mm = focusLimits(50, 1.8f, 0.015f, 10000, 1000);
const FocusLimits kFocus8mm = focusLimits(8, 1.4f, 0.015f, 10000, 1000);
const FocusLimits kFocus12mmFeet = focusLimits(12, 1.4f, 0.02f, 30 * 12 * 25.4f, 304.8f);

// The monitor view's figures, for its worked examples: a 2.4 m
// field on a 12 inch monitor (15.48 cm), a 1.2 m field on a 9 inch monitor
// (1.52 times, 65.62 percent), a 6 foot field on a 9 inch monitor (5.75 in).
const float kPersonOnScreenCm = 20.32f / (2.4f / 1.8288f);
const float kTallPersonCm = 14.605f / (1.2f / 1.8288f);
const float kTimesBiggerValue = kTallPersonCm / 14.605f;
const float kPercentSeen = 100 * (14.605f / kTallPersonCm);
const float kPersonOnScreenInches = 14.605f / (6 / 6.0f) / 2.54f;
// Magnification steps 3 to 5 after the 3.2 by 2.4 metre field: 0.057 and 0.076.
const float kFieldDiagonalMm = std::pow(3200.0f * 3200.0f + 2400.0f * 2400.0f, 0.5f);

struct LineCase {
  const char* templateText;
  std::vector<Value> values;
  const char* line;
};

TEST(FillTemplate, WritesEveryResultLineOfTheProgram) {
  const LineCase cases[] = {
      // Focal length: 50 feet, width 10 feet, 1/2 inch; and metric 10 m, 4 m.
      {kFocalLength, {25.0f}, "           The lens should have a focal length of  25.0 mm"},
      {kLensAt, {25.0f, 50.0f, "feet"}, "           A  25.0 mm lens at    50.00 feet will see"},
      {kAreaWords,
       {12.8f, "feet", " wide", 9.6f, "feet", " high"},
       "           an area    12.800 feet  wide by     9.600 feet  high"},
      {kLensAt, {16.0f, 10.0f, "metres"}, "           A  16.0 mm lens at    10.00 metres will see"},
      // Field of view: 20 metres, 50 mm, 2/3 inch.
      {kLensAt, {50.0f, 20.0f, "metres"}, "           A  50.0 mm lens at    20.00 metres will see"},
      {kArea,
       {3.52f, "metres", 2.64f, "metres"},
       "           an area     3.520 metres wide by     2.640 metres high"},
      // Depth of field: 50 mm at f/1.8 and 10 metres; 8 mm at f/1.4 (far limit
      // negative, so no third template); 12 mm at f/1.4 and 30 feet.
      {kFocused,
       {50.0f, 10.0f, "metres"},
       "      A  50.0 mm lens focused at a distance of    10.00 metres with an"},
      {kFStop,
       {1.8f, kFocus50mm.nearLimit, "metres"},
       "      F Stop of   1.8 will also be in focus from     9.03 metres away"},
      {kFarLimit, {kFocus50mm.farLimit, "metres"}, "      to    11.20 metres"},
      {kFStop,
       {1.4f, kFocus8mm.nearLimit, "metres"},
       "      F Stop of   1.4 will also be in focus from     2.34 metres away"},
      {kFocused,
       {12.0f, 30.0f, "feet"},
       "      A  12.0 mm lens focused at a distance of    30.00 feet with an"},
      {kFStop,
       {1.4f, kFocus12mmFeet.nearLimit, "feet"},
       "      F Stop of   1.4 will also be in focus from    10.82 feet away"},
      // Format conversion: 16 mm for 2/3 inch gives 11.64 mm for 1/2 inch; 8 mm and
      // 12 mm for 1/2 inch give 10.99 mm and 16.49 mm for 2/3 inch.
      {kConversion, {0.7278f * 16, 16.0f}, "               11.64 mm                        16.00 mm"},
      {kConversion, {8.0f, 1.3740038f * 8}, "                8.00 mm                        10.99 mm"},
      {kConversion, {12.0f, 1.3740038f * 12}, "               12.00 mm                        16.49 mm"},
      // Monitor view: an 8 mm lens at 4 metres, then the monitor view examples.
      {kWhenUsing, {8.0f, 4.0f, "metres"}, "  When using a    8.00 mm Lens at a distance of    4.00 metres "},
      {kMetrePerson, {kPersonOnScreenCm}, "  a 1.82 m tall person would appear approximately  15.48 cm tall"},
      {kTimesBigger,
       {kTimesBiggerValue},
       "  an average height person would be  1.52 times bigger than the screen"},
      {kPercent, {kPercentSeen}, "  In other words we see  65.62 percent of this person's height"},
      {kSixFoot,
       {kPersonOnScreenInches},
       "  a 6 foot tall person would appear approximately   5.75 Inches tall"},
      {kMagnification,
       {25.4f * 9 / kFieldDiagonalMm, 9.0f},
       "  Magnification is   0.057 times using a  9 Inch monitor"},
      {kMagnification,
       {25.4f * 12 / kFieldDiagonalMm, 12.0f},
       "  Magnification is   0.076 times using a 12 Inch monitor"},
      // The chart page rows.
      {kChartRow,
       {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, ""},
       "    0.000       0.0         0.00          0.00        0.00    "},
      {kChartRow,
       {0.5f, 25.0f, 50.0f, 12.8f, 9.6f, "feet"},
       "    0.500      25.0        50.00         12.80        9.60    feet"},
      {kChartRow,
       {0.666667f, 50.0f, 20.0f, 3.52f, 2.64f, "metres"},
       "    0.667      50.0        20.00          3.52        2.64    metres"},
      // A distance of 1234567 moves the rest of the row one column right.
      {kChartRow,
       {0.5f, 25.0f, 1234567.0f, 12.8f, 9.6f, "feet"},
       "    0.500      25.0     %1234567          12.80        9.60    feet"},
      // The export file rows.
      {kFileRow,
       {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, ""},
       " 0.000       0.0         0.00          0.00        0.00    "},
      {kFileRow,
       {0.5f, 25.0f, 50.0f, 12.8f, 9.6f, "feet"},
       " 0.500      25.0        50.00         12.80        9.60    feet"},
      {kFileRow,
       {0.666667f, 50.0f, 20.0f, 3.52f, 2.64f, "metres"},
       " 0.667      50.0        20.00          3.52        2.64    metres"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(format::joinPieces(format::fillTemplate(c.templateText, c.values)), c.line);
  }
}

TEST(FillTemplate, GivesOnePiecePerValue) {
  // The leading literal goes with the first value, each
  // literal after a field with that field's value.
  EXPECT_THAT(format::fillTemplate(kLensAt, {25.0f, 50.0f, "feet"}),
              ElementsAre("           A  25.0 mm lens at ", "   50.00 ", "feet will see"));
  // An overflow form keeps the literal after it in its piece.
  EXPECT_THAT(format::fillTemplate("#####.##|&", {100000.0f, "x"}), ElementsAre("%100000 |", "x"));
  // A "." not followed by "#" is literal; "&&" is two text fields.
  EXPECT_THAT(format::fillTemplate("a 1.82 m.&& .## .", {"x", "", 0.5f}),
              ElementsAre("a 1.82 m.x", " ", ".50 ."));
  // Without fields, the literal text is the one piece.
  EXPECT_THAT(format::fillTemplate("      to infinity", {}), ElementsAre("      to infinity"));
}

TEST(FillTemplate, CutsATextWhereItsPieceReaches255Characters) {
  const std::string leading(250, '-');
  const std::string text(300, 'x');
  const auto pieces = format::fillTemplate(leading + "&!", std::vector<Value>{std::string_view(text)});
  // The text stops at 255 characters; the literal after it is still written.
  EXPECT_EQ(pieces.at(0), leading + "xxxxx!");
  // A text field's own piece starts empty, so 255 of the text fit.
  EXPECT_EQ(format::fillTemplate("#&", {1.0f, std::string_view(text)}).at(1), text.substr(0, 255));
}

TEST(FillTemplate, RefusesTemplatesThatDoNotMatchTheirValues) {
  const std::string longest(255, '-');
  EXPECT_NO_THROW(format::fillTemplate(longest, {}));
  EXPECT_THROW(format::fillTemplate(longest + "-", {}), std::invalid_argument);
  EXPECT_THROW(format::fillTemplate(longest + "&", {"x"}), std::invalid_argument);

  EXPECT_THROW(format::fillTemplate(kLensAt, {25.0f, 50.0f}), std::invalid_argument);
  EXPECT_THROW(format::fillTemplate(kLensAt, {25.0f, 50.0f, "feet", "x"}), std::invalid_argument);
  EXPECT_THROW(format::fillTemplate("no fields", {1.0f}), std::invalid_argument);

  EXPECT_THROW(format::fillTemplate(kLensAt, {25.0f, "50", "feet"}), std::invalid_argument);
  EXPECT_THROW(format::fillTemplate(kLensAt, {25.0f, 50.0f, 1.0f}), std::invalid_argument);

  EXPECT_THROW(format::fillTemplate("###.#.#", {1.0f}), std::invalid_argument);
  EXPECT_THROW(format::fillTemplate("###.#", {std::nanf("")}), std::invalid_argument);
}

TEST(PlainNumberText, StandsOnItsOwnInTheMonitorLine) {
  // The monitor view's last line: two blanks stand between the number and
  // "Inch".
  EXPECT_EQ("  on a" + format::plainNumberText(9) + " Inch monitor", "  on a 9  Inch monitor");
}

TEST(QuotedTextItem, PutsTheTextBetweenQuotesUnchanged) {
  EXPECT_EQ(format::quotedTextItem("c:\\wp\\"), "\"c:\\wp\\\"");
  EXPECT_EQ(format::quotedTextItem(""), "\"\"");
  EXPECT_EQ(format::quotedTextItem(" a\"b, "), "\" a\"b, \"");
}

}  // namespace
