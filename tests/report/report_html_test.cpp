#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "report/site_report_html.hpp"

using report::ReportCamera;
using report::SiteReportHeading;
using report::SiteReportWriter;
using report::Verdict;

namespace {

report::ReportCamera camera(const std::string& id, report::Verdict verdict) {
  report::ReportCamera c;
  c.id = id;
  c.verdict = verdict;
  c.levelReached = "recognise";
  c.levelAsked = "identify";
  c.density = "212.4 px/m";
  c.margin = "-15.1 %";
  c.slantDistance = "12.36 m";
  c.blindZone = "2.31 m";
  c.inputs = {{"height", "4"}};
  c.sideViewSvg = "<svg id=\"" + id + "-side\"></svg>\n";
  return c;
}

const report::SiteReportHeading heading{"Site", "summary line", {}};

std::string page(report::SiteReportWriter& writer) {
  std::ostringstream out;
  writer.write(out, heading);
  return out.str();
}

// All matches of the first group, in page order.
std::vector<std::string> found(const std::string& html, const std::string& pattern) {
  std::vector<std::string> result;
  const std::regex re(pattern);
  for (auto it = std::sregex_iterator(html.begin(), html.end(), re); it != std::sregex_iterator(); ++it)
    result.push_back((*it)[1]);
  return result;
}

std::vector<std::string> tableRows(const std::string& html) {
  return found(html, "<tr class=\"[a-z]+\"><td>(?:<a href=\"#camera-[0-9]+\">)?([^<]*)");
}

std::vector<std::string> sections(const std::string& html) {
  return found(html, "<section class=\"camera\" id=\"camera-[0-9]+\">\n<h2>([^<]*)");
}

using Names = std::vector<std::string>;

// Those that do not pass come first, fail and error alike in the order added,
// in the table and in the sections, each section named by its place in the input.
TEST(SiteReport, NotPassingFirstInTheOrderAdded) {
  report::SiteReportWriter writer;
  for (const auto& [id, verdict] : {std::pair{"p1", report::Verdict::Pass},
                                    {"f1", report::Verdict::Fail},
                                    {"e1", report::Verdict::Error},
                                    {"p2", report::Verdict::Pass},
                                    {"f2", report::Verdict::Fail}})
    writer.add(camera(id, verdict));
  const std::string html = page(writer);
  EXPECT_EQ(tableRows(html), (Names{"f1", "e1", "f2", "p1", "p2"}));
  EXPECT_EQ(sections(html), (Names{"f1", "e1", "f2", "p1", "p2"}));
  EXPECT_EQ(found(html, "<section class=\"camera\" id=\"camera-([0-9]+)\">"),
            (Names{"2", "3", "5", "1", "4"}));
  EXPECT_EQ(found(html, "<tr class=\"([a-z]+)\">"), (Names{"fail", "error", "fail", "pass", "pass"}));
  EXPECT_NE(html.find("<a href=\"#camera-2\">f1</a>"), std::string::npos);
  // The summary before any camera's page, the page closed after the last.
  EXPECT_LT(html.find("summary line"), html.find("<section"));
  EXPECT_EQ(html.substr(html.size() - 16), "</body>\n</html>\n");
}

// Over the cap, failing cameras keep their pages before passing ones, the
// first of each; the table still names every camera and marks those without.
TEST(SiteReport, CapKeepsTheFailingPagesFirst) {
  const struct {
    std::size_t cap;
    std::vector<std::pair<std::string, report::Verdict>> added;
    Names pages;
    Names rows;
  } cases[] = {
      {2,
       {{"p1", report::Verdict::Pass},
        {"p2", report::Verdict::Pass},
        {"f1", report::Verdict::Fail},
        {"p3", report::Verdict::Pass}},
       {"f1", "p1"},
       {"f1", "p1", "p2 *", "p3 *"}},
      {2,
       {{"f1", report::Verdict::Fail},
        {"e1", report::Verdict::Error},
        {"f2", report::Verdict::Fail},
        {"p1", report::Verdict::Pass}},
       {"f1", "e1"},
       {"f1", "e1", "f2 *", "p1 *"}},
      {3,
       {{"p1", report::Verdict::Pass}, {"f1", report::Verdict::Fail}, {"p2", report::Verdict::Pass}},
       {"f1", "p1", "p2"},
       {"f1", "p1", "p2"}},
      {0, {{"f1", report::Verdict::Fail}, {"p1", report::Verdict::Pass}}, {}, {"f1 *", "p1 *"}},
  };
  for (const auto& c : cases) {
    report::SiteReportWriter writer(c.cap);
    for (const auto& [id, verdict] : c.added) writer.add(camera(id, verdict));
    const std::string html = page(writer);
    EXPECT_EQ(sections(html), c.pages) << c.cap;
    EXPECT_EQ(tableRows(html), c.rows) << c.cap;
    const bool capped = c.rows.size() > c.pages.size();
    EXPECT_EQ(html.find("No page of its own: this report gives a page to at most " + std::to_string(c.cap)) !=
                  std::string::npos,
              capped);
  }
}

// Every outside text is escaped wherever it lands; the pictures go in as
// markup without their XML declaration.
TEST(SiteReport, TextIsEscapedAndPicturesAreInline) {
  const std::string evil = "<x>&\"'";
  const std::string escaped = "&lt;x&gt;&amp;&quot;&#39;";
  report::ReportCamera c = camera(evil, report::Verdict::Fail);
  c.reason = evil;
  c.levelReached = c.levelAsked = c.density = c.margin = c.slantDistance = c.blindZone = evil;
  c.shown = {evil};
  c.lens = c.tilt = c.fix = evil;
  c.inputs = {{evil, evil}};
  c.figures = {{evil, evil}};
  c.sideViewSvg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg id=\"side\"><text>s</text></svg>\n";
  c.topViewSvg = "<svg id=\"top\"></svg>";
  report::ReportCamera error = camera("e", report::Verdict::Error);
  error.reason = evil;
  report::SiteReportWriter writer;
  writer.add(c);
  writer.add(error);
  std::ostringstream out;
  writer.write(out, report::SiteReportHeading{evil, evil, {{evil, evil}}, {evil}, {{evil, evil}}});
  const std::string html = out.str();

  EXPECT_EQ(html.find("<x>"), std::string::npos);
  EXPECT_EQ(html.find("'"), std::string::npos);
  std::size_t count = 0;
  for (std::size_t at = html.find(escaped); at != std::string::npos; at = html.find(escaped, at + 1)) ++count;
  // The title, heading, summary, a detail's name and value, an
  // assumption's name and value, a shown column's name: 8. The failing row:
  // id, shown cell, lens, tilt, two levels, the margin, fix: 8. Its page:
  // id, reason, fix, six headline figures, an input's and a figure's name
  // and value: 13. The error's reason in its row and on its page: 2.
  EXPECT_EQ(count, 8u + 8 + 13 + 2);
  EXPECT_EQ(html.find("<?xml"), std::string::npos);
  EXPECT_NE(html.find("<figcaption>Side view</figcaption>\n<svg id=\"side\"><text>s</text></svg>\n</figure>"),
            std::string::npos);
  EXPECT_NE(html.find("<figcaption>Top view</figcaption>\n<svg id=\"top\"></svg>\n</figure>"),
            std::string::npos);
  EXPECT_NE(html.find("<td colspan=\"5\">" + escaped + "</td>"), std::string::npos)
      << "the error row's reason";
}

// A row in error has no figures to show: its page gives the reason and the
// row as given, and no headline.
TEST(SiteReport, ErrorPageHasNoFigures) {
  report::ReportCamera error = camera("yard-1", report::Verdict::Error);
  error.reason = "line 4, column height: not a number";
  error.sideViewSvg.clear();
  report::SiteReportWriter writer;
  writer.add(error);
  const std::string html = page(writer);
  EXPECT_NE(html.find("<h2>yard-1<span class=\"verdict error\">ERROR</span></h2>\n"
                      "<p class=\"reason\">line 4, column height: not a number</p>"),
            std::string::npos);
  EXPECT_EQ(html.find("class=\"headline\""), std::string::npos);
  EXPECT_EQ(html.find("<figure>"), std::string::npos);
  EXPECT_NE(html.find("<caption>Inputs</caption>"), std::string::npos);
}

}  // namespace
