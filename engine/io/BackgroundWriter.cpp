#include "engine/io/BackgroundWriter.h"

#include "engine/io/Files.h"

namespace eng {

BackgroundWriter::~BackgroundWriter() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void BackgroundWriter::Write(const std::filesystem::path& path, std::string contents) {
#ifdef __EMSCRIPTEN__
    // The browser build has no threads; its data folder is in memory, so the write is quick.
    const std::string error = Files::ReplaceFile(path, contents);
    std::lock_guard lock(mutex_);
    Record(path, error);
    return;
#endif
    {
        std::lock_guard lock(mutex_);
        waiting_[path] = std::move(contents);
        // Started on first use, so a program that never writes has no thread.
        if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
    }
    wake_.notify_one();
}

std::optional<std::string> BackgroundWriter::Newest(const std::filesystem::path& path) const {
    std::lock_guard lock(mutex_);
    if (auto it = waiting_.find(path); it != waiting_.end()) return it->second;
    if (writing_ && writing_->first == path) return writing_->second;
    return std::nullopt;
}

void BackgroundWriter::Drain() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return waiting_.empty() && !writing_; });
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
        wake_.wait(lock, [this] { return stop_ || !waiting_.empty(); });
        if (waiting_.empty()) return;
        auto next = waiting_.begin();
        writing_.emplace(next->first, std::move(next->second));
        waiting_.erase(next);
        lock.unlock();
        const std::string error = Files::ReplaceFile(writing_->first, writing_->second);
        lock.lock();
        Record(writing_->first, error);
        writing_.reset();
        if (waiting_.empty()) idle_.notify_all();
    }
}

}  // namespace eng
