#pragma once

#include <string>

namespace limner {

// The picture name used while no file has been opened.
inline const std::string kDefaultPictureName = "Limnerhaven image";

// What a file's lower-case extension says it holds.
enum class PictureExtension { Jpeg, Png, Bmp, Other };

// ".jpg"/".jpeg" -> Jpeg, ".png" -> Png, ".bmp" -> Bmp, anything else (or none) -> Other.
PictureExtension ExtensionKind(const std::string& path);

// The extension of a name: from its last dot to the end ("" without a dot in the last part).
std::string ExtensionOf(const std::string& name);
// Lower-case ASCII.
std::string Lower(std::string s);
// The file's name without its folder, and the folder without the name ("" when none).
std::string FileNameOf(const std::string& path);
std::string FolderOf(const std::string& path);

// "http://..." or "https://..." (case-insensitive scheme).
bool IsWebAddress(const std::string& arg);

// The status-bar picture information: "a.jpg - 800x600 - 72 dpi".
std::string PictureInfoLine(const std::string& name, int width, int height, int dpi);

// The name the save dialog proposes: "Limnerhaven - " + the picture's name, with its last four
// characters replaced by ".jpg" ("photo.jpeg" gives "Limnerhaven - photo..jpg"), or
// "Limnerhaven image.jpg" while no picture has been opened.
std::string DefaultSaveName(const std::string& pictureName);
// The same while a render runs, with the percentage done: "Limnerhaven image 7.jpg", or for
// photo.jpg at 45 % "Limnerhaven - photo.jp.jpg".
std::string DefaultSaveNameInProgress(const std::string& pictureName, int percent);

// The file name a JPEG (or PNG) save writes to: ".jpg" (".png") is appended unless the last four
// characters already are that, in any case.
std::string WithJpegExtension(const std::string& path);
std::string WithPngExtension(const std::string& path);

} // namespace limner
