#include "cli/batch/pipeline.hpp"

#include <sched.h>

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <mutex>
#include <new>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace cli {

namespace {

// The state says whose turn it is to touch chunk and result without the lock: the reader's, a
// worker's or the writer's.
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
    // Each worker made and started in turn. A system short of memory or of
    // threads runs the batch with the workers it could make and start, the
    // same output; with none it cannot be run.
    std::vector<std::unique_ptr<ChunkWorker>> workers;
    workers.reserve(pipeline_.jobs);
    std::vector<std::jthread> threads;
    threads.reserve(std::size_t{pipeline_.jobs} + 1);
    std::string shortOf;
    try {
      threads.emplace_back([this] { guard([this] { write(); }); });
      while (workers.size() < pipeline_.jobs) {
        workers.push_back(pipeline_.makeWorker());
        ChunkWorker* const worker = workers.back().get();
        const std::size_t index = threads.size() - 1;
        threads.emplace_back([this, worker, index] { guard([&] { compute(*worker, index); }); });
      }
    } catch (const std::bad_alloc&) {
      shortOf = "out of memory";
    } catch (const std::system_error& failure) {
      shortOf = failure.what();
    } catch (...) {
      // Nothing is left waiting on what cannot come.
      stop();
      threads.clear();  // joined
      throw;
    }
    if (threads.size() < 2 && !shortOf.empty()) {
      // Not one worker beside the writer: the chunks one after another here.
      stop();
      threads.clear();  // joined
      try {
        if (workers.empty()) workers.push_back(pipeline_.makeWorker());
      } catch (const std::bad_alloc&) {
        throw WorkerFailure("cannot make a worker for the batch: out of memory");
      }
      return runHere(*workers.front());
    }
    if (!shortOf.empty()) {
      // What is left is too little for the chunks of every worker started:
      // half of them end again and give their memory back.
      const std::size_t started = threads.size() - 1;
      {
        const std::lock_guard lock(mutex_);
        working_ = std::max<std::size_t>(1, started / 2);
      }
      wakeAll();
      for (std::size_t i = working_ + 1; i < threads.size(); ++i) threads[i].join();
    }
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
  // Counts grow without wrapping to the ring: with 4 jobs there are 6 slots, and chunk 7 lands in
  // slot 1.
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

  void compute(ChunkWorker& worker, std::size_t index) {
    for (;;) {
      std::size_t sequence = 0;
      {
        std::unique_lock lock(mutex_);
        computable_.wait(lock,
                         [&] { return computed_ < filled_ || ended_ || stopped_ || index >= working_; });
        if (stopped_ || index >= working_ || computed_ == filled_) return;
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
      put(next.result, anyCase);
      for (std::unique_ptr<CaseNote>& note : next.result.notes) pipeline_.noted(std::move(note));
      next.result.notes.clear();
      const std::lock_guard lock(mutex_);
      failed_ = failed_ || next.result.failed;
      next.state = Slot::State::Free;
      ++written_;
      readable_.notify_one();
    }
  }

  // What a chunk's cases wrote, where they go; anyCase: whether cases were
  // written before.
  void put(const ChunkOutput& result, bool& anyCase) {
    if (anyCase || result.cases == 0) {
      out_.write(result.out);
    } else {
      out_.write(result.alone);
      out_.write(std::string_view(result.out).substr(result.firstEnd));
    }
    anyCase = anyCase || result.cases > 0;
    if (!result.errors.empty()) errors_.write(result.errors);
  }

  // Every chunk on this thread, one after another: the same bytes.
  bool runHere(ChunkWorker& worker) {
    bool anyCase = pipeline_.casesBefore;
    bool failed = false;
    Slot& only = slots_.front();
    while (pipeline_.take(only.chunk)) {
      worker.run(only.chunk, only.result);
      put(only.result, anyCase);
      failed = failed || only.result.failed;
    }
    return failed;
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
        // Unlike ended_, this makes every loop leave at its next wait, even with chunks pending.
        stopped_ = true;
      }
      wakeAll();
    }
  }

  void stop() {
    {
      const std::lock_guard lock(mutex_);
      stopped_ = true;
    }
    wakeAll();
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
  std::size_t working_ = SIZE_MAX;  // the workers that take chunks, by their index
  bool ended_ = false;
  bool stopped_ = false;
  bool failed_ = false;
  std::exception_ptr failure_;
};

}  // namespace

bool runPipeline(const Pipeline& pipeline, ByteSink& out, ByteSink& errors) {
  return Run(pipeline, out, errors).run();
}

// Counts the affinity mask, so a process pinned to 2 of 8 cores gets 2; a failed call or an empty
// set gives 1.
unsigned availableCores() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) != 0) return 1;
  const int count = CPU_COUNT(&set);
  return count > 0 ? static_cast<unsigned>(count) : 1;
}

}  // namespace cli
