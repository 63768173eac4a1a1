// The walk over the fake's in-memory trees: the rules that hold on every system, the parallel walk
// against the single-threaded one, progress and the stop request.
#include "core/folder_size.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/fake/fake_platform.h"
#include "tests/support/numbered_name.h"

namespace tarnwick {
namespace {

using platform::FakeNode;
using platform::FakePlatform;

// C:\Data with files at the top, two levels below, an empty folder, one that cannot be read and
// one deleted between the listing of C:\Data and its own opening.
std::shared_ptr<FakePlatform> WindowsData() {
  auto fake = FakePlatform::Windows();
  FakeNode data;
  data.files = {{"boot.ini", 211}, {"pagefile.sys", 6ull << 30}};
  FakeNode& docs = data.children["Docs"];
  docs.files = {{"a.doc", 1000}, {"b.doc", 24}};
  docs.children["Old"].files = {{"c.doc", 5}};
  data.children["Empty"];
  FakeNode& locked = data.children["Locked"];
  locked.unreadable = true;
  locked.files = {{"secret", 999}};
  FakeNode& gone = data.children["Gone"];
  gone.vanishes = true;
  gone.files = {{"deleted", 777}};
  fake->tree = data;
  fake->treeRoot = "C:\\Data";
  return fake;
}

TEST(GetFolderSize, SumsTheTreeAndCountsWhatItCouldNotRead) {
  auto fake = WindowsData();
  const std::uint64_t all = 211 + (6ull << 30) + 1000 + 24 + 5;
  struct Case {
    const char* path;
    bool includeSubfolders;
    std::uint64_t expected;
    std::uint64_t unreadable;
  };
  const Case cases[] = {
      {"C:\\Data", true, all, 1},
      {"C:\\Data\\", true, all, 1},
      {"C:\\Data", false, 211 + (6ull << 30), 0},
      {"C:\\Data\\Empty", true, 0, 0},
      {"C:\\Data\\Locked", true, 0, 1},
      {"C:\\Missing", true, 0, 1},
      {"C:\\Data\\Gone", true, 0, 1},
  };
  for (const Case& c : cases) {
    for (unsigned threads : {1u, 4u}) {
      SCOPED_TRACE(std::string(c.path) + (c.includeSubfolders ? " with" : " without") +
                   " subfolders, threads " + std::to_string(threads));
      WalkOptions options{threads};
      options.keepPaths = true;
      const FolderMeasurement measured = GetFolderSize(*fake, c.path, c.includeSubfolders, options);
      const WalkReport& report = measured.report;
      EXPECT_EQ(measured.measure.bytes, c.expected);
      EXPECT_EQ(report.unreadableDirectories, c.unreadable);
      EXPECT_EQ(report.unreadablePaths.size(), c.unreadable);
      EXPECT_FALSE(report.stopped);
    }
  }
}

// Entries that change between their parent's listing and their own opening or measuring: each is
// counted and told, never silently dropped, and a directory that became a file counts as the file.
TEST(GetFolderSize, EntriesGoneOrReplacedSinceTheListingAreCountedAndTold) {
  auto fake = FakePlatform::Windows();
  FakeNode data;
  data.files = {{"kept", 10}, {"deleted", 2000}};
  data.vanishingFiles = {"deleted"};
  FakeNode& renamed = data.children["Renamed"];
  renamed.vanishes = true;
  renamed.files = {{"inside", 2000}};
  data.children["NowAFile"].becomesFile = 64;
  FakeNode& deep = data.children["Deep"];
  deep.files = {{"x", 1}};
  deep.children["Gone"].vanishes = true;
  fake->tree = data;
  fake->treeRoot = "C:\\Data";
  for (unsigned threads : {1u, 4u}) {
    SCOPED_TRACE(threads);
    WalkOptions options{threads};
    options.keepPaths = true;
    const FolderMeasurement measured = GetFolderSize(*fake, "C:\\Data", true, options);
    EXPECT_EQ(measured.measure.bytes, 10u + 64 + 1);
    EXPECT_EQ(measured.measure.files, 3u);
    const WalkReport& report = measured.report;
    EXPECT_EQ(report.vanishedEntries, 3u);
    EXPECT_EQ(report.vanishedPaths,
              (std::vector<std::string>{"C:\\Data\\Deep\\Gone", "C:\\Data\\Renamed",
                                        "C:\\Data\\deleted"}));
    EXPECT_EQ(report.unreadableDirectories, 0u);
    EXPECT_EQ(report.changedDirectories, 0u);
  }
}

// A tree wide and deep enough that several workers share it, with sizes that make any lost or
// doubled entry show in the sum.
FakeNode Generated(int levels, int width, std::uint64_t& sum, std::uint64_t& files) {
  FakeNode node;
  for (int f = 0; f < 3 + levels; ++f) {
    std::uint64_t size = (levels * 7919 + f * 104729) % 100003;
    node.files[testing::NumberedName('f', f)] = size;
    sum += size;
    ++files;
  }
  if (levels > 0)
    for (int d = 0; d < width; ++d)
      node.children[testing::NumberedName('d', d)] = Generated(levels - 1, width, sum, files);
  return node;
}

TEST(GetFolderSize, ParallelWalkAgreesWithTheSingleThreadedOne) {
  auto fake = FakePlatform::Posix();
  std::uint64_t sum = 0, files = 0;
  fake->tree = Generated(5, 5, sum, files);
  fake->treeRoot = "/data";
  for (unsigned threads : {1u, 2u, 3u, 16u}) {
    SCOPED_TRACE(threads);
    WalkProgress progress;
    const WalkOptions options{threads, &progress};
    EXPECT_EQ(GetFolderSize(*fake, "/data", true, options).measure.bytes, sum);
    EXPECT_EQ(progress.entries.load(), files);
  }
}

// On a slow tree the walk ends soon after the stop request, with the sum of what it measured.
TEST(GetFolderSize, StopsPromptlyWithAConsistentPartialSum) {
  auto fake = FakePlatform::Posix();
  FakeNode root;
  for (int d = 0; d < 2000; ++d)
    for (int f = 0; f < 10; ++f)
      root.children[testing::NumberedName('d', d)].files[testing::NumberedName('f', f)] = 1;
  fake->tree = root;
  fake->treeRoot = "/slow";
  fake->onList = [](const std::string&) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  };
  for (unsigned threads : {1u, 2u}) {
    SCOPED_TRACE(threads);
    std::atomic<bool> stop{false};
    WalkProgress progress;
    WalkReport report;
    std::uint64_t sum = 0;
    std::thread walk([&] {
      const FolderMeasurement measured =
          GetFolderSize(*fake, "/slow", true, {threads, &progress, &stop});
      sum = measured.measure.bytes;
      report = measured.report;
    });
    while (progress.entries.load() < 50) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    auto asked = std::chrono::steady_clock::now();
    stop = true;
    walk.join();
    // Generous against a loaded machine; the whole tree takes ten seconds or more.
    EXPECT_LT(std::chrono::steady_clock::now() - asked, std::chrono::seconds(1));
    EXPECT_TRUE(report.stopped);
    EXPECT_EQ(sum, progress.entries.load());
    EXPECT_LT(sum, 20000u);
  }
}

// A worker the system holds (a disk that stops answering) does not hold up a stop: the walk
// returns within a second with what it measured, and the worker, once it comes back, touches
// nothing of the caller's, which is gone by then (the sanitizer build would see it).
TEST(GetFolderSize, AStopDoesNotWaitForAWorkerTheSystemHolds) {
  auto fake = FakePlatform::Posix();
  FakeNode root;
  for (int d = 0; d < 20; ++d)
    for (int f = 0; f < 10; ++f)
      root.children[testing::NumberedName('d', d)].files[testing::NumberedName('f', f)] = 1;
  root.children["stuck"].files["f"] = 1;
  fake->tree = root;
  fake->treeRoot = "/disk";
  std::mutex mutex;
  std::condition_variable answered;
  bool answer = false;
  int held = 0, returned = 0;
  fake->onList = [&](const std::string& path) {
    if (!path.ends_with("/stuck")) return;
    std::unique_lock lock(mutex);
    ++held;
    answered.wait(lock, [&] { return answer; });
    ++returned;
  };
  for (unsigned threads : {1u, 0u}) {
    SCOPED_TRACE(threads);
    {
      std::lock_guard lock(mutex);
      answer = false;
      held = returned = 0;
    }
    {
      std::atomic<bool> stop{false};
      WalkProgress progress;
      WalkReport report;
      std::uint64_t sum = 0;
      std::thread walk([&] {
        const FolderMeasurement measured =
            GetFolderSize(*fake, "/disk", true, {threads, &progress, &stop});
        sum = measured.measure.bytes;
        report = measured.report;
      });
      for (;;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        std::lock_guard lock(mutex);
        if (held != 0) break;
      }
      const auto asked = std::chrono::steady_clock::now();
      stop = true;
      walk.join();
      EXPECT_LT(std::chrono::steady_clock::now() - asked, std::chrono::seconds(1));
      EXPECT_TRUE(report.stopped);
      EXPECT_LE(sum, 20u * 10u);
    }
    {
      std::lock_guard lock(mutex);
      answer = true;
    }
    answered.notify_all();
    for (;;) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      std::lock_guard lock(mutex);
      if (returned == held) break;
    }
    // What the worker does after that is its own unwinding, over in microseconds.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

// A worker that comes back after its caller has gone on touches only what the walk owns: the
// caller's stop request and progress, and the caller's hold on the platform, are gone by then (the
// sanitizer build would see a use of either), and the platform is destroyed once that worker,
// its last holder, has ended.
TEST(GetFolderSize, AWorkerBackAfterItsCallerAndThePlatformAreGoneEndsCleanly) {
  struct Gate {
    std::mutex mutex;
    std::condition_variable changed;
    bool held = false;
    bool released = false;
  };
  struct WatchedPlatform : FakePlatform {
    std::shared_ptr<std::atomic<bool>> destroyed = std::make_shared<std::atomic<bool>>(false);
    ~WatchedPlatform() override { *destroyed = true; }
  };
  auto fake = std::make_shared<WatchedPlatform>();
  fake->style = {'/', true};
  FakeNode root;
  for (int d = 0; d < 20; ++d)
    root.children[testing::NumberedName('d', d)].files[testing::NumberedName('f', d)] = 1;
  root.children["stuck"].files["f"] = 1;
  root.children["stuck"].children["below"].files["g"] = 1;
  fake->tree = root;
  fake->treeRoot = "/disk";
  // The listing blocks until released; it holds nothing of the test's but the gate.
  auto gate = std::make_shared<Gate>();
  fake->onList = [gate](const std::string& path) {
    if (!path.ends_with("/stuck")) return;
    std::unique_lock lock(gate->mutex);
    gate->held = true;
    gate->changed.notify_all();
    gate->changed.wait(lock, [&] { return gate->released; });
  };
  const std::shared_ptr<std::atomic<bool>> destroyed = fake->destroyed;
  {
    auto stop = std::make_unique<std::atomic<bool>>(false);
    auto progress = std::make_unique<WalkProgress>();
    std::thread stopper([&] {
      std::unique_lock lock(gate->mutex);
      gate->changed.wait(lock, [&] { return gate->held; });
      *stop = true;
    });
    const FolderMeasurement measured =
        GetFolderSize(*fake, "/disk", true, {4, progress.get(), stop.get()});
    stopper.join();
    EXPECT_TRUE(measured.report.stopped);
    EXPECT_LE(measured.measure.bytes, 20u);
  }
  ASSERT_NE(RunningWalkers(), 0u);
  fake.reset();
  EXPECT_FALSE(*destroyed) << "the walk holds the platform its worker is inside";
  {
    std::lock_guard lock(gate->mutex);
    gate->released = true;
  }
  gate->changed.notify_all();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (RunningWalkers() != 0 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_EQ(RunningWalkers(), 0u);
  EXPECT_TRUE(*destroyed) << "the last worker out lets the platform go";
}

}  // namespace
}  // namespace tarnwick
