#pragma once

#include "calc/calculation_context.hpp"
#include "chart/calculation_chart.hpp"
#include "console/console.hpp"
#include "optics/units.hpp"

namespace calc {

// What the calculators work with: the console, the units mode as it is now,
// the shared calculation and the chart they record into.
struct Desk {
  console::Console& console;
  const optics::UnitsMode& units;
  CalculationContext& context;
  chart::CalculationChart& chart;
};

// Where a calculator page hands over when it is done.
enum class Next {
  MainMenu,
  DepthOfFieldStep,  // the F-stop step of the depth of field calculator
  FieldOfViewStep,   // the calculation step of the field of view calculator
  MonitorView,
};

// How a calculator is entered: from the main menu, or from a result page
// straight into its middle step.
enum class Entry { Menu, FollowOn };

// The calculator pages as the dispatch loop enters them.
Next runFocalLengthCalculator(Desk& desk);
Next runFieldOfViewCalculator(Desk& desk, Entry entry);
Next runDepthOfFieldCalculator(Desk& desk, Entry entry);
void runFormatConversion(console::Console& console);
void runMonitorView(Desk& desk);
void runMonitorMagnification(Desk& desk);

}  // namespace calc
