#pragma once

#include "widgets/Theme.h"

#include <QString>

namespace limner::app {

// The application-wide style sheet of a window style: menus, panels, buttons, fields, lists,
// scroll bars, sliders, group boxes, tabs and the information windows. Applied to the whole
// application, so every window, also one written later, takes the style without asking.
QString SkinStyleSheet(Skin skin);

} // namespace limner::app
