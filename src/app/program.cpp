/*
 * Drives the program as a state machine in which each page names the page that follows it.
 * runProgram reads the command tail, picks the first page and calls show in a loop; show runs the
 * page and has one of the three after functions turn a menu, calculator or chart answer into a
 * Page. The pages share the Session, so the units, the current calculation and the chart outlast a
 * single page. The loop ends at one of the two End pages, and a std::exception from a page leads
 * over the error page back to the main menu.
 */
#include "app/program.hpp"

#include <exception>
#include <optional>
#include <stdexcept>

#include "app/command_tail.hpp"
#include "app/pages.hpp"
#include "calc/calculator_pages.hpp"
#include "chart/chart_export.hpp"
#include "chart/chart_page.hpp"
#include "chart/export_directory.hpp"
#include "chart/printer_copy.hpp"

namespace app {

namespace {

// Every page the loop can go to.
enum class Page {
  Welcome,
  UnitsPage,
  MainMenu,
  FocalLength,
  FieldOfView,
  FieldOfViewStep,
  DepthOfField,
  DepthOfFieldStep,
  FormatConversion,
  MonitorView,
  Magnification,
  Shell,
  Chart,
  PrinterCopy,
  ExportDirectory,
  Export,
  Help,
  Information,
  Quit,
  // The two End pages have nothing to show: runProgram tests for them before it calls show.
  EndCleared,
  EndQuitScreen,
};

// Every enumerator returns from inside the switch, so the line after it serves only a value
// outside the enumeration. The same holds for afterCalculator and afterChart.
Page afterMenu(MenuChoice choice) {
  switch (choice) {
    case MenuChoice::FocalLength: return Page::FocalLength;
    case MenuChoice::FieldOfView: return Page::FieldOfView;
    case MenuChoice::DepthOfField: return Page::DepthOfField;
    case MenuChoice::FormatConversion: return Page::FormatConversion;
    case MenuChoice::Units: return Page::UnitsPage;
    case MenuChoice::Shell: return Page::Shell;
    case MenuChoice::Chart: return Page::Chart;
    case MenuChoice::Magnification: return Page::Magnification;
    case MenuChoice::Help: return Page::Help;
    case MenuChoice::Information: return Page::Information;
    case MenuChoice::Quit: return Page::Quit;
    case MenuChoice::EndAtOnce: return Page::EndCleared;
  }
  return Page::MainMenu;
}

Page afterCalculator(calc::Next next) {
  switch (next) {
    case calc::Next::MainMenu: return Page::MainMenu;
    case calc::Next::DepthOfFieldStep: return Page::DepthOfFieldStep;
    case calc::Next::FieldOfViewStep: return Page::FieldOfViewStep;
    case calc::Next::MonitorView: return Page::MonitorView;
  }
  return Page::MainMenu;
}

Page afterChart(chart::Next next) {
  switch (next) {
    case chart::Next::MainMenu: return Page::MainMenu;
    case chart::Next::DirectoryPage: return Page::ExportDirectory;
    case chart::Next::PrinterCopy: return Page::PrinterCopy;
    case chart::Next::Export: return Page::Export;
  }
  return Page::MainMenu;
}

// Shows one page and says where to go next.
Page show(Page page, Session& session) {
  console::Console& console = session.console;
  // Built anew for each page out of references into the session, so a calculator reads the units
  // as last chosen and writes straight into the lasting context and chart.
  calc::Desk desk{console, session.units, session.context, session.chart};
  using calc::Entry;
  switch (page) {
    case Page::Welcome: return showWelcomeScreen(console) ? Page::UnitsPage : Page::EndCleared;
    // The assignment happens only once askUnits returns, so a failure on that page leaves the
    // earlier units in force.
    case Page::UnitsPage: session.units = askUnits(console); return Page::MainMenu;
    case Page::MainMenu: return afterMenu(showMainMenu(console));
    case Page::FocalLength: return afterCalculator(calc::runFocalLengthCalculator(desk));
    case Page::FieldOfView: return afterCalculator(calc::runFieldOfViewCalculator(desk, Entry::Menu));
    case Page::FieldOfViewStep: return afterCalculator(calc::runFieldOfViewCalculator(desk, Entry::FollowOn));
    case Page::DepthOfField: return afterCalculator(calc::runDepthOfFieldCalculator(desk, Entry::Menu));
    case Page::DepthOfFieldStep:
      return afterCalculator(calc::runDepthOfFieldCalculator(desk, Entry::FollowOn));
    case Page::FormatConversion: calc::runFormatConversion(console); return Page::MainMenu;
    case Page::MonitorView: calc::runMonitorView(desk); return Page::MainMenu;
    case Page::Magnification: calc::runMonitorMagnification(desk); return Page::MainMenu;
    case Page::Shell: runShellScreen(console, session.services.commandInterpreter); return Page::MainMenu;
    case Page::Chart: return afterChart(chart::showChartPage(console, session.chart));
    case Page::PrinterCopy:
      chart::printChart(console, session.chart, session.services.openPrinter);
      return Page::MainMenu;
    case Page::ExportDirectory: chart::askExportDirectory(console); return Page::MainMenu;
    // An export comes back to the chart page, whereas the printer copy and the directory page lead
    // to the main menu.
    case Page::Export: chart::exportChart(session.chart); return Page::Chart;
    case Page::Help: showHelp(console); return Page::MainMenu;
    case Page::Information: showInformation(console); return Page::MainMenu;
    case Page::Quit: showQuitScreen(console); return Page::EndQuitScreen;
    case Page::EndCleared:
    case Page::EndQuitScreen: break;
  }
  return page;
}

}  // namespace

Ending runProgram(Session& session, std::string_view commandTail) {
  console::Console& console = session.console;
  console.clearScreen();
  const StartOptions options = readStartOptions(commandTail);
  if (options.clock) console.startClock();
  if (options.units) session.units = *options.units;
  // Units given in the tail skip both the welcome screen and the units page. Without them the path
  // is Welcome, UnitsPage, MainMenu.
  Page page = options.units ? Page::MainMenu : Page::Welcome;

  for (;;) {
    // Both End tests stand outside the try block, so an exception from this last clearing goes to
    // the caller and not to the error page.
    if (page == Page::EndCleared) {
      console.clearScreen();
      console.present();
      return Ending::Cleared;
    }
    if (page == Page::EndQuitScreen) return Ending::QuitScreen;
    // Every failure ends here; what it was is not shown. One of the run (the
    // data, a formula, a file, the printer, the shell) is a
    // std::runtime_error; any other exception is a fault of the program.
    try {
      page = show(page, session);
      continue;
    } catch (const std::runtime_error&) {
    } catch (const std::exception& fault) {
      // An empty std::function tests false, so the report is optional. An exception thrown by the
      // report itself leaves runProgram, because a handler is not covered by its own try block.
      if (const auto& report = session.services.reportProgrammingError) report(fault);
    }
    // Reached only after a caught exception, since a page that returns normally takes the continue
    // above.
    showErrorPage(console);
    page = Page::MainMenu;
  }
}

}  // namespace app
