#pragma once

namespace tendril {

// The root tab controller with its five stacks, presented after a sign-in.
struct RootTabsRoute {};

} // namespace tendril
