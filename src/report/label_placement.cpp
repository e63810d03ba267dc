/*
 * Estimates how much room text takes and finds free places for it. A candidate spot becomes a box
 * through textWidth and textBox, is tested against the canvas and the boxes and lines recorded so
 * far, and is recorded in turn when it is taken. Nothing recorded is ever moved or removed, so
 * earlier calls win and whatever a label must avoid has to be added before it is placed.
 */
#include "report/label_placement.hpp"

#include <algorithm>
#include <array>
#include <cstdint>

namespace report {
namespace {

// DejaVu Sans advance widths of the printable ASCII characters, space to
// tilde, in thousandths of an em; then the same for the bold face.
constexpr std::array<std::uint16_t, 95> bookWidths = {
    318, 401, 460, 838, 636, 950, 780, 275, 390, 390, 500, 838, 318, 361,  318, 337, 636, 636, 636,
    636, 636, 636, 636, 636, 636, 636, 337, 337, 838, 838, 838, 531, 1000, 684, 686, 698, 770, 632,
    575, 775, 752, 295, 295, 656, 557, 863, 748, 787, 603, 787, 695, 635,  611, 732, 684, 989, 685,
    611, 685, 390, 337, 390, 838, 500, 500, 613, 635, 550, 635, 615, 352,  635, 634, 278, 278, 579,
    278, 974, 634, 612, 635, 635, 411, 521, 392, 634, 592, 818, 592, 592,  525, 636, 337, 636, 838};
constexpr std::array<std::uint16_t, 95> boldWidths = {
    348, 456,  521, 838, 696, 1002, 872, 306, 457, 457, 523, 838, 380, 415,  380, 365, 696, 696,  696,
    696, 696,  696, 696, 696, 696,  696, 400, 400, 838, 838, 838, 580, 1000, 774, 762, 734, 830,  683,
    683, 821,  837, 372, 372, 775,  637, 995, 837, 850, 733, 850, 770, 720,  682, 812, 774, 1103, 771,
    724, 725,  457, 365, 457, 838,  500, 500, 675, 716, 593, 716, 678, 435,  716, 712, 343, 343,  665,
    343, 1042, 712, 687, 716, 716,  493, 595, 478, 712, 652, 924, 645, 652,  582, 712, 365, 712,  838};

// Above the baseline: the accented capitals; below it: the descenders.
constexpr double ascentEm = 0.95;
constexpr double descentEm = 0.25;
// Room kept around every label.
constexpr double padding = 1.5;

// Strict comparisons: boxes that only share an edge do not overlap.
bool overlaps(const TextBox& a, const TextBox& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Whether a segment comes within `grow` of a box.
bool crosses(double x1, double y1, double x2, double y2, double grow, const TextBox& box) {
  const TextBox b{box.left - grow, box.top - grow, box.right + grow, box.bottom + grow};
  // Liang-Barsky: clip the segment's parameter range to the box.
  double t0 = 0;
  // t0 and t1 bound the part of the segment, from 0 at its start to 1 at its end, still inside the
  // box. From (0, 0) to (10, 0) across a box spanning 4 to 6 they become 0.4 and 0.6.
  double t1 = 1;
  const double dx = x2 - x1;
  const double dy = y2 - y1;
  // For each side, p is how fast the segment heads outwards through it and q how far inside it the
  // start lies.
  const std::array<std::pair<double, double>, 4> edges = {{
      {-dx, x1 - b.left},
      {dx, b.right - x1},
      {-dy, y1 - b.top},
      {dy, b.bottom - y1},
  }};
  for (const auto& [p, q] : edges) {
    // Parallel to this side, so there is nothing to divide by: the segment is either wholly
    // outside it or not limited by it. A segment of no length thus becomes a test of a single
    // point.
    if (p == 0) {
      if (q < 0) return false;
      continue;
    }
    const double t = q / p;
    // Heading inwards the crossing is an entry and raises t0; heading outwards it is an exit and
    // lowers t1. Once the entry lies after the exit the box is missed, while a mere touch still
    // counts as crossing.
    if (p < 0) {
      t0 = std::max(t0, t);
    } else {
      t1 = std::min(t1, t);
    }
    if (t0 > t1) return false;
  }
  return true;
}

}  // namespace

std::string_view anchorName(TextAnchor anchor) {
  switch (anchor) {
    case TextAnchor::Start: break;
    case TextAnchor::Middle: return "middle";
    case TextAnchor::End: return "end";
  }
  // Start ends up here, as would a value outside the enumeration.
  return "start";
}

double textWidth(std::string_view text, double fontSize, bool bold) {
  const std::array<std::uint16_t, 95>& widths = bold ? boldWidths : bookWidths;
  double thousandths = 0;
  // Goes by bytes, not characters: a two-byte letter adds 1000 for its first byte and nothing for
  // its second, which makes 12 pixels at size 12.
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte >= 0x20 && byte < 0x7f) {
      thousandths += widths[byte - 0x20];
    } else if (byte >= 0xc0 || byte < 0x20 || byte == 0x7f) {
      // The first byte of a character beyond ASCII; its continuation bytes add nothing.
      thousandths += 1000;
    }
  }
  return thousandths * fontSize / 1000;
}

