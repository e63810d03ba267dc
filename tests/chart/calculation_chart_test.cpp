/*
 * Checks the chart that keeps the latest 15 calculations in numbered rows starting at 1. Recording
 * fills the next row and goes back to row 1 after row 15, so a row number says where a result is
 * stored and not how old it is.
 */
#include "chart/calculation_chart.hpp"

#include <gtest/gtest.h>

#include <string>

#include "chart_fixture.hpp"

using chart::CalculationChart;
using chart_testing::chartWith;

TEST(CalculationChartTest, NothingRecordedListsOneEmptyRow) {
  const CalculationChart chart;
  // The count is 1 both for an empty chart and after one recording; the next row, 1 or 2, tells
  // them apart.
  EXPECT_EQ(chart.listedRowCount(), 1);
  EXPECT_EQ(chart.nextChartRow(), 1);
  const chart::ChartRow& row = chart.chartRow(1);
  EXPECT_EQ(row.formatInches, 0.0F);
  EXPECT_EQ(row.lensMm, 0.0F);
  EXPECT_EQ(row.fieldHeight, 0.0F);
  EXPECT_EQ(row.unitWord, "");
}

TEST(CalculationChartTest, ListsAsManyRowsAsRecordedUpToFifteen) {
  struct Case {
    int recordings;
    int listed;
    int next;
  };
  // The next row is recordings modulo 15, plus 1: 15 gives 1, and 16 and 31 both give 2. The
  // listed count stops at 15.
  for (const Case c :
       {Case{1, 1, 2}, Case{3, 3, 4}, Case{14, 14, 15}, Case{15, 15, 1}, Case{16, 15, 2}, Case{31, 15, 2}}) {
    const CalculationChart chart = chartWith(c.recordings);
    EXPECT_EQ(chart.listedRowCount(), c.listed) << c.recordings << " recordings";
    EXPECT_EQ(chart.nextChartRow(), c.next) << c.recordings << " recordings";
  }
}

TEST(CalculationChartTest, TheSixteenthOverwritesRowOneAndRowsStayInRowOrder) {
  const CalculationChart chart = chartWith(16);
  // Result i has a lens of i mm: row 1 now holds the 16th, row 2 the 2nd.
  EXPECT_EQ(chart.chartRow(1).lensMm, 16.0F);
  EXPECT_EQ(chart.chartRow(2).lensMm, 2.0F);
  EXPECT_EQ(chart.chartRow(15).lensMm, 15.0F);
}

TEST(CalculationChartTest, KeepsEveryValueAndTheUnitWordAsRecorded) {
  CalculationChart chart;
  std::string unit = "feet";
  chart.recordCalculation({.formatInches = 0.333333F,
                           .lensMm = 8.0F,
                           .distance = 30.0F,
                           .fieldWidth = 18.0F,
                           .fieldHeight = 13.5F,
                           .unitWord = unit});
  unit = "metres";  // the units mode changing later does not reach the row
  // Values without names rely on the member order: format, lens, distance, width, height, unit
  // word.
  chart.recordCalculation({1.0F, 16.0F, 9.0F, 7.1F, 5.4F, unit});
  const chart::ChartRow& first = chart.chartRow(1);
  EXPECT_EQ(first.formatInches, 0.333333F);
  EXPECT_EQ(first.lensMm, 8.0F);
  EXPECT_EQ(first.distance, 30.0F);
  EXPECT_EQ(first.fieldWidth, 18.0F);
  EXPECT_EQ(first.fieldHeight, 13.5F);
  EXPECT_EQ(first.unitWord, "feet");
  EXPECT_EQ(chart.chartRow(2).unitWord, "metres");
}
