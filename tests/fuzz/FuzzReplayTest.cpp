// Replays every saved fuzz input through its target, in every build: an input that once
// crashed, hung or tripped a sanitizer stays fixed. The corpus is tests/fuzz/corpus/<target>/.

#include "FuzzTargets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// One test parameter; target points at an entry of fuzz::TARGETS and owns nothing.
struct SavedInput {
    const fuzz::Target* target;
    std::filesystem::path file;
};

// Gathers the parameters from the disk, so a newly saved input becomes a test without a code
// change. A target with no corpus folder adds no tests.
std::vector<SavedInput> SavedInputs()
{
    std::vector<SavedInput> inputs;
    for (const fuzz::Target& target : fuzz::TARGETS) {
        const std::filesystem::path folder = std::filesystem::path(FORGEYARD_FUZZ_CORPUS_DIR) / target.name;
        if (!std::filesystem::is_directory(folder)) {
            continue;
        }
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            if (entry.is_regular_file()) {
                inputs.push_back({&target, entry.path()});
            }
        }
    }
    // The directory iterator gives no fixed order; sorting keeps the test order the same between
    // runs.
    std::sort(inputs.begin(), inputs.end(), [](const SavedInput& a, const SavedInput& b) { return a.file < b.file; });
    return inputs;
}

std::string TestName(const testing::TestParamInfo<SavedInput>& info)
{
    std::string name = std::string(info.param.target->name) + "_" + info.param.file.filename().string();
    // GoogleTest names may hold only letters, digits and underscores, so "a-1.bin" becomes
    // "a_1_bin". Inputs of one target must therefore differ in more than punctuation, as duplicate
    // names are rejected.
    std::replace_if(name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    return name;
}

class FuzzReplayTest : public testing::TestWithParam<SavedInput> {};

TEST_P(FuzzReplayTest, RunsToTheEnd)
{
    // Binary mode keeps line-end bytes as they were saved.
    std::ifstream in(GetParam().file, std::ios::binary);
    ASSERT_TRUE(in) << GetParam().file;
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NO_THROW(GetParam().target->run(fuzz::Bytes(bytes.data(), bytes.size())));
}

INSTANTIATE_TEST_SUITE_P(Corpus, FuzzReplayTest, testing::ValuesIn(SavedInputs()), TestName);

} // namespace
