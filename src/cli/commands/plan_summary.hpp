#pragma once

#include <memory>

#include "cases/run_options.hpp"
#include "cli/case/case_names.hpp"
#include "cli/commands/run_observer.hpp"

namespace cli {

// What sums up a run of plan: the summary line after the last camera
// ("37 of 40 cameras meet their level; 3 fail: gate-2, till-4, yard-1"), the
// exit status 1 when a camera fails, and, when asked, a side and a top view
// a camera in a directory and the site report.
std::unique_ptr<RunSummary> makePlanSummary(const RunOptions& run, const ReportPaths& paths);

}  // namespace cli
