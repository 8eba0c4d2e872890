// tendril-check-layers MANIFEST INCLUDE_ROOT: fails when a library includes a header of a
// library it does not link, so a header-only upward include is caught like a linked one.
#include "LayerCheck.h"

#include <cstdio>
#include <fstream>
#include <sstream>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: tendril-check-layers MANIFEST INCLUDE_ROOT\n");
        return 2;
    }
    std::ifstream manifest(argv[1]);
    if (!manifest) {
        std::fprintf(stderr, "tendril-check-layers: cannot read %s\n", argv[1]);
        return 2;
    }
    std::stringstream text;
    text << manifest.rdbuf();
    auto libraries = tendril::layers::parseManifest(text.str());
    auto violations = tendril::layers::checkLayers(libraries, argv[2]);
    for (const auto& violation : violations)
        std::printf("%s\n", tendril::layers::describe(violation).c_str());
    std::printf("tendril-check-layers: %zu libraries, %zu upward or sideways includes\n", libraries.size(),
                violations.size());
    return violations.empty() ? 0 : 1;
}
