/*
 * Reads typed values out of the table row a record is being filled from. LoadByLine sets the
 * shared row pointer, after which the getters look cells up by column name. The pointer is static,
 * so all records share it and only one can be filled at a time. A missing column gives a logged
 * default, except for enumerations, where it throws.
 */
#include "refdata/RefBase.h"

#include "core/EnumNames.h"
#include "core/NumberText.h"
#include "engine/Log.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>

void RefBase::LoadByLine(const Row& row, int lineNumber)
{
    // Only the address is kept, so the row must outlive the reads that follow.
    lineValue = &row;
    line = lineNumber;
}

std::string RefBase::TableName(std::string_view typeName)
{
    // The min keeps substr from throwing on a name shorter than three characters.
    std::string name(typeName.substr(std::min<size_t>(3, typeName.size())));
    std::transform(name.begin(), name.end(), name.begin(),
                   [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
    return name;
}

int RefBase::ParseKey(const Row& row, std::string_view keyName)
{
    auto it = row.find(keyName);
    if (it == row.end()) {
        return 0;
    }
    return NumberText::ParseInt(it->second).value_or(0);
}

std::string RefBase::MissingColumnText(std::string_view key) const
{
    return fmt::format("表\"{0}\"：第{1}行第{2}列数据填写错误: {3}", m_typeName, line, key, "");
}

const std::string* RefBase::FindCell(std::string_view key) const
{
    if (lineValue != nullptr) {
        auto it = lineValue->find(key);
        if (it != lineValue->end()) {
            return &it->second;
        }
    }
    return nullptr;
}

const std::string* RefBase::FindCellOrLog(std::string_view key) const
{
    const std::string* cell = FindCell(key);
    if (cell == nullptr) {
        engine::Log::Error(MissingColumnText(key));
    }
    return cell;
}

int RefBase::GetInt(std::string_view key) const
{
    const std::string* cell = FindCellOrLog(key);
    // Two cases give 0: a missing column, which is logged, and text that does not parse, which
    // this method passes over silently.
    return cell != nullptr ? NumberText::ParseInt(*cell).value_or(0) : 0;
}

float RefBase::GetFloat(std::string_view key) const
{
    const std::string* cell = FindCellOrLog(key);
    return cell != nullptr ? NumberText::ParseFloat(*cell).value_or(0.0f) : 0.0f;
}

std::string RefBase::GetString(std::string_view key) const
{
    const std::string* cell = FindCellOrLog(key);
    return cell != nullptr ? *cell : std::string();
}

int RefBase::GetEnum(std::string_view key, std::string_view enumName, std::span<const std::string_view> names) const
{
    // Uses the lookup that does not log, since the exception carries the text and the loader would
    // log it a second time.
    const std::string* cell = FindCell(key);
    if (cell == nullptr) {
        // The loader logs this failure and drops the row.
        throw RefReadError(MissingColumnText(key));
    }
    // An empty cell means value 0 and is no error; an unknown name also gives 0 but is logged.
    if (cell->empty()) {
        return 0;
    }
    if (std::optional<int> value = EnumNames::Parse(names, *cell)) {
        return *value;
    }
    engine::Log::Error(fmt::format("字段名{0}:填写错误 {1}枚举不存在{2}这个值, 将返回一个默认值", key, enumName, *cell));
    return 0;
}
