#include "cli/batch/pipeline.hpp"

#include <sched.h>

#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace cli {

namespace {

struct Slot {
  enum class State : unsigned char { Free, Filled, Done };
  RecordChunk chunk;
  ChunkOutput result;
  State state = State::Free;
};

class Run {
 public:
  Run(const Pipeline& pipeline, ByteSink& out, ByteSink& errors)
      : pipeline_(pipeline), out_(out), errors_(errors), slots_(std::size_t{pipeline.jobs} + 2) {}

  bool run() {
    // Made before any thread starts, so that a failure to make one leaves
    // nothing waiting.
    std::vector<std::unique_ptr<ChunkWorker>> workers;
    for (unsigned i = 0; i < pipeline_.jobs; ++i) workers.push_back(pipeline_.makeWorker());
    std::vector<std::jthread> threads;
    threads.reserve(pipeline_.jobs + 1);
    threads.emplace_back([this] { guard([this] { write(); }); });
    for (const std::unique_ptr<ChunkWorker>& worker : workers)
      threads.emplace_back([this, &worker] { guard([&] { compute(*worker); }); });
    try {
      read();
    } catch (...) {
      // What was taken before is still written.
      const std::lock_guard lock(mutex_);
      if (!failure_) failure_ = std::current_exception();
    }
    {
      const std::lock_guard lock(mutex_);
      ended_ = true;
    }
    wakeAll();
    threads.clear();  // joined
    if (failure_) std::rethrow_exception(failure_);
    return failed_;
  }

 private:
  Slot& slot(std::size_t sequence) { return slots_[sequence % slots_.size()]; }

  void read() {
    for (;;) {
      Slot& next = slot(filled_);
      {
        std::unique_lock lock(mutex_);
        readable_.wait(lock, [&] { return next.state == Slot::State::Free || stopped_; });
        if (stopped_) return;
      }
      // Free slots are the reader's alone.
      if (!pipeline_.take(next.chunk)) return;
      const std::lock_guard lock(mutex_);
      next.state = Slot::State::Filled;
      ++filled_;
      computable_.notify_one();
    }
  }

  void compute(ChunkWorker& worker) {
    for (;;) {
      std::size_t sequence = 0;
      {
        std::unique_lock lock(mutex_);
        computable_.wait(lock, [&] { return computed_ < filled_ || ended_ || stopped_; });
        if (stopped_ || computed_ == filled_) return;
        sequence = computed_++;
      }
      Slot& chunk = slot(sequence);
      worker.run(chunk.chunk, chunk.result);
      const std::lock_guard lock(mutex_);
      chunk.state = Slot::State::Done;
      writable_.notify_one();
    }
  }

  void write() {
    bool anyCase = pipeline_.casesBefore;
    for (;;) {
      Slot& next = slot(written_);
      {
        std::unique_lock lock(mutex_);
        writable_.wait(lock, [&] {
          return next.state == Slot::State::Done || stopped_ || (ended_ && written_ == filled_);
        });
        if (stopped_ || next.state != Slot::State::Done) return;
      }
      ChunkOutput& result = next.result;
      if (anyCase || result.cases == 0) {
        out_.write(result.out);
      } else {
        out_.write(result.alone);
        out_.write(std::string_view(result.out).substr(result.firstEnd));
      }
      anyCase = anyCase || result.cases > 0;
      if (!result.errors.empty()) errors_.write(result.errors);
      for (std::unique_ptr<CaseNote>& note : result.notes) pipeline_.noted(std::move(note));
      result.notes.clear();
      const std::lock_guard lock(mutex_);
      failed_ = failed_ || result.failed;
      next.state = Slot::State::Free;
      ++written_;
      readable_.notify_one();
    }
  }

  // The first failure of a worker or the writer ends the run.
  template <typename Part>
  void guard(Part part) {
    try {
      part();
    } catch (...) {
      {
        const std::lock_guard lock(mutex_);
        if (!failure_) failure_ = std::current_exception();
        stopped_ = true;
      }
      wakeAll();
    }
  }

  void wakeAll() {
    readable_.notify_all();
    computable_.notify_all();
    writable_.notify_all();
  }

  const Pipeline& pipeline_;
  ByteSink& out_;
  ByteSink& errors_;
  std::vector<Slot> slots_;

  std::mutex mutex_;
  std::condition_variable readable_;
  std::condition_variable computable_;
  std::condition_variable writable_;
  std::size_t filled_ = 0;
  std::size_t computed_ = 0;
  std::size_t written_ = 0;
  bool ended_ = false;
  bool stopped_ = false;
  bool failed_ = false;
  std::exception_ptr failure_;
};

}  // namespace

bool runPipeline(const Pipeline& pipeline, ByteSink& out, ByteSink& errors) {
  return Run(pipeline, out, errors).run();
}

unsigned availableCores() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) != 0) return 1;
  const int count = CPU_COUNT(&set);
  return count > 0 ? static_cast<unsigned>(count) : 1;
}

}  // namespace cli
