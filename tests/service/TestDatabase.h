#pragma once

#include "PostgresConnection.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace tendril::service::testing {

// The PostgreSQL cluster the test run started, when it runs the suite on that backend:
// TENDRIL_TEST_POSTGRESQL names the file with its address (tests/service/postgresql-cluster).
// Empty when the suite runs on SQLite.
inline std::string testCluster() {
    const char* file = std::getenv("TENDRIL_TEST_POSTGRESQL");
    if (!file || !*file) return {};
    std::ifstream in(file);
    std::string url;
    std::getline(in, url);
    if (url.empty()) ADD_FAILURE() << "no cluster address in " << file;
    return url;
}

// A database of its own on the test cluster for one test, dropped afterwards.
class ScratchDatabase {
public:
    explicit ScratchDatabase(std::string cluster) : cluster_(std::move(cluster)) {
        std::random_device random;
        // Printed, not concatenated: GCC 12 at -O3 reports a false -Wrestrict overlap for
        // every way of joining these strings.
        char name[32];
        std::snprintf(name, sizeof name, "t%u_%u", random(), random());
        name_ = name;
        PostgresConnection(cluster_ + "/postgres").execute("CREATE DATABASE " + name_);
    }
    ~ScratchDatabase() {
        try {
            PostgresConnection(cluster_ + "/postgres").execute("DROP DATABASE " + name_ + " WITH (FORCE)");
        } catch (const std::exception& error) {
            ADD_FAILURE() << error.what();
        }
    }
    ScratchDatabase(const ScratchDatabase&) = delete;
    ScratchDatabase& operator=(const ScratchDatabase&) = delete;
    std::string url() const { return cluster_ + "/" + name_; }

    // A scratch database when the run has a cluster, else none (the SQLite file).
    static std::unique_ptr<ScratchDatabase> forThisRun() {
        std::string cluster = testCluster();
        return cluster.empty() ? nullptr : std::make_unique<ScratchDatabase>(cluster);
    }

private:
    std::string cluster_;
    std::string name_;
};

// The command-line options that put a service process on `database` (none for SQLite).
inline std::vector<std::string> databaseOptions(const std::unique_ptr<ScratchDatabase>& database) {
    if (!database) return {};
    return {"--database", database->url()};
}

} // namespace tendril::service::testing
