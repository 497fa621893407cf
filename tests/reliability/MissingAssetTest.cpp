// Every file under assets/, removed in turn from a copy of the assets and then cut to half
// its size: the game starts on the copy with the sword floor built, plays two game minutes
// headless, and ends without a crash or a hang. A missing table is the loader's error in
// the log.

#include "app/GameSession.h"
#include "engine/Log.h"
#include "engine/MemoryPreferenceStore.h"
#include "factory/CurrencyMgr.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr float FRAME = 1.0f / 60.0f;
constexpr int TWO_GAME_MINUTES = 7200;

enum class Damage { Removed, Truncated };

struct Case {
    fs::path file;  // relative to the assets root
    Damage damage;
};

void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.file << (c.damage == Damage::Removed ? " removed" : " cut to half");
}

std::vector<fs::path> AssetFiles()
{
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(FORGEYARD_ASSET_DIR)) {
        if (entry.is_regular_file()) {
            files.push_back(fs::relative(entry.path(), FORGEYARD_ASSET_DIR));
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<Case> AllCases()
{
    std::vector<Case> cases;
    for (const fs::path& file : AssetFiles()) {
        cases.push_back({file, Damage::Removed});
        cases.push_back({file, Damage::Truncated});
    }
    return cases;
}

std::string CaseName(const testing::TestParamInfo<Case>& info)
{
    std::string name = info.param.file.string() + (info.param.damage == Damage::Removed ? "_removed" : "_halved");
    for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) {
            c = '_';
        }
    }
    return name;
}

/// A copy of the assets made of links to the shipped files, with one file damaged; removed
/// with everything in it when the object goes.
class DamagedAssets {
public:
    explicit DamagedAssets(const Case& c)
        : m_root(fs::temp_directory_path() / ("forgeyard-assets-" + std::to_string(getpid())))
    {
        fs::remove_all(m_root);
        for (const fs::path& file : AssetFiles()) {
            fs::create_directories((m_root / file).parent_path());
            if (file != c.file) {
                fs::create_symlink(fs::path(FORGEYARD_ASSET_DIR) / file, m_root / file);
            } else if (c.damage == Damage::Truncated) {
                fs::copy_file(fs::path(FORGEYARD_ASSET_DIR) / file, m_root / file);
                fs::resize_file(m_root / file, fs::file_size(m_root / file) / 2);
            }
        }
    }
    ~DamagedAssets()
    {
        std::error_code ignored;
        fs::remove_all(m_root, ignored);
    }
    DamagedAssets(const DamagedAssets&) = delete;
    DamagedAssets& operator=(const DamagedAssets&) = delete;

    const fs::path& Root() const { return m_root; }

private:
    fs::path m_root;
};

class MissingAssetTest : public testing::TestWithParam<Case> {};

TEST_P(MissingAssetTest, GameEndsWithoutACrashOrAHang)
{
    const Case& c = GetParam();
    DamagedAssets assets(c);
    engine::LogCapture log;
    {
        auto store = std::make_unique<engine::MemoryPreferenceStore>();
        store->Set("Floor_Sword", 1);
        GameSession::Settings settings;
        settings.assets = assets.Root();
        settings.store = std::move(store);
        settings.seed = 1;
        GameSession session(std::move(settings));
        for (int frame = 0; frame < TWO_GAME_MINUTES; ++frame) {
            session.Tick(FRAME);
        }
        EXPECT_TRUE(std::isfinite(CurrencyMgr::Instance().Coin()));
    }
    if (c.damage == Damage::Removed && c.file.parent_path() == "refdata" && c.file.extension() == ".txt") {
        EXPECT_FALSE(log.Texts(engine::LogLevel::Error).empty()) << "no error for the missing table " << c.file;
    }
}

INSTANTIATE_TEST_SUITE_P(EveryFile, MissingAssetTest, testing::ValuesIn(AllCases()), CaseName);

} // namespace
