#pragma once

#include <memory>
#include <string_view>

namespace chart {

// The printer, written a line at a time. A device that cannot take the
// bytes throws PrinterFailure; what was sent before stays sent.
class PrinterPort {
 public:
  virtual ~PrinterPort() = default;
  virtual void send(std::string_view bytes) = 0;
  // Waits for the printer to take everything (and, for a command, to end).
  virtual void finish() = 0;
};

// The printer named by TELEOPT_PRINTER (a device or file path, or "|command"),
// /dev/lp0 when unset, with the time-out of TELEOPT_PRINTER_TIMEOUT seconds.
std::unique_ptr<PrinterPort> openConfiguredPrinter();

}  // namespace chart
