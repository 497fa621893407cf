#pragma once
// Packaged assets by path without extension, from one assets root:
//   text      -> <root>/<path>.txt
//   template  -> <root>/<path>.json   (cached: a template is parsed once per run)
//   sprite    -> <root>/<path>.png    (the headless engine keeps the file and its size;
//                                      the renderer loads the pixels)
// Paths must stay inside the root: absolute paths and ".." parts are refused.
// A missing or unreadable asset yields nothing; the caller logs its own message.

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Prefab;

struct TextAsset {
    std::string name;
    std::string text;
};

struct Sprite {
    std::string name;
    std::filesystem::path file;
    int width = 0;
    int height = 0;
};

class Assets {
public:
    void SetRoot(std::filesystem::path root);
    const std::filesystem::path& Root() const { return m_root; }

    /// The text of `path` + `extension`; nothing when the file cannot be read.
    std::optional<TextAsset> LoadText(std::string_view path, std::string_view extension = ".txt") const;
    /// A template that fails to parse logs its JSON error and yields nothing.
    std::shared_ptr<const Prefab> LoadPrefab(std::string_view path);
    std::shared_ptr<const Sprite> LoadSprite(std::string_view path);
    void ClearCache();

    /// The file behind an asset path and extension, or nothing when it would leave the root.
    std::optional<std::filesystem::path> Resolve(std::string_view path, std::string_view extension) const;

private:
    std::filesystem::path m_root;
    std::map<std::string, std::shared_ptr<const Prefab>, std::less<>> m_prefabs;
    std::map<std::string, std::shared_ptr<const Sprite>, std::less<>> m_sprites;
};

} // namespace engine
