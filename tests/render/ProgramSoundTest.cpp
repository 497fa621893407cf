// Checks the samples SDL's disk audio driver wrote while the whole program played a script
// under Xvfb (run_program_sound.sh passes the files in FORGEYARD_SOUND_ON and
// FORGEYARD_SOUND_OFF): heard with sound and music on, silent with both switched off.
// The driver writes the device's format: 16-bit stereo at 44.1 kHz.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <vector>

namespace {

constexpr double RATE = 44100.0;
constexpr int CHANNELS = 2;

struct Samples {
    std::vector<int16_t> values;

    double Seconds() const { return static_cast<double>(values.size()) / CHANNELS / RATE; }
    double Peak(size_t from, size_t to) const
    {
        int peak = 0;
        for (size_t i = from; i < to; ++i) {
            peak = std::max(peak, std::abs(static_cast<int>(values[i])));
        }
        return peak / 32768.0;
    }
    double Rms(size_t from, size_t to) const
    {
        double sum = 0.0;
        for (size_t i = from; i < to; ++i) {
            sum += static_cast<double>(values[i]) * values[i];
        }
        return to > from ? std::sqrt(sum / static_cast<double>(to - from)) / 32768.0 : 0.0;
    }
};

Samples Read(const char* file)
{
    Samples samples;
    std::ifstream in(file, std::ios::binary);
    in.seekg(0, std::ios::end);
    const auto bytes = static_cast<size_t>(std::max<std::streamoff>(0, in.tellg()));
    in.seekg(0);
    samples.values.resize(bytes / sizeof(int16_t));
    in.read(reinterpret_cast<char*>(samples.values.data()), static_cast<std::streamsize>(samples.values.size() * sizeof(int16_t)));
    return samples;
}

double Decibels(double value) { return value > 0.0 ? 20.0 * std::log10(value) : -INFINITY; }

} // namespace

TEST(ProgramSound, ThePlayIsHeardWithSoundOnAndSilentWithItOff)
{
    const char* on = std::getenv("FORGEYARD_SOUND_ON");
    const char* off = std::getenv("FORGEYARD_SOUND_OFF");
    if (on == nullptr || off == nullptr) {
        GTEST_SKIP() << "run through run_program_sound.sh, which plays the script twice";
    }
    const Samples heard = Read(on);
    const Samples quiet = Read(off);
    ASSERT_GT(heard.Seconds(), 5.0) << "the sound device played for the whole script";
    ASSERT_GT(quiet.Seconds(), 5.0) << "the sound device opens with sound off too";

    const size_t all = heard.values.size();
    std::cout << "sound on: " << heard.Seconds() << " s, peak " << Decibels(heard.Peak(0, all)) << " dBFS, RMS "
              << Decibels(heard.Rms(0, all)) << " dBFS\n";
    EXPECT_GT(heard.Peak(0, all), 0.1);
    EXPECT_LT(heard.Peak(0, all), 0.99) << "the mix clips";
    EXPECT_GT(heard.Rms(0, all), 0.01);
    // The music is under everything: once the game has started (a slow build takes a while
    // to load), no half second is silent.
    const auto window = static_cast<size_t>(RATE / 2.0) * CHANNELS;
    const auto silent = [&heard, window](size_t from) { return heard.Rms(from, from + window) < 1e-3; };
    size_t start = 0;
    while (start + window <= all && silent(start)) {
        start += window;
    }
    size_t silentWindows = 0;
    for (size_t from = start; from + window <= all; from += window) {
        silentWindows += silent(from) ? 1 : 0;
    }
    EXPECT_LT(static_cast<double>(start) / CHANNELS / RATE, 10.0) << "the sound starts with the game";
    EXPECT_EQ(silentWindows, 0u);

    std::cout << "sound off: " << quiet.Seconds() << " s, peak " << quiet.Peak(0, quiet.values.size()) << "\n";
    EXPECT_EQ(quiet.Peak(0, quiet.values.size()), 0.0);
}
