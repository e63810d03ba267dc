/*
 * Gathers the program's commands into one list that owns them, calling each maker once.
 */
#include "cli/commands/commands.hpp"

namespace cli {

std::vector<std::unique_ptr<Command>> makeCommands() {
  std::vector<std::unique_ptr<Command>> commands;
  // The order of these calls is the order of the list, so moving a line moves the command in the
  // help.
  commands.push_back(makeFocalCommand());
  commands.push_back(makeFovCommand());
  commands.push_back(makeDofCommand());
  commands.push_back(makeConvertCommand());
  commands.push_back(makeMonitorCommand());
  commands.push_back(makeMagnifyCommand());
  commands.push_back(makeDensityCommand());
  commands.push_back(makeDoriCommand());
  commands.push_back(makeLensForCommand());
  commands.push_back(makePlanCommand());
  commands.push_back(makeFormatsCommand());
  commands.push_back(makePlannerCommand());
  return commands;
}

}  // namespace cli
