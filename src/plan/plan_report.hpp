#pragma once

#include <string>
#include <vector>

#include "cases/run_options.hpp"
#include "plan/plan_case.hpp"
#include "report/site_report_html.hpp"

namespace plan {

// A camera of a plan as the site report shows it: its figures written as
// the text output prints them (never promising more than the camera gives),
// its inputs as given, and both views, their ids after idPrefix.
report::ReportCamera planReportCamera(const PlanOutcome& r, const cases::RunOptions& run,
                                      const std::string& name, std::vector<report::ReportItem> inputs,
                                      const std::string& idPrefix);

// The side view and the top view of a camera, as whole SVG documents.
std::string planSideView(const PlanOutcome& r, const cases::RunOptions& run, const std::string& name,
                         const std::string& idPrefix);
std::string planTopView(const PlanOutcome& r, const cases::RunOptions& run, const std::string& name,
                        const std::string& idPrefix);

}  // namespace plan
