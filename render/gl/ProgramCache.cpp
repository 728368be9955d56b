#include "render/gl/ProgramCache.h"

#include <unistd.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/Log.h"

namespace render {

namespace {

// The file: magic, driver string (length first), source hash, binary format, binary length,
// binary checksum, binary. Numbers in the machine's byte order (the file never leaves it).
constexpr char kMagic[8] = {'O', 'G', 'P', 'R', 'O', 'G', '1', '\n'};
// No program of the game comes near this; a larger length is a damaged file.
constexpr uint32_t kMaxBinary = 64u << 20;

uint64_t Fnv1a(const uint8_t* data, size_t size, uint64_t h = 1469598103934665603ull) {
    for (size_t i = 0; i < size; ++i) {
        h ^= data[i];
        h *= 1099511628211ull;
    }
    return h;
}

template <class T>
void Put(std::vector<uint8_t>& out, const T& v) {
    const auto* p = reinterpret_cast<const uint8_t*>(&v);
    out.insert(out.end(), p, p + sizeof v);
}

// Reads the bytes of a file field by field; every read past the end fails.
struct Reader {
    const std::vector<uint8_t>& bytes;
    size_t at = 0;
    template <class T>
    bool Get(T& v) {
        if (bytes.size() - at < sizeof v) return false;
        std::memcpy(&v, bytes.data() + at, sizeof v);
        at += sizeof v;
        return true;
    }
    bool Skip(size_t n, const uint8_t*& start) {
        if (bytes.size() - at < n) return false;
        start = bytes.data() + at;
        at += n;
        return true;
    }
};

}  // namespace

ProgramCache& ProgramCache::Instance() {
    static ProgramCache cache;
    return cache;
}

void ProgramCache::Open(std::filesystem::path folder, std::string driver) {
    _folder = std::move(folder);
    _driver = std::move(driver);
}

uint64_t ProgramCache::SourceHash(std::string_view vertex, std::string_view fragment) {
    uint64_t h = Fnv1a(reinterpret_cast<const uint8_t*>(vertex.data()), vertex.size());
    const uint8_t separator = 0;
    h = Fnv1a(&separator, 1, h);
    return Fnv1a(reinterpret_cast<const uint8_t*>(fragment.data()), fragment.size(), h);
}

std::filesystem::path ProgramCache::FileOf(const std::string& name) const {
    // Program names are the game's own; anything but letters and digits becomes '_' anyway,
    // so a name never leaves the folder.
    std::string file;
    for (char c : name)
        file +=
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ? c : '_';
    return _folder / (file + ".bin");
}

bool ProgramCache::Load(const std::string& name, uint64_t sourceHash, uint32_t& format,
                        std::vector<uint8_t>& binary) const {
    if (!enabled()) return false;
    const std::filesystem::path path = FileOf(name);
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;  // not stored yet
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
    Reader r{bytes};
    char magic[sizeof kMagic] = {};
    uint32_t driverSize = 0, size = 0;
    uint64_t hash = 0, checksum = 0;
    const uint8_t* driver = nullptr;
    const uint8_t* payload = nullptr;
    const bool whole = r.Get(magic) && std::memcmp(magic, kMagic, sizeof kMagic) == 0 &&
                       r.Get(driverSize) && r.Skip(driverSize, driver) && r.Get(hash) &&
                       r.Get(format) && r.Get(size) && size <= kMaxBinary && r.Get(checksum) &&
                       r.Skip(size, payload) && r.at == bytes.size() &&
                       Fnv1a(payload, size) == checksum;
    if (!whole) {
        engine::Log::Warn("shader cache: " + path.string() +
                          " is damaged; the program is compiled again and the file rewritten");
        return false;
    }
    if (std::string_view(reinterpret_cast<const char*>(driver), driverSize) != _driver ||
        hash != sourceHash) {
        engine::Log::Info("shader cache: " + path.string() +
                          " was made by another driver or from other sources; the program is "
                          "compiled again and the file rewritten");
        return false;
    }
    binary.assign(payload, payload + size);
    return true;
}

bool ProgramCache::Store(const std::string& name, uint64_t sourceHash, uint32_t format,
                         const std::vector<uint8_t>& binary) const {
    if (!enabled() || binary.empty() || binary.size() > kMaxBinary) return false;
    std::vector<uint8_t> bytes(kMagic, kMagic + sizeof kMagic);
    Put(bytes, static_cast<uint32_t>(_driver.size()));
    bytes.insert(bytes.end(), _driver.begin(), _driver.end());
    Put(bytes, sourceHash);
    Put(bytes, format);
    Put(bytes, static_cast<uint32_t>(binary.size()));
    Put(bytes, Fnv1a(binary.data(), binary.size()));
    bytes.insert(bytes.end(), binary.begin(), binary.end());

    std::error_code ec;
    std::filesystem::create_directories(_folder, ec);
    const std::filesystem::path path = FileOf(name);
    // A file of this process's own, so two games starting at once never write into one.
    std::filesystem::path temp = path;
    temp += "." + std::to_string(getpid()) + ".tmp";
    bool ok = !ec;
    if (ok) {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        ok = static_cast<bool>(out.flush());
    }
    // Renamed into place only when whole: a run killed while writing leaves the old file.
    if (ok) std::filesystem::rename(temp, path, ec);
    if (!ok || ec) {
        std::filesystem::remove(temp, ec);
        engine::Log::Warn("shader cache: " + path.string() +
                          " could not be written; the program is compiled again next start");
        return false;
    }
    return true;
}

void ProgramCache::Forget(const std::string& name) const {
    if (!enabled()) return;
    std::error_code ec;
    std::filesystem::remove(FileOf(name), ec);
}

}  // namespace render
