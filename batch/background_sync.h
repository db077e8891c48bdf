// The one thread of a run's own that makes its batches' new files durable while the run
// reads on, and then lets go of the batch before, whose closes may wait for the disk.
// One job at a time: Start hands one over once the one before is wholly done; Wait gives
// its sync's answers as soon as they are known, while the letting go may still go on; the
// next Start and the destructor wait for that too. Nothing the thread runs throws out of it.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <exception>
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
  // Waits for the job in hand.
  ~BackgroundSync();

  // Starts SyncAll of `files`, which stay whole until Wait returns, then the letting go of
  // `done`, taken over. False, with nothing started and `done` untouched, when no thread can
  // be had: the caller does both itself.
  [[nodiscard]] bool Start(const std::vector<const TemporaryFile*>& files, FileBatch& done);
  // True from Start to Wait.
  bool Started() const;
  // True while the sync started is still going.
  bool Going() const;
  // The started sync's answers, once it is done; none when none was started.
  std::vector<std::string> Wait();

 private:
  void Work();

  FileSystem& file_system_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  const std::vector<const TemporaryFile*>* files_ = nullptr;  // the sync asked for, till done
  // The batch to be let go of once the sync is done.
  FileBatch done_;
  // From Start until that letting go is done.
  bool busy_ = false;
  bool started_ = false;
  bool stopping_ = false;
  std::vector<std::string> answers_;
  std::exception_ptr failure_;  // what the sync threw, if it did
  std::size_t failed_files_ = 0;
  std::thread thread_;  // made with the first job; last, so that it starts with the above made
};

}  // namespace quillmere
