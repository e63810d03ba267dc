#include "format/template.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "format/number_text.hpp"
#include "format/quoted_text.hpp"
#include "format/result_lines.hpp"

namespace {

using format::Value;
using ::testing::ElementsAre;

struct LineCase {
  std::string_view templateText;
  std::vector<Value> values;
  const char* line;
};

TEST(FillTemplate, WritesEveryResultLineOfTheProgram) {
  const LineCase cases[] = {
      // A 1/2 inch camera at 50 feet framing 10 feet proposes 25 mm and sees
      // 12.8 by 9.6 feet; 10 metres framing 4 metres proposes 16 mm.
      {format::proposedLensLine, {25.0f}, "           The lens should have a focal length of  25.0 mm"},
      {format::lensAtDistanceLine,
       {25.0f, 50.0f, "feet"},
       "           A  25.0 mm lens at    50.00 feet will see"},
      {format::proposedAreaLine,
       {12.8f, "feet", " wide", 9.6f, "feet", " high"},
       "           an area    12.800 feet  wide by     9.600 feet  high"},
      {format::lensAtDistanceLine,
       {16.0f, 10.0f, "metres"},
       "           A  16.0 mm lens at    10.00 metres will see"},
      // A 50 mm lens on a 2/3 inch camera at 20 metres sees 3.52 by 2.64 metres.
      {format::lensAtDistanceLine,
       {50.0f, 20.0f, "metres"},
       "           A  50.0 mm lens at    20.00 metres will see"},
      {format::areaLine,
       {3.52f, "metres", 2.64f, "metres"},
       "           an area     3.520 metres wide by     2.640 metres high"},
      // 50 mm at f/1.8 focused at 10 metres is sharp from 9.03 to 11.20 metres;
      // 8 mm at f/1.4 from 2.34 metres to infinity (no far-limit line); 12 mm
      // at f/1.4 on a 2/3 inch camera focused at 30 feet from 10.82 feet.
      {format::focusLine,
       {50.0f, 10.0f, "metres"},
       "      A  50.0 mm lens focused at a distance of    10.00 metres with an"},
      {format::nearLimitLine,
       {1.8f, 9.03014469f, "metres"},
       "      F Stop of   1.8 will also be in focus from     9.03 metres away"},
      {format::farLimitLine, {11.2047081f, "metres"}, "      to    11.20 metres"},
      {format::nearLimitLine,
       {1.4f, 2.34189796f, "metres"},
       "      F Stop of   1.4 will also be in focus from     2.34 metres away"},
      {format::focusLine,
       {12.0f, 30.0f, "feet"},
       "      A  12.0 mm lens focused at a distance of    30.00 feet with an"},
      {format::nearLimitLine,
       {1.4f, 10.8243351f, "feet"},
       "      F Stop of   1.4 will also be in focus from    10.82 feet away"},
      // 16 mm for 2/3 inch is 11.64 mm for 1/2 inch; 8 mm and 12 mm for 1/2 inch
      // are 10.99 mm and 16.49 mm for 2/3 inch.
      {format::equivalentLensesLine,
       {11.6448002f, 16.0f},
       "               11.64 mm                        16.00 mm"},
      {format::equivalentLensesLine,
       {8.0f, 10.9920301f},
       "                8.00 mm                        10.99 mm"},
      {format::equivalentLensesLine,
       {12.0f, 16.4880447f},
       "               12.00 mm                        16.49 mm"},
      // An 8 mm lens at 4 metres; a person on a 12 inch monitor under a 2.4 metre
      // field is 15.48 cm tall; under a 1.2 metre field on a 9 inch monitor the
      // person is 1.52 times the screen, 65.62 percent seen; a 6 foot field on a
      // 9 inch monitor shows a 6 foot person 5.75 inches tall. A 3.2 by 2.4
      // metre field magnifies 0.057 times on a 9 inch and 0.076 on a 12 inch monitor.
      {format::monitorViewLine,
       {8.0f, 4.0f, "metres"},
       "  When using a    8.00 mm Lens at a distance of    4.00 metres "},
      {format::personCentimetresLine,
       {15.4838381f},
       "  a 1.82 m tall person would appear approximately  15.48 cm tall"},
      {format::timesBiggerLine,
       {1.52399981f},
       "  an average height person would be  1.52 times bigger than the screen"},
      {format::percentSeenLine,
       {65.616806f},
       "  In other words we see  65.62 percent of this person's height"},
      {format::personInchesLine,
       {5.75f},
       "  a 6 foot tall person would appear approximately   5.75 Inches tall"},
      {format::magnificationLine,
       {0.0571499988f, 9.0f},
       "  Magnification is   0.057 times using a  9 Inch monitor"},
      {format::magnificationLine,
       {0.0761999935f, 12.0f},
       "  Magnification is   0.076 times using a 12 Inch monitor"},
      // The chart page rows.
      {format::chartRowLine,
       {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, ""},
       "    0.000       0.0         0.00          0.00        0.00    "},
      {format::chartRowLine,
       {0.5f, 25.0f, 50.0f, 12.8f, 9.6f, "feet"},
       "    0.500      25.0        50.00         12.80        9.60    feet"},
      {format::chartRowLine,
       {0.666667f, 50.0f, 20.0f, 3.52f, 2.64f, "metres"},
       "    0.667      50.0        20.00          3.52        2.64    metres"},
      // A distance of 1234567 moves the rest of the row one column right.
      {format::chartRowLine,
       {0.5f, 25.0f, 1234567.0f, 12.8f, 9.6f, "feet"},
       "    0.500      25.0     %1234567          12.80        9.60    feet"},
      // The export file rows.
      {format::exportRowLine,
       {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, ""},
       " 0.000       0.0         0.00          0.00        0.00    "},
      {format::exportRowLine,
       {0.5f, 25.0f, 50.0f, 12.8f, 9.6f, "feet"},
       " 0.500      25.0        50.00         12.80        9.60    feet"},
      {format::exportRowLine,
       {0.666667f, 50.0f, 20.0f, 3.52f, 2.64f, "metres"},
       " 0.667      50.0        20.00          3.52        2.64    metres"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(format::joinPieces(format::fillTemplate(c.templateText, c.values)), c.line);
  }
  for (std::string_view programTemplate : format::resultTemplates) {
    EXPECT_TRUE(
        std::ranges::any_of(cases, [&](const LineCase& c) { return c.templateText == programTemplate; }))
        << "no case fills \"" << programTemplate << '"';
  }
}

TEST(FillTemplate, GivesOnePiecePerValue) {
  // The leading literal goes with the first value, each
  // literal after a field with that field's value.
  EXPECT_THAT(format::fillTemplate(format::lensAtDistanceLine, {25.0f, 50.0f, "feet"}),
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

  EXPECT_THROW(format::fillTemplate(format::lensAtDistanceLine, {25.0f, 50.0f}), std::invalid_argument);
  EXPECT_THROW(format::fillTemplate(format::lensAtDistanceLine, {25.0f, 50.0f, "feet", "x"}),
               std::invalid_argument);
  EXPECT_THROW(format::fillTemplate("no fields", {1.0f}), std::invalid_argument);

  EXPECT_THROW(format::fillTemplate(format::lensAtDistanceLine, {25.0f, "50", "feet"}),
               std::invalid_argument);
  EXPECT_THROW(format::fillTemplate(format::lensAtDistanceLine, {25.0f, 50.0f, 1.0f}), std::invalid_argument);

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
