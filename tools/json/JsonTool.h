#pragma once

#include <istream>
#include <ostream>
#include <span>
#include <string>

namespace tendril {

// The `tendril-json` command: reads one JSON value from a file (or standard input when
// the file is "-" or missing), prints it back (`--pretty`, `--sort`) and exits 0; for
// invalid input it prints the error trace to `err` and exits 1. Usage errors exit 2.
// `stdinStream` is read only when no file is named.
int runJsonTool(std::span<const std::string> arguments, std::istream& stdinStream, std::ostream& out,
                std::ostream& err);

} // namespace tendril
