#include "background_sync.h"

#include <exception>
#include <system_error>
#include <utility>

namespace quillmere {

BackgroundSync::~BackgroundSync() {
  if (!thread_.joinable()) return;
  {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [&] { return !busy_; });
    stopping_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

bool BackgroundSync::Start(const std::vector<const TemporaryFile*>& files, FileBatch& done) {
  std::unique_lock<std::mutex> lock(mutex_);
  if (started_) return false;
  changed_.wait(lock, [&] { return !busy_; });
  if (!thread_.joinable()) {
    try {
      thread_ = std::thread([this] { Work(); });
    } catch (const std::system_error&) {
      return false;
    }
  }
  files_ = &files;
  done_ = std::move(done);
  busy_ = true;
  started_ = true;
  lock.unlock();
  changed_.notify_all();
  return true;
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
  if (failure_ == nullptr) return std::exchange(answers_, {});
  // What the thread caught is told here, where anything it throws meets the run's own care.
  std::string words = "the sync failed";
  try {
    std::rethrow_exception(std::exchange(failure_, nullptr));
  } catch (const std::exception& error) {
    words = error.what();
  } catch (...) {
  }
  // Nothing is renamed after a sync that failed.
  return std::vector<std::string>(failed_files_, words);
}

void BackgroundSync::Work() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    changed_.wait(lock, [&] { return stopping_ || files_ != nullptr; });
    if (files_ == nullptr) return;
    {
      const std::vector<const TemporaryFile*>& files = *files_;
      // Goes at the end of this block: closing what the batch before read frees the
      // originals it replaced, once the sync's answers are out.
      const FileBatch done = std::move(done_);
      lock.unlock();
      std::vector<std::string> answers;
      std::exception_ptr failure;
      try {
        if (!files.empty()) answers = file_system_.SyncAll(files);
      } catch (...) {
        failure = std::current_exception();
      }
      lock.lock();
      answers_ = std::move(answers);
      failure_ = failure;
      failed_files_ = files.size();
      files_ = nullptr;
      changed_.notify_all();
      lock.unlock();
    }
    lock.lock();
    busy_ = false;
    changed_.notify_all();
  }
}

}  // namespace quillmere
