#pragma once

#include <string>
#include <vector>

namespace testsupport {

struct ProcessResult {
    int exitCode = -1;
    std::string output;  // standard output and standard error together
};

// Runs a program with arguments (no shell) and waits for it.
ProcessResult run(const std::string& program, const std::vector<std::string>& args);

} // namespace testsupport
