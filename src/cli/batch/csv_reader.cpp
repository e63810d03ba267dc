#include "cli/batch/csv_reader.hpp"

#include <algorithm>
#include <functional>

#include "cli/case/value_reading.hpp"

namespace cli {

namespace {

constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";

// What ends a cell outside quotes.
constexpr bool isBreak(char c) { return c == ',' || c == '\n' || c == '\r'; }

}  // namespace

CsvReader::CsvReader(ByteSource& source, std::size_t bufferBytes) : buffer_(source, bufferBytes) {
  // A record is looked at no further than one byte past its longest.
  scratch_.reserve(maxRecordBytes + 1);
}

void CsvReader::startRecord() {
  scratch_.clear();
  cellCount_ = 0;
  // cellBegin_, textEnd_ and crInQuotes_ are set before they are looked at.
  state_ = State::CellStart;
  lineEnds_ = 0;
  tooManyCells_ = false;
  unclosed_ = false;
}

void CsvReader::moveCells(std::ptrdiff_t by) {
  // Quoted cells are in scratch_, which stays where it is.
  const char* const scratchBegin = scratch_.data();
  const char* const scratchEnd = scratchBegin + scratch_.capacity();
  const std::less<const char*> before;
  for (std::size_t i = 0; i < cellCount_; ++i) {
    const char* const at = cells_[i].data();
    if (before(at, scratchBegin) || before(scratchEnd, at))
      cells_[i] = std::string_view(at + by, cells_[i].size());
  }
}

void CsvReader::lineEnd(const char*& p) {
  // Whether an LF follows a CR may still be unread: the next record decides.
  swallowLf_ = *p == '\r';
  ++p;
  ++lineEnds_;
}

template <bool keep>
bool CsvReader::scan(const char*& from, const char* const end) {
  // The position and state live in locals until the way out: kept in
  // members, every byte written to scratch_ would make the compiler reload
  // them.
  const char* const base = buffer_.begin();
  const char* p = from;
  State state = state_;
  const auto offset = [base](const char* at) { return static_cast<std::size_t>(at - base); };
  const auto stop = [&](bool ended) {
    from = p;
    state_ = state;
    return ended;
  };
  while (p < end) {
    switch (state) {
      case State::CellStart:
        if (*p == '"') {
          ++p;
          state = State::Quoted;
          crInQuotes_ = false;
          if constexpr (keep) cellBegin_ = scratch_.size();
          break;
        }
        if constexpr (keep) cellBegin_ = offset(p);
        state = State::Plain;
        [[fallthrough]];
      case State::Plain:
        // A quote inside a cell that did not start with one is text.
        while (p < end && !isBreak(*p)) ++p;
        if (p == end) return stop(false);
        if constexpr (keep) addCell(std::string_view(base + cellBegin_, offset(p) - cellBegin_));
        if (*p == ',') {
          ++p;
          state = State::CellStart;
          break;
        }
        if constexpr (keep) textEnd_ = offset(p);
        lineEnd(p);
        return stop(true);
      case State::Quoted: {
        // Commas and line ends are text; the line ends still count.
        const char* const text = p;
        while (p < end && *p != '"') {
          const char c = *p++;
          lineEnds_ += static_cast<long>(c == '\r' || (c == '\n' && !crInQuotes_));
          crInQuotes_ = c == '\r';
        }
        if constexpr (keep) scratch_.append(text, p);
        if (p == end) return stop(false);
        ++p;
        state = State::QuoteInQuoted;
        break;
      }
      case State::QuoteInQuoted:
        if (*p == '"') {  // "" is one quote
          if constexpr (keep) scratch_ += '"';
          ++p;
          state = State::Quoted;
          crInQuotes_ = false;
          break;
        }
        state = State::AfterQuote;
        [[fallthrough]];
      case State::AfterQuote: {
        // Text after the closing quote is kept as it stands.
        const char* const text = p;
        while (p < end && !isBreak(*p)) ++p;
        if constexpr (keep) scratch_.append(text, p);
        if (p == end) return stop(false);
        if constexpr (keep) addCell(std::string_view(scratch_).substr(cellBegin_));
        if (*p == ',') {
          ++p;
          state = State::CellStart;
          break;
        }
        if constexpr (keep) textEnd_ = offset(p);
        lineEnd(p);
        return stop(true);
      }
    }
  }
  return stop(false);
}

void CsvReader::finishAtEnd(std::size_t at) {
  // The last record, without a line end.
  const char* const base = buffer_.begin();
  switch (state_) {
    case State::CellStart:  // after a comma: an empty cell
      cellBegin_ = at;
      [[fallthrough]];
    case State::Plain: addCell(std::string_view(base + cellBegin_, at - cellBegin_)); break;
    case State::Quoted: unclosed_ = true; [[fallthrough]];
    case State::QuoteInQuoted:
    case State::AfterQuote: addCell(std::string_view(scratch_).substr(cellBegin_)); break;
  }
  textEnd_ = at;
}

void CsvReader::skipRest() {
  buffer_.source().idle();
  for (;;) {
    const char* p = buffer_.begin();
    const bool ended = scan<false>(p, buffer_.end());
    buffer_.consume(static_cast<std::size_t>(p - buffer_.begin()));
    if (ended || !buffer_.refill()) break;
  }
  skipping_ = false;
  line_ += lineEnds_;
}

bool CsvReader::haveBytes() {
  while (buffer_.size() == 0) {
    if (!buffer_.refill()) return false;
  }
  return true;
}

bool CsvReader::next(CsvRecord& record) {
  if (!started_) {
    started_ = true;
    while (buffer_.size() < byteOrderMark.size() && buffer_.refill()) {
    }
    if (std::string_view(buffer_.begin(), buffer_.size()).starts_with(byteOrderMark))
      buffer_.consume(byteOrderMark.size());
  }
  for (;;) {
    if (skipping_) skipRest();
    if (!haveBytes()) return false;
    if (swallowLf_) {
      swallowLf_ = false;
      if (*buffer_.begin() == '\n') {
        buffer_.consume(1);
        continue;
      }
    }

    startRecord();
    std::size_t scanned = 0;
    bool tooLong = false;
    for (;;) {
      const char* p = buffer_.begin() + scanned;
      const char* const limit = buffer_.begin() + std::min(buffer_.size(), maxRecordBytes + 1);
      const bool ended = scan<true>(p, limit);
      scanned = static_cast<std::size_t>(p - buffer_.begin());
      if (ended) break;
      if (scanned > maxRecordBytes) {
        tooLong = true;
        break;
      }
      // The buffer holds far more than a record, so it is never full here.
      // It moves its bytes before it learns that the input has ended.
      const char* const before = buffer_.begin();
      const bool more = buffer_.refill();
      moveCells(buffer_.begin() - before);
      if (!more) {
        finishAtEnd(scanned);
        break;
      }
    }

    record.line = line_;
    if (tooLong) {
      // Reported now, at the limit; the rest is read past on the next call.
      buffer_.consume(scanned);
      skipping_ = true;
      record.cells = {};
      record.text = {};
      record.problem = "longer than 65536 bytes";
      return true;
    }
    const char* const start = buffer_.begin();
    buffer_.consume(scanned);
    line_ += lineEnds_;
    const std::string_view problem = tooManyCells_ ? "more than 256 cells"
                                     : unclosed_   ? "a quoted cell is not closed"
                                                   : std::string_view{};
    if (problem.empty() && cellCount_ == 1 && trimmed(cells_.front()).empty()) continue;
    record.cells = std::span(cells_.data(), cellCount_);
    record.text = std::string_view(start, textEnd_);
    record.problem = problem;
    return true;
  }
}

void CsvReader::restart(const RecordChunk& chunk) {
  buffer_.reset();
  line_ = chunk.firstLine;
  started_ = true;  // a byte order mark is one only before the header
  swallowLf_ = chunk.afterCr;
  skipping_ = false;
}

bool CsvReader::takeChunk(RecordChunk& chunk, std::size_t target) {
  chunk.bytes.clear();
  if (skipping_) skipRest();
  chunk.firstLine = line_;
  chunk.afterCr = swallowLf_;
  std::size_t done = 0;  // whole records at the front of the buffer, not yet in the chunk
  const auto take = [&] {
    chunk.bytes.append(buffer_.begin(), done);
    buffer_.consume(done);
    done = 0;
  };
  for (;;) {
    if (chunk.bytes.size() + done >= target) break;
    if (done == buffer_.size()) {
      take();
      if (!chunk.bytes.empty() && buffer_.source().wouldWait()) break;
      if (!haveBytes()) break;
    }
    if (swallowLf_) {
      swallowLf_ = false;
      if (buffer_.begin()[done] == '\n') {
        ++done;
        continue;
      }
    }
    // The record's end, found by the same scan as next() reads it with.
    state_ = State::CellStart;
    lineEnds_ = 0;
    std::size_t scanned = done;
    bool ended = false;
    for (;;) {
      const char* p = buffer_.begin() + scanned;
      const char* const limit = buffer_.begin() + std::min(buffer_.size(), done + maxRecordBytes + 1);
      ended = scan<false>(p, limit);
      scanned = static_cast<std::size_t>(p - buffer_.begin());
      if (ended || scanned - done > maxRecordBytes) break;
      // The record goes on past what is at hand; it is scanned again if it
      // is left for the next chunk.
      scanned -= done;
      take();
      if (!chunk.bytes.empty() && buffer_.source().wouldWait()) return true;
      if (!buffer_.refill()) {
        // The last record, without a line end.
        done = scanned;
        take();
        return true;
      }
    }
    if (!ended) {
      if (chunk.bytes.size() + done > 0) break;  // it comes alone, next
      done = scanned;
      take();
      skipping_ = true;
      return true;
    }
    done = scanned;
    line_ += lineEnds_;
  }
  take();
  return !chunk.bytes.empty();
}

}  // namespace cli
