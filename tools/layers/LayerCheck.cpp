/*
 * Finds quoted includes that cross library boundaries the wrong way. parseManifest turns
 * tab-separated manifest lines into libraries, and checkLayers then walks each existing library
 * folder for .h and .cpp files. Ownership gives each file to the library with the deepest folder
 * containing it, so a nested library's files are scanned only under that library. Each quoted
 * include is resolved on disk and its owning library looked up. The include is reported unless
 * that library is reachable through the including library's dependency graph.
 */
#include "LayerCheck.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>

namespace tendril::layers {

namespace fs = std::filesystem;

namespace {

// Empty fields are dropped, so "a;;b;" yields {"a","b"}. When start reaches the end, find returns
// npos, nothing is added, and start moves past the end to stop the loop.
std::vector<std::string> split(std::string_view text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(separator, start);
        if (end == std::string_view::npos) end = text.size();
        if (end > start) parts.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

bool isSourceFile(const fs::path& file) {
    auto extension = file.extension();
    return extension == ".h" || extension == ".cpp";
}

// The quoted include of a line, if it is an include directive.
std::optional<std::string> quotedInclude(const std::string& line) {
    // Whitespace is allowed before and after '#', so `  # include "x.h"` matches. Angle-bracket
    // includes find no quote and yield nothing.
    std::size_t at = line.find_first_not_of(" \t");
    if (at == std::string::npos || line[at] != '#') return std::nullopt;
    at = line.find_first_not_of(" \t", at + 1);
    if (at == std::string::npos || line.compare(at, 7, "include") != 0) return std::nullopt;
    std::size_t open = line.find('"', at + 7);
    if (open == std::string::npos) return std::nullopt;
    std::size_t close = line.find('"', open + 1);
    if (close == std::string::npos) return std::nullopt;
    return line.substr(open + 1, close - open - 1);
}

class Ownership {
public:
    // Folders are keyed in absolute, normalized form so ownerOf compares like with like. Two
    // libraries with the same folder leave only the later one in the map.
    explicit Ownership(const std::vector<Library>& libraries) {
        for (const auto& library : libraries)
            folders_[fs::absolute(library.folder).lexically_normal()] = &library;
    }

    // The library whose folder is the deepest one holding `file`, or null.
    const Library* ownerOf(const fs::path& file) const {
        const Library* owner = nullptr;
        std::size_t depth = 0;
        fs::path normal = fs::absolute(file).lexically_normal();
        for (const auto& [folder, library] : folders_) {
            auto relative = normal.lexically_relative(folder);
            // An empty result means the paths share no root, and a leading ".." means the file
            // lies outside this folder.
            if (relative.empty() || *relative.begin() == "..") continue;
            // Components are counted with the root, so "/src/a" has depth 3 and "/src/a/b" has
            // depth 4. For "/src/a/b/x.h" both folders match and the nested library wins.
            std::size_t folderDepth = std::distance(folder.begin(), folder.end());
            if (!owner || folderDepth > depth) {
                owner = library;
                depth = folderDepth;
            }
        }
        return owner;
    }

private:
    std::map<fs::path, const Library*> folders_;
};

// Depth-first walk over dependency names. The result includes `from` itself, so a library may
// include its own headers. Names missing from byName, such as system packages, are kept but not
// expanded. `seen` stops cycles.
std::set<std::string> reachable(const std::string& from,
                                const std::map<std::string, const Library*>& byName) {
    std::set<std::string> seen{from};
    std::vector<std::string> pending{from};
    while (!pending.empty()) {
        std::string name = pending.back();
        pending.pop_back();
        auto found = byName.find(name);
        if (found == byName.end()) continue;
        for (const auto& dep : found->second->deps)
            if (seen.insert(dep).second) pending.push_back(dep);
    }
    return seen;
}

} // namespace

std::vector<Library> parseManifest(std::string_view text) {
    std::vector<Library> libraries;
    for (const auto& line : split(text, '\n')) {
        auto fields = split(line, '\t');
        // A line like "\tsrc" splits to one field because the empty name is dropped, so it is
        // skipped.
        if (fields.size() < 2) continue;
        Library library{fields[0], fs::path(fields[1]), {}};
        if (fields.size() > 2) library.deps = split(fields[2], ';');
        libraries.push_back(std::move(library));
    }
    return libraries;
}

std::vector<Violation> checkLayers(const std::vector<Library>& libraries, const fs::path& includeRoot) {
    Ownership ownership(libraries);
    std::map<std::string, const Library*> byName;
    for (const auto& library : libraries) byName[library.name] = &library;

    std::vector<Violation> violations;
    for (const auto& library : libraries) {
        // Folders that do not exist are skipped without a report.
        if (!fs::is_directory(library.folder)) continue;
        std::set<std::string> allowed = reachable(library.name, byName);
        std::vector<fs::path> files;
        // The recursive walk also enters nested libraries' folders; the ownership test keeps only
        // this library's files.
        for (const auto& entry : fs::recursive_directory_iterator(library.folder))
            if (entry.is_regular_file() && isSourceFile(entry.path()) &&
                ownership.ownerOf(entry.path()) == &library)
                files.push_back(entry.path());
        // Sorting makes the order of reports independent of directory iteration order.
        std::sort(files.begin(), files.end());
        for (const auto& file : files) {
            std::ifstream in(file);
            std::string line;
            int number = 0;
            while (std::getline(in, line)) {
                ++number;
                auto header = quotedInclude(line);
                if (!header) continue;
                fs::path resolved = file.parent_path() / *header;
                // The include is resolved next to the including file first, then under
                // includeRoot. Headers found in neither place are ignored.
                if (!fs::exists(resolved)) resolved = includeRoot / *header;
                if (!fs::exists(resolved)) continue;
                const Library* owner = ownership.ownerOf(resolved);
                // Headers owned by no library, or by a reachable one, pass.
                if (!owner || allowed.contains(owner->name)) continue;
                violations.push_back({file, number, *header, library.name, owner->name});
            }
        }
    }
    return violations;
}

std::string describe(const Violation& violation) {
    std::ostringstream text;
    text << violation.file.string() << ":" << violation.line << ": " << violation.library << " includes \""
         << violation.header << "\" of " << violation.headerOwner << ", which it does not depend on";
    return text.str();
}

} // namespace tendril::layers
