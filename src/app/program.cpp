#include "app/program.hpp"

#include <exception>
#include <optional>

#include "app/command_tail.hpp"
#include "app/pages.hpp"
#include "calc/calculation_context.hpp"
#include "chart/calculation_chart.hpp"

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
  EndCleared,
  EndQuitScreen,
};

// The state that lives for the whole run and survives every failure.
struct Session {
  console::Console& console;
  Services& services;
  calc::UnitsMode units = calc::UnitsMode::Metric;
  calc::CalculationContext context;
  chart::CalculationChart chart;
};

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

// Shows one page and says where to go next.
Page show(Page page, Session& session) {
  console::Console& console = session.console;
  switch (page) {
    case Page::Welcome:
      return showWelcomeScreen(console) ? Page::UnitsPage : Page::EndCleared;
    case Page::UnitsPage:
      session.units = askUnits(console);
      return Page::MainMenu;
    case Page::MainMenu:
      return afterMenu(showMainMenu(console));
    default:
      // Not built yet: back to the menu.
      return Page::MainMenu;
  }
}

}  // namespace

Ending runProgram(console::Console& console, Services& services, std::string_view commandTail) {
  Session session{console, services, calc::UnitsMode::Metric, {}, {}};
  console.clearScreen();
  const StartOptions options = readStartOptions(commandTail);
  if (options.clock) console.startClock();
  if (options.units) session.units = *options.units;
  Page page = options.units ? Page::MainMenu : Page::Welcome;

  for (;;) {
    if (page == Page::EndCleared) {
      console.clearScreen();
      console.present();
      return Ending::Cleared;
    }
    if (page == Page::EndQuitScreen) return Ending::QuitScreen;
    try {
      page = show(page, session);
    } catch (const std::exception&) {
      // Every run-time failure ends here; what it was is not shown.
      showErrorPage(console);
      page = Page::MainMenu;
    }
  }
}

}  // namespace app
