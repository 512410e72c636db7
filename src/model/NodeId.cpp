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
// per number, one engine per thread, seeded from the system's entropy at a
// thread's first id. Its state is plain data, so a thread that makes no id
// pays nothing for it.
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

thread_local IdEngine t_engine;

#if defined(__unix__) || defined(__APPLE__)
// A child of fork starts with the engine of the thread that forked: it seeds
// its own before its first id, so that parent and child never hand out the same ids.
void reseedAfterFork()
{
    t_engine.seeded = false;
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

} // namespace

NodeId NodeId::random()
{
    IdEngine& engine = t_engine;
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
    static constexpr char kDigits[] = "0123456789abcdef";
    for (std::size_t digit = 0; digit < kDigitPlaces.size(); ++digit) {
        const std::uint64_t half = digit < 16 ? high : low;
        const unsigned shift = 60 - 4 * static_cast<unsigned>(digit % 16);
        text[kDigitPlaces[digit]] = kDigits[(half >> shift) & 0xF];
    }
    for (const std::size_t hyphen : {8u, 13u, 18u, 23u})
        text[hyphen] = '-';
    text[kTextLength] = '\0';
}

} // namespace Quorl
