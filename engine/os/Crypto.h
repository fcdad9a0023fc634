// Digests and cryptographically random bytes (OpenSSL libcrypto).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zk {

class Crypto {
public:
    // Lower-case hex SHA-256 of the bytes of `text`.
    static std::string sha256_hex(std::string_view text);
    // False only when the system's random source fails.
    static bool random_bytes(std::size_t count, std::vector<std::uint8_t>& out);
    static std::string hex(const std::vector<std::uint8_t>& bytes);
};

}  // namespace zk
