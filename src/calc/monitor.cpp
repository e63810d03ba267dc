#include "calc/monitor.hpp"

namespace calc {

const optics::Monitor& chooseMonitor(console::Console& console) {
  for (;;) {
    const console::KeyCode key = console.waitKey();
    for (const optics::Monitor& monitor : optics::monitors) {
      if (key.isLetter(monitor.key)) return monitor;
    }
  }
}

}  // namespace calc
