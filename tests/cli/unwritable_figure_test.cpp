// A figure no writer can put down (an infinity, a NaN, a 32-bit figure past
// the 32-bit range) makes its case an error row naming the column, in every
// output form, and the cases around it are written.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <string_view>

#include "cases/option.hpp"
#include "cases/run_options.hpp"
#include "cli/batch/batch.hpp"
#include "cli/case/case_names.hpp"
#include "cli/case/fields.hpp"
#include "cli/commands/command.hpp"
#include "cli/io/byte_io.hpp"
#include "cli/io/row_writer.hpp"

namespace {

constexpr cli::CommandInfo figureInfo{
    .name = "figure", .summary = "", .description = "", .examples = "", .options = {}};

using Figure = cli::FieldValue (*)(double);

// Two figures a case: the second row's second one is badValue, as figure
// makes it a field.
class FigureCommand final : public cli::Command {
 public:
  explicit FigureCommand(Figure figure) : Command(figureInfo), figure_(figure) {}

  // The names must come in the order in which compute pushes its figures, since a figure is
  // matched to its column by position.
  void describe(const cli::RunOptions&, cli::FieldNames& names) const override {
    names.result("width_m");
    names.result("distance_m");
  }
  void compute(const cli::CaseValues&, const cli::RunOptions&, cli::Fields& fields,
               std::string* text) override {
    // The count is 0, 1 and 2 for the three rows, so only the second gets badValue. This holds as
    // long as one command computes the rows in order.
    const double value = next_++ == 1 ? badValue : 2.0;
    fields.push(cli::FieldValue::of(1.5));
    fields.push(figure_(value));
    // The text may be null, so it is tested first. The line is added for the bad row too, but the
    // expected text output shows that it is dropped there.
    if (text != nullptr) *text += "a line\n";
  }
  std::unique_ptr<cli::Command> another() const override { return std::make_unique<FigureCommand>(figure_); }

  double badValue = 0;

 private:
  Figure figure_;
  int next_ = 0;
};

struct Written {
  int status;
  std::string out;
  std::string err;
};

Written run(double badValue, Figure figure, cli::OutputKind kind) {
  FigureCommand command(figure);
  command.badValue = badValue;
  cli::StringSink out;
  cli::StringSink err;
  cli::Output output(out);
  const cli::RunSetup setup{command, {}, kind, {}, output, err};
  cli::StringSource input("id\nfirst\nsecond\nthird\n");
  const int status = cli::runBatch(setup, input, cli::BatchFormat::Csv);
  // Flushed before out.text is read, so that nothing is left waiting in the output.
  output.flush();
  return {status, out.text, err.text};
}

cli::FieldValue wide(double x) { return cli::FieldValue::of(x); }
// The cast comes before the field is made, so the field holds a float. 1e39 is past the largest
// float, about 3.4e38, though a double holds it easily.
cli::FieldValue narrow(double x) { return cli::FieldValue::of(static_cast<float>(x)); }

TEST(UnwritableFigure, IsAnErrorRowNamingItsColumnInEveryOutputForm) {
  const struct {
    const char* name;
    double value;
    Figure figure;
    const char* reason;
  } cases[] = {
      {"infinity", std::numeric_limits<double>::infinity(), wide, "too large a figure to write"},
      {"minus infinity", -std::numeric_limits<double>::infinity(), wide, "too large a figure to write"},
      {"NaN", std::nan(""), wide, "not a number"},
      {"a 32-bit figure past the 32-bit range", 1e39, narrow, "too large a figure to write"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Standard error, CSV and text carry the column and the reason as one message; JSON keeps them
    // in two fields and so is compared with the bare reason.
    const std::string message = std::string("distance_m: ") + c.reason;
    const Written json = run(c.value, c.figure, cli::OutputKind::Json);
    // One bad case is enough for status 1, even though the other two were written.
    EXPECT_EQ(json.status, 1);
    EXPECT_EQ(json.out,
              "{\"line\":2,\"id\":\"first\",\"width_m\":1.5,\"distance_m\":2}\n"
              "{\"line\":3,\"id\":\"second\",\"column\":\"distance_m\",\"error\":\"" +
                  std::string(c.reason) +
                  "\"}\n"
                  "{\"line\":4,\"id\":\"third\",\"width_m\":1.5,\"distance_m\":2}\n");
    EXPECT_EQ(json.err, "teleopt-calc: line 3, column " + message + "\n");
    const Written csv = run(c.value, c.figure, cli::OutputKind::Csv);
    // The good width of 1.5 is left out of the bad row as well: a case in error has no figures,
    // only its id and the message.
    EXPECT_EQ(csv.out, "id,width_m,distance_m,error\nfirst,1.5,2,\nsecond,,," + message + "\nthird,1.5,2,\n");
    const Written text = run(c.value, c.figure, cli::OutputKind::Text);
    EXPECT_EQ(text.out, "first:\na line\n\nsecond: " + message + "\n\nthird:\na line\n");
  }
}

TEST(UnwritableFigure, ADoubleFigurePastThe32BitRangeIsWrittenAsItIs) {
  // Far beyond the 32-bit range but within that of a double. The closing brace in the expected
  // text shows that no error field follows the figure.
  const Written json = run(1e300, wide, cli::OutputKind::Json);
  EXPECT_EQ(json.status, 0);
  EXPECT_NE(json.out.find("\"id\":\"second\",\"width_m\":1.5,\"distance_m\":1e+300}"), std::string::npos)
      << json.out;
}

}  // namespace
