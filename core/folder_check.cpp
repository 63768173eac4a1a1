#include "core/folder_check.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace tarnwick {

namespace {

// How often the caller looks at the stop request while it waits.
constexpr auto kStopPoll = std::chrono::milliseconds(20);
// How much longer a question may take after the stop request or the deadline before it is left
// behind, as a walk's workers get.
constexpr auto kGrace = std::chrono::milliseconds(250);

std::atomic<unsigned> questionsWaiting{0};

// Shared with the thread, which outlives the caller's wait when the disk does not answer.
struct Question {
  std::mutex mutex;
  std::condition_variable answered;
  bool done = false;
  bool directory = false;
};

}  // namespace

FolderAnswer AskDirectoryExists(platform::Platform& platform, const std::string& path,
                                std::chrono::milliseconds wait, const std::atomic<bool>* stop) {
  if (path.empty()) return FolderAnswer::NotADirectory;
  auto question = std::make_shared<Question>();
  questionsWaiting.fetch_add(1);
  std::thread asker;
  try {
    asker = std::thread([question, &platform, path] {
      bool directory = false;
      try {
        directory = platform.directoryExists(path);
      } catch (...) {
        // A failure to read the attributes: no directory.
      }
      {
        std::lock_guard lock(question->mutex);
        question->directory = directory;
        question->done = true;
      }
      question->answered.notify_all();
      questionsWaiting.fetch_sub(1);
    });
  } catch (...) {
    questionsWaiting.fetch_sub(1);
    throw;
  }
  const auto until = std::chrono::steady_clock::now() + wait;
  const auto stopped = [stop] { return stop && stop->load(std::memory_order_relaxed); };
  std::unique_lock lock(question->mutex);
  while (!question->done && !stopped() && std::chrono::steady_clock::now() < until)
    question->answered.wait_for(lock, kStopPoll);
  // A disk that answers at all answers within the grace: only one that does not is left behind.
  question->answered.wait_for(lock, kGrace, [&question] { return question->done; });
  const bool done = question->done;
  const bool directory = question->directory;
  lock.unlock();
  const FolderAnswer leftBehind = stopped() ? FolderAnswer::Stopped : FolderAnswer::NoAnswer;
  if (!done) {
    asker.detach();
    return leftBehind;
  }
  asker.join();
  return directory ? FolderAnswer::Directory : FolderAnswer::NotADirectory;
}

unsigned UnansweredFolderQuestions() { return questionsWaiting.load(); }

}  // namespace tarnwick
