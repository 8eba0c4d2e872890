/*
 * Records parse and write errors as a bounded, linked trace.
 */
#include "net/JsonBase.h"

#include <memory>

namespace tendril {

void JsonBase::addErrorWithCode(int code, std::string description) {
    if (errorTrace_.size() >= maxTraceLength) return;
    JsonError error{code, std::move(description), nullptr};
    // The copied error keeps its own underlying pointer, so the chain reaches every earlier error.
    if (!errorTrace_.empty()) error.underlying = std::make_shared<const JsonError>(errorTrace_.back());
    errorTrace_.push_back(std::move(error));
}

} // namespace tendril
