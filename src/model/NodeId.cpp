// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include "model/NodeId.h"

#include <array>
#include <random>

#if defined(__unix__) || defined(__APPLE__)
#include <pthread.h>
#endif

namespace Quorl {

namespace {

// The ids' random bits: xoshiro256** (Blackman and Vigna), a few instructions
// per number, seeded from the system's entropy at the first id. One engine
// serves the process, which uses the library from one thread at a time, as
// it does the pools; its state is plain data, made at no cost.
struct IdEngine {
    std::uint64_t state[4];
    bool seeded;

    static std::uint64_t rotate(std::uint64_t value, int bits) { return (value << bits) | (value >> (64 - bits)); }

    std::uint64_t next()
    {
        const std::uint64_t result = rotate(state[1] * 5, 7) * 9;
        const std::uint64_t shifted = state[1] << 17;
        state[2] ^= state[0];
        state[3] ^= state[1];
        state[1] ^= state[2];
        state[0] ^= state[3];
        state[2] ^= shifted;
        state[3] = rotate(state[3], 45);
        return result;
    }

    void seed();
};

IdEngine g_engine;

#if defined(__unix__) || defined(__APPLE__)
// A child of fork starts with its parent's engine: it seeds its own before its
// first id, so that parent and child never hand out the same ids.
void reseedAfterFork()
{
    g_engine.seeded = false;
}
#endif

void IdEngine::seed()
{
#if defined(__unix__) || defined(__APPLE__)
    static const bool forkWatched = (pthread_atfork(nullptr, nullptr, reseedAfterFork), true);
    (void)forkWatched;
#endif
    std::random_device device;
    do {
        for (std::uint64_t& word : state)
            word = static_cast<std::uint64_t>(device()) << 32 | device();
    } while ((state[0] | state[1] | state[2] | state[3]) == 0); // the one state it never leaves
    seeded = true;
}

// The position of each of the 32 digits in the text.
constexpr std::array<std::size_t, 32> kDigitPlaces = {0,  1,  2,  3,  4,  5,  6,  7,  9,  10, 11, 12, 14, 15, 16, 17,
                                                      19, 20, 21, 22, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35};

// The value of each lowercase hexadecimal digit, -1 for every other byte:
// readers parse an id for every node they load.
constexpr std::array<signed char, 256> kDigitValues = [] {
    std::array<signed char, 256> values{};
    for (signed char& value : values)
        value = -1;
    for (int digit = 0; digit < 10; ++digit)
        values[static_cast<std::size_t>('0' + digit)] = static_cast<signed char>(digit);
    for (int digit = 0; digit < 6; ++digit)
        values[static_cast<std::size_t>('a' + digit)] = static_cast<signed char>(10 + digit);
    return values;
}();

int digitValue(char c)
{
    return kDigitValues[static_cast<unsigned char>(c)];
}

// The two lowercase hexadecimal digits of each byte value: writers format an
// id for every node they save.
constexpr std::array<std::array<char, 2>, 256> kDigitPairs = [] {
    constexpr char kDigits[] = "0123456789abcdef";
    std::array<std::array<char, 2>, 256> pairs{};
    for (std::size_t byte = 0; byte < pairs.size(); ++byte)
        pairs[byte] = {kDigits[byte >> 4], kDigits[byte & 0xF]};
    return pairs;
}();

} // namespace

NodeId NodeId::random()
{
    IdEngine& engine = g_engine;
    if (!engine.seeded)
        engine.seed();
    NodeId id;
    id.high = (engine.next() & ~0xF000ull) | 0x4000ull;                       // version 4
    id.low = (engine.next() & 0x3FFFFFFFFFFFFFFFull) | 0x8000000000000000ull; // the RFC 4122 variant
    return id;
}

std::optional<NodeId> NodeId::parse(const char* text)
{
    if (!text)
        return std::nullopt;
    // Each character is checked before the next is read, so a shorter text
    // ends at its null, which is neither a digit nor a hyphen.
    NodeId id;
    std::size_t digit = 0;
    for (std::size_t place = 0; place < kTextLength; ++place) {
        if (digit < kDigitPlaces.size() && kDigitPlaces[digit] == place) {
            const int value = digitValue(text[place]);
            if (value < 0)
                return std::nullopt;
            std::uint64_t& half = digit < 16 ? id.high : id.low;
            half = half << 4 | static_cast<std::uint64_t>(value);
            ++digit;
        } else if (text[place] != '-') {
            return std::nullopt;
        }
    }
    if (text[kTextLength] != '\0')
        return std::nullopt;
    return id;
}

void NodeId::format(char* text) const
{
    // Byte by byte from the highest, with a hyphen before bytes 4, 6, 8 and 10.
    char* at = text;
    for (unsigned byte = 0; byte < 16; ++byte) {
        if (byte == 4 || byte == 6 || byte == 8 || byte == 10)
            *at++ = '-';
        const std::uint64_t half = byte < 8 ? high : low;
        const auto pair = kDigitPairs[(half >> (56 - 8 * (byte % 8))) & 0xFF];
        *at++ = pair[0];
        *at++ = pair[1];
    }
    *at = '\0';
}

} // namespace Quorl
