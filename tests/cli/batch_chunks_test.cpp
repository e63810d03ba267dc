// Batches on many workers, in chunks as small as one record: the same bytes
// on standard output and standard error, and the same exit status, as one
// thread reading row after row.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <memory>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cases/option.hpp"
#include "cli/batch/batch.hpp"
#include "cli/case/case_names.hpp"
#include "cli/case/usage_failure.hpp"
#include "cli/commands/command.hpp"
#include "cli/commands/commands.hpp"
#include "cli/io/byte_io.hpp"
#include "cli/io/row_writer.hpp"

namespace {

constexpr std::size_t limit = 1 << 16;

struct Outcome {
  int status = -1;
  std::string out;
  std::string err;
  bool operator==(const Outcome&) const = default;
};

void PrintTo(const Outcome& outcome, std::ostream* os) {
  *os << "status " << outcome.status << "\n"
      << testing::PrintToString(outcome.out) << "\n"
      << testing::PrintToString(outcome.err);
}

// A pipe that gives a few bytes a read and says every other time that the
// next read would wait: chunks are handed on part-filled, often mid-record.
class SlowPipe : public cli::ByteSource {
 public:
  explicit SlowPipe(std::string_view text) : text_(text) {}
  std::size_t read(std::span<char> into) override {
    return text_.read(into.first(std::min<std::size_t>(into.size(), 5)));
  }
  bool wouldWait() override { return (++asked_ % 2) == 0; }

 private:
  cli::StringSource text_;
  long asked_ = 0;
};

Outcome run(std::string_view input, cli::BatchFormat format, cli::OutputKind kind, unsigned jobs,
            std::size_t chunkBytes, bool slow) {
  const std::unique_ptr<cli::Command> command = cli::makeFovCommand();
  cli::StringSink out;
  cli::StringSink err;
  cli::Output output(out);
  cli::CaseValues given{};
  given[cli::slot(cli::Option::Lens)] = "8";  // for rows that leave it out
  cli::RunSetup setup{*command, {}, kind, given, output, err, jobs, chunkBytes};
  Outcome outcome;
  cli::StringSource whole(input);
  SlowPipe pipe(input);
  try {
    outcome.status = cli::runBatch(setup, slow ? static_cast<cli::ByteSource&>(pipe) : whole, format);
  } catch (const cli::UsageFailure& failure) {
    outcome.err = std::string("usage: ") + failure.what();
  }
  output.flush();
  outcome.out = std::move(out.text);
  outcome.err += err.text;
  return outcome;
}

// Every input in every output form, on one thread and on eight in chunks of
// every size up to a few records, through a file and through a slow pipe.
void expectSameOnEveryCore(const std::string& input, cli::BatchFormat format) {
  for (const cli::OutputKind kind : {cli::OutputKind::Csv, cli::OutputKind::Json, cli::OutputKind::Text}) {
    const Outcome serial = run(input, format, kind, 1, 0, false);
    ASSERT_FALSE(serial.out.empty() && serial.err.empty());
    for (const std::size_t chunk :
         {std::size_t{1}, std::size_t{2}, std::size_t{17}, std::size_t{100}, limit}) {
      EXPECT_EQ(run(input, format, kind, 8, chunk, false), serial)
          << "output " << static_cast<int>(kind) << ", chunks of " << chunk;
    }
    EXPECT_EQ(run(input, format, kind, 1, 0, true), serial) << "one thread, a slow pipe";
    EXPECT_EQ(run(input, format, kind, 8, 40, true), serial) << "a slow pipe";
  }
}

const std::string header = "camera,format,distance,lens\n";

// A quoted note over the limit that looks like rows inside, ending in CR LF.
std::string longNote(std::size_t size) {
  std::string note =
      "\"" + std::string(size / 2, 'n') + "\n1/2,5,8,\r\n\"\"" + std::string(size / 2, 'n') + "\"";
  return "long," + note + ",10,4\r\n";
}

TEST(BatchChunks, CsvGivesTheBytesOfOneThread) {
  const std::string goodRows = "gate,1/2,10,8\nyard,1/3,20,4\n";
  const std::vector<std::string> inputs{
      header + goodRows,
      // A varifocal lens gives a row for each end, first in a chunk or not.
      header + "v,1/2,10,2.8-12\nw,1/3,5,4-8\n" + goodRows + "x,1/2,2,6-2\nv,1/2,10,2.8-12\n",
      // A byte order mark, blank rows, CR and CR LF line ends, no last line end.
      "\xEF\xBB\xBF" + header + "\n\n  \ngate,1/2,10,8\r\ndoor,1/3,5,4\ryard,2/3,7,12\r\r\nback,1,9,16",
      // Quoted cells with commas, quotes and line ends of every kind in them.
      header +
          "\"door, north\",1/2,10,8\n\"two\nlines\",1/3,4,4\n\"x\r\n\n\ry\",1/2,3,6\n\"\"\n5\" cam,1/2,1,2\n",
      // Bad rows among good ones: cells, values, a broken record, the last
      // one never closed.
      header + "a,1/2,x,8\nb,1/2,10\nc,1/2,4,16,extra\nd,1/2,-1,8\n" + std::string(300, ',') +
          "\ne,1/3,10,8\nf,\"1/2,10,8\n",
      // Records over the limit, quoted and not, between good and bad rows.
      header + goodRows + longNote(limit + 10) + "bad,1/2,0,4\n" + std::string(limit + 1, 'x') + "\n" +
          goodRows,
      // The limit falling just before, on and after a record's end.
      header + longNote(limit - 16) + longNote(limit - 15) + longNote(limit - 14) + goodRows,
      // Semicolons and decimal commas, as a spreadsheet writes them.
      "camera;format;distance;lens\n\"a;b\";1/2,7;12,5;8\nc;1/3;x,1;4\n\"x\ny\";1/3;5;2,8-12\n",
      // One over the limit as the last record, and one never closed.
      header + goodRows + "x," + std::string(limit + 5, 'y'),
      header + goodRows + "\"" + std::string(limit, 'z') + "\n1/2,1,1\n",
  };
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    SCOPED_TRACE("input " + std::to_string(i));
    expectSameOnEveryCore(inputs[i], cli::BatchFormat::Csv);
  }
  // The rows between every boundary come whole: a thousand, some bad.
  std::string many = header;
  for (int i = 0; i < 1000; ++i) {
    many += i % 37 == 0   ? "q,1/2,far,8\n"
            : i % 11 == 0 ? "\"q\nr\",1/3,9,4\r\n"
                          : "c,1/2," + std::to_string(i) + ",8\n";
  }
  expectSameOnEveryCore(many, cli::BatchFormat::Csv);
}