TextBox textBox(double x, double y, TextAnchor anchor, std::string_view text, double fontSize, bool bold) {
  const double width = textWidth(text, fontSize, bold);
  // A text 30 wide at x = 100 spans 100 to 130, 85 to 115 or 70 to 100, by its anchor.
  const double left = anchor == TextAnchor::Start    ? x
                      : anchor == TextAnchor::Middle ? x - width / 2
                                                     : x - width;
  return {left, y - ascentEm * fontSize, left + width, y + descentEm * fontSize};
}

std::vector<LabelSpot> spotsAround(double x, double y, double gap, double fontSize) {
  // The baseline sits a third of the size below the middle of the capitals.
  const double middle = y + fontSize * 0.36;
  // The gap is measured to the text's box, not its baseline. For y = 100, a gap of 9 and size 12,
  // the baselines are 88 above and 120.4 below.
  const double above = y - gap - descentEm * fontSize;
  const double below = y + gap + ascentEm * fontSize;
  // The order is the order of preference, since place takes the first free spot.
  return {{x + gap, middle, TextAnchor::Start}, {x - gap, middle, TextAnchor::End},
          {x, above, TextAnchor::Middle},       {x, below, TextAnchor::Middle},
          {x + gap, above, TextAnchor::Start},  {x - gap, above, TextAnchor::End},
          {x + gap, below, TextAnchor::Start},  {x - gap, below, TextAnchor::End}};
}

LabelPlacer::LabelPlacer(TextBox canvas) : canvas_(canvas) {}

void LabelPlacer::addLine(double x1, double y1, double x2, double y2, double width) {
  lines_.push_back({x1, y1, x2, y2, width / 2});
}

void LabelPlacer::addBox(const TextBox& box) { boxes_.push_back(box); }

bool LabelPlacer::isFree(const TextBox& box) const {
  // Tested without the padding, so a label may reach right up to the canvas edge.
  if (box.left < canvas_.left || box.top < canvas_.top || box.right > canvas_.right ||
      box.bottom > canvas_.bottom)
    return false;
  // Only the new box is padded, so neighbours stay 1.5 apart, not twice that.
  const TextBox padded{box.left - padding, box.top - padding, box.right + padding, box.bottom + padding};
  for (const TextBox& other : boxes_) {
    if (overlaps(padded, other)) return false;
  }
  return std::none_of(lines_.begin(), lines_.end(),
                      [&](const Segment& s) { return crosses(s.x1, s.y1, s.x2, s.y2, s.halfWidth, padded); });
}

bool LabelPlacer::lineIsFree(double x1, double y1, double x2, double y2) const {
  // Looks at the boxes alone, which include marks and headings as well as labels; crossing another
  // line is allowed.
  return std::none_of(boxes_.begin(), boxes_.end(),
                      [&](const TextBox& box) { return crosses(x1, y1, x2, y2, padding, box); });
}

std::optional<LabelSpot> LabelPlacer::place(std::string_view text, double fontSize,
                                            std::span<const LabelSpot> spots, bool bold) {
  for (const LabelSpot& spot : spots) {
    const TextBox box = textBox(spot.x, spot.y, spot.anchor, text, fontSize, bold);
    if (!isFree(box)) continue;
    // Stored unpadded, as isFree adds the padding to the next candidate. When no spot is free
    // nothing is stored, and the caller may try others.
    boxes_.push_back(box);
    return spot;
  }
  return std::nullopt;
}

}  // namespace report
