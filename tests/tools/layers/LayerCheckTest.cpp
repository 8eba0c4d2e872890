/*
 * Builds a small source tree in a temporary folder and a manifest of four libraries with their
 * allowed dependencies. It checks that checkLayers accepts includes that follow those
 * dependencies, directly or through another library. It also checks that each header include going
 * sideways or upwards is reported with the included header, its owning library and its line.
 */
#include "LayerCheck.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace tendril::layers {
namespace {

namespace fs = std::filesystem;

// A tiny tree: platform/ui below shared, shared below browse/screens, and detail/screens
// beside browse/screens.
class LayerTree : public ::testing::Test {
protected:
    void SetUp() override {
        write("platform/ui/View.h", "#pragma once\n");
        write("shared/Alert.h", "#pragma once\n#include \"platform/ui/View.h\"\n");
        write("browse/screens/Home.h", "#pragma once\n#include \"shared/Alert.h\"\n");
        // A relative include of the file's own header and a system header must not be reported.
        write("browse/screens/Home.cpp", "#include \"Home.h\"\n#include <vector>\n");
        write("detail/screens/Detail.h", "#pragma once\n");
    }

    void write(const std::string& name, const std::string& text) {
        fs::path file = root_ / name;
        fs::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }

    std::vector<Library> libraries() const {
        // Each line is a tab-separated name, directory and semicolon-separated dependency list. ui
        // depends on nothing, and shared also lists sodium, which has no entry of its own.
        return parseManifest("ui\t" + (root_ / "platform/ui").string() + "\t\n" +              //
                             "shared\t" + (root_ / "shared").string() + "\tui;sodium\n" +      //
                             "browse\t" + (root_ / "browse/screens").string() + "\tshared\n" + //
                             "detail\t" + (root_ / "detail/screens").string() + "\tshared\n");
    }

    testing::TempFolder root_;
};

TEST_F(LayerTree, IncludesAlongDependenciesPass) {
    EXPECT_TRUE(checkLayers(libraries(), root_.path()).empty());
}

TEST_F(LayerTree, HeaderOnlyIncludesAcrossOrUpwardsFail) {
    struct Case {
        const char* file;
        const char* include;
        const char* owner;
    };
    const Case cases[] = {
        {"detail/screens/Detail.h", "browse/screens/Home.h", "browse"}, // sideways, header only
        {"shared/Alert.h", "browse/screens/Home.h", "browse"},          // upwards
        {"platform/ui/View.h", "shared/Alert.h", "shared"},             // upwards, two layers
    };
    for (const auto& c : cases) {
        // SetUp rewrites the base files, so the bad include from the previous case is gone before
        // this case's include is added.
        SetUp();
        // The include has spaces before and after '#', so the checker must still see it. It is the
        // second line, which is where the violation must point.
        write(c.file, std::string("#pragma once\n  #  include \"") + c.include + "\"\n");
        auto violations = checkLayers(libraries(), root_.path());
        ASSERT_EQ(violations.size(), 1u) << c.file;
        EXPECT_EQ(violations[0].header, c.include);
        EXPECT_EQ(violations[0].headerOwner, c.owner);
        EXPECT_EQ(violations[0].line, 2);
    }
}

TEST_F(LayerTree, TransitiveDependenciesAreAllowed) {
    // browse lists only shared, so reaching platform/ui relies on shared's own dependency on ui.
    write("browse/screens/Home.cpp", "#include \"platform/ui/View.h\"\n");
    EXPECT_TRUE(checkLayers(libraries(), root_.path()).empty());
}

} // namespace
} // namespace tendril::layers
