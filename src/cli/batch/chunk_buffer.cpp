#include "cli/batch/chunk_buffer.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace cli {

bool ChunkBuffer::refill() {
  if (ended_) return false;
  if (begin_ > 0) {
    std::memmove(bytes_.get(), bytes_.get() + begin_, end_ - begin_);
    end_ -= begin_;
    begin_ = 0;
  }
  if (end_ == capacity_) return false;
  const std::size_t count = source_.read({bytes_.get() + end_, capacity_ - end_});
  if (count == 0) {
    ended_ = true;
    return false;
  }
  end_ += count;
  return true;
}

std::size_t countLineFeeds(const char* begin, const char* end) {
  constexpr std::uint64_t eachByte = 0x0101010101010101;
  constexpr std::uint64_t lowBits = 0x7F * eachByte;
  constexpr std::uint64_t highBits = 0x80 * eachByte;
  std::size_t count = 0;
  const char* p = begin;
  for (; end - p >= 8; p += 8) {
    std::uint64_t word = 0;
    std::memcpy(&word, p, sizeof word);
    const std::uint64_t x = word ^ ('\n' * eachByte);  // an LF is a zero byte here
    // The high bit of each byte set where it is not zero; no carry crosses a byte.
    const std::uint64_t nonZero = ((x & lowBits) + lowBits) | x;
    // One bit a zero byte, summed into the top byte by the multiply.
    count += static_cast<std::size_t>((((~nonZero & highBits) >> 7) * eachByte) >> 56);
  }
  return count + static_cast<std::size_t>(std::count(p, end, '\n'));
}

}  // namespace cli
