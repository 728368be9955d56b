/*
 * Appends one JSON line to a file after each successful save, driven by two hooks registered with
 * SaveManager. The hook before a save places the next number in the store; the hook after it
 * advances the counter and writes the line, or leaves the counter alone if the save failed. Both
 * depend on the counter being set up before the hooks are installed.
 */
#include "app/runner/SaveJournal.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "game/core/SaveManager.h"

using GameData::Scripts::Managers::SaveManager;

namespace {

// The sequence number of the last complete line of an existing journal (0 when none).
long long LastSeq(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::string line;
    long long last = 0;
    while (std::getline(in, line)) {
        // Parsing without exceptions yields a non-object for a broken line, so one cut short by a
        // kill is skipped.
        auto j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_object() && j.contains("seq") && j["seq"].is_number_integer())
            last = std::max(last, j["seq"].get<long long>());
    }
    return last;
}

}  // namespace

SaveJournal::SaveJournal(platform::PrefsStore& store, std::filesystem::path file)
    : _store(store), _file(std::move(file)) {
    _fd = ::open(_file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (_fd < 0) {
        engine::Log::Error(
            engine::Format("save journal: cannot open %s (%s); no journal is written",
                           _file.c_str(), std::strerror(errno)));
        return;
    }
    // Either side may be ahead. If the game died between save 8 and its line, the store says 8 and
    // the file 7, and the next save must be 9.
    _seq = std::max<long long>(_store.GetInt(kSeqKey, 0), LastSeq(_file));
    SaveManager::SetSaveHooks([this] { BeforeSave(); }, [this](bool saved) { AfterSave(saved); });
}

SaveJournal::~SaveJournal() {
    // The hooks capture this, so they go before the descriptor is closed.
    SaveManager::SetSaveHooks({}, {});
    if (_fd >= 0) ::close(_fd);
}

void SaveJournal::BeforeSave() {
    // Committed in the same transaction as the values the line will list.
    _store.SetInt(kSeqKey, static_cast<int>(_seq + 1));
}

void SaveJournal::AfterSave(bool saved) {
    if (!saved) return;  // nothing new is durable; the number is used again by the next save
    ++_seq;
    std::string line =
        "{\"seq\":" + std::to_string(_seq) + ",\"entries\":" + EntriesJson(_store) + "}\n";
    const char* p = line.data();
    size_t left = line.size();
    while (left > 0) {
        ssize_t n = ::write(_fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        p += n;
        left -= static_cast<size_t>(n);
    }
    // fsync runs only when the whole line was written. Just the first failure is logged, but later
    // saves still try to write.
    if ((left > 0 || ::fsync(_fd) != 0) && !_writeFailed) {
        _writeFailed = true;
        engine::Log::Error(
            engine::Format("save journal: cannot write %s (%s); the journal is incomplete",
                           _file.c_str(), std::strerror(errno)));
    }
}

std::string SaveJournal::EntriesJson(const platform::PrefsStore& store) {
    nlohmann::json out = nlohmann::json::object();
    for (const auto& e : store.Entries()) {
        switch (e.type) {
            case platform::PrefType::Int:
                out[e.key] = e.i;
                break;
            case platform::PrefType::Float:
                out[e.key] = e.f;
                break;
            case platform::PrefType::String:
                out[e.key] = e.s;
                break;
        }
    }
    // Indent -1 keeps the object on one line, and the replace handler stops invalid UTF-8 in a
    // stored string from throwing.
    return out.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}
