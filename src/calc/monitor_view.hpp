#pragma once

#include "calc/monitor.hpp"
#include "calc/units.hpp"

namespace calc {

// How a person of average height shows on a monitor, for a field height in
// feet or metres.
struct MonitorView {
  float fieldInPersons;
  float personOnScreenCm;
  float timesBigger;
  float percentSeen;
  float personOnScreenInches;  // imperial only, else 0
  bool personFits;             // a person just as tall as the field fits
};

MonitorView monitorView(float fieldHeight, const Monitor& monitor, UnitsMode units);

}  // namespace calc
