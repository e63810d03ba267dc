/*
 * Collects cameras one at a time and prints them as one HTML page: a heading, a table with a row
 * for every camera, then sections for as many cameras as the limit allows. add() renders a section
 * as soon as its camera arrives and keeps the table's texts in rows_, so write() needs no camera
 * again. Add every camera before calling write(), because the table and its links come ahead of
 * the sections. The two section lists and rows_ must stay in step: write() works out which rows
 * have a page from the sizes of the lists alone.
 */
#include "report/site_report_html.hpp"

#include <array>
#include <string_view>

#include "report/markup_text.hpp"

namespace report {
namespace {

// Print first: A4, one camera a page, colours kept on paper. The summary
// table repeats its heading on every page it runs to.
constexpr std::string_view styleSheet = R"(@page { size: A4; margin: 10mm 12mm; }
* { box-sizing: border-box; }
html { -webkit-print-color-adjust: exact; print-color-adjust: exact; }
body { font-family: "DejaVu Sans", "Liberation Sans", Arial, sans-serif; font-size: 9pt; line-height: 1.3;
  color: #222222; background: #ffffff; max-width: 186mm; margin: 0 auto; }
h1 { font-size: 17pt; margin: 0 0 2mm; }
h2 { font-size: 15pt; margin: 0 0 1.5mm; }
p.summary { font-size: 12pt; font-weight: bold; margin: 0 0 3mm; }
p.reason { font-size: 10pt; margin: 0 0 2mm; }
p.note { color: #555555; }
dl.details { display: grid; grid-template-columns: max-content auto; gap: 0.5mm 4mm; margin: 0 0 4mm; }
dl.details dt { font-weight: bold; }
dl.details dd { margin: 0; }
table { border-collapse: collapse; width: 100%; }
caption { text-align: left; font-weight: bold; padding: 0 0 0.5mm; }
th, td { text-align: left; vertical-align: top; padding: 0.6mm 1.5mm; border-bottom: 0.25mm solid #d0d4da; }
thead th { background: #eef1f5; border-bottom: 0.5mm solid #8a93a0; }
thead { display: table-header-group; }
tr { break-inside: avoid; page-break-inside: avoid; }
td.figure { text-align: right; white-space: nowrap; }
.verdict { display: inline-block; font-weight: bold; padding: 0.2mm 2mm; border-radius: 1mm; color: #ffffff; }
.verdict.pass { background: #2e7d32; }
.verdict.fail { background: #c62828; }
.verdict.error { background: #a15c00; }
tr.fail td, tr.error td { background: #fdf0ef; }
section.camera { break-before: page; page-break-before: always; break-inside: avoid; page-break-inside: avoid; }
section.camera h2 .verdict { font-size: 12pt; margin-left: 3mm; vertical-align: 0.5mm; }
div.headline { display: flex; gap: 1.5mm; margin: 0 0 2.5mm; }
div.headline div { flex: 1; border: 0.25mm solid #d0d4da; border-radius: 1mm; padding: 0.8mm 1.5mm; }
div.headline span { display: block; font-size: 7.5pt; color: #555555; }
div.headline b { font-size: 10pt; white-space: nowrap; }
div.facts { display: flex; align-items: flex-start; gap: 5mm; margin: 0 0 1mm; font-size: 7pt; line-height: 1.1; }
div.facts th, div.facts td { padding: 0.3mm 1mm; }
div.facts table { flex: 1; }
div.facts th { width: 48%; font-weight: normal; color: #444444; }
figure { margin: 0 0 1mm; break-inside: avoid; }
figcaption { font-weight: bold; font-size: 8pt; margin: 0 0 0.3mm; }
figure svg { display: block; width: 100%; height: auto; border: 0.25mm solid #d0d4da; }
table.sites { font-size: 7.5pt; }
table.sites th, table.sites td { padding: 0.5mm 1mm; }
table.sites td.lens { white-space: nowrap; }
table.sites td:last-child { min-width: 30mm; }
div.assumptions { border: 0.35mm solid #8a93a0; border-radius: 1mm; padding: 1.5mm 2.5mm; margin: 0 0 4mm;
  background: #f7f9fb; break-inside: avoid; }
div.assumptions h3 { font-size: 10pt; margin: 0 0 1mm; }
div.assumptions dl { display: grid; grid-template-columns: max-content auto; gap: 0.4mm 4mm; margin: 0; }
div.assumptions dt { font-weight: bold; }
div.assumptions dd { margin: 0; }
@media screen {
  body { padding: 8mm 4mm; }
  section.camera { margin-top: 10mm; padding-top: 6mm; border-top: 0.5mm solid #8a93a0; }
}
)";

// The class name serves both the badge and the table row, so it must match the selectors in
// styleSheet.
struct VerdictText {
  std::string_view word;
  std::string_view cssClass;
};

// Indexed by the numeric value of Verdict, so the entries must stand in the order of its
// enumerators.
constexpr std::array<VerdictText, 3> verdictTexts = {{
    {"PASS", "pass"},
    {"FAIL", "fail"},
    {"ERROR", "error"},
}};

// A value beyond the table makes at() throw std::out_of_range instead of reading past the end.
const VerdictText& textOf(Verdict verdict) { return verdictTexts.at(static_cast<std::size_t>(verdict)); }

std::string badge(Verdict verdict) {
  const VerdictText& text = textOf(verdict);
  std::string html;
  append(html, "<span class=\"verdict ", text.cssClass, "\">", text.word, "</span>");
  return html;
}

// The section's id and the table's link both come from here, so they agree. Numbers follow the
// order of add(), so two cameras with the same id text still get different anchors.
std::string sectionId(std::size_t number) { return "camera-" + std::to_string(number); }

// The SVG document as an element of the page: its XML declaration, which
// HTML does not read, goes.
std::string_view svgElement(std::string_view svg) {
  if (svg.substr(0, 5) == "<?xml") {
    // The cut includes the closing mark: with the mark at offset 36, the first 38 bytes go. If the
    // declaration never closes, nothing is left and appendView() omits the figure.
    const std::size_t end = svg.find("?>");
    svg.remove_prefix(end == std::string_view::npos ? svg.size() : end + 2);
  }
  while (!svg.empty() && (svg.front() == '\n' || svg.front() == '\r' || svg.front() == ' '))
    svg.remove_prefix(1);
  // This is a view into the caller's text, which must outlive it.
  return svg;
}

void appendItemRow(std::string& html, std::string_view name, std::string_view value) {
  append(html, "<tr><th scope=\"row\">", escapedMarkup(name), "</th><td>", escapedMarkup(value),
         "</td></tr>\n");
}

// The caption goes in unescaped, so it must be ready as markup; appendItemRow() escapes the names
// and values. An empty list leaves out the caption too.
void appendItemTable(std::string& html, std::string_view caption, const std::vector<ReportItem>& items) {
  if (items.empty()) return;
  append(html, "<table><caption>", caption, "</caption><tbody>\n");
  for (const ReportItem& item : items) appendItemRow(html, item.name, item.value);
  html += "</tbody></table>\n";
}

// The figures the verdict rests on, in a row across the page.
void appendHeadline(std::string& html, const ReportCamera& camera) {
  html += "<div class=\"headline\">\n";
  // The temporary list lives until the loop ends, so the reference to its items stays valid. The
  // names are fixed text and need no escaping, unlike the values.
  for (const ReportItem& item :
       {ReportItem{"Level reached", camera.levelReached}, ReportItem{"Level asked", camera.levelAsked},
        ReportItem{"Density", camera.density}, ReportItem{"Margin", camera.margin},
        ReportItem{"Slant distance", camera.slantDistance}, ReportItem{"Blind zone", camera.blindZone}}) {
    append(html, "<div><span>", item.name, "</span><b>", escapedMarkup(item.value), "</b></div>\n");
  }
  html += "</div>\n";
}

// The SVG goes in unescaped, since it has to become elements of the page.
void appendView(std::string& html, std::string_view caption, std::string_view svg) {
  const std::string_view element = svgElement(svg);
  if (element.empty()) return;
  append(html, "<figure><figcaption>", caption, "</figcaption>\n", element);
  if (element.back() != '\n') html += '\n';
  html += "</figure>\n";
}

std::string section(const ReportCamera& camera, std::size_t number) {
  std::string html;
  append(html, "<section class=\"camera\" id=\"", sectionId(number), "\">\n<h2>", escapedMarkup(camera.id),
         badge(camera.verdict), "</h2>\n");
  if (!camera.reason.empty()) append(html, "<p class=\"reason\">", escapedMarkup(camera.reason), "</p>\n");
  if (!camera.fix.empty())
    append(html, "<p class=\"reason\"><b>Fix:</b> ", escapedMarkup(camera.fix), "</p>\n");
  // A camera in error gets no headline, though its reason, tables and views still appear when they
  // are not empty.
  if (camera.verdict != Verdict::Error) appendHeadline(html, camera);
  html += "<div class=\"facts\">\n";
  appendItemTable(html, "Figures", camera.figures);
  appendItemTable(html, "Inputs", camera.inputs);
  html += "</div>\n";
  appendView(html, "Side view", camera.sideViewSvg);
  appendView(html, "Top view", camera.topViewSvg);
  html += "</section>\n";
  return html;
}

void appendFigureCell(std::string& html, std::string_view text) {
  append(html, "<td class=\"figure\">", escapedMarkup(text), "</td>");
}

}  // namespace

// With a limit of 0, add() stores rows but no sections, and write() stars each row.
SiteReportWriter::SiteReportWriter(std::size_t maxSections) : maxSections_(maxSections) {}

// With maxSections_ at 2 and cameras arriving as pass, pass, fail, fail, fail, the first two take
// both pages. The third then displaces the second, the fourth displaces the first, and the fifth
// gets a row but no page, which leaves camera-3 and camera-4.
void SiteReportWriter::add(const ReportCamera& camera) {
  const std::size_t number = rows_.size() + 1;
  const auto named = [](const std::string& name, const std::string& text) {
    return name.empty() ? text : name;
  };
  // The table prefers a level's name and falls back on its level text when the name is empty. The
  // reason is kept for errors alone, since no other row prints it.
  rows_.push_back(Row{camera.id, camera.verdict, named(camera.levelReachedName, camera.levelReached),
                      named(camera.levelAskedName, camera.levelAsked), camera.margin, camera.shown,
                      camera.lens, camera.tilt, camera.fix,
                      camera.verdict == Verdict::Error ? camera.reason : std::string(), number});
  // The row is already stored, so in the passing branch rows_.size() - notPassingCount_ - 1 is the
  // number of passing cameras before this one. With 5 rows, 2 of them not passing, that is 2, and
  // this camera can have a page only if both earlier ones have theirs.
  if (camera.verdict != Verdict::Pass) {
    ++notPassingCount_;
    // The count rises before this return because the passing branch subtracts it, page or no page.
    if (notPassingSections_.size() >= maxSections_) return;
    // The total was within the limit before this push, so it is at most one over afterwards and
    // one removal restores it. passingSections_ cannot be empty at that point, as the other list
    // alone fits the limit.
    notPassingSections_.push_back(section(camera, number));
    // A camera that fails is worth its page more than one that passes.
    if (notPassingSections_.size() + passingSections_.size() > maxSections_) passingSections_.pop_back();
  } else if (notPassingSections_.size() + passingSections_.size() < maxSections_ &&
             passingSections_.size() == rows_.size() - notPassingCount_ - 1) {
    // Only while every passing camera so far has its page: the pages kept
    // are those of the first ones.
    passingSections_.push_back(section(camera, number));
  }
}

void SiteReportWriter::write(std::ostream& out, const SiteReportHeading& heading) const {
  const std::string title = escapedMarkup(heading.title);
  // Markup that reads as HTML and as XML alike, so that either parser can check it.
  std::string html = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\"/>\n";
  append(html, "<title>", title, "</title>\n<style>\n", styleSheet, "</style>\n</head>\n<body>\n");
  append(html, "<h1>", title, "</h1>\n<p class=\"summary\">", escapedMarkup(heading.summary), "</p>\n");
  if (!heading.details.empty()) {
    html += "<dl class=\"details\">\n";
    for (const ReportItem& item : heading.details)
      append(html, "<dt>", escapedMarkup(item.name), "</dt><dd>", escapedMarkup(item.value), "</dd>\n");
    html += "</dl>\n";
  }

  if (!heading.assumptions.empty()) {
    html += "<div class=\"assumptions\"><h3>Basis of the verdicts</h3>\n<dl>\n";
    for (const ReportItem& item : heading.assumptions)
      append(html, "<dt>", escapedMarkup(item.name), "</dt><dd>", escapedMarkup(item.value), "</dd>\n");
    html += "</dl></div>\n";
  }
  // The opening is inserted unescaped, so it must be finished markup, such as siteOpening()
  // returns.
  html += heading.opening;

  html += "<table class=\"sites\">\n<thead><tr><th>Camera</th>";
  for (const std::string& column : heading.shownColumns) append(html, "<th>", escapedMarkup(column), "</th>");
  html +=
      "<th>Lens</th><th>Tilt</th><th>Asked</th><th>Reached</th><th>Margin</th>"
      "<th>Verdict</th><th>Fix</th></tr></thead>\n<tbody>\n";
  const std::size_t columns = heading.shownColumns.size();
  std::size_t withoutPage = 0;
  // Prints one group of rows and links the first ones, as many as there are pages. This relies on
  // add() keeping the sections of the first cameras in each group, so that the n-th section
  // belongs to the n-th row.
  const auto appendRows = [&](bool passing, std::size_t pages) {
    std::size_t seen = 0;
    for (const Row& row : rows_) {
      if ((row.verdict == Verdict::Pass) != passing) continue;
      // Rows of the other group were skipped above and do not raise the count. With 3 pages, the
      // rows seen as 0, 1 and 2 get links and the fourth gets a star.
      const bool hasPage = seen++ < pages;
      append(html, "<tr class=\"", textOf(row.verdict).cssClass, "\"><td>");
      if (hasPage) {
        append(html, "<a href=\"#", sectionId(row.number), "\">", escapedMarkup(row.id), "</a>");
      } else {
        append(html, escapedMarkup(row.id), " *");
        ++withoutPage;
      }
      html += "</td>";
      // Missing values become empty cells and surplus ones are left out, so the columns that
      // follow stay under their headings.
      for (std::size_t i = 0; i < columns; ++i)
        append(html, "<td>", i < row.shown.size() ? escapedMarkup(row.shown[i]) : std::string(), "</td>");
      // The reason spans lens, tilt, asked, reached and margin. With the badge and an empty fix
      // cell that makes 5 + 1 + 1, the 7 fixed columns after the shown ones.
      if (row.verdict == Verdict::Error) {
        append(html, "<td colspan=\"5\">", escapedMarkup(row.reason), "</td><td>", badge(row.verdict),
               "</td><td></td></tr>\n");
        continue;
      }
      append(html, "<td class=\"lens\">", escapedMarkup(row.lens), "</td>");
      appendFigureCell(html, row.tilt);
      append(html, "<td>", escapedMarkup(row.levelAsked), "</td><td>", escapedMarkup(row.levelReached),
             "</td>");
      appendFigureCell(html, row.margin);
      append(html, "<td>", badge(row.verdict), "</td><td>", escapedMarkup(row.fix), "</td></tr>\n");
    }
  };
  appendRows(false, notPassingSections_.size());
  appendRows(true, passingSections_.size());
  html += "</tbody>\n</table>\n";
  // The count covers both groups, so it is complete only after both calls.
  if (withoutPage > 0) {
    append(html, "<p class=\"note\">* No page of its own: this report gives a page to at most ",
           std::to_string(maxSections_), " cameras, those that do not pass first.</p>\n");
  }
  out.write(html.data(), static_cast<std::streamsize>(html.size()));

  // Sections come out in the table's order of groups, and by arrival within each.
  for (const std::vector<std::string>* sections : {&notPassingSections_, &passingSections_}) {
    for (const std::string& text : *sections)
      out.write(text.data(), static_cast<std::streamsize>(text.size()));
  }
  const std::string_view end = "</body>\n</html>\n";
  out.write(end.data(), static_cast<std::streamsize>(end.size()));
}

// For callers that hold all cameras at once; it keeps the required order, every add() before
// write().
void writeSiteReport(std::ostream& out, const SiteReportHeading& heading,
                     const std::vector<ReportCamera>& cameras, std::size_t maxSections) {
  SiteReportWriter writer(maxSections);
  for (const ReportCamera& camera : cameras) writer.add(camera);
  writer.write(out, heading);
}

}  // namespace report
