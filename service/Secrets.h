#pragma once

#include <string>
#include <string_view>

namespace tendril::service {

// How much work a password hash costs. Interactive is the production setting; Minimal
// exists so that tests can create many accounts quickly (the stored hash records its own
// parameters, so both verify the same way).
enum class HashStrength { Interactive, Minimal };

// Password hashing, session identifiers and verification codes, all on libsodium.
// Call initialiseSecrets() once before any other function.
bool initialiseSecrets();

// Argon2id in libsodium's self-describing string form.
std::string hashPassword(std::string_view password, HashStrength strength);
bool verifyPassword(std::string_view hash, std::string_view password);

// A new random identifier (32 bytes from the system's source, as 64 hex digits).
std::string newToken();
// What the database keeps of a token: a keyed BLAKE2b digest as hex, so a copied
// database does not hand out live sessions.
std::string tokenDigest(std::string_view token);
// A random decimal code with `digits` digits (leading zeros kept).
std::string randomDigits(int digits);
bool constantTimeEqual(std::string_view left, std::string_view right);

} // namespace tendril::service
