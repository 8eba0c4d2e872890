#pragma once

#include "Call.h"

#include <algorithm>
#include <cstdint>

namespace tendril::service {

// "pageoffset" (from 1) and "hitperpage" of a paged list, clamped to sane values.
struct Page {
    std::int64_t number = 1;
    std::int64_t size = 20;
    std::int64_t offset() const { return (number - 1) * size; }
};

inline Page pageOf(const Call& call, std::int64_t defaultSize, std::int64_t maxSize) {
    Page page;
    page.number = std::clamp<std::int64_t>(call.number("pageoffset").value_or(1), 1, 1000000);
    page.size = std::clamp<std::int64_t>(call.number("hitperpage").value_or(defaultSize), 1, maxSize);
    return page;
}

} // namespace tendril::service
