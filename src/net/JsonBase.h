#pragma once

#include "net/JsonError.h"

#include <string>
#include <vector>

namespace tendril {

// What the parser, the writer and the codec facade share: the nesting limit and the trace
// of errors left by the last failed operation. Every parse and write starts by clearing
// the trace; an empty trace means there was no error.
class JsonBase {
public:
    static constexpr unsigned defaultMaxDepth = 512;
    // A deep failure with no depth limit would otherwise leave one error per level; past
    // this many the outer ones are dropped (the innermost cause is always kept).
    static constexpr std::size_t maxTraceLength = 1024;

    virtual ~JsonBase() = default;

    // 0 means no limit.
    unsigned maxDepth() const { return maxDepth_; }
    virtual void setMaxDepth(unsigned depth) { maxDepth_ = depth; }

    const std::vector<JsonError>& errorTrace() const { return errorTrace_; }
    void addErrorWithCode(int code, std::string description);
    void clearErrorTrace() { errorTrace_.clear(); }

protected:
    std::vector<JsonError> errorTrace_;

private:
    unsigned maxDepth_ = defaultMaxDepth;
};

} // namespace tendril
