/*
 * Computes MD5 over a buffer held in memory. The digest function feeds whole 64-byte blocks
 * straight from the input to processBlock, then one or two padded blocks from a local tail, and
 * finally writes out the four state words. Blocks must be processed in order, because each one
 * starts from the state the previous one left. The 64 steps of a block are unrolled through
 * templates, and all arithmetic relies on unsigned 32-bit wraparound.
 */
#include "foundation/text/Md5.h"

#include <bit>
#include <cstring>
#include <utility>

namespace parlivo::md5 {

namespace {

constexpr std::size_t kBlockSize = 64;

// The per-step shifts and the sines' integer parts of the algorithm's definition.
constexpr int kShifts[64] = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
                             5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
                             4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                             6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};
constexpr std::uint32_t kSines[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};

// Assembling the word from single bytes gives the same value on any host byte order and needs no
// alignment: 78 56 34 12 becomes 0x12345678.
std::uint32_t readLittleEndian(const std::uint8_t* bytes) {
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
           static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

// The inverse of readLittleEndian, lowest byte first.
void writeLittleEndian(std::uint32_t value, std::uint8_t* bytes) {
    for (int index = 0; index < 4; ++index) {
        bytes[index] = static_cast<std::uint8_t>(value >> (8 * index));
    }
}

// One step of the four rounds; with the step a constant, the round's function, the word and
// the shift are chosen at compile time and the block is read without a branch or a division.
template <std::size_t Step>
void step(std::uint32_t& a, std::uint32_t b, std::uint32_t c, std::uint32_t d, const std::uint32_t* words) {
    std::uint32_t mixed = 0;
    std::size_t word = 0;
    if constexpr (Step < 16) {
        mixed = (b & c) | (~b & d);
        word = Step;
    } else if constexpr (Step < 32) {
        mixed = (d & b) | (~d & c);
        // Each round visits all 16 words in its own order: this one starts with words 1, 6 and 11
        // (step 16 gives 81 % 16 = 1), the third with 5, 8 and 11, the last with 0, 7 and 14.
        word = (5 * Step + 1) % 16;
    } else if constexpr (Step < 48) {
        mixed = b ^ c ^ d;
        word = (3 * Step + 5) % 16;
    } else {
        mixed = c ^ (b | ~d);
        word = (7 * Step) % 16;
    }
    // Only the first register changes; the sum wraps modulo 2^32 before it is rotated, and b is
    // added after the rotation.
    a = b + std::rotl(a + mixed + kSines[Step] + words[word], kShifts[Step]);
}

// Four steps; each names the registers in the turned order of the algorithm's definition
// instead of moving the values round.
template <std::size_t First>
void fourSteps(std::uint32_t& a, std::uint32_t& b, std::uint32_t& c, std::uint32_t& d,
               const std::uint32_t* words) {
    // The registers are updated in the order a, d, c, b, each step using the result of the one
    // before. After four steps every register has been updated once and the roles are back where
    // they began, so the next group can start with a again.
    step<First>(a, b, c, d, words);
    step<First + 1>(d, a, b, c, words);
    step<First + 2>(c, d, a, b, words);
    step<First + 3>(b, c, d, a, words);
}

// Quads runs from 0 to 15, so the groups start at steps 0, 4, 8 and so on up to 60. The fold over
// the comma operator guarantees left-to-right evaluation, which the dependent steps need.
template <std::size_t... Quads>
void allSteps(std::uint32_t& a, std::uint32_t& b, std::uint32_t& c, std::uint32_t& d,
              const std::uint32_t* words, std::index_sequence<Quads...>) {
    (fourSteps<4 * Quads>(a, b, c, d, words), ...);
}

// Reads exactly 64 bytes at `block`; the caller must provide them all.
void processBlock(std::uint32_t state[4], const std::uint8_t* block) {
    std::uint32_t words[16];
    for (int index = 0; index < 16; ++index) {
        words[index] = readLittleEndian(block + 4 * index);
    }
    std::uint32_t a = state[0];
    std::uint32_t b = state[1];
    std::uint32_t c = state[2];
    std::uint32_t d = state[3];
    allSteps(a, b, c, d, words, std::make_index_sequence<16>());
    // The block's result is added to the state it started from, not stored over it; this sum is
    // the starting state of the next block.
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
}

}  // namespace

std::array<std::uint8_t, 16> digest(const std::uint8_t* data, std::size_t size) {
    std::uint32_t state[4] = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};
    std::size_t offset = 0;
    // The offset never passes the size, so the unsigned difference cannot wrap. An input of
    // exactly 64 bytes is consumed here and leaves a rest of 0, followed by a block of padding
    // alone.
    for (; size - offset >= kBlockSize; offset += kBlockSize) {
        processBlock(state, data + offset);
    }
    // The rest, a one bit, zeros up to 8 bytes short of a block boundary, then the length in bits.
    std::uint8_t tail[2 * kBlockSize] = {};
    const std::size_t rest = size - offset;
    // An empty input may come with a null pointer, which memcpy must not be given even for zero
    // bytes.
    if (rest > 0) {
        std::memcpy(tail, data + offset, rest);
    }
    tail[rest] = 0x80;
    // The marker byte and the 8-byte length must fit behind the rest: 55 bytes make 64 and fit one
    // block, 56 make 65 and need a second.
    const std::size_t tailSize = rest + 1 + 8 <= kBlockSize ? kBlockSize : 2 * kBlockSize;
    // Widened before the multiplication, so that a 32-bit size does not overflow.
    const std::uint64_t bits = static_cast<std::uint64_t>(size) * 8;
    for (int index = 0; index < 8; ++index) {
        // The length fills the last 8 bytes of the final block, lowest byte first: for 3 input
        // bytes, 24 is stored at index 56 and zeros follow.
        tail[tailSize - 8 + static_cast<std::size_t>(index)] = static_cast<std::uint8_t>(bits >> (8 * index));
    }
    for (std::size_t block = 0; block < tailSize; block += kBlockSize) {
        processBlock(state, tail + block);
    }
    std::array<std::uint8_t, 16> result{};
    for (int index = 0; index < 4; ++index) {
        writeLittleEndian(state[index], result.data() + 4 * index);
    }
    return result;
}

}  // namespace parlivo::md5
