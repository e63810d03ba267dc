#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace printer {

// The printer, written a line at a time. A device that cannot take the
// bytes throws PrinterFailure; what was sent before stays sent.
class PrinterPort {
 public:
  virtual ~PrinterPort() = default;
  virtual void send(std::string_view bytes) = 0;
  // Waits for the printer to take everything (and, for a command, to end).
  virtual void finish() = 0;
};

using OpenPrinter = std::function<std::unique_ptr<PrinterPort>()>;

// One filled line on the printer's 80-character lines, ended by CR LF: a
// piece that would not fit in the rest of a printer line, and fits on a line
// of its own, starts on the next one; after the 80th character of a printer
// line a CR LF goes out by itself.
void printLine(PrinterPort& printer, const std::vector<std::string>& pieces);

// The printer named by TELEOPT_PRINTER (a device or file path, or "|command"),
// /dev/lp0 when unset, with the time-out of TELEOPT_PRINTER_TIMEOUT seconds
// (10 when unset) for every line sent and for a command to end.
std::unique_ptr<PrinterPort> openConfiguredPrinter();

}  // namespace printer
