/*
 * Tests for Bundle, which reads key = value string tables from its folders, expands ${KEY}
 * references, and lets a settings file or pointAtService replace entries. The tests build tables
 * in temporary folders and check lookups and overrides, the shipped table, and resource paths that
 * must stay inside the folder. They also check BundleScope, which makes a fresh bundle
 * Bundle::main() while it lives and restores the previous one when it ends.
 */
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Files.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

using namespace tendril::platform;
using tendril::testing::TempFolder;

namespace {

TEST(BundleTest, StringTableLooksUpExpandsAndDefaultsToEmpty) {
    TempFolder folder;
    // The table mixes a comment, a reference, a self-reference, an escaped newline and a line with
    // no separator, and that last line is ignored.
    ASSERT_TRUE(files::writeAtomically(folder / "Localizable.strings", "# comment\n"
                                                                       "SERVICE = http://127.0.0.1:1\n"
                                                                       "URL_LOGIN = ${SERVICE}/api/login\n"
                                                                       "LOOP = ${LOOP}x\n"
                                                                       "TEXT = a\\nb = c\n"
                                                                       "not a pair\n"));
    Bundle bundle({folder.path()});
    EXPECT_EQ(bundle.localizedString("URL_LOGIN"), "http://127.0.0.1:1/api/login");
    // Only the first " = " splits key from value, so the second stays in the text, and the escaped
    // \n becomes a real newline.
    EXPECT_EQ(bundle.localizedString("TEXT"), "a\nb = c");
    EXPECT_EQ(bundle.localizedString("MISSING"), "");
    // LOOP refers to itself, so expansion must stop somewhere; only a non-empty result is
    // asserted, not its exact text.
    EXPECT_FALSE(bundle.localizedString("LOOP").empty()) << "a reference cycle ends instead of recursing";

    ASSERT_TRUE(files::writeAtomically(folder / "settings.strings", "SERVICE = http://10.0.0.2:9\n"));
    // The new SERVICE carries into URL_LOGIN through its reference, though URL_LOGIN is not in the
    // settings file.
    bundle.applyOverrides(folder / "settings.strings");
    EXPECT_EQ(bundle.localizedString("URL_LOGIN"), "http://10.0.0.2:9/api/login");
}

// The reachability host must belong to the address in force, or a remote service would be
// judged by the shipped loopback host.
TEST(BundleTest, AnotherServiceAddressTakesItsHostUnlessOneIsNamedBesideIt) {
    TempFolder folder;
    ASSERT_TRUE(files::writeAtomically(folder / "Localizable.strings", "SERVICE = http://127.0.0.1:1\n"
                                                                       "SERVICE_HOST = 127.0.0.1\n"));
    struct Case {
        const char* settings;
        const char* host;
    };
    const Case cases[] = {
        {"SERVICE = http://10.0.0.2:9\n", ""},
        {"SERVICE = http://10.0.0.2:9\nSERVICE_HOST = gateway.example\n", "gateway.example"},
        {"URL_LOGIN = x\n", "127.0.0.1"},
    };
    for (const auto& c : cases) {
        Bundle bundle({folder.path()});
        ASSERT_TRUE(files::writeAtomically(folder / "settings.strings", c.settings));
        bundle.applyOverrides(folder / "settings.strings");
        EXPECT_EQ(bundle.localizedString("SERVICE_HOST"), c.host) << c.settings;
    }
    Bundle bundle({folder.path()});
    // pointAtService acts like an override of SERVICE alone, so the host is emptied as well.
    bundle.pointAtService("http://10.0.0.3:8642");
    EXPECT_EQ(bundle.localizedString("SERVICE"), "http://10.0.0.3:8642");
    EXPECT_EQ(bundle.localizedString("SERVICE_HOST"), "");
}

TEST(BundleTest, ShippedTableNamesEveryEndpointAndSetting) {
    Bundle bundle({TENDRIL_SOURCE_RESOURCES});
    for (const char* key :
         {"URL_LOGIN", "URL_REPLYlIST", "URL_LSSUEPHOTO", "URL_UPDATEPHOTO", "URL_INVITEUSER", "APPID",
          "TOKEN", "ERR_FAILED", "INF_FEEDACK", "CACHE_OPERATION", "CACHE_SIZE", "CACHE_DAY"}) {
        EXPECT_FALSE(bundle.localizedString(key).empty()) << key;
    }
    EXPECT_TRUE(bundle.localizedString("URL_LOGIN").starts_with("http://127.0.0.1:"));
    EXPECT_EQ(bundle.displayName(), "Tendril");
    EXPECT_FALSE(bundle.bundleVersion().empty());
}

TEST(BundleTest, ResourceLookupRefusesPathsThatLeaveTheBundle) {
    TempFolder folder;
    ASSERT_TRUE(files::writeAtomically(folder / "carousel1.png", "png"));
    Bundle bundle({folder.path()});
    EXPECT_EQ(bundle.pathForResource("carousel1.png"), folder / "carousel1.png");
    // A name containing .. is refused rather than resolved outside the folder.
    EXPECT_EQ(bundle.pathForResource("../carousel1.png"), std::nullopt);
    EXPECT_EQ(bundle.pathForResource("missing.png"), std::nullopt);
}

// A scope's bundle is main() while it lives, reads its own folder first and takes its
// changes with it; scopes nest.
TEST(BundleTest, ScopeInstallsAFreshBundleAndRestoresThePreviousOne) {
    TempFolder folder;
    ASSERT_TRUE(files::writeAtomically(folder / "Localizable.strings", "ERR_FAILED = scoped\n"));
    ASSERT_TRUE(files::writeAtomically(folder / "carousel1.png", "png"));
    Bundle& process = Bundle::main();
    const std::string shipped = process.localizedString("ERR_FAILED");
    {
        BundleScope outer(folder.path());
        EXPECT_EQ(&Bundle::main(), &outer.bundle());
        EXPECT_EQ(Bundle::main().localizedString("ERR_FAILED"), "scoped");
        EXPECT_EQ(Bundle::main().pathForResource("carousel1.png"), folder / "carousel1.png");
        EXPECT_FALSE(Bundle::main().localizedString("URL_LOGIN").empty()) << "built-in tables still apply";
        // The change is made on the outer scope's bundle, so only that scope may see it.
        Bundle::main().setString("URL_LOGIN", "changed");
        {
            BundleScope inner;
            EXPECT_EQ(&Bundle::main(), &inner.bundle());
            // A scope given no folder starts fresh from the built-in tables, so it sees neither
            // the outer folder's ERR_FAILED nor the outer change.
            EXPECT_EQ(Bundle::main().localizedString("ERR_FAILED"), shipped);
            EXPECT_NE(Bundle::main().localizedString("URL_LOGIN"), "changed");
        }
        EXPECT_EQ(&Bundle::main(), &outer.bundle());
        EXPECT_EQ(Bundle::main().localizedString("URL_LOGIN"), "changed");
    }
    EXPECT_EQ(&Bundle::main(), &process);
    // The change ended with the outer scope; the process bundle never saw it.
    EXPECT_NE(Bundle::main().localizedString("URL_LOGIN"), "changed");
}

} // namespace
