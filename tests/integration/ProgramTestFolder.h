/*
 * Ties a uniquely named directory to an object's lifetime; file contents pass in and out as raw
 * bytes, with no newline translation.
 */
#pragma once
// A fresh folder under the system's temporary folder for one test, removed with its contents.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

class ProgramTestFolder {
public:
    ProgramTestFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "forgeyard-program-XXXXXX").string();
        // mkdtemp replaces the six X characters in place, so the name is final only after this
        // call.
        EXPECT_NE(mkdtemp(pattern.data()), nullptr);
        m_path = pattern;
    }
    ~ProgramTestFolder()
    {
        std::error_code ignored;
        // With an error_code a failed removal is reported through the argument rather than thrown
        // out of the destructor.
        std::filesystem::remove_all(m_path, ignored);
    }
    // A copy would remove the same folder a second time.
    ProgramTestFolder(const ProgramTestFolder&) = delete;
    ProgramTestFolder& operator=(const ProgramTestFolder&) = delete;

    std::string File(const std::string& name) const { return (m_path / name).string(); }
    std::string Write(const std::string& name, const std::string& bytes) const
    {
        // The temporary stream closes at the end of this statement, so the bytes are written out
        // before the path is returned.
        std::ofstream(File(name), std::ios::binary) << bytes;
        return File(name);
    }
    static std::string Read(const std::string& file)
    {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

private:
    std::filesystem::path m_path;
};
