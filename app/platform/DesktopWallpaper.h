#pragma once

#include <QString>

namespace limner::app {

// Where the wallpaper picture goes: Limnerhaven.bmp in the user's documents folder (the home
// folder when there is none).
QString DefaultWallpaperPath();

// Sets the desktop wallpaper, stretched, on desktops that take it through gsettings (GNOME,
// Cinnamon, MATE, Budgie, Unity), Plasma or Xfce. True when the desktop accepted it.
bool ApplyDesktopWallpaper(const QString& path);

} // namespace limner::app
