#pragma once

namespace tendril {

// The baby-profile entry screen a new account passes through before the tabs.
struct BabyInfoRoute {};

} // namespace tendril
