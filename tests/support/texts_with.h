#pragma once

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "model/assumptions.h"

namespace unitfund::testing_support {

// The default box texts (with "." as decimal point) with some boxes retyped.
inline AssumptionTexts
texts_with(const std::vector<std::pair<AssumptionBox, std::string>>& changes) {
    AssumptionTexts texts = default_assumption_texts();
    for (const auto& [box, text] : changes)
        texts[static_cast<std::size_t>(box)] = text;
    return texts;
}

inline AssumptionTexts texts_with(AssumptionBox box, std::string text) {
    return texts_with({{box, std::move(text)}});
}

} // namespace unitfund::testing_support
