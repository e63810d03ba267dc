/*
 * Declares the calculator entry points: three return the page to enter next, three return nothing.
 */
#pragma once

#include "calc/desk.hpp"

namespace calc {

Next runFocalLengthCalculator(Desk& desk);
Next runFieldOfViewCalculator(Desk& desk, Entry entry);
Next runDepthOfFieldCalculator(Desk& desk, Entry entry);
void runFormatConversion(console::Console& console);
void runMonitorView(Desk& desk);
void runMonitorMagnification(Desk& desk);

}  // namespace calc
