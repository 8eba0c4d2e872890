#pragma once

#include <string>
#include <vector>

namespace tendril::bench {

struct CorpusDocument {
    std::string name;
    std::string text;
};

// Realistic replies, generated from a fixed seed so every run measures the same bytes:
// a 20-item photo-list page, a feed of about 1 MB, a string-heavy document (long texts,
// escapes, Chinese) and a number-heavy one (integers, decimals, exponents).
std::vector<CorpusDocument> makeReplyCorpus();

} // namespace tendril::bench
