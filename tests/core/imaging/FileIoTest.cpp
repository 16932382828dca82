/*
 * Exercises reading and atomic writing on real files, folders and pipes, each test in a temporary
 * folder of its own. Failures are compared as text: ErrorOf turns a thrown Error into its message,
 * so the wording is part of what is checked. After writes the tests also list the folder, which
 * would reveal a leftover temporary file. FileSizeLimit and Watchdog act on the whole process
 * rather than on one file, so their scopes and the order of their set-up and tear-down matter.
 */
#include "imaging/Codecs.h"
#include "imaging/Error.h"

#include "core/imaging/CodecTestSupport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <string>
#include <vector>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace limner;
using namespace limner::test;
namespace fs = std::filesystem;

namespace {

// Only Error is caught; any other exception leaves f and fails the test in the framework. A call
// that unexpectedly succeeds yields "(no error)", so the comparison fails with a readable text.
std::string ErrorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const Error& e) {
        return e.what();
    }
    return "(no error)";
}

std::vector<std::uint8_t> Text(const std::string& s) { return std::vector<std::uint8_t>(s.begin(), s.end()); }

// Makes every write beyond `bytes` fail with EFBIG while it lives.
class FileSizeLimit {
public:
    // SIGXFSZ has to be ignored before the limit drops: its default action ends the process, and
    // only when it is ignored does write() report EFBIG. Just the soft limit is lowered, so an
    // unprivileged process may raise it again afterwards.
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Undone in reverse order: the limit is lifted before the old signal handling returns, so no
    // write can meet the low limit with the default action in force.
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previous_);
    }

private:
    rlimit saved_{};
    void (*previous_)(int) = nullptr;
};

// Ends the test program with a failure when its scope lasts longer than `seconds`: a read that
// blocks would otherwise hang the whole run.
class Watchdog {
public:
    // The predicate is tested before waiting and after each wake-up, so an early notify or a
    // spurious wake-up does no harm, and false means the time really ran out. _Exit then skips
    // destructors and exit handlers, since the blocked thread could not be unwound or joined.
    explicit Watchdog(int seconds) : thread_([this, seconds] {
        std::unique_lock<std::mutex> lock(mutex_);
        if (!done_.wait_for(lock, std::chrono::seconds(seconds), [this] { return finished_; })) {
            std::fprintf(stderr, "blocked for more than %d s\n", seconds);
            std::_Exit(1);
        }
    }) {}
    ~Watchdog() {
        {
            // Setting the flag under the mutex keeps it from slipping in between the thread's test
            // and its sleep. Otherwise the notification could be lost and join() would wait until
            // the timeout ends the program.
            std::lock_guard<std::mutex> lock(mutex_);
            finished_ = true;
        }
        done_.notify_one();
        thread_.join();
    }

private:
    std::mutex mutex_;
    std::condition_variable done_;
    bool finished_ = false;
    // Must stay the last member: members are initialised in declaration order, and the thread uses
    // the three above as soon as it starts.
    std::thread thread_;
};

} // namespace

TEST(FileIo, ReadFileBytesReadsAllOrNamesTheFile) {
    TempDir dir;
    std::vector<std::uint8_t> content(200000);
    // The cast keeps the low 8 bits, so the bytes run 0, 7, 14 and so on, wrapping at i = 37 (259
    // becomes 3).
    for (std::size_t i = 0; i < content.size(); ++i)
        content[i] = std::uint8_t(i * 7);
    Spit(dir.file("data.bin"), content);
    EXPECT_EQ(ReadFileBytes(dir.file("data.bin")), content);
    // An empty file is a valid result for ReadFileBytes, while ReadPictureFile refuses one.
    Spit(dir.file("empty.bin"), {});
    EXPECT_TRUE(ReadFileBytes(dir.file("empty.bin")).empty());

    const std::string missing = dir.file("missing.jpg");
    EXPECT_EQ(ErrorOf([&] { ReadFileBytes(missing); }), "cannot read '" + missing + "': no such file or directory");
    EXPECT_EQ(ErrorOf([&] { ReadPictureFile(missing); }), "cannot read '" + missing + "': no such file or directory");
    EXPECT_EQ(ErrorOf([&] { ReadFileBytes(dir.path().string()); }),
              "cannot read '" + dir.path().string() + "': it is a folder, not a file");
}

TEST(FileIo, OnlyRegularFilesAreReadAndNothingBlocks) {
    TempDir dir;
    const std::string fifo = dir.file("pipe.jpg");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    Watchdog watchdog(20); // an open of the FIFO would wait for a writer for ever
    EXPECT_EQ(ErrorOf([&] { ReadPictureFile(fifo); }), "cannot read '" + fifo + "': it is a pipe or socket, not a file");
    EXPECT_EQ(ErrorOf([&] { ReadFileHead(fifo, 10); }), "cannot read '" + fifo + "': it is a pipe or socket, not a file");
    // The resolution reader falls back to the default instead of throwing.
    EXPECT_EQ(ReadJpegDpi(fifo), kDefaultDpi);
    EXPECT_FALSE(IsRegularFile(fifo));
    EXPECT_EQ(ErrorOf([&] { ReadFileBytes("/dev/zero"); }), "cannot read '/dev/zero': it is a device, not a file");

    // Kernel files claim no size: they read as empty, whatever they would produce (or wait for).
    for (const char* proc : {"/proc/self/status", "/proc/kmsg"}) {
        // A file this user may not read, or that the system lacks, is passed over, so the loop may
        // check fewer names.
        if (::access(proc, R_OK) != 0)
            continue;
        EXPECT_TRUE(ReadFileBytes(proc).empty()) << proc;
        EXPECT_EQ(ErrorOf([&] { ReadPictureFile(proc); }), std::string("cannot read '") + proc + "': the file is empty");
    }

    // Written files replace regular files only: a FIFO (or a device) stays what it is.
    EXPECT_EQ(ErrorOf([&] { WriteFileAtomic(fifo, Text("x")); }), "cannot write '" + fifo + "': it is not a regular file");
    struct stat st {};
    ASSERT_EQ(::stat(fifo.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"pipe.jpg"});
}

