/*
 * Refills a fixed buffer, first sliding unread bytes to the front, so pointers into it can go
 * stale even when refill returns false.
 */
#include "cli/batch/chunk_buffer.hpp"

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

}  // namespace cli
