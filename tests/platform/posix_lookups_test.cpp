/*
 * Tests how the POSIX platform finds folders: fixed system paths, XDG base directories,
 * user-dirs.dirs entries, the temporary folder, the host name and directory checks. The fixture
 * makes a fresh home with mkdtemp, points HOME at it and clears the XDG and temp variables through
 * EnvGuard, which puts them back afterwards. It then builds ComputerInfo on the real system
 * platform. Tests change variables and files between calls to ShellFolder and Temp and see new
 * answers, so these lookups read the environment and files on each call rather than once.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>

#include "core/system_folders.h"
#include "platform/platform.h"
#include "tests/support/env_guard.h"

namespace tarnwick {
namespace {

namespace fs = std::filesystem;

// A home directory of its own under the system's temporary folder, with every variable the
// lookups read set or unset for the test and put back afterwards.
class PosixLookupsTest : public ::testing::Test {
 protected:
  // Runs after the members are built, so HOME is set only after info exists; the lookups still see
  // it because they read it at call time.
  PosixLookupsTest() {
    // mkdtemp rewrites the XXXXXX in this array in place, so it must be a writable array and not a
    // string literal.
    char pattern[] = "/tmp/tarnwick-home-XXXXXX";
    home = mkdtemp(pattern);
    env.set("HOME", home);
    for (const char* name :
         {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "TMP", "TEMP", "TMPDIR"})
      env.unset(name);
  }
  // Removes the whole home, including any .config and user-dirs.dirs a test wrote.
  ~PosixLookupsTest() override { fs::remove_all(home); }

  // Writes into $HOME/.config, where the file is looked for while XDG_CONFIG_HOME is unset, as the
  // constructor leaves it.
  void writeUserDirs(const std::string& content) {
    fs::create_directories(home + "/.config");
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the next lookup reads it.
    std::ofstream(home + "/.config/user-dirs.dirs") << content;
  }
  std::string shell(int csidl) { return folders.ShellFolder(csidl); }

  testing::EnvGuard env;
  std::string home;
  // Declaration order matters: info is built from system, and folders refers into info, so neither
  // may move above what it uses.
  std::shared_ptr<platform::Platform> system = platform::makeSystemPlatform();
  ComputerInfo info{*system};
  SystemFolders& folders = info.Folders();
};

TEST_F(PosixLookupsTest, SystemFoldersMapOntoTheFileSystemHierarchy) {
  EXPECT_EQ(folders.CommonFiles(), "/usr/share");
  EXPECT_EQ(folders.ProgramFiles(), "/opt");
  EXPECT_EQ(folders.Windows(), "/usr");
  EXPECT_EQ(folders.System(), "/usr/lib");
  EXPECT_EQ(shell(20), "/usr/share/fonts");
  EXPECT_EQ(shell(22), "/usr/share/applications");
  EXPECT_EQ(shell(23), "/usr/share/applications");
  EXPECT_EQ(shell(24), "/etc/xdg/autostart");
  EXPECT_EQ(shell(35), "/var/lib");
  // Each of these ids has no path here and must give the empty string.
  for (int csidl : {6, 9, 19, 25, 27, 31, 33, 34}) {
    SCOPED_TRACE(csidl);
    EXPECT_EQ(shell(csidl), "");  // no Linux counterpart
  }
}

TEST_F(PosixLookupsTest, BaseDirectoriesComeFromXdgVariablesOrTheirDefaults) {
  // With no XDG variable set, each base directory falls back to its default below $HOME.
  EXPECT_EQ(shell(26), home + "/.local/share");
  EXPECT_EQ(shell(2), home + "/.local/share/applications");
  EXPECT_EQ(shell(11), home + "/.local/share/applications");
  EXPECT_EQ(shell(8), home + "/.local/share/RecentDocuments");
  EXPECT_EQ(shell(7), home + "/.config/autostart");
  EXPECT_EQ(shell(32), home + "/.cache");
  EXPECT_EQ(shell(40), home);

  // The trailing slash is dropped: the data directory comes back as "/srv/data", and derived
  // folders are joined without a double slash.
  env.set("XDG_DATA_HOME", "/srv/data/");
  env.set("XDG_CONFIG_HOME", "/srv/config");
  // A relative value is skipped as if unset, so the cache stays at $HOME/.cache.
  env.set("XDG_CACHE_HOME", "relative/cache");  // relative: invalid, ignored
  EXPECT_EQ(shell(26), "/srv/data");
  EXPECT_EQ(shell(2), "/srv/data/applications");
  EXPECT_EQ(shell(7), "/srv/config/autostart");
  EXPECT_EQ(shell(32), home + "/.cache");
}

TEST_F(PosixLookupsTest, ProfileFallsBackToThePasswordDatabase) {
  // With HOME gone, the profile must still be an absolute path from the password database, and it
  // cannot be the temporary home.
  env.unset("HOME");
  const std::string profile = shell(40);
  EXPECT_FALSE(profile.empty());
  EXPECT_EQ(profile.front(), '/');
  EXPECT_NE(profile, home);
}

TEST_F(PosixLookupsTest, UserDirectoriesComeFromUserDirsWithDefaults) {
  EXPECT_EQ(shell(0), home + "/Desktop");  // no user-dirs.dirs at all
  EXPECT_EQ(shell(16), home + "/Desktop");
  EXPECT_EQ(shell(5), home + "/Documents");
  EXPECT_EQ(shell(21), home + "/Templates");

  // Shows the parsing rules: comment lines are skipped, $HOME is expanded, escaped quotes are
  // unescaped, leading blanks are allowed, and a later entry for the same key replaces an earlier
  // one.
  writeUserDirs(
      "# This file is written by xdg-user-dirs-update\n"
      "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n"
      "XDG_DOCUMENTS_DIR=\"/data/My \\\"Docs\\\"\"\n"
      "  XDG_TEMPLATES_DIR=\"$HOME/Vorlagen\"\n"
      "XDG_TEMPLATES_DIR=\"$HOME/Later wins\"\n"
      "XDG_MUSIC_DIR=\"$HOME/Musik\"\n");
  EXPECT_EQ(shell(0), home + "/Schreibtisch");
  EXPECT_EQ(shell(16), home + "/Schreibtisch");
  EXPECT_EQ(shell(5), "/data/My \"Docs\"");
  EXPECT_EQ(shell(21), home + "/Later wins");

  // Entries that are neither below $HOME nor absolute are not valid and give the defaults.
  writeUserDirs(
      "XDG_DESKTOP_DIR=\"Desktop2\"\nXDG_DOCUMENTS_DIR=\"$HOMEX/Docs\"\nXDG_TEMPLATES_DIR=\"$HOME/"
      "open\n");
  // Every entry just written is invalid: "Desktop2" is relative, "$HOMEX" is not $HOME followed by
  // a slash, and the templates value has no closing quote.
  EXPECT_EQ(shell(0), home + "/Desktop");
  EXPECT_EQ(shell(5), home + "/Documents");
  EXPECT_EQ(shell(21), home + "/Templates");

  // The file is looked for in $XDG_CONFIG_HOME.
  const std::string config = home + "/elsewhere";
  fs::create_directories(config);
  // "$HOME/" gives the home itself, with the trailing slash dropped.
  std::ofstream(config + "/user-dirs.dirs") << "XDG_DESKTOP_DIR=\"$HOME/\"\n";
  env.set("XDG_CONFIG_HOME", config);
  EXPECT_EQ(shell(0), home);
}

// Only a regular file of reasonable length is read: a FIFO nobody writes would hang the lookup, a
// device like /dev/zero would fill the memory. Each gives the defaults at once.
TEST_F(PosixLookupsTest, UserDirsThatIsNoRegularFileOrTooLongGivesTheDefaults) {
  const std::string config = home + "/.config", userDirs = config + "/user-dirs.dirs";
  struct Case {
    const char* what;
    std::function<void()> make;
  };
  const Case cases[] = {
      {"a FIFO", [&] { ASSERT_EQ(::mkfifo(userDirs.c_str(), 0644), 0); }},
      {"a link to /dev/zero", [&] { fs::create_symlink("/dev/zero", userDirs); }},
      {"a directory", [&] { fs::create_directory(userDirs); }},
      {"a file past 1 MiB",
       [&] {
         // The entry is 37 bytes, and the filler plus its newline add 1048577, for 1048614 bytes
         // in all, past the 1 MiB bound.
         std::ofstream(userDirs) << "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n"
                                 << std::string(1 << 20, '#') << "\n";
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from an empty config folder, so the previous case's FIFO, link or directory
    // is gone.
    fs::remove_all(config);
    fs::create_directories(config);
    c.make();
    // The two-second bound shows the lookup gave up at once instead of blocking on the FIFO or
    // reading /dev/zero.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(shell(0), home + "/Desktop");
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
  }
  fs::remove_all(config);
  // 37 bytes of entry plus 1048512 bytes of filler make 1048549 bytes, just under 1048576, so the
  // file is read.
  writeUserDirs("XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n" + std::string((1 << 20) - 64, '#'));
  EXPECT_EQ(shell(0), home + "/Schreibtisch");  // just within the bound
}

// TMP is checked first, then TEMP, then TMPDIR, and /tmp is the default; a trailing slash is
// dropped, except on the root itself.
TEST_F(PosixLookupsTest, TempReadsTmpThenTempThenTmpdirThenSlashTmp) {
  EXPECT_EQ(folders.Temp(), "/tmp");
  env.set("TMPDIR", "/var/tmp/");
  EXPECT_EQ(folders.Temp(), "/var/tmp");
  env.set("TEMP", "/srv/temp");
  EXPECT_EQ(folders.Temp(), "/srv/temp");
  env.set("TMP", "");  // empty counts as unset
  EXPECT_EQ(folders.Temp(), "/srv/temp");
  env.set("TMP", "/");
  EXPECT_EQ(folders.Temp(), "/");  // the root keeps its delimiter
}

TEST_F(PosixLookupsTest, ComputerNameIsTheHostNameUntruncated) {
  char host[256] = {};
  // Passing one byte less than the zeroed buffer keeps the final NUL in place even if the name is
  // cut short.
  ASSERT_EQ(gethostname(host, sizeof host - 1), 0);
  EXPECT_EQ(info.Identification().LocalComputerName(), host);
}

// A trailing slash and a symbolic link to a directory both count as a directory; a regular file
// and a missing path do not.
TEST_F(PosixLookupsTest, DirectoryExistsFollowsLinksAndRejectsFiles) {
  fs::create_directory(home + "/dir");
  std::ofstream(home + "/file") << "x";
  fs::create_directory_symlink(home + "/dir", home + "/link");
  EXPECT_TRUE(system->directoryExists(home + "/dir"));
  EXPECT_TRUE(system->directoryExists(home + "/dir/"));
  EXPECT_TRUE(system->directoryExists(home + "/link"));
  EXPECT_FALSE(system->directoryExists(home + "/file"));
  EXPECT_FALSE(system->directoryExists(home + "/missing"));
}

}  // namespace
}  // namespace tarnwick
