#include "calc/result_follow_on.hpp"

namespace calc {

Next followOnFromFieldResult(Desk& desk) {
  for (;;) {
    const console::KeyCode key = desk.console.waitKey();
    if (key.isLetter('d')) return Next::DepthOfFieldStep;
    if (key.isLetter('m')) {
      rememberLastFieldOfView(desk.context, desk.units);
      return Next::MonitorView;
    }
    if (key.is(' ')) {
      rememberLastFieldOfView(desk.context, desk.units);
      return Next::MainMenu;
    }
  }
}

}  // namespace calc
