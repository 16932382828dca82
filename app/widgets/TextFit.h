#pragma once

class QWidget;

namespace limner::app {

// The width a control needs to show its whole text in its font and window style: a label's or
// button's text, a group box's title, a combo box's longest item.
int NeededWidth(QWidget* control);

// At least the design width, more when the text needs it (a longer translation).
int FittedWidth(QWidget* control, int designWidth);

} // namespace limner::app
