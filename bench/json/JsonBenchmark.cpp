// Parses and writes the same reply corpus with our codec, RapidJSON's DOM and
// nlohmann-json in one run. Compare the three rows of each document: the codec should
// parse at least as fast as nlohmann-json and within 2x of RapidJSON.

#include "ReplyCorpus.h"

#include "net/JsonParser.h"
#include "net/JsonWriter.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cstdlib>

namespace {

using tendril::bench::CorpusDocument;

// The corpus is built once on first use and lives for the whole program. registerAll's lambdas
// rely on this because they capture document text by reference.
const std::vector<CorpusDocument>& corpus() {
    static const std::vector<CorpusDocument> documents = tendril::bench::makeReplyCorpus();
    return documents;
}

// Records the failure on the state without leaving the loop itself.
void requireThat(bool condition, benchmark::State& state, const char* what) {
    if (!condition) state.SkipWithError(what);
}

// A new parser is made on every iteration, so its setup cost counts toward parse time.
void parseTendril(benchmark::State& state, const std::string& text) {
    for (auto _ : state) {
        tendril::JsonParser parser;
        tendril::JsonValue value = parser.objectWithString(text);
        benchmark::DoNotOptimize(value);
        // The check runs inside the timed loop, so all three parse rows pay for a validity check
        // except nlohmann's.
        requireThat(value.isObject(), state, "parse failed");
    }
}

void parseRapidJson(benchmark::State& state, const std::string& text) {
    for (auto _ : state) {
        rapidjson::Document document;
        document.Parse(text.data(), text.size());
        benchmark::DoNotOptimize(document);
        requireThat(!document.HasParseError(), state, "parse failed");
    }
}

void parseNlohmann(benchmark::State& state, const std::string& text) {
    // nlohmann::json::parse throws on malformed input by default rather than returning a flag, so
    // no check follows.
    for (auto _ : state) {
        nlohmann::json document = nlohmann::json::parse(text);
        benchmark::DoNotOptimize(document);
    }
}

// The document is parsed once before timing; only serialization is measured.
void writeTendril(benchmark::State& state, const std::string& text) {
    tendril::JsonParser parser;
    tendril::JsonValue value = parser.objectWithString(text);
    tendril::JsonWriter writer;
    for (auto _ : state) {
        auto written = writer.stringWithObject(value);
        benchmark::DoNotOptimize(written);
        requireThat(written.has_value(), state, "write failed");
    }
}

void writeRapidJson(benchmark::State& state, const std::string& text) {
    rapidjson::Document document;
    document.Parse(text.data(), text.size());
    for (auto _ : state) {
        // A fresh buffer and writer are made per iteration, so buffer growth is part of write
        // time.
        rapidjson::StringBuffer buffer;
        rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
        document.Accept(writer);
        benchmark::DoNotOptimize(buffer.GetString());
    }
}

void writeNlohmann(benchmark::State& state, const std::string& text) {
    nlohmann::json document = nlohmann::json::parse(text);
    for (auto _ : state) {
        std::string written = document.dump();
        benchmark::DoNotOptimize(written);
    }
}

// One row label with its parse routine and its write routine.
struct Library {
    const char* name;
    void (*parse)(benchmark::State&, const std::string&);
    void (*write)(benchmark::State&, const std::string&);
};

void registerAll() {
    const Library libraries[] = {
        {"tendril", parseTendril, writeTendril},
        {"rapidjson", parseRapidJson, writeRapidJson},
        {"nlohmann", parseNlohmann, writeNlohmann},
    };
    // Rows are registered by step, then document, then library, so the three libraries for one
    // document sit on adjacent rows.
    for (const char* step : {"parse", "write"}) {
        for (const auto& document : corpus()) {
            for (const auto& library : libraries) {
                auto run = std::string(step) == "parse" ? library.parse : library.write;
                const std::string& text = document.text;
                std::string name = std::string(step) + "/" + document.name + "/" + library.name;
                // run is a plain function pointer copied into the lambda. text points into the
                // static corpus.
                benchmark::RegisterBenchmark(name.c_str(), [run, &text](benchmark::State& state) {
                    run(state, text);
                    // Both steps count the source text's size, so write throughput is per input
                    // byte, not per byte written.
                    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
                });
            }
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    registerAll();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
