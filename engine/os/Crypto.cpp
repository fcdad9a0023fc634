/*
 * Wraps OpenSSL's one-shot digest and random generator, and writes bytes as hex text.
 */
#include "engine/os/Crypto.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

namespace zk {

std::string Crypto::sha256_hex(std::string_view text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    EVP_Digest(text.data(), text.size(), digest, &len, EVP_sha256(), nullptr);
    // len is the digest's real size, 32 bytes for SHA-256, so the text has 64 digits.
    return hex(std::vector<std::uint8_t>(digest, digest + len));
}

bool Crypto::random_bytes(std::size_t count, std::vector<std::uint8_t>& out) {
    out.assign(count, 0);
    if (count == 0) return true;
    return RAND_bytes(out.data(), static_cast<int>(count)) == 1;
}

std::string Crypto::hex(const std::vector<std::uint8_t>& bytes) {
    static constexpr char DIGITS[] = "0123456789abcdef";
    std::string s;
    s.reserve(bytes.size() * 2);
    for (std::uint8_t b : bytes) {
        // High half first, so 0x3f becomes "3f" and 0x05 keeps its leading zero.
        s.push_back(DIGITS[b >> 4]);
        s.push_back(DIGITS[b & 0xF]);
    }
    return s;
}

}  // namespace zk
