/*
 * Loads the economy's data by settling the folder first, then parsing the checked text, and
 * extends the distance table only for a positive topLevel.
 */
#include "game/content/EconomyContent.h"

#include "game/content/ContentFile.h"

EconomyData EconomyContent::Load(const std::filesystem::path& dir, int topLevel) {
    const std::filesystem::path from = dir.empty() ? std::filesystem::path(ORBIT_CONTENT_DIR) : dir;
    const std::string source = (from / "economy.json").string();
    EconomyData data = EconomyData::Parse(ContentFile::Text(from, "economy.json"), source);
    if (topLevel > 0) data.CoverLevels(topLevel, source);
    return data;
}
