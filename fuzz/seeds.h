#pragma once

// What each fuzz target makes of its input bytes, read by the target and by
// texts_dump alike, so that a committed seed replays as the same case on
// every build that reads it.

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "fuzz/separators.h"
#include "model/assumptions.h"
#include "model/number_settings.h"

namespace unitfund::fuzzing {

// decimal: the separators from the first two bytes, the text from the rest;
// nothing from fewer than two bytes.
//   {'\x00', '\x2c', '1', '.', '5'} -> {'.', ',', "1.5"}
struct DecimalSeed {
    NumberSettings settings;
    std::string text;
};
inline std::optional<DecimalSeed> decimal_seed(const std::uint8_t* data, std::size_t size) {
    if (size < 2)
        return std::nullopt;
    DecimalSeed seed;
    seed.settings.decimal_separator = decimal_separator_from(data[0]);
    seed.settings.thousands_separator = thousands_separator_from(data[1]);
    seed.text.assign(reinterpret_cast<const char*>(data) + 2, size - 2);
    return seed;
}

// amount_text: a twelve-byte head, zeros where the input is shorter (the
// amount's binary64 bits, the first four also an integer, the separators,
// the two currency patterns), and after it the currency symbol.
struct AmountSeed {
    double amount = 0;
    std::int32_t integer = 0;
    NumberSettings settings;
};
inline AmountSeed amount_seed(const std::uint8_t* data, std::size_t size) {
    std::array<std::uint8_t, 12> head{};
    if (size > 0)
        std::memcpy(head.data(), data, std::min(size, head.size()));
    AmountSeed seed;
    std::memcpy(&seed.amount, head.data(), sizeof seed.amount);
    std::memcpy(&seed.integer, head.data(), sizeof seed.integer);
    seed.settings.decimal_separator = decimal_separator_from(head[8]);
    seed.settings.thousands_separator = thousands_separator_from(head[9]);
    seed.settings.positive_currency_pattern = static_cast<std::int8_t>(head[10]);
    seed.settings.negative_currency_pattern = static_cast<std::int8_t>(head[11]);
    if (size > head.size())
        seed.settings.currency_symbol.assign(reinterpret_cast<const char*>(data) + head.size(),
                                             size - head.size());
    return seed;
}

// walk: the separators, the assumption texts (each of at most 300
// bytes, as FuzzedDataProvider cuts them), then one action a byte: a step,
// or a Reset with these texts or with the defaults.
struct WalkSeed {
    NumberSettings settings;
    AssumptionTexts texts;
    std::vector<std::uint8_t> actions;
};
inline WalkSeed walk_seed(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    WalkSeed seed;
    seed.settings.decimal_separator = decimal_separator_from(input.ConsumeIntegral<std::uint8_t>());
    seed.settings.thousands_separator =
        thousands_separator_from(input.ConsumeIntegral<std::uint8_t>());
    seed.settings.currency_symbol = "\u00a3";
    for (std::string& text : seed.texts)
        text = input.ConsumeRandomLengthString(300);
    seed.actions = input.ConsumeRemainingBytes<std::uint8_t>();
    return seed;
}

} // namespace unitfund::fuzzing
