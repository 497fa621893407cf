#pragma once
// An interface image: a sprite (asset path, drawn stretched over the UIRect), a colour,
// and for filled images the fill amount 0..1 with its fill method.

#include "engine/Graphic.h"

#include <string>

namespace engine {

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial };

class Image : public Graphic {
public:
    /// Keys: Graphic's, "sprite" (asset path), "imageType" ("simple" | "filled"; "type" names
    /// the component itself),
    /// "fillMethod" ("horizontal" | "vertical" | "radial"), "fillAmount".
    void Load(const nlohmann::json& settings) override;

    const std::string& SpritePath() const { return m_sprite; }
    void SetSpritePath(std::string path) { m_sprite = std::move(path); }
    ImageType Type() const { return m_type; }
    void SetType(ImageType type) { m_type = type; }
    FillMethod GetFillMethod() const { return m_fillMethod; }
    void SetFillMethod(FillMethod method) { m_fillMethod = method; }
    float FillAmount() const { return m_fillAmount; }
    /// Clamped to 0..1.
    void SetFillAmount(float amount);

private:
    std::string m_sprite;
    ImageType m_type = ImageType::Simple;
    FillMethod m_fillMethod = FillMethod::Horizontal;
    float m_fillAmount = 1.0f;
};

} // namespace engine
