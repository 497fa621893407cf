#pragma once
// The stored text of a slot's order, "id,quantity,experience,coins" in decimal, checked
// against the order table before a slot takes it.

#include <optional>
#include <string>
#include <string_view>

class RefOrder;

struct OrderValue {
    int orderID = 0;
    int needNum = 0;
    int getEXP = 0;
    int getCoin = 0;

    /// The four fields, or nothing when the text is not four comma-separated integers
    /// (blanks around a field are allowed) or the quantity is below 1.
    static std::optional<OrderValue> Parse(std::string_view text);
    /// "id,quantity,experience,coins".
    std::string ToString() const;
};
