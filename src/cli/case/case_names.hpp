#pragma once

// teleopt-calc speaks of a case's options, values, camera and failures by
// their own names: they are the command line's words as much as the cases'.
namespace cases {}
namespace cli {
using namespace cases;
}  // namespace cli
