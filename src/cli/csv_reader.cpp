#include "cli/csv_reader.hpp"

#include <cstring>

#include "cli/value_reading.hpp"

namespace cli {

namespace {

constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";

}  // namespace

CsvReader::CsvReader(ByteSource& source) : buffer_(source) {
  // Quoted cells are views into scratch_, which never grows past a record.
  scratch_.reserve(maxRecordBytes + 1);
  cells_.reserve(maxCells);
}

CsvReader::Scan CsvReader::scan(std::size_t& consumed, long& lineEnds, std::string_view& text,
                                std::string_view& problem) {
  scratch_.clear();
  cells_.clear();
  const char* const start = buffer_.begin();
  const char* const stop = buffer_.end();
  const bool atEnd = buffer_.atEnd();
  if (start == stop) return atEnd ? Scan::End : Scan::NeedMore;
  // A record is looked at no further than its longest.
  const bool capped = static_cast<std::size_t>(stop - start) > maxRecordBytes;
  const char* const end = capped ? start + maxRecordBytes : stop;
  // What to do when the scan reaches end in the middle of a record.
  const auto atScanEnd = [&] { return capped ? Scan::TooLong : Scan::NeedMore; };
  const auto isBreak = [](char c) { return c == ',' || c == '\n' || c == '\r'; };
  bool tooManyCells = false;
  const auto addCell = [&](std::string_view cell) {
    if (cells_.size() < maxCells) {
      cells_.push_back(cell);
    } else {
      tooManyCells = true;
    }
  };
  lineEnds = 0;

  const char* p = start;
  for (;;) {
    if (p < end && *p == '"') {
      // Quoted: commas and line ends are text, "" is one quote.
      ++p;
      const std::size_t from = scratch_.size();
      bool closed = false;
      while (p < end) {
        const char c = *p;
        if (c == '"') {
          if (p + 1 == end && !(atEnd && end == stop)) return atScanEnd();
          if (p + 1 < end && p[1] == '"') {
            scratch_ += '"';
            p += 2;
            continue;
          }
          ++p;
          closed = true;
          break;
        }
        if (c == '\n') ++lineEnds;
        scratch_ += c;
        ++p;
      }
      if (!closed) {
        if (p == end && !(atEnd && end == stop)) return atScanEnd();
        problem = "a quoted cell is not closed";
      }
      // Text after the closing quote is kept as it stands.
      while (p < end && !isBreak(*p)) scratch_ += *p++;
      addCell(std::string_view(scratch_.data() + from, scratch_.size() - from));
    } else {
      const char* const cell = p;
      while (p < end && !isBreak(*p)) ++p;
      addCell(std::string_view(cell, static_cast<std::size_t>(p - cell)));
    }

    if (p == end) {
      if (end != stop || !atEnd) return atScanEnd();
      text = std::string_view(start, static_cast<std::size_t>(p - start));
      break;  // the last record, without a line end
    }
    if (*p == ',') {
      ++p;
      continue;
    }
    text = std::string_view(start, static_cast<std::size_t>(p - start));
    // CR LF is one line end; whether an LF follows a CR may still be unread.
    if (*p == '\r') {
      if (p + 1 == end && !(atEnd && end == stop)) return atScanEnd();
      if (p + 1 < end && p[1] == '\n') ++p;
    }
    ++p;
    ++lineEnds;
    break;
  }
  consumed = static_cast<std::size_t>(p - start);
  if (tooManyCells) problem = "more than 256 cells";
  return Scan::Complete;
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
    std::string_view text;
    std::string_view problem;
    const Scan scanned = scan(consumed, lineEnds, text, problem);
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
      record.text = {};
      record.problem = "longer than 65536 bytes";
      return true;
    }
    buffer_.consume(consumed);
    line_ += lineEnds;
    if (problem.empty() && cells_.size() == 1 && trimmed(cells_.front()).empty()) continue;
    record.cells = cells_;
    record.text = text;
    record.problem = problem;
    return true;
  }
}

}  // namespace cli
