// A batch as any bytes, CSV or JSON Lines, read on one thread and on
// several in chunks of a size the input chooses, through a file and through
// a pipe that often would wait: every way gives the same bytes on standard
// output and standard error, and the same status.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "cli/batch/batch.hpp"
#include "cli/case/usage_failure.hpp"
#include "cli/commands/commands.hpp"
#include "cli/io/byte_io.hpp"

namespace {

// A few bytes a read, and every other time the next read would wait.
class SlowPipe : public cli::ByteSource {
 public:
  SlowPipe(std::string_view text, std::size_t most) : text_(text), most_(most) {}
  std::size_t read(std::span<char> into) override {
    return text_.read(into.first(std::min(into.size(), most_)));
  }
  bool wouldWait() override { return (++asked_ % 2) == 0; }

 private:
  cli::StringSource text_;
  std::size_t most_;
  long asked_ = 0;
};

struct Outcome {
  int status = -1;
  std::string out;
  std::string err;
  bool operator==(const Outcome&) const = default;
};

Outcome run(cli::Command& command, cli::BatchFormat format, cli::OutputKind output, cli::ByteSource& input,
            unsigned jobs, std::size_t chunkBytes) {
  Outcome outcome;
  cli::StringSink out;
  cli::StringSink errors;
  {
    cli::Output sink(out);
    const cli::RunSetup setup{command, {}, output, {}, sink, errors, jobs, chunkBytes};
    try {
      outcome.status = cli::runBatch(setup, input, format);
    } catch (const cli::UsageFailure& failure) {
      outcome.status = 2;
      outcome.err = failure.what();
    }
    sink.flush();
  }
  outcome.out = std::move(out.text);
  outcome.err += errors.text;
  return outcome;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  static const auto commands = cli::makeCommands();
  // The first byte chooses the command, the input and output forms; the
  // second the chunks' size and the pipe's reads.
  const unsigned choice = data[0];
  cli::Command& command = *commands[choice % commands.size()];
  const auto format = (choice / 16) % 2 ? cli::BatchFormat::JsonLines : cli::BatchFormat::Csv;
  const auto output = static_cast<cli::OutputKind>((choice / 32) % 3);
  const std::size_t chunkBytes = 1 + data[1] % 64;
  const std::string_view text(reinterpret_cast<const char*>(data + 2), size - 2);

  cli::StringSource whole(text);
  const Outcome serial = run(command, format, output, whole, 1, 0);
  cli::StringSource again(text);
  if (run(command, format, output, again, 3, chunkBytes) != serial) std::abort();
  SlowPipe pipe(text, 1 + data[1] % 7);
  if (run(command, format, output, pipe, 3, chunkBytes) != serial) std::abort();
  return 0;
}
