// What file writing leaves behind when it cannot finish: a full disk, a read-only place, a
// writer killed half way. The target holds its previous content or the new one, never part of it.

#include "imaging/Codecs.h"
#include "imaging/Error.h"

#include "core/imaging/CodecTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace limner;
using namespace limner::test;

namespace {

std::string ErrorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const Error& e) {
        return e.what();
    }
    return "(no error)";
}

std::vector<std::uint8_t> Text(const std::string& s) { return std::vector<std::uint8_t>(s.begin(), s.end()); }

std::vector<std::string> Sorted(std::vector<std::string> v) {
    std::sort(v.begin(), v.end());
    return v;
}

// A process id that no longer exists: a child that has exited and been reaped.
pid_t DeadProcess() {
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

struct SimulatedFailure {
    SimulatedFailure(int error, std::size_t after = 0) { SimulateWriteFailure(error, after); }
    ~SimulatedFailure() { SimulateWriteFailure(0); }
};

} // namespace

TEST(FileWriteFaults, SimulatedFullDiskOrReadOnlyPlaceKeepsThePreviousFile) {
    TempDir dir;
    const std::string path = dir.file("drawing.png");
    Spit(path, Text("previous"));
    const std::vector<std::uint8_t> picture(300000, 0x42);
    const struct {
        int error;
        std::size_t after;
        const char* reason;
    } cases[] = {
        {ENOSPC, 0, "no space left on device"},
        {ENOSPC, 100000, "no space left on device"},
        {EDQUOT, 4096, "disk quota exceeded"},
        {EROFS, 0, "read-only file system"},
        {EACCES, 0, "permission denied"},
    };
    for (const auto& c : cases) {
        SimulatedFailure failure(c.error, c.after);
        EXPECT_EQ(ErrorOf([&] { WriteFileAtomic(path, picture); }), "cannot write '" + path + "': " + c.reason);
        EXPECT_EQ(Slurp(path), Text("previous")) << c.reason;
        EXPECT_EQ(dir.entries(), std::vector<std::string>{"drawing.png"}) << c.reason;
    }
    WriteFileAtomic(path, picture);
    EXPECT_EQ(Slurp(path), picture);
}

TEST(FileWriteFaults, TemporariesOfKilledWritersGoAtTheNextWrite) {
    TempDir dir;
    const std::string target = dir.file("out.png");
    const std::string dead = std::to_string(DeadProcess());
    const std::string mine = std::to_string(::getpid());
    const std::vector<std::string> kept = {
        ".out.png." + mine + "-abcd1234.tmp",  // this process may be writing it
        ".out.png.1-abcd1234.tmp",             // process 1 is alive
        ".other.png." + dead + "-abcd1234.tmp", // another target's
        ".out.png." + dead + "-abcd1234.part",  // not a name this program makes
        ".out.png." + dead + "-ABCD1234.tmp",
        "out.png." + dead + "-abcd1234.tmp",
    };
    const std::string stale = ".out.png." + dead + "-abcd1234.tmp";
    for (const std::string& name : kept)
        Spit(dir.file(name), Text("x"));
    Spit(dir.file(stale), Text("half a picture"));
    ::symlink(dir.file("out.png").c_str(), dir.file(".out.png." + dead + "-zzzz9999.tmp").c_str());

    WriteFileAtomic(target, Text("complete"));
    std::vector<std::string> expected = kept;
    expected.push_back("out.png");
    expected.push_back(".out.png." + dead + "-zzzz9999.tmp"); // a link is never followed or removed
    EXPECT_EQ(Sorted(dir.entries()), Sorted(expected));
    EXPECT_EQ(Slurp(target), Text("complete"));
}

// A real full disk: a small tmpfs in a private mount namespace of a child process (a user
// namespace makes it possible without privileges where the system allows them).
TEST(FileWriteFaults, RealFullDiskKeepsThePreviousFile) {
    TempDir dir;
    const std::string mountPoint = dir.file("small");
    std::filesystem::create_directory(mountPoint);
    constexpr int kSkip = 77;
    const pid_t child = ::fork();
    if (child == 0) {
        const uid_t uid = ::geteuid();
        const gid_t gid = ::getegid();
        if (uid != 0) {
            if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
                ::_exit(kSkip);
            std::ofstream("/proc/self/setgroups") << "deny";
            std::ofstream("/proc/self/uid_map") << "0 " << uid << " 1";
            std::ofstream("/proc/self/gid_map") << "0 " << gid << " 1";
        } else if (::unshare(CLONE_NEWNS) != 0) {
            ::_exit(kSkip);
        }
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, "size=64k") != 0)
            ::_exit(kSkip);
        const std::string path = mountPoint + "/drawing.jpg";
        Spit(path, Text("previous"));
        const std::string message = ErrorOf([&] { WriteFileAtomic(path, std::vector<std::uint8_t>(1 << 20, 7)); });
        const bool ok = message == "cannot write '" + path + "': no space left on device" &&
                        Slurp(path) == Text("previous") &&
                        std::distance(std::filesystem::directory_iterator(mountPoint), {}) == 1;
        if (!ok)
            std::fprintf(stderr, "full disk: %s\n", message.c_str());
        ::_exit(ok ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == kSkip)
        GTEST_SKIP() << "no small file system can be mounted here";
    EXPECT_EQ(WEXITSTATUS(status), 0);
}
