/*
 * Checks the reachability API in three ways: how raw flags map to a network status, how host-name
 * targets answer without waiting for name lookups, and how the TENDRIL_OFFLINE environment
 * variable makes every target unreachable. The host fixture installs a scripted resolver and a
 * virtual clock. The test can hold and release the resolver, and can move the clock so that
 * answers go stale on demand. lookupsEnd waits until the shared address cache has no lookup
 * running, and a test calls it before reading an answer that a background lookup produced. The
 * environment variable is process-wide, so each test here that sets it unsets it again.
 */
#include "net/Reachability.h"
#include "platform/foundation/Clock.h"
#include "platform/net/HostAddressCache.h"
#include "platform/net/ReachabilityFlags.h"

#include "support/ScriptedResolver.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace tendril {
namespace {

using namespace platform;
using testing::ScriptedResolver;

// The flags the tests expect for written-out loopback names and for names the scripted resolver
// answers.
constexpr std::uint32_t localFlags =
    reachabilityReachable | reachabilityIsLocalAddress | reachabilityIsDirect;

// The answer for a name whose first lookup is under way: the device reaches some network.
std::uint32_t presumedFlags() {
    // Worked out from the two general targets rather than fixed, because the tests cannot know
    // whether the machine has a network. Nonzero flags on either target count as online.
    bool online = Reachability::reachabilityForInternetConnection().reachabilityFlags() != 0 ||
                  Reachability::reachabilityForLocalWiFi().reachabilityFlags() != 0;
    return online ? std::uint32_t{reachabilityReachable} : 0u;
}

// Names are resolved through a resolver the test holds and releases, on a clock it moves.
class HostReachabilityTest : public ::testing::Test {
protected:
    // Cleared so that an offline setting left in the environment cannot turn every check into zero
    // flags.
    HostReachabilityTest() { unsetenv("TENDRIL_OFFLINE"); }
    // Releasing the resolver lets a lookup that is still held finish, so no background lookup
    // stays blocked after a test that stopped early.
    ~HostReachabilityTest() override { names_.release(); }

    // True when the shared cache has no lookup running within five seconds.
    static bool lookupsEnd() { return HostAddressCache::shared().waitUntilIdle(5); }

