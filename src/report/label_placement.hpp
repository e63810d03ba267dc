#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace report {

enum class TextAnchor { Start, Middle, End };

// "start", "middle" or "end", as SVG's text-anchor says it.
std::string_view anchorName(TextAnchor anchor);

struct TextBox {
  double left;
  double top;
  double right;
  double bottom;
};

// How wide a line of UTF-8 text is set in DejaVu Sans at a font size in
// pixels, as browsers and librsvg lay it out; a little wider where in
// doubt (a character the table does not hold counts as a full em), so that
// a label placed by it is never closer to anything than it looks.
double textWidth(std::string_view text, double fontSize, bool bold = false);

// The box a line of text covers, from its baseline point and anchor: the
// tallest glyphs above, the descenders below.
TextBox textBox(double x, double y, TextAnchor anchor, std::string_view text, double fontSize,
                bool bold = false);

// Where a label may go: its baseline point and anchor.
struct LabelSpot {
  double x;
  double y;
  TextAnchor anchor;
};

// The eight spots around a point, `gap` clear of it, beside first (right,
// then left), then above and below, then the corners.
std::vector<LabelSpot> spotsAround(double x, double y, double gap, double fontSize);

// Places the labels of a picture so that none covers another, a line drawn
// or a box kept clear, nor leaves the canvas: each label takes the first of
// its spots that is free.
class LabelPlacer {
 public:
  explicit LabelPlacer(TextBox canvas);

  // A stroked line, `width` wide.
  void addLine(double x1, double y1, double x2, double y2, double width = 1);
  // Something drawn that no label may cover: a mark, a swatch, a title.
  void addBox(const TextBox& box);

  // Whether a line would cross no label placed so far.
  bool lineIsFree(double x1, double y1, double x2, double y2) const;
  // The first spot where the text is free; it is taken. Empty: none is.
  std::optional<LabelSpot> place(std::string_view text, double fontSize, std::span<const LabelSpot> spots,
                                 bool bold = false);

 private:
  struct Segment {
    double x1;
    double y1;
    double x2;
    double y2;
    double halfWidth;
  };

  // Whether the box stays on the canvas and covers no line, box or label.
  bool isFree(const TextBox& box) const;

  TextBox canvas_;
  std::vector<Segment> lines_;
  std::vector<TextBox> boxes_;
};

}  // namespace report