TEST(BatchChunks, JsonLinesGiveTheBytesOfOneThread) {
  const std::string good = "{\"format\":\"1/2\",\"distance\":10,\"lens\":8}\n";
  const std::vector<std::string> inputs{
      "\xEF\xBB\xBF" + good + "\r\n\n" + good +
          "{\"format\":\"1/2\",\"distance\":\"ten\"}\r\n[1]\n{\"format\"\n" + good,
      good + "{\"format\":\"" + std::string(limit + 3, 'f') + "\"}\n" + good + std::string(limit - 1, ' ') +
          "\r\n" + good + std::string(limit + 1, ' ') + "\r\n" + good,
      good + good + std::string(limit + 50, 'x'),
  };
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    SCOPED_TRACE("input " + std::to_string(i));
    expectSameOnEveryCore(inputs[i], cli::BatchFormat::JsonLines);
  }
}

TEST(BatchChunks, AHeaderThatCannotBeReadStopsBeforeAnyWorker) {
  const std::string input = std::string(limit + 1, 'h') + "\n1/2,10,8\n";
  const Outcome serial = run(input, cli::BatchFormat::Csv, cli::OutputKind::Csv, 1, 0, false);
  EXPECT_EQ(serial.err, "usage: the header of the batch cannot be read: longer than 65536 bytes");
  EXPECT_EQ(run(input, cli::BatchFormat::Csv, cli::OutputKind::Csv, 8, 1, false), serial);
}

}  // namespace
