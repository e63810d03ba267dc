#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "cli/batch/byte_io.hpp"
#include "cli/batch/chunk_buffer.hpp"
#include "cli/batch/run_observer.hpp"

namespace cli {

// What the cases of one chunk wrote.
struct ChunkOutput {
  std::string out;
  // The rows of the chunk's first record as the run's first would be
  // written, and where they end in out: the writer takes them when no row
  // came before.
  std::string alone;
  std::size_t firstEnd = 0;
  std::size_t cases = 0;
  std::string errors;
  bool failed = false;
  // For a run observed: a note a case, in order.
  std::vector<std::unique_ptr<CaseNote>> notes;
};

// Reads the records of chunks, one chunk after another, as the stream would
// be read there, and writes what their cases give.
class ChunkWorker {
 public:
  virtual ~ChunkWorker() = default;
  virtual void run(const RecordChunk& chunk, ChunkOutput& result) = 0;
};

struct Pipeline {
  unsigned jobs = 1;
  // The next chunk of the input, false at its end.
  std::function<bool(RecordChunk&)> take;
  // A worker for one thread.
  std::function<std::unique_ptr<ChunkWorker>()> makeWorker;
  // Whether cases were written before the first chunk (a JSON Lines batch's
  // first line, run to learn its names).
  bool casesBefore = false;
  // Given: takes the notes of the cases, in input order, once their chunk is
  // written.
  std::function<void(std::unique_ptr<CaseNote>)> noted;
};

// A batch that cannot be run on workers: not one could be made or started.
class WorkerFailure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Chunks taken on this thread, run by jobs workers side by side, written to
// out and errors in input order, a bounded number of them held at once.
// Whether a case failed. A failure to read, compute or write is raised once
// the chunks before it are written (a failed write: at once). Runs with
// fewer workers than jobs when no more can be made or started; WorkerFailure
// when none can.
bool runPipeline(const Pipeline& pipeline, ByteSink& out, ByteSink& errors);

// The cores this process may run on.
unsigned availableCores();

}  // namespace cli
