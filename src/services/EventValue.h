#pragma once
// The boxed property values of an analytics event, and a property map that walks its
// entries in the order they were added.

#include "core/OrderedMap.h"

#include <string>
#include <variant>

using EventValue = std::variant<int, float, double, bool, std::string>;
using EventProperties = OrderedMap<std::string, EventValue>;
