/*
 * Turns desk JSON into a layout that starts from the struct's defaults, so a vector or number that
 * fails its check leaves its field as it was. LoadDefault and LoadFile pass the text through
 * ContentFile first, which may swap in the shipped copy, and both end in LoadText. SlotPositions
 * then works out the grid from the fields LoadText has filled.
 */
#include "game/content/DeskLayout.h"

#include <nlohmann/json.hpp>

#include "engine/FileBytes.h"
#include "engine/Log.h"
#include "game/content/ContentFile.h"
#include "game/content/GameAssets.h"

using engine::Format;
using engine::Log;
using engine::Vec3;
using nlohmann::json;

namespace {

// A missing key returns silently, while a key of the wrong shape is logged. In both cases out is
// left untouched, so the caller must pass in the fallback value already set.
void DeskLayoutReadVec3(const json& doc, const char* key, Vec3& out, const std::string& source) {
    auto it = doc.find(key);
    if (it == doc.end()) return;
    if (!it->is_array() || it->size() != 3 || !(*it)[0].is_number() || !(*it)[1].is_number() ||
        !(*it)[2].is_number()) {
        Log::Warn(Format("%s: \"%s\" should be three numbers; the built-in value is used",
                         source.c_str(), key));
        return;
    }
    out = Vec3((*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>());
}

template <class T>
void ReadNumber(const json& doc, const char* key, T& out, T min, T max, const std::string& source) {
    auto it = doc.find(key);
    if (it == doc.end()) return;
    // The range is tested as a double before the conversion to T, so a number too large for an int
    // is refused here and never reaches get<T>().
    if (!it->is_number() || it->get<double>() < static_cast<double>(min) ||
        it->get<double>() > static_cast<double>(max)) {
        Log::Warn(Format("%s: \"%s\" should be a number in %g..%g; the built-in value is used",
                         source.c_str(), key, static_cast<double>(min), static_cast<double>(max)));
        return;
    }
    out = it->get<T>();
}

}  // namespace

// Row by row order is what makes the index a stable save index. frontRow is the middle of the
// front row: with 4 columns 0.95 apart, left is -1.425 and x runs -1.425, -0.475, 0.475, 1.425. In
// the third row (r = 2) the defaults give y = 1.5 and z = -4.4.
std::vector<Vec3> DeskLayout::SlotPositions() const {
    std::vector<Vec3> out;
    const float left = -0.5f * columnSpacing * static_cast<float>(columns - 1);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            out.push_back(frontRow + Vec3(left + columnSpacing * static_cast<float>(c),
                                          rowRise * static_cast<float>(r),
                                          rowSpacing * static_cast<float>(r)));
    return out;
}

DeskLayout DeskLayout::LoadDefault() {
    const auto& dir = GameAssets::Instance().contentDir;
    return LoadText(
        ContentFile::Text(dir, "desk.json"),
        ((dir.empty() ? std::filesystem::path(ORBIT_CONTENT_DIR) : dir) / "desk.json").string());
}

DeskLayout DeskLayout::LoadFile(const std::filesystem::path& file) {
    const std::optional<std::string> text = engine::FileBytes::Read(file);
    if (!text) {
        Log::Error(Format("%s cannot be read; the built-in desk layout is used", file.c_str()));
        return DeskLayout{};
    }
    return LoadText(ContentFile::Checked("desk.json", *text, file.string()), file.string());
}

DeskLayout DeskLayout::LoadText(const std::string& text, const std::string& source) {
    DeskLayout d;
    // With exceptions turned off, broken JSON gives a discarded value, which the object test below
    // also catches.
    const json doc = json::parse(text, nullptr, false);
    if (!doc.is_object()) {
        Log::Error(
            Format("%s is not a JSON object; the built-in desk layout is used", source.c_str()));
        return d;
    }
    DeskLayoutReadVec3(doc, "deskPosition", d.deskPosition, source);
    DeskLayoutReadVec3(doc, "frontRow", d.frontRow, source);
    // At least 12 slots: the desk's save keys and the tutorial's hand positions assume them.
    ReadNumber(doc, "columns", d.columns, 1, 8, source);
    ReadNumber(doc, "rows", d.rows, 1, 8, source);
    // Columns and rows are judged as a pair, after both are read: 6 x 2 passes, while 3 x 3 gives
    // 9 and resets both.
    if (d.columns * d.rows < 12) {
        Log::Warn(Format("%s: %d x %d desk slots are fewer than 12; the built-in 4 x 3 is used",
                         source.c_str(), d.columns, d.rows));
        d.columns = 4;
        d.rows = 3;
    }
    ReadNumber(doc, "columnSpacing", d.columnSpacing, 0.1f, 10.f, source);
    ReadNumber(doc, "rowSpacing", d.rowSpacing, 0.1f, 10.f, source);
    ReadNumber(doc, "rowRise", d.rowRise, -10.f, 10.f, source);
    DeskLayoutReadVec3(doc, "slotSize", d.slotSize, source);
    DeskLayoutReadVec3(doc, "sellSlot", d.sellSlot, source);
    DeskLayoutReadVec3(doc, "rayDetectOffset", d.rayDetectOffset, source);
    // A missing highlight block is accepted silently, and inside it each value falls back on its
    // own.
    if (auto h = doc.find("highlight"); h != doc.end()) {
        if (h->is_object()) {
            DeskLayoutReadVec3(*h, "lit", d.litColor, source);
            DeskLayoutReadVec3(*h, "target", d.targetColor, source);
            DeskLayoutReadVec3(*h, "refused", d.refusedColor, source);
            ReadNumber(*h, "plateGlow", d.plateGlow, 0.f, 1.f, source);
            ReadNumber(*h, "partGlow", d.partGlow, 0.f, 1.f, source);
            ReadNumber(*h, "markAlpha", d.markAlpha, 0.f, 1.f, source);
        } else {
            Log::Warn(
                Format("%s: \"highlight\" should be an object of colours; the built-in "
                       "colours are used",
                       source.c_str()));
        }
    }
    return d;
}
