#include "game/content/EconomyContent.h"

#include "game/content/ContentFile.h"

EconomyData EconomyContent::Load(const std::filesystem::path& dir) {
    const std::filesystem::path from = dir.empty() ? std::filesystem::path(ORBIT_CONTENT_DIR) : dir;
    return EconomyData::Parse(ContentFile::Text(from, "economy.json"),
                              (from / "economy.json").string());
}
