/*
 * Declares one maker for each command and the function that collects them all. Callers own what
 * they get and see only the Command interface, never the concrete type behind it.
 */
#pragma once

#include <memory>
#include <vector>

#include "cli/commands/command.hpp"

namespace cli {

// A new command needs its maker declared here and also called in makeCommands, or it does not
// reach the list.
std::unique_ptr<Command> makeFocalCommand();
std::unique_ptr<Command> makeFovCommand();
std::unique_ptr<Command> makeDofCommand();
std::unique_ptr<Command> makeConvertCommand();
std::unique_ptr<Command> makeMonitorCommand();
std::unique_ptr<Command> makeMagnifyCommand();
std::unique_ptr<Command> makeDensityCommand();
std::unique_ptr<Command> makeDoriCommand();
std::unique_ptr<Command> makeLensForCommand();
std::unique_ptr<Command> makePlanCommand();
std::unique_ptr<Command> makeFormatsCommand();
std::unique_ptr<Command> makePlannerCommand();

// Every command, in the order the help lists them.
std::vector<std::unique_ptr<Command>> makeCommands();

}  // namespace cli
