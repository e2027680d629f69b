#pragma once
// Runs the ostra program with arguments and collects what it printed and how it ended. The
// arguments are quoted for the shell; standard error goes to a file beside the data folder.

#include <string>
#include <vector>

namespace ostra_test {

struct OstraRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

/// `ostra ARGS...` with `env` ("NAME=value" entries) added to its environment.
OstraRun RunOstra(const std::vector<std::string>& args, const std::string& scratchDir,
                  const std::vector<std::string>& env = {});

/// The lines of `text`, without their line ends.
std::vector<std::string> Lines(const std::string& text);

}  // namespace ostra_test
