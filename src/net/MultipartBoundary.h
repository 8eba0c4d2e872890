#pragma once

#include <string>
#include <string_view>

namespace tendril {

// Watches content that arrives in pieces (a file read in chunks) for a multipart boundary,
// also where the boundary is split between two pieces. Holds only the last
// boundary-length bytes, so a file of any size is scanned in constant memory.
class BoundaryScanner {
public:
    explicit BoundaryScanner(std::string_view boundary);

    void feed(std::string_view piece);
    bool found() const { return found_; }

private:
    std::string boundary_;
    std::string tail_; // the end of what was fed, shorter than the boundary
    bool found_ = false;
};

// `base` followed by 16 random hexadecimal digits: content cannot be written to contain a
// boundary it cannot predict.
std::string randomBoundary(std::string_view base);

} // namespace tendril
