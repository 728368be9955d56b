#pragma once
// An opt-in record of what the save store holds after each save that returned success: one JSON
// line per save, {"seq": N, "entries": {key: value, ...}}, flushed to disk before the game goes
// on. Crash tests kill the game and compare the store it reopens against the last line.
//
// Each journalled save also commits its sequence number under the entry "SaveJournalSeq", so the
// store tells which save it last completed: never older than the journal's last line, and at
// most one save newer (killed between the save and its line).
#include <filesystem>
#include <string>

#include "platform/PrefsStore.h"

class SaveJournal {
public:
    /// The store entry that holds the sequence number of the last journalled save.
    static constexpr const char* kSeqKey = "SaveJournalSeq";

    /// Opens (appends to) `file`; the numbering goes on from the store and the file.
    SaveJournal(platform::PrefsStore& store, std::filesystem::path file);
    /// Removes the save hooks and closes the file.
    ~SaveJournal();
    SaveJournal(const SaveJournal&) = delete;
    SaveJournal& operator=(const SaveJournal&) = delete;

    /// Whether the file could be opened for appending (else a line was logged and nothing is
    /// written).
    bool ok() const { return _fd >= 0; }
    /// Every entry of `store` as one JSON object (keys sorted), the format of a journal line's
    /// "entries".
    static std::string EntriesJson(const platform::PrefsStore& store);

private:
    void BeforeSave();
    void AfterSave(bool saved);

    platform::PrefsStore& _store;
    std::filesystem::path _file;
    int _fd = -1;
    long long _seq = 0;  // last journalled save
    bool _writeFailed = false;
};
