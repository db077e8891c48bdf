// A thread of a run's own that makes its batches' new files durable, one batch at a time,
// while the run reads on: made once for the run, not once a batch.
#pragma once

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "file_system.h"

namespace quillmere {

class BackgroundSync {
 public:
  explicit BackgroundSync(FileSystem& file_system) : file_system_(file_system) {}
  BackgroundSync(const BackgroundSync&) = delete;
  BackgroundSync& operator=(const BackgroundSync&) = delete;
  // Waits for a sync still going.
  ~BackgroundSync();

  // Starts SyncAll of `files`, which stay whole until Wait returns; nothing is started
  // (Started says) when no thread can be had or a sync is still going.
  void Start(const std::vector<const TemporaryFile*>& files);
  // True from Start to Wait.
  bool Started() const;
  // True while a sync started is still going.
  bool Going() const;
  // The started sync's answers, once it is done; none when none was started.
  std::vector<std::string> Wait();

 private:
  void Work();

  FileSystem& file_system_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  const std::vector<const TemporaryFile*>* files_ = nullptr;  // the sync asked for, till done
  bool started_ = false;
  bool stopping_ = false;
  std::vector<std::string> answers_;
  std::thread thread_;  // made with the first sync; last, so that it starts with the above made
};

}  // namespace quillmere
