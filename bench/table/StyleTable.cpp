// limner_style_table: the style table of `make bench`. Every style renders whole --render
// processes on three kinds of content (detailed, enlarged, flat) at 1, 12 and 24 megapixels;
// the table gives user CPU seconds and peak memory of each process (getrusage of the child)
// and the growth from 1 to 12 and from 12 to 24 megapixels. Linear cost means growth near 12
// and 2. The pictures are made from the sample photo in a temporary folder.
//
//   limner_style_table [--styles 1,9,18] [--contents detailed,enlarged,flat] [--sizes 1,12,24]
//                      [--threads N|default] [--repeat K] [--program PATH]
// Styles are numbered 1..27 as on the command line. With --repeat the least time of K runs counts.
#include "TablePictures.h"

#include "imaging/Codecs.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The default of -1 seconds stands for a run that failed or has not happened yet. Cell, Ratio and
// the choice of the least time test for a negative value, so Run can report failure by returning
// {}.
struct Usage {
    double seconds = -1;
    long peakKb = 0;
};

// Empty parts are dropped, so "1,,12," gives "1" and "12".
std::vector<std::string> Split(const std::string& text) {
    std::vector<std::string> parts;
    std::stringstream in(text);
    for (std::string part; std::getline(in, part, ',');)
        if (!part.empty())
            parts.push_back(part);
    return parts;
}

Usage Run(const std::vector<std::string>& args) {
    // The pointers lead into the strings of args, so args must stay alive and unchanged until
    // execv. The cast is needed because execv takes char* const[], though it does not write to the
    // strings.
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    // execv finds the end of the argument list by this null pointer.
    argv.push_back(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        // execv returns only when it fails. _exit then ends the child without flushing the stdio
        // buffers it inherited, which could print table text twice, and the nonzero code makes the
        // parent count the run as failed.
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    // wait4 gives the usage of this one child, where getrusage(RUSAGE_CHILDREN) would mix in the
    // earlier runs. The fork result is tested first because wait4 with -1 would wait for any
    // child. Death by a signal counts as failure too.
    if (child < 0 || wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return {};
    // User time only, without system time: 2 s and 500000 us give 2.5. ru_maxrss is in kilobytes
    // on Linux.
    return {double(usage.ru_utime.tv_sec) + usage.ru_utime.tv_usec / 1e6, usage.ru_maxrss};
}

std::string Cell(const Usage& u) {
    if (u.seconds < 0)
        return "failed";
    char text[64];
    std::snprintf(text, sizeof text, "%.2f s, %ld MB", u.seconds, u.peakKb / 1024);
    return text;
}

std::string Ratio(const Usage& a, const Usage& b) {
    // A time of zero cannot be a divisor, and -1 marks a failed run; both give "-". Otherwise 0.50
    // s followed by 6.10 s gives "x12.2".
    if (a.seconds <= 0 || b.seconds < 0)
        return "-";
    char text[32];
    std::snprintf(text, sizeof text, "x%.1f", b.seconds / a.seconds);
    return text;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> styles, contents{"detailed", "enlarged", "flat"}, sizes{"1", "12", "24"};
    for (int s = 1; s <= 27; ++s)
        styles.push_back(std::to_string(s));
    std::string program = LIMNER_PROGRAM, threads = "1"; // "default": leave the choice to the program
    int repeat = 1;
    // Options come as name and value pairs, so the loop moves by two and its bound keeps argv[i +
    // 1] a real argument.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i], value = argv[i + 1];
        if (option == "--styles")
            styles = Split(value);
        else if (option == "--contents")
            contents = Split(value);
        else if (option == "--sizes")
            sizes = Split(value);
        else if (option == "--threads")
            threads = value;
        else if (option == "--repeat")
            repeat = std::max(1, std::atoi(value.c_str()));
        else if (option == "--program")
            program = value;
        else {
            std::fprintf(stderr, "unknown option %s\n", option.c_str());
            return 2;
        }
    }
    // The process id keeps the folders of two tables running at the same time apart.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("limner_style_table_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);

    std::printf("user CPU seconds and peak memory of `limnerhaven --render STYLE in.jpg out.jpg --threads %s`\n\n",
                threads.c_str());
    std::printf("| style | content |");
    for (const std::string& mp : sizes)
        std::printf(" %s MP |", mp.c_str());
    for (std::size_t k = 1; k < sizes.size(); ++k)
        std::printf(" %s->%s MP |", sizes[k - 1].c_str(), sizes[k].c_str());
    std::printf("\n|---|---|");
    // One column per size and one per neighbouring pair: three sizes need 3 + 2 = 5 separators,
    // which is 2 * 3 - 1.
    for (std::size_t k = 0; k < 2 * sizes.size() - 1; ++k)
        std::printf("---|");
    std::printf("\n");
    // Making the large pictures takes a while, so the heading is pushed out first, even when
    // stdout is a pipe or a file.
    std::fflush(stdout);

    // Keyed by the content name and the size text as typed, such as "flat12". The render loop
    // builds its keys from the same two lists, so it finds each path made here.
    std::map<std::string, std::string> pictures;
    for (const std::string& name : contents) {
        TableContent content;
        if (!ParseTableContent(name, content)) {
            std::fprintf(stderr, "unknown content %s\n", name.c_str());
            return 2;
        }
        for (const std::string& mp : sizes) {
            int w = 0, h = 0;
            TablePictureSize(std::atof(mp.c_str()), w, h);
            const std::string path = (folder / (name + mp + ".jpg")).string();
            limner::WriteFileAtomic(path, limner::EncodeJpeg(TablePicture(content, w, h), 95));
            pictures[name + mp] = path;
        }
    }
    const std::string output = (folder / "out.jpg").string();
    for (const std::string& style : styles) {
        for (const std::string& name : contents) {
            std::vector<Usage> row;
            for (const std::string& mp : sizes) {
                Usage best;
                for (int k = 0; k < repeat; ++k) {
                    // The fixed seed gives repeated runs the same random sequence, so their times
                    // can be compared.
                    std::vector<std::string> args{program, "--render", style, pictures[name + mp], output, "--seed", "7"};
                    if (threads != "default")
                        args.insert(args.end(), {"--threads", threads});
                    const Usage u = Run(args);
                    // While best is still a failure, whatever comes replaces it; after that only a
                    // faster success does. Runs of failed, 2.4 s and 2.1 s leave 2.1 s. The peak
                    // memory shown belongs to that same run and is not the largest of the K.
                    if (best.seconds < 0 || (u.seconds >= 0 && u.seconds < best.seconds))
                        best = u;
                }
                row.push_back(best);
            }
            std::printf("| %s | %s |", style.c_str(), name.c_str());
            for (const Usage& u : row)
                std::printf(" %s |", Cell(u).c_str());
            for (std::size_t k = 1; k < row.size(); ++k)
                std::printf(" %s |", Ratio(row[k - 1], row[k]).c_str());
            std::printf("\n");
            std::fflush(stdout);
        }
    }
    std::filesystem::remove_all(folder);
    return 0;
}
