/*
 * Moves unread bytes to the front of the buffer and reads more behind them; false means the source
 * ended or no room is left.
 */
#include "cli/chunk_buffer.hpp"

#include <cstring>

namespace cli {

bool ChunkBuffer::refill() {
  if (ended_) return false;
  if (begin_ > 0) {
    std::memmove(bytes_.data(), bytes_.data() + begin_, end_ - begin_);
    end_ -= begin_;
    begin_ = 0;
  }
  if (end_ == bytes_.size()) return false;
  const std::size_t count = source_.read({bytes_.data() + end_, bytes_.size() - end_});
  if (count == 0) {
    ended_ = true;
    return false;
  }
  end_ += count;
  return true;
}

}  // namespace cli
