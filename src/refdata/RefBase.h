#pragma once
// Base of every reference record. A record is filled once from one table row by
// LoadByLine (called by the table loader) and is read-only afterwards.
//
// While one record is filled, the shared `lineValue` points at its row and the cell
// readers read from it; the loader clears it right after. Loading is sequential.

#include <map>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

/// A row that cannot be read into its record (the loader drops the row).
class RefReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class RefBase {
public:
    /// One table row: field name -> trimmed cell text.
    using Row = std::map<std::string, std::string, std::less<>>;

    virtual ~RefBase() = default;

    virtual std::string GetFirstKeyName() const { return "refbase"; }
    /// Fills the fields from `row`; derived records call the base first. May throw RefReadError.
    virtual void LoadByLine(const Row& row, int lineNumber);

    /// The table's asset name: the record type's name without "Ref", in lower case.
    static std::string TableName(std::string_view typeName);
    /// The key cell parsed as an int; 0 when the cell is absent or not a number.
    static int ParseKey(const Row& row, std::string_view keyName);
    static void ClearLineValue() { lineValue = nullptr; }

    int line = 0;

protected:
    explicit RefBase(std::string_view typeName) : m_typeName(typeName) {}

    int GetInt(std::string_view key) const;
    float GetFloat(std::string_view key) const;
    std::string GetString(std::string_view key) const;
    /// Value of the enumeration whose names (indexed by value) are `names`; throws when the
    /// column is missing.
    int GetEnum(std::string_view key, std::string_view enumName, std::span<const std::string_view> names) const;
    template <typename E>
    E GetEnum(std::string_view key, std::string_view enumName, std::span<const std::string_view> names) const
    {
        return static_cast<E>(GetEnum(key, enumName, names));
    }

    static inline const Row* lineValue = nullptr;

private:
    /// The cell of `key` in the row being read, or nothing.
    const std::string* FindCell(std::string_view key) const;
    /// The same, logging the missing column.
    const std::string* FindCellOrLog(std::string_view key) const;
    std::string MissingColumnText(std::string_view key) const;

    std::string_view m_typeName;
};
