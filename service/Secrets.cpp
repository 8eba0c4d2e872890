/*
 * Wraps libsodium for the service's secrets: Argon2id password hashes in libsodium's string form,
 * random hex tokens and their keyed BLAKE2b digests, random decimal codes and a constant-time
 * comparison. Each function assumes initialiseSecrets has already succeeded.
 */
#include "Secrets.h"

#include <sodium.h>
#include <stdexcept>
#include <vector>

namespace tendril::service {

namespace {
std::string toHex(const unsigned char* bytes, std::size_t size) {
    // sodium_bin2hex writes a terminating NUL, so the buffer has one byte more than two digits per
    // byte, and the resize drops it: 32 bytes give a 65-byte buffer, then 64 characters.
    std::string hex(size * 2 + 1, '\0');
    sodium_bin2hex(hex.data(), hex.size(), bytes, size);
    hex.resize(size * 2);
    return hex;
}
} // namespace

bool initialiseSecrets() { return sodium_init() >= 0; }

std::string hashPassword(std::string_view password, HashStrength strength) {
    char out[crypto_pwhash_STRBYTES];
    // Minimal uses libsodium's lowest limits. The hash string records the limits used, so
    // verifyPassword needs no strength.
    unsigned long long ops = strength == HashStrength::Interactive ? crypto_pwhash_OPSLIMIT_INTERACTIVE
                                                                   : crypto_pwhash_OPSLIMIT_MIN;
    std::size_t mem = strength == HashStrength::Interactive ? crypto_pwhash_MEMLIMIT_INTERACTIVE
                                                            : crypto_pwhash_MEMLIMIT_MIN;
    if (crypto_pwhash_str_alg(out, password.data(), password.size(), ops, mem,
                              crypto_pwhash_ALG_ARGON2ID13) != 0)
        throw std::runtime_error("password hashing ran out of memory");
    return out;
}

bool verifyPassword(std::string_view hash, std::string_view password) {
    // An empty hash matches nothing. A hash of STRBYTES characters or more could not fit
    // libsodium's buffer with its terminator. Both cases answer false without calling libsodium.
    if (hash.empty() || hash.size() >= crypto_pwhash_STRBYTES) return false;
    // The copy supplies the NUL terminator that crypto_pwhash_str_verify reads up to.
    std::string terminated(hash);
    return crypto_pwhash_str_verify(terminated.c_str(), password.data(), password.size()) == 0;
}

std::string newToken() {
    unsigned char bytes[32];
    randombytes_buf(bytes, sizeof bytes);
    return toHex(bytes, sizeof bytes);
}

std::string tokenDigest(std::string_view token) {
    unsigned char digest[32];
    // The context, without its terminator, is the digest's key, so the same token always gives the
    // same 64 hex digits.
    static const unsigned char context[] = "tendril-session-digest";
    crypto_generichash(digest, sizeof digest, reinterpret_cast<const unsigned char*>(token.data()),
                       token.size(), context, sizeof context - 1);
    return toHex(digest, sizeof digest);
}

std::string randomDigits(int digits) {
    std::string code;
    // randombytes_uniform(10) gives 0 to 9 without modulo bias; a digits value of zero or less
    // gives an empty code.
    for (int i = 0; i < digits; ++i) code.push_back(static_cast<char>('0' + randombytes_uniform(10)));
    return code;
}

bool constantTimeEqual(std::string_view left, std::string_view right) {
    // Lengths are compared first because sodium_memcmp only compares a given length, so different
    // lengths answer false at once.
    return left.size() == right.size() && sodium_memcmp(left.data(), right.data(), left.size()) == 0;
}

} // namespace tendril::service
