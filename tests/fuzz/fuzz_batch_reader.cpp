// A batch as any bytes, CSV or JSON Lines, for any command and output: it
// ends with status 0, 1 or 2, never crashes or hangs; as JSON every output
// line is a valid object with finite numbers, and every error row has its
// line on standard error.
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "cli/batch/batch.hpp"
#include "cli/case/usage_failure.hpp"
#include "cli/commands/commands.hpp"
#include "cli/io/byte_io.hpp"
#include "optics/detail_levels.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  static const auto commands = cli::makeCommands();
  // The first byte chooses the run: command, input form, output form, units, standard.
  const unsigned choice = data[0];
  cli::Command& command = *commands[choice % commands.size()];
  const auto format = (choice / 10) % 2 ? cli::BatchFormat::JsonLines : cli::BatchFormat::Csv;
  const auto output = static_cast<cli::OutputKind>((choice / 20) % 3);
  cli::RunOptions options;
  if ((choice / 60) % 2) options.units = optics::UnitsMode::Imperial;
  if ((choice / 120) % 2) options.standard = optics::findDetailStandard("2014");

  cli::StringSource input(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
  cli::StringSink out;
  cli::StringSink errors;
  int status = 0;
  {
    cli::Output sink(out);
    const cli::RunSetup setup{command, options, output, {}, sink, errors};
    try {
      status = cli::runBatch(setup, input, format);
    } catch (const cli::UsageFailure&) {
      status = 2;
    }
    sink.flush();
  }
  if (status < 0 || status > 2) std::abort();
  if (status == 2 && !out.text.empty()) std::abort();

  if (output == cli::OutputKind::Json) {
    std::size_t errorRows = 0;
    std::string_view rest = out.text;
    while (!rest.empty()) {
      const std::size_t end = rest.find('\n');
      if (end == std::string_view::npos) std::abort();  // every object ends its line
      const auto object = nlohmann::json::parse(rest.substr(0, end), nullptr, false);
      if (object.is_discarded() || !object.is_object()) std::abort();
      for (const auto& [name, value] : object.items()) {
        if (value.is_number_float() && !std::isfinite(value.get<double>())) std::abort();
      }
      errorRows += object.contains("error");
      rest.remove_prefix(end + 1);
    }
    std::size_t errorLines = 0;
    for (const char c : errors.text) errorLines += c == '\n';
    if (errorLines != errorRows) std::abort();
  }
  return 0;
}
