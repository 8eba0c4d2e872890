/*
 * Generates the JSON reply documents for the parse and write benchmarks from one seeded mt19937,
 * so the texts are the same on every run. Each builder concatenates JSON by hand. photoItem makes
 * one photo record, and photoPage and feed wrap records in a reply envelope. stringHeavy and
 * numberHeavy stress escapes and number forms. makeReplyCorpus calls the builders in a fixed order
 * on the same generator, so moving or changing one builder alters the bytes of every document
 * generated after it.
 */
#include "ReplyCorpus.h"

#include <random>

namespace tendril::bench {
namespace {

// Eight phrases, matching the 0..7 phrase distributions below. Some already carry JSON escapes and
// are inserted into the text as they are.
const char* const phrases[] = {
    "宝宝今天第一次自己走路了", "在公园里晒太阳", "和爷爷奶奶一起吃饭", "first snow!", "生日快乐，一岁啦",
    "bath time \\\"splash\\\"", "午睡中…",        "看，我的新牙齿"};

std::string photoItem(std::mt19937& random, int index) {
    std::uniform_int_distribution<int> count(0, 999);
    std::uniform_int_distribution<int> phrase(0, 7);
    std::uniform_real_distribution<double> coordinate(-90.0, 90.0);
    std::string id = std::to_string(100000 + index);
    char place[64];
    // Latitude falls in -90..90 and longitude, doubled, in -180..180. Six decimals for each stay
    // well inside the 64-byte buffer.
    std::snprintf(place, sizeof place, "\"lat\":%.6f,\"lng\":%.6f", coordinate(random),
                  coordinate(random) * 2);
    // Slashes are written escaped (\/) and the phrases bring their own escapes, so the record is
    // valid JSON without any escaping step.
    return "{\"photoid\":\"" + id + "\",\"userid\":\"" + std::to_string(2000 + index % 37) +
           "\",\"babyid\":\"" + std::to_string(3000 + index % 37) +
           "\",\"photourl\":\"http:\\/\\/photos.example.com\\/p\\/" + id +
           ".jpg\",\"thumburl\":\"http:\\/\\/photos.example.com\\/t\\/" + id + ".jpg\",\"desc\":\"" +
           phrases[phrase(random)] + "\",\"shoottime\":\"2012-05-" + std::to_string(10 + index % 20) +
           " 10:20:30\",\"createtime\":\"2012-06-01 08:00:00\",\"blesscount\":" +
           std::to_string(count(random)) + ",\"likecount\":" + std::to_string(count(random)) +
           ",\"viewcount\":" + std::to_string(count(random) * 7) + "," + place +
           ",\"address\":\"上海市徐汇区\",\"isprivate\":false,\"nickname\":\"" + phrases[phrase(random)] +
           "\",\"avatar\":null}";
}

std::string photoPage(std::mt19937& random, int items) {
    std::string text =
        "{\"code\":1,\"pageoffset\":1,\"total\":" + std::to_string(items * 12) + ",\"searchresult\":[";
    for (int i = 0; i < items; ++i) {
        if (i > 0) text += ',';
        text += photoItem(random, i);
    }
    return text + "]}";
}

std::string feed(std::mt19937& random) {
    std::string text = "{\"code\":1,\"pageoffset\":1,\"searchresult\":[";
    // Items are appended until the text reaches 1,048,576 bytes, so the last item pushes it
    // slightly past 1 MiB.
    for (int i = 0; text.size() < 1024 * 1024; ++i) {
        if (i > 0) text += ',';
        text += photoItem(random, i);
    }
    return text + "],\"total\":99999}";
}

std::string stringHeavy(std::mt19937& random) {
    std::uniform_int_distribution<int> phrase(0, 7);
    std::uniform_int_distribution<int> repeat(4, 40);
    std::string text = "{\"code\":1,\"blessresult\":[";
    for (int i = 0; i < 2000; ++i) {
        if (i > 0) text += ',';
        std::string body;
        for (int k = repeat(random); k > 0; --k) body += phrases[phrase(random)];
        text += "{\"content\":\"" + body +
                "\\n\\t\\u00e9\\ud83d\\ude00 \\\"quoted\\\" \\\\ path\\/x\",\"nickname\":\"" +
                phrases[phrase(random)] + "\"}";
    }
    return text + "]}";
}

std::string numberHeavy(std::mt19937& random) {
    std::uniform_int_distribution<long long> integer(-1000000000LL, 1000000000LL);
    std::uniform_real_distribution<double> real(-1000.0, 1000.0);
    std::string text = "{\"code\":1,\"samples\":[";
    char buffer[64];
    // 30000 values cycle through an integer, a fixed-point number with 9 decimals and an exponent
    // form; e.g. i = 4 gives 4 % 3 = 1, the fixed-point case.
    for (int i = 0; i < 30000; ++i) {
        if (i > 0) text += ',';
        switch (i % 3) {
        case 0: text += std::to_string(integer(random)); break;
        case 1:
            std::snprintf(buffer, sizeof buffer, "%.9f", real(random));
            text += buffer;
            break;
        default:
            std::snprintf(buffer, sizeof buffer, "%.6e", real(random));
            text += buffer;
            break;
        }
    }
    return text + "]}";
}

} // namespace

std::vector<CorpusDocument> makeReplyCorpus() {
    // One generator is consumed by each builder in turn, so the order of the calls below fixes
    // every document's content.
    std::mt19937 random(20121212);
    std::vector<CorpusDocument> corpus;
    corpus.push_back({"photo_page", photoPage(random, 20)});
    corpus.push_back({"feed_1mb", feed(random)});
    corpus.push_back({"string_heavy", stringHeavy(random)});
    corpus.push_back({"number_heavy", numberHeavy(random)});
    return corpus;
}

} // namespace tendril::bench
