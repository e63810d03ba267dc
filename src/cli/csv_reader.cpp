#include "cli/csv_reader.hpp"

#include <cstring>

#include "cli/value_reading.hpp"

namespace cli {

namespace {

constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";

}  // namespace

CsvReader::CsvReader(ByteSource& source) : buffer_(source) {
  // The cells are views into scratch_, which never grows past a record.
  scratch_.reserve(maxRecordBytes + 1);
  bounds_.reserve(maxCells);
  cells_.reserve(maxCells);
}

CsvReader::Scan CsvReader::scan(std::size_t& consumed, long& lineEnds, std::string_view& problem) {
  scratch_.clear();
  bounds_.clear();
  const char* const start = buffer_.begin();
  const char* const stop = buffer_.end();
  const char* p = start;
  enum class State { CellStart, Unquoted, Quoted, QuoteSeen } state = State::CellStart;
  std::size_t cellBegin = 0;
  bool tooManyCells = false;
  lineEnds = 0;
  const auto endCell = [&] {
    if (bounds_.size() < maxCells) {
      bounds_.emplace_back(cellBegin, scratch_.size());
    } else {
      tooManyCells = true;
    }
    cellBegin = scratch_.size();
  };
  const auto finish = [&] {
    endCell();
    consumed = static_cast<std::size_t>(p - start);
    if (tooManyCells) problem = "more than 256 cells";
    return Scan::Complete;
  };

  while (p < stop) {
    if (static_cast<std::size_t>(p - start) >= maxRecordBytes) return Scan::TooLong;
    const char c = *p;
    if (state == State::Quoted) {
      if (c == '"') {
        state = State::QuoteSeen;
      } else {
        if (c == '\n') ++lineEnds;
        scratch_ += c;
      }
      ++p;
      continue;
    }
    if (state == State::QuoteSeen) {
      if (c == '"') {
        scratch_ += '"';
        state = State::Quoted;
        ++p;
        continue;
      }
      // Text after the closing quote is kept as it stands.
      state = State::Unquoted;
    }
    if (state == State::CellStart && c == '"') {
      state = State::Quoted;
      ++p;
      continue;
    }
    if (c == ',') {
      endCell();
      state = State::CellStart;
      ++p;
      continue;
    }
    if (c == '\n' || c == '\r') {
      if (c == '\r') {
        // CR LF is one line end; whether an LF follows may still be unread.
        if (p + 1 == stop && !buffer_.atEnd()) return Scan::NeedMore;
        if (p + 1 < stop && p[1] == '\n') ++p;
      }
      ++p;
      ++lineEnds;
      return finish();
    }
    scratch_ += c;
    state = State::Unquoted;
    ++p;
  }
  if (!buffer_.atEnd()) return Scan::NeedMore;
  if (p == start) return Scan::End;
  if (state == State::Quoted) problem = "a quoted cell is not closed";
  return finish();
}

long CsvReader::skipLine() {
  for (;;) {
    const void* lineEnd = std::memchr(buffer_.begin(), '\n', buffer_.size());
    if (lineEnd != nullptr) {
      buffer_.consume(static_cast<std::size_t>(static_cast<const char*>(lineEnd) - buffer_.begin()) + 1);
      return 1;
    }
    buffer_.consume(buffer_.size());
    if (!buffer_.refill()) return 0;
  }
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
    std::size_t consumed = 0;
    long lineEnds = 0;
    std::string_view problem;
    const Scan scanned = scan(consumed, lineEnds, problem);
    if (scanned == Scan::NeedMore) {
      // A full buffer cannot happen: a record is far shorter than it.
      if (!buffer_.refill() && !buffer_.atEnd()) return false;
      continue;
    }
    if (scanned == Scan::End) return false;
    record.line = line_;
    if (scanned == Scan::TooLong) {
      line_ += skipLine();
      record.cells = {};
      record.problem = "longer than 65536 bytes";
      return true;
    }
    buffer_.consume(consumed);
    line_ += lineEnds;
    cells_.clear();
    for (const auto& [begin, end] : bounds_) cells_.emplace_back(scratch_.data() + begin, end - begin);
    if (problem.empty() && cells_.size() == 1 && trimmed(cells_.front()).empty()) continue;
    record.cells = cells_;
    record.problem = problem;
    return true;
  }
}

}  // namespace cli
