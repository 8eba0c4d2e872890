#pragma once

#include "account/qq/QQApiResponse.h"

#include <functional>
#include <memory>
#include <utility>

namespace tendril {

// The callback of a QQ API call and the object it belongs to. The target is held weakly:
// once it is gone the callback is not run, so an answer that arrives after its owner left
// reaches nobody.
class QQTargetSelector {
public:
    using Selector = std::function<void(const QQApiResponse&)>;

    static QQTargetSelector target(std::weak_ptr<const void> target, Selector selector) {
        QQTargetSelector pair;
        pair.target_ = std::move(target);
        pair.selector_ = std::move(selector);
        return pair;
    }

    // Runs the callback when the target is still alive; answers whether it ran.
    bool perform(const QQApiResponse& response) const {
        auto alive = target_.lock();
        if (!alive || !selector_) return false;
        selector_(response);
        return true;
    }

private:
    std::weak_ptr<const void> target_;
    Selector selector_;
};

} // namespace tendril
