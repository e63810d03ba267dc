/*
 * Compares escapedMarkup's whole output for markup characters, valid and broken UTF-8, and control
 * bytes.
 */
#include "report/markup_text.hpp"

#include <gtest/gtest.h>

namespace {

TEST(EscapedMarkup, WritesWellFormedUtf8WhateverTheBytes) {
  // Each stray byte becomes its own U+FFFD, so the cut sequence gives two; ESC is dropped, the tab
  // kept.
  const struct {
    const char* bytes;
    const char* markup;
  } cases[] = {
      {"a<b & \"c\" 'd'>", "a&lt;b &amp; &quot;c&quot; &#39;d&#39;&gt;"},
      {"caf\xC3\xA9", "caf\xC3\xA9"},
      {"bad\xFF\xFEutf", "bad\xEF\xBF\xBD\xEF\xBF\xBDutf"},
      {"cut \xE2\x82", "cut \xEF\xBF\xBD\xEF\xBF\xBD"},
      {"esc\x1B[2J\ttab", "esc[2J\ttab"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    EXPECT_EQ(report::escapedMarkup(c.bytes), c.markup);
  }
}

}  // namespace
