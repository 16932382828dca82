/*
 * Names, encodes and writes the results of a batch conversion. The extension of the output path
 * picks the format, and WriteBatchPicture then either overwrites through WriteFileAtomic or stages
 * the complete file and claims the name in one step that fails if the name is taken. The staging
 * counter is the one piece of shared state; it is atomic, so threads can write at the same time.
 */
#include "automation/BatchOutput.h"

#include "imaging/Codecs.h"
#include "imaging/Error.h"
#include "session/PictureNames.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace limner {

std::string BatchOutputPath(const std::string& outputFolderText, const std::string& sourcePath) {
    return outputFolderText + kBatchPrefix + FileNameOf(sourcePath);
}

BatchFormat BatchOutputFormat(const std::string& outputPath) {
    switch (ExtensionKind(outputPath)) {
    case PictureExtension::Jpeg: return BatchFormat::Jpeg;
    case PictureExtension::Png: return BatchFormat::Png;
    default: return BatchFormat::Bmp;
    }
}

std::vector<std::uint8_t> EncodeBatchPicture(const Bitmap& picture, BatchFormat format) {
    switch (format) {
    case BatchFormat::Jpeg: return EncodeJpeg(picture, 90);
    case BatchFormat::Png: return EncodePng(picture, PngAlpha::None, 3);
    case BatchFormat::Bmp: break;
    }
    return EncodeBmp(picture);
}

namespace {

// Comparing device and inode finds the same file behind another spelling, a symbolic link or a
// hard link. An output that does not exist yet makes stat fail, which counts as different.
bool SameFile(const std::string& a, const std::string& b) {
    struct stat sa {}, sb {};
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

// lstat does not follow links, so a symbolic link whose target is gone still counts as an existing
// name.
bool Exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// A name beside the target for the complete file before it takes the target's name.
std::string StagingName(const std::string& outputPath) {
    // The process id separates processes and the counter separates threads. The file stays in the
    // target's folder because a rename cannot cross file systems.
    static std::atomic<unsigned> counter{0};
    std::string folder = FolderOf(outputPath);
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder + ".limner-batch-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + ".part";
}

} // namespace

BatchWrite WriteBatchPicture(const Bitmap& picture, const std::string& outputPath, const std::string& sourcePath,
                             bool overwrite) {
    // Tested before the overwrite flag is looked at, so overwriting cannot replace the source
    // either.
    if (SameFile(outputPath, sourcePath))
        throw Error("cannot write '" + outputPath + "': it is the source file itself");
    // This early test just saves the encoding; a name taken after it is caught by the rename
    // below.
    if (!overwrite && Exists(outputPath))
        return BatchWrite::SkippedExisting;
    const std::vector<std::uint8_t> bytes = EncodeBatchPicture(picture, BatchOutputFormat(outputPath));
    if (overwrite) {
        WriteFileAtomic(outputPath, bytes);
        return BatchWrite::Written;
    }
    // Written complete under a staging name, then moved into place only if nothing took the
    // name meanwhile.
    const std::string staging = StagingName(outputPath);
    try {
        WriteFileAtomic(staging, bytes);
    } catch (const Error& e) {
        // The message may name the staging file, which the user never chose, so the output path is
        // put in its place.
        std::string message = e.what();
        const std::size_t at = message.find(staging);
        if (at != std::string::npos)
            message.replace(at, staging.size(), outputPath);
        throw Error(message);
    }
    if (::renameat2(AT_FDCWD, staging.c_str(), AT_FDCWD, outputPath.c_str(), RENAME_NOREPLACE) == 0)
        return BatchWrite::Written;
    // Kept at once, because unlink may change errno.
    const int err = errno;
    if (err == EEXIST) {
        ::unlink(staging.c_str());
        return BatchWrite::SkippedExisting;
    }
    if (err == EINVAL || err == ENOSYS) {
        // A file system without the no-replace rename: a hard link fails the same way on an
        // existing name.
        if (::link(staging.c_str(), outputPath.c_str()) == 0) {
            ::unlink(staging.c_str());
            return BatchWrite::Written;
        }
        // This error is the one reported, since err only said that the rename flag is not
        // supported here.
        const int linkErr = errno;
        ::unlink(staging.c_str());
        if (linkErr == EEXIST)
            return BatchWrite::SkippedExisting;
        throw Error("cannot write '" + outputPath + "': " + std::generic_category().message(linkErr));
    }
    ::unlink(staging.c_str());
    throw Error("cannot write '" + outputPath + "': " + std::generic_category().message(err));
}

} // namespace limner
