/*
 * Maps asset paths to files under one root and reads them. Each loader goes through Resolve, which
 * refuses unsuitable paths before the disk is touched. Texts are read anew on every call, while
 * prefabs and sprites are cached under their asset path and shared between callers. Failures are
 * not cached, so a later call tries again.
 */
#include "engine/Assets.h"

#include "engine/Log.h"
#include "engine/Prefab.h"

#include <fmt/format.h>

#include <array>
#include <fstream>
#include <sstream>

namespace engine {

namespace {

std::optional<std::string> ReadFile(const std::filesystem::path& file)
{
    // Binary mode keeps line endings as they are in the file. An empty file gives an empty string,
    // not nullopt.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

std::string LastPart(std::string_view path)
{
    size_t slash = path.find_last_of('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

/// Width and height from a PNG header; zero when the file is not a PNG.
std::pair<int, int> PngSize(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    // 24 bytes reach just past the width at offset 16 and the height at 20; a shorter file fails
    // the read.
    std::array<unsigned char, 24> header{};
    if (!in.read(reinterpret_cast<char*>(header.data()), header.size())) {
        return {0, 0};
    }
    // PNG stores numbers with the highest byte first: 0, 0, 1, 0 is 256.
    auto be32 = [&](size_t at) {
        return static_cast<int>((header[at] << 24) | (header[at + 1] << 16) | (header[at + 2] << 8) | header[at + 3]);
    };
    if (header[1] != 'P' || header[2] != 'N' || header[3] != 'G') {
        return {0, 0};
    }
    return {be32(16), be32(20)};
}

} // namespace

void Assets::SetRoot(std::filesystem::path root)
{
    m_root = std::move(root);
    // Cache keys do not contain the root, so old entries would otherwise answer for files of the
    // new one.
    ClearCache();
}

void Assets::ClearCache()
{
    m_prefabs.clear();
    m_sprites.clear();
}

std::optional<std::filesystem::path> Assets::Resolve(std::string_view path, std::string_view extension) const
{
    std::filesystem::path relative{std::string(path)};
    // Joining an absolute path to m_root would discard the root.
    if (path.empty() || relative.is_absolute()) {
        return std::nullopt;
    }
    for (const auto& part : relative) {
        // Compares whole parts: "a..b" passes, while "a/../b" is refused even though it stays
        // inside.
        if (part == "..") {
            return std::nullopt;
        }
    }
    // The extension is appended, not replaced, so "icon.v2" becomes "icon.v2.png".
    return m_root / (std::string(path) + std::string(extension));
}

std::optional<TextAsset> Assets::LoadText(std::string_view path, std::string_view extension) const
{
    auto file = Resolve(path, extension);
    if (!file) {
        return std::nullopt;
    }
    auto text = ReadFile(*file);
    if (!text) {
        return std::nullopt;
    }
    return TextAsset{LastPart(path), std::move(*text)};
}

std::shared_ptr<const Prefab> Assets::LoadPrefab(std::string_view path)
{
    if (auto it = m_prefabs.find(path); it != m_prefabs.end()) {
        return it->second;
    }
    auto file = Resolve(path, ".json");
    if (!file) {
        return nullptr;
    }
    auto text = ReadFile(*file);
    if (!text) {
        return nullptr;
    }
    std::shared_ptr<const Prefab> prefab = Prefab::Parse(LastPart(path), std::string(path), *text);
    if (prefab == nullptr) {
        Log::Error(fmt::format("Template {} is not valid JSON", file->string()));
        return nullptr;
    }
    m_prefabs.emplace(std::string(path), prefab);
    return prefab;
}

std::shared_ptr<const Sprite> Assets::LoadSprite(std::string_view path)
{
    if (auto it = m_sprites.find(path); it != m_sprites.end()) {
        return it->second;
    }
    auto file = Resolve(path, ".png");
    if (!file || !std::filesystem::is_regular_file(*file)) {
        return nullptr;
    }
    auto [width, height] = PngSize(*file);
    // A file without a PNG header still yields a sprite, with size 0 by 0.
    auto sprite = std::make_shared<const Sprite>(Sprite{LastPart(path), *file, width, height});
    m_sprites.emplace(std::string(path), sprite);
    return sprite;
}

} // namespace engine
