#pragma once

#include "imaging/Bitmap.h"

#include <optional>
#include <string>

namespace limner {

// The one zoom percentage of both panes, and the arithmetic of the viewer around it.
constexpr int kMinZoom = 5;
constexpr int kMaxZoom = 1000;

int ClampZoom(int zoom);

// A picture's side on screen at a zoom: zoom * size div 100.
constexpr int ZoomedSize(int zoom, int size) { return zoom * size / 100; }
// The picture coordinate under a position on the zoomed picture: position * 100 div zoom.
constexpr int PictureCoordinate(int position, int zoom) { return position * 100 / zoom; }

// The zoom that shows a picture whole in a pane: min(pane width * 100 div width, pane height *
// 100 div height) (100 for a picture without pixels). The caller caps it where needed.
int FittedZoom(int paneWidth, int paneHeight, int pictureWidth, int pictureHeight);
// After opening a picture the fitted zoom is at most 100.
int FittedOpenZoom(int paneWidth, int paneHeight, int pictureWidth, int pictureHeight);

// Directions of a held zoom control.
constexpr int kZoomOut = 1;
constexpr int kZoomIn = 3;

// One tick of a held zoom control, count being the ticks so far (from 1): out p - n div 5 -
// p div 35, in p + n div 4 + p div 30, clamped to 5 .. 1000.
int ZoomRepeatStep(int zoom, int count, int direction);

// Right clicks on the zoom-out and zoom-in icons: -100 above 100 %, -10 above 14 %, else no
// change; +100 up to 900 %, else no change.
int ZoomOutClick(int zoom);
int ZoomInClick(int zoom);

// A typed zoom: a whole number from 5 to 1000, otherwise nothing.
std::optional<int> TypedZoom(const std::string& text);

// Position of a picture in its pane along one axis.
// Centred: pane div 2 - picture div 2 (negative when the picture is larger).
constexpr int CentredOffset(int pane, int picture) { return pane / 2 - picture / 2; }
// Kept inside: a picture narrower than its pane stays wholly inside it, a wider one covers it.
int BoundOffset(int offset, int picture, int pane);
// After a size change around the same centre.
constexpr int KeepCentreOffset(int offset, int oldSize, int newSize) { return offset - (newSize - oldSize) / 2; }

// Pan inertia: one tick's decay (v * 85 div 100), and whether a release starts it.
constexpr int InertiaDecay(int velocity) { return velocity * 85 / 100; }
bool StartsInertia(int velocityX, int velocityY, int threshold);
bool InertiaStops(int velocityX, int velocityY);

// Depth of the drop shadow under a picture H pixels high: H div 35 up to 200, else 7.
constexpr int ShadowDepth(int height) { return height < 201 ? height / 35 : 7; }

// Where the full-screen preview puts a picture of the given size on a screen: filling it when
// the aspect ratios are within 0.2, else letterboxed along the longer side of the picture.
Rect FullScreenPlacement(int screenWidth, int screenHeight, int pictureWidth, int pictureHeight);

} // namespace limner
