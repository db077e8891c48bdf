#include "background_sync.h"

#include <exception>
#include <system_error>
#include <utility>

namespace quillmere {

BackgroundSync::~BackgroundSync() {
  if (!thread_.joinable()) return;
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

void BackgroundSync::Start(const std::vector<const TemporaryFile*>& files) {
  std::unique_lock<std::mutex> lock(mutex_);
  if (started_) return;
  if (!thread_.joinable()) {
    try {
      thread_ = std::thread([this] { Work(); });
    } catch (const std::system_error&) {
      return;
    }
  }
  files_ = &files;
  started_ = true;
  lock.unlock();
  changed_.notify_all();
}

bool BackgroundSync::Started() const {
  const std::lock_guard<std::mutex> lock(mutex_);
  return started_;
}

bool BackgroundSync::Going() const {
  const std::lock_guard<std::mutex> lock(mutex_);
  return files_ != nullptr;
}

std::vector<std::string> BackgroundSync::Wait() {
  std::unique_lock<std::mutex> lock(mutex_);
  if (!started_) return {};
  changed_.wait(lock, [&] { return files_ == nullptr; });
  started_ = false;
  return std::exchange(answers_, {});
}

void BackgroundSync::Work() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    changed_.wait(lock, [&] { return stopping_ || files_ != nullptr; });
    if (files_ == nullptr) return;
    const std::vector<const TemporaryFile*>& files = *files_;
    lock.unlock();
    std::vector<std::string> answers;
    try {
      answers = file_system_.SyncAll(files);
    } catch (const std::exception& error) {
      // Nothing is renamed after a sync that failed.
      answers.assign(files.size(), error.what());
    }
    lock.lock();
    answers_ = std::move(answers);
    files_ = nullptr;
    changed_.notify_all();
  }
}

}  // namespace quillmere
