#pragma once

// Naming and writing the results of a batch conversion. Shared by the batch window and any
// other batch that converts many files: nothing here keeps state, so files may be written from
// several threads at once.

#include "imaging/Bitmap.h"

#include <cstdint>
#include <string>
#include <vector>

namespace limner {

// The prefix of every batch result's file name.
inline const std::string kBatchPrefix = "Limnerhaven - ";

enum class BatchFormat { Jpeg, Png, Bmp };

// The output folder text exactly as typed, then "Limnerhaven - " and the source's file name with
// its extension: ("/out/", "/in/beach.jpg") -> "/out/Limnerhaven - beach.jpg". A folder typed
// without its trailing separator becomes part of the file name ("/out" gives
// "/outLimnerhaven - beach.jpg").
std::string BatchOutputPath(const std::string& outputFolderText, const std::string& sourcePath);

// By the output name's extension in lower case: ".jpg"/".jpeg" JPEG, ".png" PNG, anything else
// BMP.
BatchFormat BatchOutputFormat(const std::string& outputPath);

// JPEG of quality 90, PNG (RGB) of compression level 3, or a 24-bit BMP.
std::vector<std::uint8_t> EncodeBatchPicture(const Bitmap& picture, BatchFormat format);

enum class BatchWrite { Written, SkippedExisting };

// Encodes the picture by BatchOutputFormat(outputPath) and writes it through a temporary file in
// the same folder renamed into place, so the file is complete or absent. An existing output is
// left alone (SkippedExisting) unless `overwrite`; the check and the rename are one step, so two
// writers of one name never both win. An output that is the source file itself is refused with
// an Error, as is any failure to write (the Error names the file).
BatchWrite WriteBatchPicture(const Bitmap& picture, const std::string& outputPath, const std::string& sourcePath,
                             bool overwrite);

} // namespace limner
