#pragma once

#include <QColor>
#include <QCursor>
#include <QImage>
#include <QPixmap>

class QWidget;

namespace limner::app {

// The two window styles: the dark "Charcoal" look and the light "Slate" look. The numbers are
// those of SkinNumber.
enum class Skin { Charcoal = 1, Slate = 2 };

// Fusion with the style's palette and style sheet, for the whole application.
void ApplySkin(Skin skin);
Skin CurrentSkin();

// Colour behind the panes and panels, and the thin outlines around them.
QColor WindowColour(Skin skin);
QColor OutlineColour();

// The picture behind each pane (1920 x 1080 for Charcoal, 1920 x 1200 for Slate), made once.
const QImage& PaneBackgroundPicture(Skin skin);
// Colour of a pane where its background picture does not reach.
QColor PaneBaseColour();

// The splash banner (402 x 92), the tool-bar pictures ("icon1" ... "icon17", "icon5off",
// "icon6off", "highlight") and the hand cursor over the pictures.
QImage SplashBanner();
QPixmap ToolPicture(const QString& name);
QCursor HandCursor();

// The application's own resources (":/icons/...", ":/licence/...") are available after this.
void EnsureAppResources();

// Keeps a window above the others (a stay-on-top window). A shown window whose flag had to change
// is shown again at once, where it was.
void KeepOnTop(QWidget* window);

// Window opacity as alpha of 255 (fades); ignored where the platform cannot show it.
void SetOpacity(QWidget* window, int alpha);

// Menu font size for a screen resolution: 96 dpi -> 10 points, 120 -> 8, anything else -> 7.
int MenuPointSize(int dotsPerInch);

} // namespace limner::app
