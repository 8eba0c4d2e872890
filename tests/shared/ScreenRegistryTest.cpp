/*
 * Checks that a ScreenRegistry makes screens keyed by route type, and that pushScreen and
 * makeScreen use the registry of the shared application delegate and do nothing when there is
 * none.
 */
#include "shared/OpenScreen.h"

#include "model/StoreStack.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/testing/ScreenTester.h"

#include <gtest/gtest.h>

namespace tendril {
namespace {

using namespace platform;

struct PhotoRoute {
    std::string photoId;
    int index = 0;
};
// Empty, so it differs from PhotoRoute by type alone.
struct UnregisteredRoute {};

// Its name shows which factory made it and with what values.
class NamedScreen : public ViewController {
public:
    explicit NamedScreen(std::string name) : name(std::move(name)) {}
    std::string name;
};

class RegistryApp : public AppDelegate {
public:
    // Provides the store stack, the one override this application delegate has.
    StoreStack& storeStack() override { return store_; }

private:
    StoreStack store_;
};

TEST(ScreenRegistry, MakesTheScreenOfARouteWithItsValues) {
    ScreenRegistry registry;
    EXPECT_FALSE(registry.has<PhotoRoute>());
    EXPECT_EQ(registry.make(PhotoRoute{"p1", 3}), nullptr);
    registry.add<PhotoRoute>([](const PhotoRoute& route) {
        return std::make_shared<NamedScreen>(route.photoId + "#" + std::to_string(route.index));
    });
    auto screen = std::dynamic_pointer_cast<NamedScreen>(registry.make(PhotoRoute{"p1", 3}));
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->name, "p1#3");
    // Routes are told apart by type, not by shape.
    EXPECT_EQ(registry.make(UnregisteredRoute{}), nullptr);
}

TEST(ScreenRegistry, PushOpensOnTheCallersStackOnlyWhenRegistered) {
    RegistryApp app;
    // The scope makes app the shared delegate whose registry pushScreen consults.
    AppDelegate::SharedScope scope(app);
    ScreenTester tester;
    auto root = std::make_shared<NamedScreen>("root");
    auto navigation = std::make_shared<NavigationController>(root);
    tester.show(navigation);

    // Nothing registered: nothing visible happens.
    EXPECT_FALSE(pushScreen(*root, PhotoRoute{"p9", 0}));
    // Advancing the clock lets any push transition finish before the stack is counted.
    tester.advance(0.5);
    EXPECT_EQ(navigation->viewControllers().size(), 1u);

    app.screens().add<PhotoRoute>(
        [](const PhotoRoute& route) { return std::make_shared<NamedScreen>(route.photoId); });
    EXPECT_TRUE(pushScreen(*root, PhotoRoute{"p9", 0}));
    tester.advance(0.5);
    ASSERT_EQ(navigation->viewControllers().size(), 2u);
    auto* top = dynamic_cast<NamedScreen*>(navigation->topViewController());
    ASSERT_TRUE(top);
    EXPECT_EQ(top->name, "p9");
}

TEST(ScreenRegistry, WithoutAnApplicationNoScreenIsMade) {
    // No scope is active here, because the previous test's scope ended with that test.
    ASSERT_EQ(AppDelegate::shared(), nullptr);
    EXPECT_EQ(makeScreen(PhotoRoute{}), nullptr);
}

} // namespace
} // namespace tendril
