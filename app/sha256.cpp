/*
 * Computes SHA-256 digests of memory or of a file, as text. The bytes go through Sha256::Add,
 * which collects them in a 64-byte block and folds each full block into the eight state words. Hex
 * pads the message through the same path and then prints the state, so both public functions
 * create a new object for each digest.
 */
#include "sha256.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <vector>

namespace {

constexpr std::array<uint32_t, 64> RoundConstants = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2,
};

uint32_t RotateRight(uint32_t x, int n)
{
    // The count must lie between 1 and 31, as a shift by 32 is undefined; the calls here use 2 to
    // 25.
    return (x >> n) | (x << (32 - n));
}

// Good for one message: Hex adds the padding to the state, so neither Add nor a second Hex may
// follow it.
class Sha256 {
public:
    void Add(const unsigned char* data, size_t size)
    {
        for (size_t i = 0; i < size; ++i) {
            m_block[m_filled++] = data[i];
            // Compress empties the block, so m_filled stays below 64 between calls; 65 bytes leave
            // one waiting.
            if (m_filled == m_block.size())
                Compress();
        }
        m_length += uint64_t(size);
    }

    std::string Hex()
    {
        // Taken before the padding, because Add counts the padding bytes in m_length as well.
        const uint64_t bits = m_length * 8;
        const unsigned char one = 0x80, zero = 0;
        Add(&one, 1);
        // The last 8 bytes of the final block are kept for the length. A 3-byte message has 4
        // bytes after the marker and gets 52 zeros; a 60-byte one has 61, so 3 zeros complete that
        // block and 56 more start another.
        while (m_filled != 56)
            Add(&zero, 1);
        unsigned char length[8];
        for (int i = 0; i < 8; ++i)
            length[i] = static_cast<unsigned char>(bits >> (56 - 8 * i));
        // These bytes bring the block to 64 and so trigger the last Compress; the state is final
        // only after this.
        Add(length, 8);
        std::string hex;
        char digits[9];
        for (uint32_t word : m_state) {
            // The fixed width keeps leading zeros, without which the result could fall short of 64
            // digits.
            std::snprintf(digits, sizeof digits, "%08x", word);
            hex += digits;
        }
        return hex;
    }

private:
    void Compress()
    {
        uint32_t w[64];
        // Words are read high byte first on any machine: 61 62 63 80 becomes 0x61626380.
        for (int i = 0; i < 16; ++i)
            w[i] = uint32_t(m_block[4 * i]) << 24 | uint32_t(m_block[4 * i + 1]) << 16 |
                   uint32_t(m_block[4 * i + 2]) << 8 | uint32_t(m_block[4 * i + 3]);
        for (int i = 16; i < 64; ++i) {
            const uint32_t s0 = RotateRight(w[i - 15], 7) ^ RotateRight(w[i - 15], 18) ^ (w[i - 15] >> 3);
            const uint32_t s1 = RotateRight(w[i - 2], 17) ^ RotateRight(w[i - 2], 19) ^ (w[i - 2] >> 10);
            w[i] = w[i - 16] + s0 + w[i - 7] + s1;
        }
        uint32_t a = m_state[0], b = m_state[1], c = m_state[2], d = m_state[3];
        uint32_t e = m_state[4], f = m_state[5], g = m_state[6], h = m_state[7];
        for (int i = 0; i < 64; ++i) {
            const uint32_t t1 = h + (RotateRight(e, 6) ^ RotateRight(e, 11) ^ RotateRight(e, 25)) +
                                ((e & f) ^ (~e & g)) + RoundConstants[size_t(i)] + w[i];
            const uint32_t t2 =
                (RotateRight(a, 2) ^ RotateRight(a, 13) ^ RotateRight(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
            // The shift runs from h upwards so that each variable takes its neighbour's old value;
            // e needs d before d is overwritten.
            h = g;
            g = f;
            f = e;
            e = d + t1;
            d = c;
            c = b;
            b = a;
            a = t1 + t2;
        }
        const uint32_t next[8] = {a, b, c, d, e, f, g, h};
        // The result is added to the old state, not put in its place, which chains each block to
        // those before it.
        for (size_t i = 0; i < 8; ++i)
            m_state[i] += next[i];
        m_filled = 0;
    }

    std::array<uint32_t, 8> m_state = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                       0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
    std::array<unsigned char, 64> m_block{};
    size_t m_filled = 0;
    uint64_t m_length = 0;
};

}  // namespace

std::string Sha256Hex(const void* data, size_t size)
{
    Sha256 digest;
    digest.Add(static_cast<const unsigned char*>(data), size);
    return digest.Hex();
}

std::string Sha256HexOfFile(const char* path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::string();
    Sha256 digest;
    std::vector<char> buffer(65536);
    // The final short read ends the loop but its bytes still count: 130000 bytes arrive as 65536
    // and 64464. An empty file gives the digest of no bytes, not an empty string.
    while (file) {
        file.read(buffer.data(), std::streamsize(buffer.size()));
        digest.Add(reinterpret_cast<const unsigned char*>(buffer.data()), size_t(file.gcount()));
    }
    // Reaching the end sets the fail bit too, so only bad() tells a read error from a normal
    // finish.
    return file.bad() ? std::string() : digest.Hex();
}
