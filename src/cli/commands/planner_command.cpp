/*
 * Gives the planner command its name, help texts and operand, while refusing to compute a case.
 * PlannerCommand passes plannerInfo to its base class, describes no fields and answers compute
 * with a CaseFailure; another and makePlannerCommand each return a fresh instance.
 */
#include <memory>
#include <string>

#include "cases/case_failure.hpp"
#include "cases/run_options.hpp"
#include "cli/case/case_names.hpp"
#include "cli/case/fields.hpp"
#include "cli/commands/command.hpp"
#include "cli/commands/commands.hpp"

namespace cli {

namespace {

// The examples use --open and -o although options is empty here, so those two are not declared by
// this table.
constexpr CommandInfo plannerInfo{
    .name = "planner",
    .summary = "The planner page, a site in it: cameras placed on the plan in a browser",
    .description =
        "Writes the planner page, teleopt-planner.html: one self-contained file, opened from the disk in "
        "any current browser, where cameras are placed, aimed and edited on the site's plan and every figure "
        "comes from the engine of teleopt-calc. Given a SITE, the page holds it and opens with it. The page "
        "is taken from TELEOPT_PLANNER_PAGE when set, else from beside teleopt-calc (as in its build tree), "
        "else from ../share/teleopt/ from teleopt-calc's directory (installed: "
        "/usr/share/teleopt/teleopt-planner.html). The path written is printed.",
    .examples =
        "Examples:\n"
        "  teleopt-calc planner\n"
        "  teleopt-calc planner depot-grid.geojson --open\n"
        "  teleopt-calc planner depot-grid.geojson -o north-depot.html",
    .options = {},
    .computesCases = false,
    .operand = "SITE",
    .operandHelp =
        "A site in metres on its own plan (bearings clockwise from +y), as plan --site FILE --grid reads "
        "it, written into the page; one that cannot be read as such is refused, and nothing is written. "
        "Example: depot-grid.geojson",
};

// Writes a page, in the program above the commands: nothing to compute here.
class PlannerCommand final : public Command {
 public:
  PlannerCommand() : Command(plannerInfo) {}
  void describe(const RunOptions&, FieldNames&) const override {}
  // A case handed to it all the same (a batch's row) is one it refuses.
  void compute(const CaseValues&, const RunOptions&, Fields&, std::string*) override {
    // Throwing makes such a row count as a failed case; a plain return would pass it off as a
    // result without fields.
    throw CaseFailure("", "planner writes the planner page: it computes no case");
  }
  // A new object can stand in for this one, because the class adds no state of its own to the
  // base.
  std::unique_ptr<Command> another() const override { return std::make_unique<PlannerCommand>(); }
};

}  // namespace

std::unique_ptr<Command> makePlannerCommand() { return std::make_unique<PlannerCommand>(); }

}  // namespace cli
