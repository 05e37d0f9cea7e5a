/*
 * Takes whole-file writes from calling threads and carries them out through Files::ReplaceFile on
 * one other thread. Write leaves the text in the path's entry and wakes Run, which takes it under
 * mutex_, writes it with the lock released and records the outcome. Newest, Drain and TakeFailure
 * look at that same state under the same mutex. The browser build writes inside Write itself.
 */
#include "engine/io/BackgroundWriter.h"

#include "engine/io/Files.h"

namespace eng {

BackgroundWriter::~BackgroundWriter() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    // Nothing is joinable if Write never started the thread. The lock has to be gone by now, since
    // Run needs it to finish.
    if (thread_.joinable()) thread_.join();
}

void BackgroundWriter::Write(const std::filesystem::path& path, std::string_view contents) {
#ifdef __EMSCRIPTEN__
    // The browser build has no threads; its data folder is in memory, so the write is quick.
    const std::string error = Files::ReplaceFile(path, contents);
    std::lock_guard lock(mutex_);
    Record(path, error);
    return;
#endif
    {
        std::lock_guard lock(mutex_);
        File* f = Find(path);
        // Growing a deque at its end leaves references to its elements valid, so writing_ and the
        // entry Run is using survive a new path.
        if (!f) f = &files_.emplace_back(File{path, {}, false, {}});
        f->waiting.assign(contents);
        // Counts paths, not calls: three writes of one path before Run reaches it add 1, matching
        // the one decrement there.
        if (!f->isWaiting) ++waitingCount_;
        f->isWaiting = true;
        // Started on first use, so a program that never writes has no thread.
        if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
    }
    wake_.notify_one();
}

BackgroundWriter::File* BackgroundWriter::Find(const std::filesystem::path& path) {
    for (File& f : files_)
        if (f.path == path) return &f;
    return nullptr;
}

const BackgroundWriter::File* BackgroundWriter::Find(const std::filesystem::path& path) const {
    return const_cast<BackgroundWriter*>(this)->Find(path);
}

std::optional<std::string> BackgroundWriter::Newest(const std::filesystem::path& path) const {
    std::lock_guard lock(mutex_);
    const File* f = Find(path);
    if (!f) return std::nullopt;
    // The waiting text comes first because it is newer than the text being written.
    if (f->isWaiting) return f->waiting;
    if (writing_ == f) return f->writing;
    return std::nullopt;
}

void BackgroundWriter::Drain() {
    std::unique_lock lock(mutex_);
    // The count drops to 0 before the last write begins, so writing_ must be null as well.
    idle_.wait(lock, [this] { return waitingCount_ == 0 && !writing_; });
}

std::optional<std::string> BackgroundWriter::TakeFailure(const std::filesystem::path& path) {
    std::lock_guard lock(mutex_);
    auto it = failures_.find(path);
    if (it == failures_.end()) return std::nullopt;
    std::string why = std::move(it->second);
    failures_.erase(it);
    return why;
}

void BackgroundWriter::Record(const std::filesystem::path& path, const std::string& error) {
    if (error.empty())
        failures_.erase(path);
    else
        failures_[path] = error;
}

void BackgroundWriter::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        // Stops only once nothing is waiting, so the destructor drains.
        wake_.wait(lock, [this] { return stop_ || waitingCount_ > 0; });
        if (waitingCount_ == 0) return;
        auto next = files_.begin();
        while (!next->isWaiting) ++next;
        File& f = *next;
        // The old buffer goes back to waiting with its stale text, so isWaiting alone tells
        // whether a write is due; an empty text is a valid write.
        f.writing.swap(f.waiting);
        f.isWaiting = false;
        --waitingCount_;
        writing_ = &f;
        lock.unlock();
        const std::string error = Files::ReplaceFile(f.path, f.writing);
        lock.lock();
        Record(f.path, error);
        writing_ = nullptr;
        if (f.writing.capacity() > kKeptBytes) {
            f.writing.clear();
            f.writing.shrink_to_fit();
        }
        if (waitingCount_ == 0) idle_.notify_all();
    }
}

}  // namespace eng
