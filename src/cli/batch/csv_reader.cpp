#include "cli/batch/csv_reader.hpp"

#include <string.h>

#include <algorithm>
#include <cstring>
#include <functional>

#include "cases/value_reading.hpp"
#include "cli/case/case_names.hpp"

namespace cli {

namespace {

constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";

// The separator of a header (the first line that is not blank): a
// semicolon when it has semicolons and no comma outside quotes; 0 while the
// bytes stop short of its line end and more may come.
char headerSeparator(std::string_view bytes, bool more) {
  bool quoted = false;
  bool semicolon = false;
  bool blank = true;
  for (const char c : bytes) {
    if (c == '"') quoted = !quoted;
    if (quoted) continue;
    if (c == ',') return ',';
    if ((c == '\n' || c == '\r') && !blank) return semicolon ? ';' : ',';
    semicolon = semicolon || c == ';';
    blank = blank && (c == ' ' || c == '\t' || c == '\n' || c == '\r');
  }
  if (more) return 0;
  return semicolon ? ';' : ',';
}

}  // namespace

std::size_t CsvScanner::wholeRecords(const char* begin, const char* end, long& lines) const {
  // Up to the first quote or CR, every line end ends a record.
  const auto size = [](const char* from, const char* to) { return static_cast<std::size_t>(to - from); };
  if (const void* quote = std::memchr(begin, '"', size(begin, end))) end = static_cast<const char*>(quote);
  if (const void* cr = std::memchr(begin, '\r', size(begin, end))) end = static_cast<const char*>(cr);
  const void* last = ::memrchr(begin, '\n', size(begin, end));
  if (last == nullptr) return 0;
  end = static_cast<const char*>(last) + 1;
  lines = static_cast<long>(countLineFeeds(begin, end));
  return size(begin, end);
}

// The cells of a record as the scan passes them, kept in the reader.
class CsvReader::Keeper {
 public:
  explicit Keeper(CsvReader& reader) : reader_(reader), base_(reader.buffer_.begin()) {}

  void plainStart(const char* at) { reader_.cellBegin_ = offset(at); }
  void plainEnd(const char* at) {
    reader_.addCell(std::string_view(base_ + reader_.cellBegin_, offset(at) - reader_.cellBegin_));
  }
  void quotedStart() { reader_.cellBegin_ = reader_.scratch_.size(); }
  void quoted(const char* from, const char* to) { reader_.scratch_.append(from, to); }
  void quotedEnd() { reader_.addCell(std::string_view(reader_.scratch_).substr(reader_.cellBegin_)); }
  void recordEnd(const char* at) { reader_.textEnd_ = offset(at); }

 private:
  std::size_t offset(const char* at) const { return static_cast<std::size_t>(at - base_); }

  CsvReader& reader_;
  const char* base_;
};

CsvReader::CsvReader(ByteSource& source, std::size_t bufferBytes) : buffer_(source, bufferBytes) {
  scratch_.reserve(CsvScanner::window);
}

void CsvReader::startRecord() {
  scratch_.clear();
  cellCount_ = 0;
  // cellBegin_ and textEnd_ are set before they are looked at.
  scanner_.startRecord();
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

void CsvReader::finishAtEnd(std::size_t at) {
  // The last record, without a line end.
  const char* const base = buffer_.begin();
  switch (scanner_.state()) {
    case CsvScanner::State::CellStart:  // after a separator: an empty cell
      cellBegin_ = at;
      [[fallthrough]];
    case CsvScanner::State::Plain: addCell(std::string_view(base + cellBegin_, at - cellBegin_)); break;
    case CsvScanner::State::Quoted: unclosed_ = true; [[fallthrough]];
    case CsvScanner::State::QuoteInQuoted:
    case CsvScanner::State::AfterQuote: addCell(std::string_view(scratch_).substr(cellBegin_)); break;
  }
  textEnd_ = at;
}

void CsvReader::start() {
  started_ = true;
  while (buffer_.size() < byteOrderMark.size() && buffer_.refill()) {
  }
  if (std::string_view(buffer_.begin(), buffer_.size()).starts_with(byteOrderMark))
    buffer_.consume(byteOrderMark.size());
  const auto header = [this] {
    return std::string_view(buffer_.begin(), std::min(buffer_.size(), CsvScanner::window));
  };
  char separator = 0;
  while (separator == 0) {
    const bool more = header().size() < CsvScanner::window;
    separator = headerSeparator(header(), more);
    if (separator == 0 && !buffer_.refill()) separator = headerSeparator(header(), false);
  }
  scanner_.setSeparator(separator);
}

// Inlined: the loop of next(), which it stands apart from only to be read.
[[gnu::always_inline]] inline std::size_t CsvReader::readRecord(bool& tooLong) {
  startRecord();
  std::size_t scanned = 0;
  for (;;) {
    const char* p = buffer_.begin() + scanned;
    const char* const limit = buffer_.begin() + std::min(buffer_.size(), CsvScanner::window);
    Keeper keeper(*this);
    const bool ended = scanner_.scan(p, limit, keeper);
    scanned = static_cast<std::size_t>(p - buffer_.begin());
    if (ended) return scanned;
    if (scanned >= CsvScanner::window) {
      tooLong = true;
      return scanned;
    }
    // The buffer holds far more than a record, so it is never full here.
    // It moves its bytes before it learns that the input has ended.
    const char* const before = buffer_.begin();
    const bool more = buffer_.refill();
    moveCells(buffer_.begin() - before);
    if (!more) {
      finishAtEnd(scanned);
      return scanned;
    }
  }
}

bool CsvReader::next(CsvRecord& record) {
  if (!started_) start();
  for (;;) {
    if (at_.skipping) skipRecordRest(buffer_, scanner_, at_);
    if (!buffer_.haveBytes()) return false;
    if (at_.afterCr) {
      at_.afterCr = false;
      if (*buffer_.begin() == '\n') {
        buffer_.consume(1);
        continue;
      }
    }

    bool tooLong = false;
    const std::size_t scanned = readRecord(tooLong);
    record.line = at_.line;
    if (tooLong) {
      // Reported now, at the limit; the rest is read past on the next call.
      buffer_.consume(scanned);
      at_.skipping = true;
      record.cells = {};
      record.text = {};
      record.problem = "longer than 65536 bytes";
      return true;
    }
    const char* const start = buffer_.begin();
    buffer_.consume(scanned);
    at_.line += scanner_.lineEnds();
    at_.afterCr = scanner_.endedInCr();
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
  at_ = {chunk.firstLine, chunk.afterCr, false};
  started_ = true;  // a byte order mark is one only before the header
}

}  // namespace cli
