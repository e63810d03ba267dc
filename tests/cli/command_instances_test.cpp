/*
 * Checks that a command made by another() matches its origin in name, coverage drawing and
 * described fields, yet keeps its results apart. A call to compute fills the caller's Fields and
 * leaves in the command the case that coverage then titles, so compute has to come first. The last
 * test reuses one Fields list by itself.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "cases/option.hpp"
#include "cases/run_options.hpp"
#include "cli/case/case_names.hpp"
#include "cli/case/fields.hpp"
#include "cli/commands/command.hpp"
#include "cli/commands/commands.hpp"
#include "report/coverage_svg.hpp"

namespace {

// Slots other than these three stay value-initialized, as options that were not given.
cli::CaseValues fovCase(std::string_view format, std::string_view distance, std::string_view lens) {
  cli::CaseValues values{};
  values[cli::slot(cli::Option::Format)] = format;
  values[cli::slot(cli::Option::Distance)] = distance;
  values[cli::slot(cli::Option::Lens)] = lens;
  return values;
}

TEST(CommandInstances, AnotherOfEachKindNamesTheSameFields) {
  const cli::RunOptions run;
  for (const std::unique_ptr<cli::Command>& command : cli::makeCommands()) {
    SCOPED_TRACE(std::string(command->name()));
    const std::unique_ptr<cli::Command> other = command->another();
    EXPECT_EQ(other->name(), command->name());
    EXPECT_EQ(other->drawsCoverage(), command->drawsCoverage());
    cli::FieldNames names;
    cli::FieldNames otherNames;
    command->describe(run, names);
    other->describe(run, otherNames);
    EXPECT_EQ(otherNames.names, names.names);
    EXPECT_EQ(otherNames.echoCount, names.echoCount);
  }
}

// Two workers each keep the result of their own last case.
TEST(CommandInstances, EachKeepsItsOwnLastCase) {
  const cli::RunOptions run;
  const std::unique_ptr<cli::Command> first = cli::makeFovCommand();
  const std::unique_ptr<cli::Command> second = first->another();
  cli::Fields fields;
  first->compute(fovCase("1/2", "10", "8"), run, fields, nullptr);
  const std::size_t count = fields.size();
  // Emptied so that the size checked below is that of the second case alone.
  fields.clear();
  // Runs before either title is read: a result shared by the two commands would show this case in
  // the first one's title.
  second->compute(fovCase("1/3", "20", "4"), run, fields, nullptr);
  EXPECT_EQ(fields.size(), count);

  // 6.4 mm x 10 m / 8 mm, and 4.8 mm x 20 m / 4 mm.
  EXPECT_EQ(first->coverage(run).title, "1/2 inch, 8 mm lens, 8 x 6 m at 10 m");
  // The heights follow in the same way: 3.6 mm x 20 m / 4 mm = 18 m.
  EXPECT_EQ(second->coverage(run).title, "1/3 inch, 4 mm lens, 24 x 18 m at 20 m");
}

// A case of many fields keeps them all, in order, case after case.
TEST(Fields, HoldAsManyAsACaseHas) {
  cli::Fields fields;
  // The second round stores 1 to 40 where the first stored 0 to 39, so a value left over from
  // before clear() fails the comparison.
  for (int round = 0; round < 2; ++round) {
    fields.clear();
    for (int i = 0; i < 40; ++i) fields.push(cli::FieldValue::of(static_cast<float>(i + round)));
    ASSERT_EQ(fields.size(), 40U);
    for (int i = 0; i < 40; ++i)
      EXPECT_EQ(fields[static_cast<std::size_t>(i)].number, static_cast<float>(i + round));
  }
}

}  // namespace
