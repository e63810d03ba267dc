/*
 * Looks up formats in the constant table, with one variant returning nullptr and the other
 * throwing.
 */
#include "optics/image_format.hpp"

#include <stdexcept>

namespace optics {

const ImageFormat* findImageFormat(char formatKey) {
  for (const ImageFormat& format : imageFormats) {
    // Table keys are lower case; the offset turns 'b' into 'B'.
    if (formatKey == format.key || formatKey == format.key - 'a' + 'A') return &format;
  }
  return nullptr;
}

const ImageFormat& imageFormat(char formatKey) {
  if (const ImageFormat* format = findImageFormat(formatKey)) return *format;
  throw std::out_of_range("no image format for this key");
}

}  // namespace optics
