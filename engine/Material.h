#pragma once
// Surface settings the renderer reads: a shader name, named colour and float properties and a
// main texture with offset and scale. A material is shared through shared_ptr; a renderer's
// material() makes a private copy on first use so changing it touches no other object.
// Reading a property that was never set gives transparent black / 0.
#include <map>
#include <memory>
#include <string>

#include "engine/Math.h"

namespace engine {

class Material {
public:
    // Property names the game and the renderer agree on.
    static constexpr const char* kBaseColor = "_BaseColor";
    static constexpr const char* kEmissionColor = "_EmissionColor";
    static constexpr const char* kFlatRimColor = "_FlatRimColor";
    static constexpr const char* kTint = "_Tint";
    static constexpr const char* kRotation = "_Rotation";
    static constexpr const char* kExposure = "_Exposure";

    Material() = default;
    explicit Material(std::string shaderName, std::string materialName = "")
        : shader(std::move(shaderName)), name(std::move(materialName)) {}

    std::string shader;
    std::string name;
    std::string mainTexture;
    Vec2 mainTextureOffset{0, 0};
    Vec2 mainTextureScale{1, 1};

    void SetColor(const std::string& property, const Color& c) { _colors[property] = c; }
    Color GetColor(const std::string& property) const;
    void SetFloat(const std::string& property, float v) { _floats[property] = v; }
    float GetFloat(const std::string& property) const;
    /// Whether a colour or float property of that name has been set.
    bool HasProperty(const std::string& property) const;
    /// The main colour (_BaseColor).
    Color color() const { return GetColor(kBaseColor); }
    void SetColor(const Color& c) { SetColor(kBaseColor, c); }

    const std::map<std::string, Color>& colors() const { return _colors; }
    const std::map<std::string, float>& floats() const { return _floats; }

    /// A copy of this material, named "<name> (Instance)".
    std::shared_ptr<Material> Clone() const;

private:
    std::map<std::string, Color> _colors;
    std::map<std::string, float> _floats;
};

}  // namespace engine
