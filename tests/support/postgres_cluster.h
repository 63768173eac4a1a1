// A throw-away PostgreSQL cluster for the tests of the server engine: made with initdb in a new
// temporary folder, listening only on a Unix socket there, stopped and removed at the end. It runs
// as "nobody" when the tests run as root, since initdb and the server refuse root.
#pragma once

#include <fcntl.h>
#include <libpq-fe.h>
#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/temp_folder.h"

namespace tarnwick::testing {

class PostgresCluster {
 public:
  PostgresCluster() {
    binaries_ = ServerBinaries();
    if (binaries_.empty()) {
      why_ =
          "PostgreSQL's server programs (initdb, pg_ctl under /usr/lib/postgresql/*/bin) are "
          "not installed; install Debian's postgresql package to run the tests against a "
          "real server";
      return;
    }
    if (::geteuid() == 0) {
      const passwd* nobody = ::getpwnam("nobody");
      if (!nobody) {
        why_ = "the tests run as root and there is no user \"nobody\" to run the server as";
        return;
      }
      uid_ = nobody->pw_uid;
      gid_ = nobody->pw_gid;
    }
    folder_ = MakeTemporaryFolder("tarnwick-postgres-");
    if (uid_ != ::geteuid() && ::chown(folder_.c_str(), uid_, gid_) != 0) {
      why_ = "the cluster's folder " + folder_ + " could not be given to \"nobody\"";
      return;
    }
    const std::string data = folder_ + "/data";
    if (!RunAsServerUser({binaries_ + "/initdb", "-D", data, "-U", "tarnwick", "--auth=trust", "-E",
                          "UTF8", "--locale=C", "--no-sync"})) {
      why_ = "initdb failed; its output is in " + log();
      return;
    }
    // No TCP port: only the socket in the cluster's own folder, so that clusters of tests
    // running at once never meet. fsync off: the cluster is thrown away.
    if (!RunAsServerUser({binaries_ + "/pg_ctl", "-D", data, "-l", folder_ + "/server.log", "-w",
                          "-t", "60", "-o",
                          "-c listen_addresses= -c unix_socket_directories=" + folder_ +
                              " -c fsync=off -c full_page_writes=off",
                          "start"})) {
      why_ = "the server did not start; see " + log() + " and " + folder_ + "/server.log";
      return;
    }
    started_ = true;
    StartReaper();
  }

  PostgresCluster(const PostgresCluster&) = delete;
  PostgresCluster& operator=(const PostgresCluster&) = delete;

  ~PostgresCluster() {
    StopReaper();
    if (started_)
      RunAsServerUser(
          {binaries_ + "/pg_ctl", "-D", folder_ + "/data", "-m", "immediate", "-w", "stop"});
    if (!folder_.empty() && (started_ || why_.empty())) {
      std::error_code ignored;
      std::filesystem::remove_all(folder_, ignored);
    }
  }

  bool running() const { return started_; }
  // Why the cluster is not running, for GTEST_SKIP.
  const std::string& whyNot() const { return why_; }

  // A new empty database of the cluster, for one test; its name.
  std::string newDatabase() {
    const std::string name = "test_" + std::to_string(++databases_);
    PGconn* connection = PQconnectdb(uri().c_str());
    PGresult* result = PQexec(connection, ("CREATE DATABASE " + name).c_str());
    const bool made = PQresultStatus(result) == PGRES_COMMAND_OK;
    PQclear(result);
    PQfinish(connection);
    if (!made) throw std::runtime_error("the test database " + name + " could not be made");
    return name;
  }

  // A libpq connection URI to `database` of the cluster, over its socket.
  std::string uri(const std::string& database = "postgres") const {
    return "postgresql:///" + database + "?host=" + folder_ + "&user=tarnwick";
  }

 private:
  // The bin folder of the newest server installed the Debian way.
  static std::string ServerBinaries() {
    std::vector<std::string> found;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/usr/lib/postgresql", error)) {
      const auto bin = entry.path() / "bin";
      if (std::filesystem::exists(bin / "initdb") && std::filesystem::exists(bin / "pg_ctl"))
        found.push_back(bin.string());
    }
    if (found.empty()) return {};
    std::sort(found.begin(), found.end(), [](const std::string& a, const std::string& b) {
      return std::stoi(std::filesystem::path(a).parent_path().filename().string()) <
             std::stoi(std::filesystem::path(b).parent_path().filename().string());
    });
    return found.back();
  }

  std::string log() const { return folder_ + "/commands.log"; }

  // A test killed half-way (a crash, a pipe closed by `head`) runs no destructor; a small process
  // of its own then stops the server and removes its folder when the test's end of a pipe closes.
  void StartReaper() {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) return;
    const std::string stop = "read line; \"" + binaries_ + "/pg_ctl\" -D \"" + folder_ +
                             "/data\" -m immediate -w stop >/dev/null 2>&1; rm -rf \"" + folder_ +
                             "\"";
    reaper_ = ::fork();
    if (reaper_ == 0) {
      ::dup2(ends[0], 0);
      // Out of the test's process group, so that Ctrl-C on the tests reaches it only through the
      // pipe; as the server's user, since pg_ctl refuses root.
      ::setsid();
      if (::geteuid() != uid_ &&
          (::setgroups(0, nullptr) != 0 || ::setgid(gid_) != 0 || ::setuid(uid_) != 0))
        ::_exit(126);
      ::execl("/bin/sh", "sh", "-c", stop.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(ends[0]);
    if (reaper_ < 0) {
      ::close(ends[1]);
      return;
    }
    reaperPipe_ = ends[1];
  }

  // Tells the reaper it has nothing to do: the server is stopped first, the folder removed after.
  void StopReaper() {
    if (reaper_ <= 0) return;
    ::kill(reaper_, SIGKILL);
    ::close(reaperPipe_);
    int status = 0;
    while (::waitpid(reaper_, &status, 0) < 0 && errno == EINTR) {
    }
    reaper_ = -1;
  }

  // Runs a program as the server's user with its output appended to the log; true when it ends
  // with status 0.
  bool RunAsServerUser(const std::vector<std::string>& command) const {
    const int output = ::open(log().c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (output < 0) return false;
    if (::geteuid() != uid_ && ::fchown(output, uid_, gid_) != 0) {
      ::close(output);
      return false;
    }
    std::vector<char*> argv;
    for (const std::string& argument : command) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
      ::dup2(output, 1);
      ::dup2(output, 2);
      if (::geteuid() != uid_ &&
          (::setgroups(0, nullptr) != 0 || ::setgid(gid_) != 0 || ::setuid(uid_) != 0))
        ::_exit(126);
      if (::chdir(folder_.c_str()) != 0) ::_exit(126);
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
    ::close(output);
    if (child < 0) return false;
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
      if (errno != EINTR) return false;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }

  std::string binaries_;
  std::string folder_;
  std::string why_;
  uid_t uid_ = ::geteuid();
  gid_t gid_ = ::getegid();
  bool started_ = false;
  int databases_ = 0;
  pid_t reaper_ = -1;
  int reaperPipe_ = -1;
};

}  // namespace tarnwick::testing
