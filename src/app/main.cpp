// The `lurk` executable: the game, and the headless commands for running and checking content.

#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

#include "app/check_command.h"
#include "app/play_command.h"
#include "app/run_command.h"
#include "app/usage.h"

int main(int argc, char** argv) {
    using namespace lurk;
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (std::any_of(args.begin(), args.end(), [](const std::string& a) { return a == "--help" || a == "-h"; })) {
        std::cout << usageText();
        return kExitOk;
    }
    try {
        // With no command (options only), this is the game itself.
        if (args.empty() || args[0].starts_with("-")) {
            return playGame(parsePlayArguments(args));
        }
        const std::string& command = args[0];
        const std::vector<std::string> rest(args.begin() + 1, args.end());
        if (command == "run") {
            return runScene(parseRunArguments(rest));
        }
        if (command == "check") {
            return checkContent(parseCheckArguments(rest));
        }
        throw UsageError("unknown command \"" + command + "\"");
    } catch (const UsageError& e) {
        std::cerr << "lurk: " << e.what() << "\ntry: lurk --help\n";
        return kExitUsage;
    }
}
