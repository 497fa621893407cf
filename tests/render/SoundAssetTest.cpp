// The shipped sounds as SDL reads them: every one loads, the loops close without a click,
// none is much louder than the others of its kind, and all of them fit the browser's
// download budget.

#include <SDL.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

const std::filesystem::path AUDIO = std::filesystem::path(FORGEYARD_TEST_ASSET_DIR) / "audio";
constexpr std::uintmax_t DOWNLOAD_BUDGET = 600 * 1024;

struct Pcm {
    std::vector<int16_t> samples;
    int rate = 0;
};

/// The file decoded to mono 16-bit samples, or nothing.
Pcm Load(const std::string& name)
{
    Pcm pcm;
    SDL_AudioSpec wav;
    Uint8* buffer = nullptr;
    Uint32 bytes = 0;
    if (SDL_LoadWAV((AUDIO / (name + ".wav")).string().c_str(), &wav, &buffer, &bytes) == nullptr) {
        return pcm;
    }
    if (wav.format == AUDIO_S16SYS && wav.channels == 1) {
        const auto* values = reinterpret_cast<const int16_t*>(buffer);
        pcm.samples.assign(values, values + bytes / sizeof(int16_t));
        pcm.rate = wav.freq;
    }
    SDL_FreeWAV(buffer);
    return pcm;
}

/// RMS over the loudest 50 ms, in dBFS: how loud a short sound seems.
double LoudestMoment(const Pcm& pcm)
{
    const auto window = static_cast<size_t>(pcm.rate / 20);
    double sum = 0.0;
    double loudest = 0.0;
    for (size_t i = 0; i < pcm.samples.size(); ++i) {
        sum += static_cast<double>(pcm.samples[i]) * pcm.samples[i];
        if (i >= window) {
            sum -= static_cast<double>(pcm.samples[i - window]) * pcm.samples[i - window];
        }
        loudest = std::max(loudest, sum);
    }
    return 20.0 * std::log10(std::sqrt(loudest / static_cast<double>(window)) / 32768.0);
}

struct Kind {
    std::vector<std::string> names;
    /// The loudest moment of each sound of the kind, in dBFS.
    double loudness;
};

const Kind KINDS[] = {
    {{"Tap", "Coin", "OrderCoins", "Merge", "LevelUp", "FloorBuilt", "Upgrade", "WeaponArrive"}, -16.0},
    {{"CannotPay"}, -18.0},
    {{"Music"}, -22.0},
    {{"Furnace", "Hammer"}, -27.0},
};

} // namespace

TEST(SoundAssets, EachSoundIsAsLoudAsTheOthersOfItsKind)
{
    for (const Kind& kind : KINDS) {
        for (const std::string& name : kind.names) {
            const Pcm pcm = Load(name);
            ASSERT_FALSE(pcm.samples.empty()) << name << ": " << SDL_GetError();
            EXPECT_NEAR(LoudestMoment(pcm), kind.loudness, 1.0) << name;
            const int peak = std::abs(static_cast<int>(*std::max_element(
                pcm.samples.begin(), pcm.samples.end(), [](int16_t a, int16_t b) { return std::abs(a) < std::abs(b); })));
            EXPECT_LT(peak, 32000) << name << " reaches full scale";
        }
    }
}

TEST(SoundAssets, LoopsCloseWithoutAClick)
{
    for (const char* name : {"Music", "Furnace", "Hammer"}) {
        const Pcm pcm = Load(name);
        ASSERT_GT(pcm.samples.size(), 2u) << name;
        std::vector<int> steps;
        for (size_t i = 1; i < pcm.samples.size(); ++i) {
            steps.push_back(std::abs(pcm.samples[i] - pcm.samples[i - 1]));
        }
        std::sort(steps.begin(), steps.end());
        // The jump from the last sample back to the first is an ordinary step of the sound.
        const int seam = std::abs(pcm.samples.front() - pcm.samples.back());
        EXPECT_LE(seam, steps[steps.size() * 99 / 100]) << name;
    }
    EXPECT_GE(static_cast<double>(Load("Music").samples.size()) / Load("Music").rate, 60.0) << "a minute of music";
}

TEST(SoundAssets, AllOfThemFitTheDownloadBudget)
{
    std::uintmax_t total = 0;
    for (const auto& entry : std::filesystem::directory_iterator(AUDIO)) {
        total += entry.file_size();
    }
    EXPECT_GT(total, 0u);
    EXPECT_LE(total, DOWNLOAD_BUDGET);
}