TEST(FileIo, ReadsAreLimitedInSize) {
    TempDir dir;
    Spit(dir.file("big.lhp"), std::vector<std::uint8_t>(3000, 'x'));
    // The limit is inclusive: 3000 bytes pass a limit of 3000. The message names the limit, not
    // the file size: 2048 / 1024 = 2 KB.
    EXPECT_EQ(ReadFileBytes(dir.file("big.lhp"), 3000).size(), 3000u);
    EXPECT_EQ(ErrorOf([&] { ReadFileBytes(dir.file("big.lhp"), 2048); }),
              "cannot read '" + dir.file("big.lhp") + "': file too large (over 2 KB)");
    EXPECT_EQ(ReadFileHead(dir.file("big.lhp"), 10).size(), 10u);
    EXPECT_TRUE(IsRegularFile(dir.file("big.lhp")));
    EXPECT_FALSE(IsRegularFile(dir.file("missing.lhp")));
}

TEST(FileIo, WriteFileAtomicCreatesAndReplaces) {
    TempDir dir;
    const std::string path = dir.file("out.png");
    WriteFileAtomic(path, Text("first"));
    EXPECT_EQ(Slurp(path), Text("first"));

    // Mode 0640 must survive the replacement; a newly created file would otherwise get its mode
    // from the umask.
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    WriteFileAtomic(path, Text("second, longer"));
    EXPECT_EQ(Slurp(path), Text("second, longer"));
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"out.png"});

    // A relative name is written in the current folder.
    const fs::path cwd = fs::current_path();
    // The current folder belongs to the whole process, so it is put back before anything is
    // checked.
    fs::current_path(dir.path());
    WriteFileAtomic("relative.bmp", Text("r"));
    fs::current_path(cwd);
    EXPECT_EQ(Slurp(dir.file("relative.bmp")), Text("r"));
}

TEST(FileIo, FailedWriteLeavesTheOriginalAndNoTemporaryFile) {
    TempDir dir;
    const std::string path = dir.file("drawing.jpg");
    Spit(path, Text("original"));
    const std::vector<std::uint8_t> big(100000, 0x5A);
    {
        FileSizeLimit limit(4096); // the disk "fills up" part way through
        const std::string message = ErrorOf([&] { WriteFileAtomic(path, big); });
        // Only the start of the message is compared, because the reason after the colon is left
        // open here.
        EXPECT_EQ(message.rfind("cannot write '" + path + "': ", 0), 0u) << message;
    }
    EXPECT_EQ(Slurp(path), Text("original"));
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"drawing.jpg"});

    const std::string nowhere = dir.file("no-such-folder/x.jpg");
    EXPECT_EQ(ErrorOf([&] { WriteFileAtomic(nowhere, big); }), "cannot write '" + nowhere + "': no such file or directory");
    fs::create_directory(dir.file("folder"));
    EXPECT_EQ(ErrorOf([&] { WriteFileAtomic(dir.file("folder"), big); }),
              "cannot write '" + dir.file("folder") + "': it is a folder");
    EXPECT_EQ(dir.entries().size(), 2u);
}

TEST(FileIo, UnwritableFolderOrFileIsRefused) {
    // Root passes permission checks, so neither refusal below would occur.
    if (::geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind the superuser";
    TempDir dir;
    const std::string locked = dir.file("locked");
    fs::create_directory(locked);
    const std::string inLocked = locked + "/drawing.png";
    Spit(inLocked, Text("original"));
    // Without the folder's write bit no entry can be created or renamed in it, although the file
    // itself is still writable.
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_EQ(ErrorOf([&] { WriteFileAtomic(inLocked, Text("new")); }), "cannot write '" + inLocked + "': permission denied");
    fs::permissions(locked, fs::perms::owner_all);
    EXPECT_EQ(Slurp(inLocked), Text("original"));
    EXPECT_EQ(fs::directory_iterator(locked)->path().filename(), "drawing.png");

    const std::string readOnly = dir.file("read-only.bmp");
    Spit(readOnly, Text("keep"));
    // The folder is writable here, and a rename needs no rights on the file it replaces. The
    // refusal therefore has to come from looking at the file's own permissions.
    fs::permissions(readOnly, fs::perms::owner_read);
    EXPECT_EQ(ErrorOf([&] { WriteFileAtomic(readOnly, Text("new")); }), "cannot write '" + readOnly + "': permission denied");
    EXPECT_EQ(Slurp(readOnly), Text("keep"));
}

TEST(FileIo, SavedPicturesReadBack) {
    TempDir dir;
    const Bitmap picture = Pattern(9, 7);
    WriteFileAtomic(dir.file("a.png"), EncodePng(picture, PngAlpha::BlackTransparent));
    WriteFileAtomic(dir.file("a.bmp"), EncodeBmp(picture));
    WriteFileAtomic(dir.file("a.jpg"), EncodeJpeg(picture, 92));
    // PNG and BMP are lossless and must match pixel for pixel; JPEG is lossy, so only its width is
    // compared.
    EXPECT_EQ(ReadPictureFile(dir.file("a.png")), picture);
    EXPECT_EQ(ReadPictureFile(dir.file("a.bmp")), picture);
    EXPECT_EQ(ReadPictureFile(dir.file("a.jpg")).width(), 9);
}
