/*
 * Turns table text into rows in one pass over its lines. Lines cuts the text, the field line
 * supplies the column names, and BuildRow pairs those names with the cells of each later line. The
 * pieces are views into the caller's text, which must stay alive during the parse; the finished
 * rows own their strings. A bad row is logged and the parse goes on, but content without field
 * names ends it.
 */
#include "refdata/D2TableMgr.h"

#include "core/NumberText.h"
#include "engine/Assets.h"

#include <vector>

namespace {

/// Pieces of `text` between separators, empty pieces kept.
std::vector<std::string_view> Split(std::string_view text, char separator)
{
    std::vector<std::string_view> pieces;
    size_t start = 0;
    while (true) {
        size_t end = text.find(separator, start);
        if (end == std::string_view::npos) {
            // The remainder is kept even when empty, so a line ending in a tab still yields its
            // last, empty cell.
            pieces.push_back(text.substr(start));
            return pieces;
        }
        pieces.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

/// The lines of a table: cut at line feeds, empty pieces dropped (they are not numbered).
std::vector<std::string_view> Lines(std::string_view text)
{
    std::vector<std::string_view> lines;
    for (std::string_view piece : Split(text, '\n')) {
        if (!piece.empty()) {
            lines.push_back(piece);
        }
    }
    return lines;
}

std::vector<std::string> FieldNames(std::string_view line)
{
    std::vector<std::string> names;
    for (std::string_view piece : Split(line, '\t')) {
        names.emplace_back(NumberText::Trim(piece));
    }
    return names;
}

RefBase::Row BuildRow(const std::vector<std::string>& fields, const std::vector<std::string_view>& cells)
{
    RefBase::Row row;
    for (size_t i = 0; i < fields.size(); ++i) {
        // A short row gets empty text for its missing cells, so readers find every named column;
        // cells beyond the names are ignored. If a name occurs twice, the later column wins.
        row.insert_or_assign(fields[i], i < cells.size() ? std::string(NumberText::Trim(cells[i])) : std::string());
    }
    return row;
}

} // namespace

D2TableMgr::Table D2TableMgr::LoadTable(const engine::TextAsset* asset, int fieldLine, int contentLine)
{
    if (asset == nullptr) {
        return {};
    }
    return LoadTableByText(asset->name, asset->text, fieldLine, contentLine);
}

D2TableMgr::Table D2TableMgr::LoadTableByText(std::string_view tableName, std::string_view tableText, int fieldLine,
                                              int contentLine)
{
    Table table;
    std::vector<std::string> fields;
    std::vector<std::string_view> lines = Lines(tableText);
    for (size_t index = 0; index < lines.size(); ++index) {
        const int n = static_cast<int>(index) + 1;
        if (NumberText::Trim(lines[index]).empty()) {
            continue;
        }
        if (n == fieldLine) {
            fields = FieldNames(lines[index]);
            continue;
        }
        if (n < contentLine) {
            continue;
        }
        if (fields.empty()) {
            engine::Log::Error(fmt::format("ParseTable fieldCnt null(fieldLine: {0}), name: {1}", fieldLine, tableName));
            return table;
        }
        std::vector<std::string_view> cells = Split(lines[index], '\t');
        // One lone cell counts as an empty row only if the table names more columns; a table of a
        // single column keeps such rows.
        if (cells.size() < 2 && cells.size() < fields.size()) {
            engine::Log::Error(fmt::format("这是一个空行,表:{0} , 行:{1}", tableName, n));
            continue;
        }
        // The key is the cell untrimmed, while the row stores the trimmed text.
        std::string key(cells[0]);
        if (!table.TryInsert(key, BuildRow(fields, cells))) {
            std::string failure = "An item with the same key has already been added. Key: " + key;
            engine::Log::Error(fmt::format("{0} {1} : 键:{2} , 行:{3}", failure, tableName, key, n));
        }
    }
    return table;
}
