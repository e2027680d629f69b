/*
 * Builds one shell command line from the arguments, runs it through popen and gathers both output
 * streams and the exit code, so a test can check a whole program run.
 */
#include "OstraRun.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <sys/wait.h>

namespace ostra_test {
namespace {
// A single quote cannot stand inside single quotes, so it closes the string, adds an escaped quote
// and reopens it: it's becomes 'it'\''s'.
std::string Quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}
}  // namespace

OstraRun RunOstra(const std::vector<std::string>& args, const std::string& scratchDir,
                  const std::vector<std::string>& env) {
    static int serial = 0;
    const std::string errFile = scratchDir + "/stderr-" + std::to_string(serial++) + ".txt";
    std::string cmd;
    for (const auto& e : env) cmd += Quote(e) + " ";
    cmd += Quote(OSTRA_EXECUTABLE);
    for (const auto& a : args) cmd += " " + Quote(a);
    cmd += " 2>" + Quote(errFile) + " </dev/null";
    if (!env.empty()) cmd = "env " + cmd;
    OstraRun r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    size_t n = 0;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
    // pclose waits for the shell to end, so the error file is complete before it is read below.
    const int status = pclose(p);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(errFile);
    std::stringstream ss;
    ss << in.rdbuf();
    r.err = ss.str();
    return r;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

}  // namespace ostra_test
