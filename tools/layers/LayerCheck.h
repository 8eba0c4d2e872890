#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tendril::layers {

// One library of the build: the folder its sources live in (every header and source under
// it, except folders of other libraries nested inside) and the libraries it links.
struct Library {
    std::string name;
    std::filesystem::path folder;
    std::vector<std::string> deps;
};

// An include that reaches a header of a library the including library does not depend on,
// directly or through its dependencies.
struct Violation {
    std::filesystem::path file;
    int line = 0;
    std::string header;
    std::string library;     // the including library
    std::string headerOwner; // the library the header belongs to
};

// The manifest the build writes: one library a line, "name<TAB>folder<TAB>dep;dep;...".
// Dependencies that are not libraries of the manifest (system packages) are ignored later.
std::vector<Library> parseManifest(std::string_view text);

// Checks every quoted include of every library's files. An include is looked up next to the
// including file first, then under `includeRoot`; headers that belong to no library (system
// or test headers) are not checked.
std::vector<Violation> checkLayers(const std::vector<Library>& libraries,
                                   const std::filesystem::path& includeRoot);

std::string describe(const Violation& violation);

} // namespace tendril::layers
