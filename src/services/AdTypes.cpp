/*
 * Turns a configured name into a back end value, matching the whole text.
 */
#include "services/AdTypes.h"

#include <algorithm>
#include <cctype>

namespace {

bool EqualsIgnoringCase(std::string_view a, std::string_view b)
{
    // The casts matter because tolower is undefined for negative char values. Different lengths
    // never match, so "tests" is rejected.
    return std::ranges::equal(a, b, [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

} // namespace

std::optional<AdBackend> AdBackendFromName(std::string_view name)
{
    if (EqualsIgnoringCase(name, "none")) {
        return AdBackend::None;
    }
    if (EqualsIgnoringCase(name, "test")) {
        return AdBackend::Test;
    }
    return std::nullopt;
}
