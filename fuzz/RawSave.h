#pragma once
// A scratch save file written row by row with SQLite directly, so a row can hold any kind
// text and any value, well formed or not: the way a damaged or hand-edited save looks.
// The file and its side files are removed when the object goes.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

struct RawRow {
    std::string key, kind, value;
};

class RawSave {
public:
    /// A file in the temporary folder, unique to this process and `name`.
    explicit RawSave(std::string_view name);
    ~RawSave();
    RawSave(const RawSave&) = delete;
    RawSave& operator=(const RawSave&) = delete;

    const std::filesystem::path& Path() const { return m_path; }

    /// Creates the save with the game's own store, then writes `rows` into it. A value
    /// goes in as the column type a real save uses for its kind when it reads as one,
    /// as text otherwise. False when the file could not be made.
    bool Write(const std::vector<RawRow>& rows) const;

    /// Lines "key<TAB>kind<TAB>value"; lines without two tabs are skipped.
    static std::vector<RawRow> ParseRows(std::string_view text);

private:
    void Remove() const;

    std::filesystem::path m_path;
};

} // namespace fuzz
