/*
 * Splits, classifies and composes picture names by plain string work, without touching the file
 * system. Only a forward slash separates folders. The extension tests go through Lower, so they
 * ignore ASCII case, while names that are returned keep their original case.
 */
#include "session/PictureNames.h"

#include <algorithm>

namespace limner {

namespace {

// Only s is lowered, so tail must be passed in lower case.
bool EndsWithNoCase(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && Lower(s.substr(s.size() - tail.size())) == tail;
}

// Steps 2 and 3 of the default name: an extension if there is none, then ".jpg" in place of the
// last four characters, whatever they are.
std::string FinishSaveName(std::string name) {
    // Both callers prefix the name with far more than four characters, so the subtraction below
    // cannot wrap.
    if (ExtensionOf(name).empty())
        name += ".jpg";
    return name.substr(0, name.size() - 4) + ".jpg";
}

bool IsOpenedName(const std::string& pictureName) {
    return !pictureName.empty() && pictureName != kDefaultPictureName;
}

} // namespace

std::string Lower(std::string s) {
    // Bytes outside A to Z pass unchanged, so UTF-8 sequences survive and the locale plays no
    // part.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(c >= 'A' && c <= 'Z' ? c + 32 : c); });
    return s;
}

std::string ExtensionOf(const std::string& name) {
    // Searching for the slash too stops a dot in a folder from counting: "a.b/photo" finds the
    // slash last and has no extension.
    const std::size_t dot = name.find_last_of("./");
    if (dot == std::string::npos || name[dot] != '.')
        return {};
    return name.substr(dot);
}

PictureExtension ExtensionKind(const std::string& path) {
    const std::string ext = Lower(ExtensionOf(path));
    if (ext == ".jpg" || ext == ".jpeg")
        return PictureExtension::Jpeg;
    if (ext == ".png")
        return PictureExtension::Png;
    if (ext == ".bmp")
        return PictureExtension::Bmp;
    return PictureExtension::Other;
}

std::string FileNameOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return {};
    // For "/a.png" the slash is at 0 and cutting there would give an empty string, so the root is
    // returned instead.
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

bool IsWebAddress(const std::string& arg) {
    const std::string l = Lower(arg.substr(0, 8));
    return l.rfind("http://", 0) == 0 || l.rfind("https://", 0) == 0;
}

std::string PictureInfoLine(const std::string& name, int width, int height, int dpi) {
    return name + " - " + std::to_string(width) + "x" + std::to_string(height) + " - " + std::to_string(dpi) + " dpi";
}

std::string DefaultSaveName(const std::string& pictureName) {
    if (!IsOpenedName(pictureName))
        return "Limnerhaven image.jpg";
    return FinishSaveName("Limnerhaven - " + pictureName);
}

std::string DefaultSaveNameInProgress(const std::string& pictureName, int percent) {
    const std::string p = std::to_string(percent);
    if (!IsOpenedName(pictureName))
        return FinishSaveName("Limnerhaven image " + p + ".jpg");
    // With "photo.jpg" and 45 the text ends in ".jpg 45", which counts as an extension, so nothing
    // is added and the last four characters, "g 45", make way for ".jpg".
    return FinishSaveName("Limnerhaven - " + pictureName + " " + p);
}

std::string WithJpegExtension(const std::string& path) {
    return EndsWithNoCase(path, ".jpg") ? path : path + ".jpg";
}

std::string WithPngExtension(const std::string& path) {
    return EndsWithNoCase(path, ".png") ? path : path + ".png";
}

} // namespace limner
