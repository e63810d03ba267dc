// What every calculator works out, through the formulas alone, read
// through the result fields the pages show them in.
#include <gtest/gtest.h>

#include "format/number_text.hpp"
#include "optics/failure.hpp"
#include "optics/field_of_view.hpp"
#include "optics/focal_length.hpp"
#include "optics/format_conversion.hpp"
#include "optics/image_format.hpp"
#include "optics/monitor.hpp"
#include "optics/units.hpp"

using format::fillNumericField;
using optics::UnitsMode;

namespace {

// Each case runs in two steps: proposeLens gives the exact focal length and a standard lens near
// it, then fieldOfView shows what that lens sees. The exact length is distance x sensor side /
// object size, in the last case 10 x 3.6 / 1.8 = 20 mm.
TEST(CalculatorResults, FocalLengthProposesAStandardLensAndItsField) {
  const struct {
    char formatKey;
    UnitsMode units;
    float distance, object;
    bool width;
    float exactMm, lensMm;
    const char *fieldWidth, *fieldHeight;
  } cases[] = {
      // a 1/2 inch camera at 50 feet framing 10 feet proposes 25 mm
      {'b', UnitsMode::Imperial, 50, 10, true, 32.0f, 25.0f, "   12.800", "    9.600"},
      // a focal length equal to a standard lens proposes that lens
      {'b', UnitsMode::Metric, 10, 4, true, 16.0f, 16.0f, "    4.000", "    3.000"},
      // a known height goes by the sensor height; 20 mm is nearer 16 than 25
      {'a', UnitsMode::Metric, 10, 1.8f, false, 20.0f, 16.0f, "    3.000", "    2.250"},
  };
  for (const auto& c : cases) {
    const optics::ImageFormat& format = optics::imageFormat(c.formatKey);
    const float distanceMm = optics::lengthToMillimetres(c.distance, c.units);
    const float objectMm = optics::lengthToMillimetres(c.object, c.units);
    const optics::LensProposal proposal =
        optics::proposeLens(format.standardLensesMm, distanceMm,
                            c.width ? format.sensorWidthMm : format.sensorHeightMm, objectMm);
    EXPECT_EQ(proposal.exactFocalLengthMm, c.exactMm) << c.formatKey << c.distance;
    EXPECT_EQ(proposal.lensMm, c.lensMm) << c.formatKey << c.distance;
    // The field is that of the proposed lens, not of the exact length, so it differs from the
    // framing asked for: 25 mm at 50 feet sees 50 x 6.4 / 25 = 12.8 feet across, not 10.
    const optics::FieldOfView field = optics::fieldOfView(format.sensorWidthMm, format.sensorHeightMm,
                                                          distanceMm, proposal.lensMm, c.units);
    // The mask makes nine characters, so the padding spaces are part of the expected text.
    EXPECT_EQ(fillNumericField("#####.###", field.width), c.fieldWidth);
    EXPECT_EQ(fillNumericField("#####.###", field.height), c.fieldHeight);
  }
}

TEST(CalculatorResults, FocalLengthsNoStandardLensAnswersAreDataErrors) {
  // 0.48 mm is too short; 952.5 mm is longer than the series.
  const optics::ImageFormat& third = optics::imageFormat('a');
  EXPECT_THROW(optics::proposeLens(third.standardLensesMm, 10000, third.sensorWidthMm, 100000),
               optics::DataError);
  const optics::ImageFormat& one = optics::imageFormat('d');
  EXPECT_THROW(optics::proposeLens(one.standardLensesMm, 100000, one.sensorHeightMm, 1000),
               optics::DataError);
}

// The millimetre sizes are distance x sensor side / lens: 15240 x 6.4 / 25 = 3901.44. The other
// pair is the same size in the operator's unit, here 3901.44 / 304.8 = 12.8 feet, and metres in
// the metric cases.
TEST(CalculatorResults, FieldOfViewInMillimetresAndInTheOperatorsUnit) {
  const struct {
    char formatKey;
    UnitsMode units;
    float distanceMm, lensMm;
    float widthMm, heightMm;
    const char *width, *height;
  } cases[] = {
      {'c', UnitsMode::Metric, 20000, 50, 3520, 2640, "    3.520", "    2.640"},
      {'b', UnitsMode::Metric, 4000, 8, 3200, 2400, "    3.200", "    2.400"},
      {'b', UnitsMode::Metric, 4000, 16, 1600, 1200, "    1.600", "    1.200"},
      {'b', UnitsMode::Imperial, 15240, 25, 3901.44f, 2926.08f, "   12.800", "    9.600"},
  };
  for (const auto& c : cases) {
    const optics::ImageFormat& format = optics::imageFormat(c.formatKey);
    const optics::FieldOfView field =
        optics::fieldOfView(format.sensorWidthMm, format.sensorHeightMm, c.distanceMm, c.lensMm, c.units);
    // These two stay in millimetres whatever c.units says.
    EXPECT_EQ(field.widthMm, c.widthMm);
    EXPECT_EQ(field.heightMm, c.heightMm);
    EXPECT_EQ(fillNumericField("#####.###", field.width), c.width);
    EXPECT_EQ(fillNumericField("#####.###", field.height), c.height);
  }
}

// The typed lens must come back unchanged in its own column. The converted figures do not follow
// from the sensor widths: 8 x 8.8 / 6.4 would give 11.00 where 10.99 is expected, so
// sameAngleLensMm cannot stand in for equivalentLenses.
TEST(CalculatorResults, FormatConversionKeepsTheTypedLensInItsOwnColumn) {
  const struct {
    optics::OriginatingFormat from;
    float lensMm;
    const char *half, *twoThirds;
  } cases[] = {
      {optics::OriginatingFormat::TwoThirdsInch, 16, "  11.64", "  16.00"},
      {optics::OriginatingFormat::HalfInch, 8, "   8.00", "  10.99"},
      {optics::OriginatingFormat::HalfInch, 12, "  12.00", "  16.49"},
  };
  for (const auto& c : cases) {
    const optics::EquivalentLenses lenses = optics::equivalentLenses(c.from, c.lensMm);
    EXPECT_EQ(fillNumericField("####.##", lenses.halfInchLensMm), c.half) << c.lensMm;
    EXPECT_EQ(fillNumericField("####.##", lenses.twoThirdsInchLensMm), c.twoThirds) << c.lensMm;
  }
}

TEST(CalculatorResults, MonitorViewOfAnAverageHeightPerson) {
  // findMonitor answers nullptr for a size it does not know, so 12 and 9 must stay known for these
  // dereferences to hold.
  const float twelveInch = optics::findMonitor(12)->pictureHeightCm;
  const float nineInch = optics::findMonitor(9)->pictureHeightCm;

  const optics::MonitorView fits = optics::monitorView(2.4f, twelveInch, UnitsMode::Metric);
  EXPECT_TRUE(fits.personFits);
  EXPECT_EQ(fillNumericField("###.##", fits.personOnScreenCm), " 15.48");

  // Both monitors must give the same figures, since these compare only person and field: for a
  // person of 6 feet, 1.8288 / 1.2 = 1.52 times and 1.2 / 1.8288 = 65.62 percent.
  for (const float pictureHeightCm : {nineInch, twelveInch}) {
    const optics::MonitorView part = optics::monitorView(1.2f, pictureHeightCm, UnitsMode::Metric);
    EXPECT_FALSE(part.personFits);
    EXPECT_EQ(fillNumericField("##.##", part.timesBigger), " 1.52");
    EXPECT_EQ(fillNumericField("###.##", part.percentSeen), " 65.62");
  }

  // A field exactly as tall as the person still counts as a fit. The person then fills the
  // picture, so 5.75 inches is also this monitor's picture height.
  const optics::MonitorView exactly = optics::monitorView(6, nineInch, UnitsMode::Imperial);
  EXPECT_TRUE(exactly.personFits);
  EXPECT_EQ(fillNumericField("###.##", exactly.personOnScreenInches), "  5.75");
}

TEST(CalculatorResults, MagnificationOfALastField) {
  // The monitor's diagonal over the field's: 9 x 25.4 = 228.6 mm over 4000 mm, the diagonal of
  // 3200 by 2400, is 0.057.
  EXPECT_EQ(fillNumericField("###.###", optics::magnification(9, 3200, 2400).magnification), "  0.057");
  EXPECT_EQ(fillNumericField("###.###", optics::magnification(12, 3200, 2400).magnification), "  0.076");
  EXPECT_EQ(optics::magnification(13, 3200, 2400).monitorDiagonalMm, 330.2f);
  // No field stored yet: the diagonal is 0 and the division fails.
  EXPECT_THROW(optics::magnification(9, 0, 0), optics::ArithmeticFailure);
  EXPECT_EQ(optics::findMonitor(10), nullptr);
}

}  // namespace
