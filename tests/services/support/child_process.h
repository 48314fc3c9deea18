// child_process.h: running part of a test in a forked child — to kill it, or to give it
// a world of its own: a small disk of its own, or no power to write past file modes.
// Holds: inChild (runs a body in a child; its test failures fail the parent, a skip in it
//        skips the parent), mountSmallDisk (a tmpfs of a given size at a folder, seen by
//        this process only), asPlainUser (root gives up its right to write read-only
//        files and folders, handing the folder to "nobody" first).
// Depends on: gtest, fork/waitpid, unshare/mount (Linux).
#pragma once
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

namespace testsupport {

// The exit status of a child that skipped (as automake's test drivers use it).
inline constexpr int kChildSkipped = 77;

// Runs `body` in a forked child and waits for it. The child's failed expectations are
// printed by the child and fail the test here; a body that calls skipChild skips it.
#define EXPECT_CHILD_PASSES(body)                                                  \
  do {                                                                             \
    int status_ = testsupport::runInChild(body);                                   \
    if (WIFEXITED(status_) && WEXITSTATUS(status_) == testsupport::kChildSkipped) \
      GTEST_SKIP() << "skipped in the child (see its output)";                     \
    EXPECT_TRUE(WIFEXITED(status_) && WEXITSTATUS(status_) == 0)                   \
        << "the child failed (see its output), status " << status_;               \
  } while (0)

inline int runInChild(const std::function<void()>& body) {
  std::fflush(nullptr);
  pid_t child = fork();
  if (child == 0) {
    body();
    std::fflush(nullptr);
    _exit(::testing::Test::HasFailure() ? 1 : 0);
  }
  int status = -1;
  waitpid(child, &status, 0);
  return status;
}

[[noreturn]] inline void skipChild(const char* why) {
  std::printf("skipped: %s\n", why);
  std::fflush(nullptr);
  _exit(kChildSkipped);
}

inline bool writeText(const std::string& path, const std::string& text) {
  int fd = ::open(path.c_str(), O_WRONLY);
  if (fd < 0) return false;
  bool ok = ::write(fd, text.data(), text.size()) == ssize_t(text.size());
  ::close(fd);
  return ok;
}

// A tmpfs of `bytes` at `folder`, in a mount namespace of this process's own (as root, or
// in a user namespace where the system allows one). False when neither is possible.
inline bool mountSmallDisk(const std::string& folder, size_t bytes) {
  uid_t uid = geteuid();
  gid_t gid = getegid();
  if (unshare(CLONE_NEWNS) != 0) {
    if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
    writeText("/proc/self/setgroups", "deny");
    writeText("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1");
    writeText("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1");
  }
  if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return false;
  std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
  return mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) == 0;
}

// Root writes to read-only files and folders regardless; give the folder to "nobody" and
// become nobody, so file modes hold. Does nothing for a plain user.
inline void asPlainUser(const std::string& folder) {
  if (geteuid() != 0) return;
  constexpr uid_t kNobody = 65534;
  std::error_code ignored;
  ::chown(folder.c_str(), kNobody, kNobody);
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, ignored))
    ::chown(entry.path().c_str(), kNobody, kNobody);
  if (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0) skipChild("cannot become nobody");
}

}  // namespace testsupport
