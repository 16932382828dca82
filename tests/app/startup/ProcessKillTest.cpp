// The program killed (SIGKILL) while it converts a large picture, at random moments and right in
// the middle of writing: the output path holds the previous file or the complete new one, never
// part of a picture, and the next run that finishes leaves no temporary file behind.

#include "imaging/Bitmap.h"
#include "imaging/Codecs.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace fs = std::filesystem;
using namespace limner;
using Clock = std::chrono::steady_clock;

namespace {

std::vector<std::uint8_t> Slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Spit(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

class ProcessKill : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("limner-kill-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        // 12 megapixels with detail everywhere, so that every stage takes a while.
        Bitmap picture(4000, 3000);
        for (int y = 0; y < picture.height(); ++y) {
            std::uint8_t* p = picture.row(y);
            for (int x = 0; x < picture.width(); ++x, p += 3) {
                p[0] = std::uint8_t(x * 7 + y * 3);
                p[1] = std::uint8_t((x ^ y) * 5);
                p[2] = std::uint8_t(x * y / 97);
            }
        }
        source_ = (dir_ / "source.jpg").string();
        WriteFileAtomic(source_, EncodeJpeg(picture, 90));
        previous_ = EncodeJpeg(Bitmap(8, 8), 90);
    }
    void TearDown() override { fs::remove_all(dir_); }

    pid_t Start(const std::vector<std::string>& args) {
        std::vector<char*> argv;
        const std::string program = LIMNER_PROGRAM;
        argv.push_back(const_cast<char*>(program.c_str()));
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        pid_t pid = 0;
        EXPECT_EQ(::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ), 0);
        return pid;
    }

    static int Wait(pid_t pid) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        return status;
    }

    // Names in the folder that are neither the source nor the output.
    std::vector<std::string> Leftovers(const fs::path& output) const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir_))
            if (e.path() != source_ && e.path() != output)
                names.push_back(e.path().filename().string());
        return names;
    }

    // The size of the temporary file of `output` being written, or -1 while there is none.
    std::intmax_t TemporarySize(const fs::path& output) const {
        const std::string prefix = "." + output.filename().string() + ".";
        for (const auto& e : fs::directory_iterator(dir_)) {
            const std::string name = e.path().filename().string();
            std::error_code ec;
            const auto size = e.file_size(ec);
            if (name.rfind(prefix, 0) == 0 && !ec)
                return std::intmax_t(size);
        }
        return -1;
    }

    void KillAtRandomAndWhileWriting(const std::vector<std::string>& args, const fs::path& output) {
        // A run that finishes: the new file, and how long it takes.
        fs::remove(output);
        const Clock::time_point start = Clock::now();
        ASSERT_EQ(Wait(Start(args)), 0);
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        const std::vector<std::uint8_t> complete = Slurp(output);
        ASSERT_GT(complete.size(), 100000u);

        std::random_device device;
        const unsigned seed = device();
        SCOPED_TRACE("seed " + std::to_string(seed) + ", a full run takes " + std::to_string(seconds) + " s");
        std::mt19937 random(seed);
        std::uniform_real_distribution<double> moment(0.0, seconds * 1.1);

        // At random moments, then three times while the temporary file is being written: as soon
        // as it exists, at half the size, and when it has all its bytes but is not yet renamed.
        std::vector<double> moments;
        for (int i = 0; i < 5; ++i)
            moments.push_back(moment(random));
        const std::intmax_t whileWriting[] = {0, std::intmax_t(complete.size() / 2), std::intmax_t(complete.size())};
        int hitWrites = 0;
        for (std::size_t round = 0; round < moments.size() + 3; ++round) {
            Spit(output, previous_);
            const pid_t pid = Start(args);
            if (round < moments.size()) {
                std::this_thread::sleep_for(std::chrono::duration<double>(moments[round]));
            } else {
                const std::intmax_t wanted = whileWriting[round - moments.size()];
                const Clock::time_point limit = Clock::now() + std::chrono::seconds(60);
                siginfo_t info{};
                // WNOWAIT: an ended child stays a zombie, so its id is not reused before the kill.
                while (TemporarySize(output) < wanted && Clock::now() < limit &&
                       ::waitid(P_PID, id_t(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == 0)
                    std::this_thread::sleep_for(std::chrono::microseconds(200));
                hitWrites += TemporarySize(output) >= wanted;
            }
            ::kill(pid, SIGKILL);
            Wait(pid);
            const std::vector<std::uint8_t> now = Slurp(output);
            EXPECT_TRUE(now == previous_ || now == complete)
                << "round " << round << ": the output holds " << now.size() << " bytes";
        }
        EXPECT_GE(hitWrites, 1) << "no kill landed while the file was being written";

        // The next run that finishes removes what the killed ones left.
        ASSERT_EQ(Wait(Start(args)), 0);
        EXPECT_EQ(Slurp(output), complete);
        EXPECT_EQ(Leftovers(output), std::vector<std::string>{});
    }

    fs::path dir_;
    std::string source_;
    std::vector<std::uint8_t> previous_;
};

} // namespace

TEST_F(ProcessKill, RenderLeavesThePreviousFileOrTheNewOne) {
    const fs::path output = dir_ / "drawing.bmp";
    KillAtRandomAndWhileWriting({"--render", "15", source_, output.string(), "--seed", "7"}, output);
}

TEST_F(ProcessKill, SilentConversionLeavesThePreviousFileOrTheNewOne) {
    const fs::path output = dir_ / "drawing.jpg";
    KillAtRandomAndWhileWriting({"-silent", source_, output.string(), "15"}, output);
}
