/*
 * Hashes the bytes in one OpenSSL call and spells the digest in hex; when that call fails, callers
 * get a plain word instead.
 */
#include "tools/frames/sha256.h"

#include <openssl/evp.h>

#include <cstdio>

namespace quorvale::frames {

std::string Sha256Hex(const std::vector<std::uint8_t>& bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr) != 1) {
    return "unavailable";
  }
  std::string hex;
  for (unsigned int i = 0; i < length; ++i) {
    // Two digits and the terminating null: 10 becomes 0a.
    char pair[3];
    std::snprintf(pair, sizeof pair, "%02x", digest[i]);
    hex += pair;
  }
  return hex;
}

}  // namespace quorvale::frames
