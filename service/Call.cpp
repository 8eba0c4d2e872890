/*
 * Gives a handler its view of one call: field and file lookups over the parsed form, whole-number
 * parsing for ids, and the transaction bookkeeping behind unlocked(). pause() commits and drops
 * every statement's snapshot, and resume() reopens a transaction of the kind begin() recorded.
 */
#include "Call.h"

#include <charconv>

namespace tendril::service {

std::optional<std::int64_t> parseId(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    if (text.empty()) return std::nullopt;
    std::int64_t value = 0;
    // from_chars takes a leading minus but no plus sign, and it fails on a value beyond int64. Any
    // trailing character also fails, so " 42 " gives 42 but "42a" gives none.
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

Call::Call(const RequestForm& form, ServiceContext& shared, Connection& connection)
    : context(shared), db(connection), form_(form) {}

bool Call::has(std::string_view name) const {
    return form_.fields.contains(name) || form_.files.contains(name);
}

std::string Call::field(std::string_view name) const {
    auto found = form_.fields.find(name);
    return found == form_.fields.end() ? std::string() : found->second;
}

std::optional<std::int64_t> Call::number(std::string_view name) const { return parseId(field(name)); }

const FilePart* Call::file(std::string_view name) const {
    auto part = form_.files.find(name);
    if (part == form_.files.end() || part->second.content.empty()) return nullptr;
    return &part->second;
}

void Call::begin(Transaction::Kind kind) {
    kind_ = kind;
    transaction_.emplace(db, kind);
}

void Call::commit() {
    if (transaction_) transaction_->commit();
    transaction_.reset();
}

void Call::pause() {
    // This records whether a transaction was open, so resume() reopens one only then.
    paused_ = transaction_.has_value();
    commit();
    db.resetStatements();
}

void Call::resume() {
    if (paused_) transaction_.emplace(db, kind_);
    paused_ = false;
}

} // namespace tendril::service
