#pragma once

#include <QString>

namespace limner::app {

// Where the wallpaper picture goes: Limnerhaven.bmp in the user's documents folder (the home
// folder when there is none).
QString DefaultWallpaperPath();

// Sets the desktop wallpaper, stretched, on desktops that take it through gsettings (GNOME,
// Cinnamon, MATE, Budgie, Unity). Failures stay silent.
void ApplyDesktopWallpaper(const QString& path);

} // namespace limner::app
