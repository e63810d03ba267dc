#include "calc/monitor.hpp"

namespace calc {

const Monitor& chooseMonitor(console::Console& console) {
  for (;;) {
    const console::KeyCode key = console.waitKey();
    for (const Monitor& monitor : monitors) {
      if (key.isLetter(monitor.key)) return monitor;
    }
  }
}

}  // namespace calc
