#include "net/Reachability.h"
#include "platform/net/ReachabilityFlags.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace tendril {
namespace {

using namespace platform;

TEST(ReachabilityTest, StatusRulesForFlags) {
    const std::uint32_t reachable = reachabilityReachable;
    struct Case {
        std::uint32_t flags;
        bool localWiFi;
        NetworkStatus status;
    };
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
    EXPECT_EQ(Reachability::reachabilityForInternetConnection().key(), "InternetConnection");
    EXPECT_EQ(Reachability::reachabilityForLocalWiFi().key(), "LocalWiFiConnection");
    EXPECT_FALSE(Reachability::reachabilityWithHostName("localhost").key().has_value());

    unsetenv("TENDRIL_OFFLINE");
    for (const char* host : {"127.0.0.1", "localhost"}) {
        auto target = Reachability::reachabilityWithHostName(host);
        EXPECT_EQ(target.currentReachabilityStatus(), ReachableViaWiFi) << host;
        EXPECT_EQ(target.reachabilityFlags(),
                  reachabilityReachable | reachabilityIsLocalAddress | reachabilityIsDirect)
            << host;
    }
    EXPECT_EQ(Reachability::reachabilityWithHostName("no-such-host.invalid").currentReachabilityStatus(),
              NotReachable);
    EXPECT_EQ(Reachability::reachabilityWithHostName("").currentReachabilityStatus(), NotReachable);
}

TEST(ReachabilityTest, OfflineSwitchMakesEveryTargetUnreachable) {
    setenv("TENDRIL_OFFLINE", "1", 1);
    EXPECT_EQ(Reachability::reachabilityWithHostName("127.0.0.1").currentReachabilityStatus(), NotReachable);
    EXPECT_EQ(Reachability::reachabilityForInternetConnection().currentReachabilityStatus(), NotReachable);
    EXPECT_EQ(Reachability::reachabilityForLocalWiFi().currentReachabilityStatus(), NotReachable);
    setenv("TENDRIL_OFFLINE", "0", 1);
    EXPECT_EQ(Reachability::reachabilityWithHostName("127.0.0.1").currentReachabilityStatus(),
              ReachableViaWiFi);
    unsetenv("TENDRIL_OFFLINE");
}

} // namespace
} // namespace tendril
