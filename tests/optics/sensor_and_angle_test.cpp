#include <gtest/gtest.h>

#include "optics/angle_of_view.hpp"
#include "optics/calculator_cases.hpp"
#include "optics/format_conversion.hpp"
#include "optics/image_format.hpp"
#include "optics/sensor_format.hpp"

namespace {

TEST(OpticalFormat, DiagonalIs18MmAnInchBelowHalfAnInchAnd16FromThere) {
  const struct {
    float denominator;
    float diagonalMm;
  } cases[] = {
      {4, 4.5f},
      {3, 6},
      {2.8f, 6.428571f},
      {2.5f, 7.2f},
      {2, 8},  // 1/2 inch itself goes by 16
      {1.8f, 8.888889f},
      {1.2f, 13.333333f},
      {1, 16},
  };
  for (const auto& c : cases)
    EXPECT_FLOAT_EQ(optics::opticalFormatDiagonalMm(c.denominator), c.diagonalMm) << c.denominator;
}

TEST(WithAspect, KeepsTheDiagonalAndTheRowItCameFrom) {
  const optics::SensorFormat halfInch = optics::classicSensor(optics::imageFormats[1]);
  const struct {
    optics::SensorFormat from;
    float aspectWidth, aspectHeight;
    float widthMm, heightMm;
  } cases[] = {
      // A 10 mm diagonal is the 3-4-5 triangle either way round.
      {optics::sensorOfSize(6, 8), 4, 3, 8, 6},
      {optics::sensorOfSize(8, 6), 3, 4, 6, 8},
      {optics::sensorOfSize(8, 6), 1, 1, 7.0710678f, 7.0710678f},
      // 8 mm at 16:9: 8 x 16 / sqrt(337) by 8 x 9 / sqrt(337).
      {halfInch, 16, 9, 6.972604f, 3.92209f},
  };
  for (const auto& c : cases) {
    const optics::SensorFormat changed = optics::withAspect(c.from, c.aspectWidth, c.aspectHeight);
    EXPECT_FLOAT_EQ(changed.widthMm, c.widthMm) << c.aspectWidth << ":" << c.aspectHeight;
    EXPECT_FLOAT_EQ(changed.heightMm, c.heightMm) << c.aspectWidth << ":" << c.aspectHeight;
    EXPECT_EQ(changed.diagonalMm, c.from.diagonalMm);
    EXPECT_EQ(changed.classic, c.from.classic);
    EXPECT_TRUE(changed.aspectChanged);
    EXPECT_FALSE(changed.isClassic());
  }
  EXPECT_EQ(optics::withAspect(halfInch, 4, 3).classic, &optics::imageFormats[1]);
}

TEST(SameAngleLens, ScalesTheLensByTheSensorWidths) {
  const struct {
    float lensMm, fromWidthMm, toWidthMm, expectedMm;
  } cases[] = {
      {8, 6.4f, 4.8f, 6},                // 1/2 inch to 1/3 inch
      {6, 4.8f, 6.4f, 8},                // and back
      {16, 8.8f, 5.142857f, 9.350649f},  // 2/3 inch to 1/2.8 inch at 4:3
      {4, 5, 5, 4},                      // the same width
  };
  for (const auto& c : cases)
    EXPECT_FLOAT_EQ(optics::sameAngleLensMm(c.lensMm, c.fromWidthMm, c.toWidthMm), c.expectedMm) << c.lensMm;
}

TEST(AnglesOfView, TwiceTheArcTangentOfHalfTheSizeOverTheLens) {
  const struct {
    float widthMm, heightMm, diagonalMm, lensMm;
    float horizontalDeg, verticalDeg, diagonalDeg;
  } cases[] = {
      // Half of 8 over 4 is 1: 90 degrees; 3/4 and 5/4 for the 6 and 10 mm sides.
      {8, 6, 10, 4, 90, 73.739795f, 102.680383f},
      // A lens as long as the sensor is wide: 2 atan(1/2).
      {6.4f, 4.8f, 8, 6.4f, 53.130102f, 41.112090f, 64.010766f},
      // A very long lens sees almost nothing: about size / f radians.
      {4.8f, 3.6f, 6, 400, 0.687541f, 0.515659f, 0.859421f},
  };
  for (const auto& c : cases) {
    const optics::AnglesOfView angles = optics::anglesOfView(c.widthMm, c.heightMm, c.diagonalMm, c.lensMm);
    EXPECT_NEAR(angles.horizontalDeg, c.horizontalDeg, 1e-4) << c.lensMm;
    EXPECT_NEAR(angles.verticalDeg, c.verticalDeg, 1e-4) << c.lensMm;
    EXPECT_NEAR(angles.diagonalDeg, c.diagonalDeg, 1e-4) << c.lensMm;
  }
}

TEST(CalculatorCases, ComposeTheFormulasAsBothProgramsShowThem) {
  const optics::SensorFormat halfInch = optics::classicSensor(optics::imageFormats[1]);
  // 10 m wide at 50 ft on 1/2 inch: 15240 x 6.4 / 3048 = 32 mm, so 25 mm, 12.8 x 9.6 ft.
  const optics::FocalLengthCase focal =
      optics::focalLengthCase(halfInch.classic->standardLensesMm, halfInch, optics::FramedSide::Width, 15240,
                              3048, optics::UnitsMode::Imperial);
  EXPECT_EQ(focal.proposal.exactFocalLengthMm, 32);
  EXPECT_EQ(focal.proposal.lensMm, 25);
  EXPECT_FLOAT_EQ(focal.view.field.width, 12.8f);
  EXPECT_FLOAT_EQ(focal.view.field.height, 9.6f);
  EXPECT_NEAR(focal.view.angles.horizontalDeg, 14.588393f, 1e-4);

  // By height: 10 m x 4.8 / 3 m is 16 mm, a lens of the series.
  EXPECT_EQ(optics::focalLengthCase(halfInch.classic->standardLensesMm, halfInch, optics::FramedSide::Height,
                                    10000, 3000, optics::UnitsMode::Metric)
                .proposal.lensMm,
            16);

  // 50 mm at f/2 with 0.015 mm: 2500 / 0.03 = 83333 mm, in metres beside it.
  const optics::DepthOfFieldCase depth =
      optics::depthOfFieldCase(50, 2, 0.015f, 10000, optics::UnitsMode::Metric);
  EXPECT_NEAR(depth.depth.hyperfocalMm, 83333.33f, 0.01f);
  EXPECT_FLOAT_EQ(depth.hyperfocal, depth.depth.hyperfocalMm / 1000);
}

}  // namespace
