// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include "model/NodeId.h"

#include <array>
#include <chrono>
#include <random>

namespace Quorl {

namespace {

std::mt19937_64 seededEngine()
{
    // The engine's whole state from the system's entropy, not one word of it.
    std::random_device device;
    std::array<std::uint32_t, std::mt19937_64::state_size * 2> words{};
    for (std::uint32_t& word : words)
        word = device();
    std::seed_seq sequence(words.begin(), words.end());
    return std::mt19937_64(sequence);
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
    // The library runs on one thread, as its model does.
    static std::mt19937_64 engine = seededEngine();
    // A process forked after its first id has the parent's engine; the clock
    // keeps the two from handing out the same ids.
    const auto ticks = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    NodeId id;
    id.high = engine() ^ (ticks * 0x9E3779B97F4A7C15ull);
    id.low = engine();
    id.high = (id.high & ~0xF000ull) | 0x4000ull;                      // version 4
    id.low = (id.low & 0x3FFFFFFFFFFFFFFFull) | 0x8000000000000000ull; // the RFC 4122 variant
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
