// Whether a row's folder is a directory, asked where a disk that does not answer holds no one up:
// the question goes to a thread of its own, which a stop request or a deadline leaves behind.
#pragma once

#include <atomic>
#include <chrono>
#include <string>

#include "platform/platform.h"

namespace tarnwick {

enum class FolderAnswer {
  Directory,
  NotADirectory,  // missing, a file, the empty path, or its attributes could not be read
  NoAnswer,       // its disk did not answer in time; the question is left behind
  Stopped,        // the stop request came before the answer; the question is left behind
};

// How long a survey waits for a folder's disk to answer before it goes on without the folder: far
// longer than a disk that spins up takes, far shorter than a user waits for a hung one.
inline constexpr std::chrono::milliseconds kFolderAnswerWait{5000};

// DirectoryExists of `path`, asked on a thread of its own. A question left behind ends when its
// disk answers, or with the process; it touches nothing of the caller's but the platform.
FolderAnswer AskDirectoryExists(platform::Platform& platform, const std::string& path,
                                std::chrono::milliseconds wait, const std::atomic<bool>* stop);

// Questions left behind whose disks have not answered yet.
unsigned UnansweredFolderQuestions();

}  // namespace tarnwick
