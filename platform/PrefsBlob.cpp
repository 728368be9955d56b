/*
 * Packs typed entries into one text and reads them back. Encode writes each entry as a row of key,
 * type letter and value, and puts a header with the version and the checksum in front of the JSON
 * array. Decode checks in the same order: header, version, checksum, JSON, then row by row. It
 * collects into a local list that replaces the caller's only at the end, so a refused blob leaves
 * the caller's entries as they were.
 */
#include "platform/PrefsBlob.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <nlohmann/json.hpp>

namespace platform {

uint32_t PrefsBlob::Crc32(const std::string& text) {
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char c : text) {
        crc ^= c;
        // 0u - (crc & 1u) is all ones when the low bit is set and zero otherwise, so the
        // polynomial is mixed in without a branch.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

std::string PrefsBlob::Encode(const std::vector<PrefEntry>& entries) {
    nlohmann::json body = nlohmann::json::array();
    for (const auto& e : entries) {
        switch (e.type) {
            case PrefType::Int:
                body.push_back({e.key, "i", e.i});
                break;
            case PrefType::Float:
                body.push_back({e.key, "f", e.f});
                break;
            case PrefType::String:
                body.push_back({e.key, "s", e.s});
                break;
        }
    }
    // Text that is not UTF-8 is replaced, since a strict dump would throw. The checksum is taken
    // afterwards, over exactly the text that is stored.
    std::string json = body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    char head[64];
    std::snprintf(head, sizeof head, "OGSAVE %d %08x ", kVersion, Crc32(json));
    return head + json;
}

bool PrefsBlob::Decode(const std::string& blob, std::vector<PrefEntry>& entries,
                       std::string& error) {
    int version = 0;
    unsigned crc = 0;
    int used = 0;
    // sscanf does not count %n, so 2 means both numbers were read; used stays 0 when matching
    // stopped before %n, and otherwise it is the offset where the JSON starts.
    if (std::sscanf(blob.c_str(), "OGSAVE %d %8x %n", &version, &crc, &used) != 2 || used <= 0)
        return error = "not a save blob", false;
    if (version != kVersion)
        return error = "save blob version " + std::to_string(version) + " is unknown", false;
    std::string json = blob.substr(static_cast<size_t>(used));
    if (Crc32(json) != crc) return error = "save blob checksum does not match", false;
    // With exceptions off, invalid text gives a discarded value, which the array test below
    // refuses too.
    auto body = nlohmann::json::parse(json, nullptr, false);
    if (!body.is_array()) return error = "save blob body is not a list", false;
    std::vector<PrefEntry> out;
    for (const auto& row : body) {
        if (!row.is_array() || row.size() != 3 || !row[0].is_string() || !row[1].is_string())
            return error = "save blob has a malformed entry", false;
        PrefEntry e;
        e.key = row[0].get<std::string>();
        const std::string t = row[1].get<std::string>();
        const auto& v = row[2];
        // An unsigned number above INT64_MAX would wrap when read as int64_t (2^64-1 as -1), and
        // a double beyond float range would turn into infinity: both are refused as damage.
        const bool intInRange = v.is_number_unsigned()
                                    ? v.get<uint64_t>() <= static_cast<uint64_t>(INT32_MAX)
                                    : v.is_number_integer() && v.get<int64_t>() >= INT32_MIN &&
                                          v.get<int64_t>() <= INT32_MAX;
        // A letter whose value does not fit falls through to the final branch: "i" with 3000000000
        // or with 1.5 is refused, not clamped or rounded.
        if (t == "i" && intInRange) {
            e.type = PrefType::Int;
            e.i = v.get<int>();
        } else if (t == "f" && v.is_number() && std::isfinite(v.get<double>()) &&
                   std::fabs(v.get<double>()) <= static_cast<double>(FLT_MAX)) {
            e.type = PrefType::Float;
            e.f = v.get<float>();
        } else if (t == "s" && v.is_string()) {
            e.type = PrefType::String;
            e.s = v.get<std::string>();
        } else {
            return error = "save blob entry \"" + e.key + "\" has a bad value", false;
        }
        out.push_back(std::move(e));
    }
    entries = std::move(out);
    return true;
}

}  // namespace platform
