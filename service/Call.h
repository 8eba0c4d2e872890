#pragma once

#include "RequestForm.h"
#include "ServiceContext.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tendril::service {

// One API call as a handler sees it: the form fields (URL-encoded or multipart, looked up
// by name only), the signed-in user the session belongs to, the shared state and the
// database connection leased for this call. The API layer runs each handler inside one
// transaction on that connection (Api.h).
class Call {
public:
    Call(const RequestForm& form, ServiceContext& context, Connection& db);

    ServiceContext& context;
    Connection& db;
    // The user the "sid" belongs to; 0 for calls made before signing in.
    std::int64_t viewer = 0;

    bool has(std::string_view name) const;
    // A text field; empty when missing.
    std::string field(std::string_view name) const;
    // A field read as a whole decimal number; none when missing or not a number.
    std::optional<std::int64_t> number(std::string_view name) const;
    // A file part of a multipart form; none when missing or empty.
    const FilePart* file(std::string_view name) const;

    // Runs slow work that needs no database (password hashing, decoding pictures) outside
    // the call's transaction, so it holds neither SQLite's write lock nor a snapshot: what
    // was written so far is committed first, and a new transaction of the same kind starts
    // afterwards. Whatever was read before may have changed when it returns.
    template <typename Work> auto unlocked(Work work) {
        pause();
        try {
            auto result = work();
            resume();
            return result;
        } catch (...) {
            resume();
            throw;
        }
    }

    // Used by the API layer around the handler.
    void begin(Transaction::Kind kind);
    void commit();

private:
    void pause();
    void resume();

    const RequestForm& form_;
    Transaction::Kind kind_ = Transaction::Kind::Read;
    std::optional<Transaction> transaction_;
    bool paused_ = false;
};

std::optional<std::int64_t> parseId(std::string_view text);

} // namespace tendril::service