    // Replaces the clock for the fixture's lifetime, so freshness is moved with advance instead of
    // by real waiting.
    VirtualClockScope clock_;
    ScriptedResolver names_;
    // Declared after names_, because members are built in declaration order and its resolver must
    // exist before it is installed. Members are destroyed in reverse order, so this scope is
    // removed before the resolver goes away.
    HostResolverScope resolverScope_{names_.resolver()};
};

// However slow the name service, a check answers at once: the lookup runs elsewhere and
// the check answers from what is known.
TEST_F(HostReachabilityTest, ChecksNeverWaitForTheResolver) {
    names_.hold();
    auto target = Reachability::reachabilityWithHostName("service.test");
    // Each of the three checks returns the presumed answer while the lookup is held, and repeating
    // the check must not start a second lookup.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(target.reachabilityFlags(), presumedFlags());
    // Waits until the resolver has received a request, which shows that the check did start a
    // lookup.
    ASSERT_TRUE(names_.waitUntilAsked(1));
    EXPECT_EQ(names_.answered(), 0) << "the checks returned while the lookup was still held";
    EXPECT_EQ(names_.asked(), std::vector<std::string>{"service.test"}) << "one lookup at a time per name";

    names_.release();
    ASSERT_TRUE(lookupsEnd());
    // Once the held lookup completes, the check answers from the resolved address.
    EXPECT_EQ(target.reachabilityFlags(), localFlags);
    // By the status rules tested below, loopback flags map to WiFi.
    EXPECT_EQ(target.currentReachabilityStatus(), ReachableViaWiFi);
}

// An answer serves for a few seconds; then the next check starts a new lookup and the old
// answer stands until it ends. A name that fails to resolve is not reachable.
TEST_F(HostReachabilityTest, AnswersAreRefreshedInTheBackgroundWhenStale) {
    auto target = Reachability::reachabilityWithHostName("service.test");
    (void)target.reachabilityFlags();
    ASSERT_TRUE(lookupsEnd());
    EXPECT_EQ(target.reachabilityFlags(), localFlags);

    // Lookups fail from now on, but nothing asks yet.
    names_.setResolves(false);
    // At freshSeconds - 1 the answer is still fresh, so the check reads it and starts no lookup,
    // and the failure setting has no effect yet.
    clock_.clock().advance(HostAddressCache::freshSeconds - 1);
    EXPECT_EQ(target.reachabilityFlags(), localFlags);
    ASSERT_TRUE(lookupsEnd());
    EXPECT_EQ(names_.asked().size(), 1u) << "a fresh answer needs no lookup";

    // Two more seconds make the answer freshSeconds + 1 old, which is past fresh, so the next
    // check starts a second lookup.
    clock_.clock().advance(2);
    // Held before the check, so the old answer can be seen while the new lookup is running.
    names_.hold();
    EXPECT_EQ(target.reachabilityFlags(), localFlags) << "the stale answer stands during the lookup";
    ASSERT_TRUE(names_.waitUntilAsked(2));
    names_.release();
    ASSERT_TRUE(lookupsEnd());
    // The failed lookup replaces the old answer with zero flags.
    EXPECT_EQ(target.reachabilityFlags(), 0u);
    EXPECT_EQ(target.currentReachabilityStatus(), NotReachable);

    names_.setResolves(true);
    // The failure was stored at time freshSeconds + 1, so this advance makes it exactly
    // freshSeconds old, and that already counts as stale. The check therefore returns the old zero
    // while a lookup that succeeds runs in the background.
    clock_.clock().advance(HostAddressCache::freshSeconds);
    EXPECT_EQ(target.reachabilityFlags(), 0u);
    ASSERT_TRUE(lookupsEnd());
    EXPECT_EQ(target.reachabilityFlags(), localFlags);
}

TEST_F(HostReachabilityTest, WrittenOutAddressesLocalhostAndAnOfflineDeviceNeedNoLookup) {
    // Both address families, with or without brackets, and localhost in any letter case, with a
    // trailing dot or as a subdomain. Each answers loopback flags at once.
    for (const char* host :
         {"127.0.0.1", "127.1.2.3", "::1", "[::1]", "localhost", "LocalHost.", "app.localhost"}) {
        EXPECT_EQ(Reachability::reachabilityWithHostName(host).reachabilityFlags(), localFlags) << host;
        // Prefetching these must not reach the resolver either, and the empty request list at the
        // end confirms it.
        prefetchHostReachability(host);
    }
    // Not loopback: reachable or not by the routing table alone.
    for (const char* host : {"192.0.2.1", "[2001:db8::1]"}) {
        // These addresses come from the ranges reserved for documentation. They are not loopback,
        // so the routing table alone decides and either answer is accepted.
        auto flags = Reachability::reachabilityWithHostName(host).reachabilityFlags();
        EXPECT_TRUE(flags == 0 || flags == reachabilityReachable) << host;
    }
    // With the offline switch on, a name that would need a lookup answers zero, and a prefetch
    // starts nothing.
    setenv("TENDRIL_OFFLINE", "1", 1);
    EXPECT_EQ(Reachability::reachabilityWithHostName("service.test").reachabilityFlags(), 0u);
    prefetchHostReachability("service.test");
    unsetenv("TENDRIL_OFFLINE");
    // Waited on after the switch is cleared, so that any lookup started by mistake would have
    // finished and would show in the request list.
    ASSERT_TRUE(lookupsEnd());
    EXPECT_TRUE(names_.asked().empty());
}

// A name prefetched when it becomes known has a real answer by its first check.
TEST_F(HostReachabilityTest, PrefetchGivesTheFirstCheckARealAnswer) {
    names_.setResolves(false);
    // Prefetch starts the lookup without any check, and the lookup fails because resolving is
    // switched off.
    prefetchHostReachability("gone.test");
    ASSERT_TRUE(lookupsEnd());
    EXPECT_EQ(names_.asked(), std::vector<std::string>{"gone.test"});
    // The first check then reads the stored failure instead of the presumed answer.
    EXPECT_EQ(Reachability::reachabilityWithHostName("gone.test").currentReachabilityStatus(), NotReachable);
    // The virtual clock has not moved, so the answer is still fresh and this prefetch asks
    // nothing.
    prefetchHostReachability("gone.test");
    ASSERT_TRUE(lookupsEnd());
    EXPECT_EQ(names_.asked().size(), 1u) << "a fresh answer is not looked up again";
}

TEST(ReachabilityTest, StatusRulesForFlags) {
    const std::uint32_t reachable = reachabilityReachable;
    struct Case {
        std::uint32_t flags;
        bool localWiFi;
        NetworkStatus status;
    };
    // Without reachable, the other flags never matter. With localWiFi set, reachable alone is not
    // enough and direct is also needed. Otherwise WWAN gives ReachableViaWWAN. A required
    // connection together with a transient one is NotReachable, while one made on traffic counts
    // as WiFi. Connection-on-traffic without connection-required is NotReachable.
    const Case cases[] = {
        {0, false, NotReachable},
        {reachabilityIsWWAN | reachabilityIsDirect, false, NotReachable}, // not reachable wins
        {reachable | reachabilityIsDirect, true, ReachableViaWiFi},
        {reachable, true, NotReachable},
        {reachable | reachabilityIsWWAN, false, ReachableViaWWAN},
        {reachable | reachabilityIsWWAN | reachabilityTransientConnection, false, ReachableViaWWAN},
        {reachable | reachabilityTransientConnection | reachabilityConnectionRequired, false, NotReachable},
        {reachable | reachabilityIsLocalAddress | reachabilityTransientConnection |
             reachabilityConnectionRequired,
         false, NotReachable},
        {reachable | reachabilityTransientConnection, false, ReachableViaWiFi},
        {reachable, false, ReachableViaWiFi},
        {reachable | reachabilityIsLocalAddress | reachabilityIsDirect, false, ReachableViaWiFi},
        {reachable | reachabilityConnectionRequired | reachabilityConnectionOnTraffic, false,
         ReachableViaWiFi},
        {reachable | reachabilityConnectionOnTraffic, false, NotReachable},
    };
    for (const auto& test : cases)
        EXPECT_EQ(Reachability::networkStatusForFlags(test.flags, test.localWiFi), test.status)
            << test.flags << " localWiFi=" << test.localWiFi;
}

TEST(ReachabilityTest, TargetsAndLoopbackCountsAsWiFi) {
    // The two general targets carry fixed keys, while a host-name target has none.
    EXPECT_EQ(Reachability::reachabilityForInternetConnection().key(), "InternetConnection");
    EXPECT_EQ(Reachability::reachabilityForLocalWiFi().key(), "LocalWiFiConnection");
    EXPECT_FALSE(Reachability::reachabilityWithHostName("localhost").key().has_value());

    // This test has no fixture, so it clears the switch itself.
    unsetenv("TENDRIL_OFFLINE");
    for (const char* host : {"127.0.0.1", "localhost"}) {
        auto target = Reachability::reachabilityWithHostName(host);
        EXPECT_EQ(target.currentReachabilityStatus(), ReachableViaWiFi) << host;
        EXPECT_EQ(target.reachabilityFlags(),
                  reachabilityReachable | reachabilityIsLocalAddress | reachabilityIsDirect)
            << host;
    }
    // An empty host name is not reachable.
    EXPECT_EQ(Reachability::reachabilityWithHostName("").currentReachabilityStatus(), NotReachable);
}

TEST(ReachabilityTest, OfflineSwitchMakesEveryTargetUnreachable) {
    setenv("TENDRIL_OFFLINE", "1", 1);
    EXPECT_EQ(Reachability::reachabilityWithHostName("127.0.0.1").currentReachabilityStatus(), NotReachable);
    EXPECT_EQ(Reachability::reachabilityForInternetConnection().currentReachabilityStatus(), NotReachable);
    EXPECT_EQ(Reachability::reachabilityForLocalWiFi().currentReachabilityStatus(), NotReachable);
    // Setting the variable to "0" does not turn the switch on, so loopback is reachable again.
    setenv("TENDRIL_OFFLINE", "0", 1);
    EXPECT_EQ(Reachability::reachabilityWithHostName("127.0.0.1").currentReachabilityStatus(),
              ReachableViaWiFi);
    unsetenv("TENDRIL_OFFLINE");
}

} // namespace
} // namespace tendril
