/*
 * Produces the application's style sheet by filling one template with the colours of the chosen
 * skin. The template holds all rules and names its colours in braces; two tables give each name a
 * value, one table per skin, and SkinStyleSheet substitutes them in a copy of the template. Adding
 * a colour therefore takes three edits: the template and both tables. Rules with a "#" match
 * object names set in the widgets' constructors, such as Panel1, Panel2 and Label2, so renaming an
 * object there silently drops its rules here.
 */
#include "widgets/ThemeSheet.h"

#include <utility>
#include <vector>

namespace limner::app {
namespace {

// One sheet for both styles; "{name}" stands for a colour of the style. Sliders, spin boxes, combo
// boxes, check boxes and radio buttons are left to Fusion and the palette: a sheet would take
// their tick marks and arrows away. Buttons keep a small side padding, so that the narrow "..."
// buttons of the dialogs still show their text; the standard dialogs' buttons get a width.
const char* const kSheet = R"(
QMenuBar { background: {bar}; color: {text}; border-bottom: 1px solid {barLine}; padding: 1px 2px; }
QMenuBar::item { background: transparent; padding: 4px 10px; border-radius: 3px; }
QMenuBar::item:selected { background: {barHover}; }
QMenuBar::item:pressed { background: {accent}; color: #FFFFFF; }
QMenuBar::item:disabled { color: {disabledText}; }
QMenu { background: {menu}; color: {text}; border: 1px solid {menuLine}; padding: 4px 0px; }
QMenu::item { padding: 5px 30px 5px 26px; }
QMenu::item:selected { background: {accent}; color: #FFFFFF; }
QMenu::item:disabled { color: {disabledText}; }
QMenu::item:disabled:selected { background: {menuDisabledHover}; color: {disabledText}; }
QMenu::separator { height: 1px; background: {separator}; margin: 4px 10px; }
QMenu::indicator { width: 12px; height: 12px; left: 8px; }

QWidget#Panel1 { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 {panelTop}, stop:1 {panelBottom}); }
QWidget#Panel2 { background: {statusBar}; }
QWidget#Panel2 QLabel { color: {statusText}; }
QWidget#Panel1 QLabel#Label2 { color: {text}; font-weight: bold; }
QProgressBar { background: {progressTrack}; border: 1px solid {fieldLine}; border-radius: 2px; }
QProgressBar::chunk { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 {accentLight}, stop:1 {accentDark});
                      border-radius: 1px; }
QToolTip { background: #EDEDED; color: #202020; border: 1px solid #9A9A9A; padding: 2px 4px; }

QPushButton { color: {text}; border: 1px solid {buttonLine}; border-radius: 4px; padding: 4px 6px; min-height: 17px;
              background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 {buttonTop}, stop:1 {buttonBottom}); }
QPushButton:hover { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 {buttonHoverTop}, stop:1 {buttonHoverBottom}); }
QPushButton:pressed { background: {buttonPressed}; }
QPushButton:default { border: 1px solid {accent}; }
QPushButton:checked { background: {accent}; color: #FFFFFF; border-color: {accentDark}; }
QPushButton:disabled { color: {disabledText}; background: {buttonDisabled}; border-color: {buttonDisabledLine}; }
QPushButton:focus { outline: none; }
QDialogButtonBox QPushButton, QMessageBox QPushButton { min-width: 64px; }
QToolButton { color: {text}; border: 1px solid transparent; border-radius: 4px; padding: 2px; }
QToolButton:hover { border-color: {buttonLine}; background: {buttonHoverTop}; }
QToolButton:pressed, QToolButton:checked { background: {buttonPressed}; }

QLineEdit { background: {base}; color: {text}; border: 1px solid {fieldLine}; border-radius: 3px; padding: 2px 4px;
            selection-background-color: {accent}; selection-color: #FFFFFF; }
QLineEdit:focus { border-color: {accent}; }
QLineEdit:disabled { color: {disabledText}; background: {buttonDisabled}; }
QPlainTextEdit, QTextEdit, QListView, QTreeView, QTableView {
    background: {base}; color: {text}; border: 1px solid {fieldLine}; border-radius: 3px;
    selection-background-color: {accent}; selection-color: #FFFFFF; alternate-background-color: {alternate}; }
QPlainTextEdit:focus, QTextEdit:focus, QListView:focus, QTreeView:focus, QTableView:focus { border-color: {accent}; }
QListView::item:hover { background: {itemHover}; }
QListView::item:selected { background: {accent}; color: #FFFFFF; }
QTableView { gridline-color: {fieldLine}; }
QHeaderView::section { background: {buttonBottom}; color: {text}; border: none; border-right: 1px solid {fieldLine};
                       border-bottom: 1px solid {fieldLine}; padding: 3px 6px; }
QTableCornerButton::section { background: {buttonBottom}; border: none; }

QScrollBar:vertical { background: {scrollTrack}; width: 12px; margin: 0px; border: none; }
QScrollBar:horizontal { background: {scrollTrack}; height: 12px; margin: 0px; border: none; }
QScrollBar::handle:vertical { background: {scrollHandle}; min-height: 28px; border-radius: 4px; margin: 2px; }
QScrollBar::handle:horizontal { background: {scrollHandle}; min-width: 28px; border-radius: 4px; margin: 2px; }
QScrollBar::handle:hover { background: {scrollHandleHover}; }
QScrollBar::add-line, QScrollBar::sub-line { width: 0px; height: 0px; border: none; background: none; }
QScrollBar::add-page, QScrollBar::sub-page { background: none; }

QGroupBox { border: 1px solid {groupLine}; border-radius: 5px; margin-top: 12px; padding: 8px 6px 6px 6px; }
QGroupBox::title { subcontrol-origin: margin; subcontrol-position: top left; left: 10px; padding: 0px 4px;
                   color: {groupTitle}; }
QTabWidget::pane { border: 1px solid {groupLine}; border-radius: 4px; top: -1px; }
QTabBar::tab { background: {buttonBottom}; color: {text}; border: 1px solid {groupLine}; border-bottom: none;
               padding: 5px 14px; margin-right: 2px; border-top-left-radius: 4px; border-top-right-radius: 4px; }
QTabBar::tab:selected { background: {window}; }
QTabBar::tab:!selected:hover { background: {buttonHoverTop}; }

QDialog#Form3 { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 {infoTop}, stop:1 {infoBottom}); }
QDialog#Form3 QLabel#Title { font-size: 26px; font-weight: bold; color: {titleText}; }
QDialog#Form3 QLabel#Version { color: {softText}; }
QDialog#Form3 QLabel#Copyright { color: {softText}; }
QDialog#Form12 QLabel { color: {text}; }
QDialog#Form8 QLabel#Memo2 { background: {base}; border: 1px solid {fieldLine}; border-radius: 4px; color: {text}; }
)";

using Colours = std::vector<std::pair<const char*, const char*>>;

// Colours of the dark skin. Several names serve more than one kind of widget, so look through the
// template before changing a value: buttonBottom also fills table headers and unselected tabs, and
// fieldLine also frames the progress bar and draws table grids. Selected and checked items put
// fixed white text on accent, so accent has to stay dark enough to read white on. The values of
// window, text, base and accent repeat those in CharcoalPalette, which colours the controls the
// sheet leaves alone; if they differ, neighbouring controls stop matching.
const Colours kCharcoal = {
    {"window", "#464646"},         {"text", "#E8E8E8"},           {"softText", "#B8B8B8"},
    {"titleText", "#FFFFFF"},      {"disabledText", "#7A7A7A"},   {"accent", "#4C9BE8"},
    {"accentLight", "#64ACF0"},    {"accentDark", "#3C87D4"},     {"bar", "#2B2B2B"},
    {"barLine", "#1C1C1C"},        {"barHover", "#3E3E3E"},       {"menu", "#2E2E2E"},
    {"menuLine", "#1A1A1A"},       {"menuDisabledHover", "#3A3A3A"}, {"separator", "#444444"},
    {"panelTop", "#3C3C3C"},       {"panelBottom", "#303030"},    {"statusBar", "#323232"},
    {"statusText", "#D0D0D0"},     {"progressTrack", "#242424"},  {"buttonTop", "#5A5A5A"},
    {"buttonBottom", "#4B4B4B"},   {"buttonHoverTop", "#666666"}, {"buttonHoverBottom", "#555555"},
    {"buttonPressed", "#3A3A3A"},  {"buttonLine", "#262626"},     {"buttonDisabled", "#424242"},
    {"buttonDisabledLine", "#363636"}, {"base", "#2C2C2C"},       {"alternate", "#343434"},
    {"fieldLine", "#1E1E1E"},      {"itemHover", "#3A3A3A"},      {"scrollTrack", "#333333"},
    {"scrollHandle", "#5C5C5C"},   {"scrollHandleHover", "#707070"}, {"groupLine", "#5A5A5A"},
    {"groupTitle", "#9FC7F0"},     {"infoTop", "#4E4E4E"},        {"infoBottom", "#363636"},
};

// Colours of the light skin, under exactly the same names as kCharcoal; the order within a table
// is free. The relations between shades hold in both tables: accentLight is lighter and accentDark
// darker than accent, a hovered button is lighter than a resting one, and a pressed button is
// darker. Keep them when adjusting a value, because the template's gradients run from the lighter
// shade at the top to the darker one at the bottom. The window, text, base and accent values
// repeat those in SlatePalette.
const Colours kSlate = {
    {"window", "#D6DAE0"},         {"text", "#1E2228"},           {"softText", "#4E5866"},
    {"titleText", "#1F3F6A"},      {"disabledText", "#98A0AA"},   {"accent", "#3B73B9"},
    {"accentLight", "#5B93D6"},    {"accentDark", "#2C5C98"},     {"bar", "#E9ECF0"},
    {"barLine", "#B4BAC3"},        {"barHover", "#D2D8E0"},       {"menu", "#F5F6F8"},
    {"menuLine", "#AEB5BE"},       {"menuDisabledHover", "#E2E6EB"}, {"separator", "#CDD2D9"},
    {"panelTop", "#F2F4F7"},       {"panelBottom", "#DDE2E8"},    {"statusBar", "#E4E7EB"},
    {"statusText", "#2A3038"},     {"progressTrack", "#F7F8FA"},  {"buttonTop", "#FBFCFD"},
    {"buttonBottom", "#E3E7EC"},   {"buttonHoverTop", "#FFFFFF"}, {"buttonHoverBottom", "#EDF1F6"},
    {"buttonPressed", "#CFD6DF"},  {"buttonLine", "#A8B0BA"},     {"buttonDisabled", "#E4E7EB"},
    {"buttonDisabledLine", "#C4CAD2"}, {"base", "#FFFFFF"},       {"alternate", "#F1F3F6"},
    {"fieldLine", "#A8B0BA"},      {"itemHover", "#E6ECF4"},      {"scrollTrack", "#E4E7EB"},
    {"scrollHandle", "#B4BCC6"},   {"scrollHandleHover", "#98A2AE"}, {"groupLine", "#B4BAC3"},
    {"groupTitle", "#2D5F9E"},     {"infoTop", "#F4F6F9"},        {"infoBottom", "#D9DEE5"},
};

} // namespace

// Builds the complete text anew on each call and keeps nothing between calls, so a caller can
// switch skins back and forth freely. Any value other than Charcoal gets the light colours. The
// tables are vectors filled during program start-up, so this must not be called from the
// initialiser of a global object in another source file, which might run before them.
QString SkinStyleSheet(Skin skin) {
    // A fresh copy, so the template keeps its names for the next call. Latin-1 is enough while the
    // template is plain ASCII; a character outside it would arrive as several wrong ones.
    QString sheet = QString::fromLatin1(kSheet);
    // Each pass replaces every occurrence of one name: for Charcoal, "{accent}" becomes "#4C9BE8"
    // throughout. The closing brace is part of the search text, so "{accent}" leaves
    // "{accentLight}" alone and the order of the passes does not matter. The braces of the rules
    // themselves are followed by a space or a line break and so never match. A table name that the
    // template does not use changes nothing, but a template name without a table entry stays in
    // the text, where it is no valid colour.
    for (const auto& [name, colour] : skin == Skin::Charcoal ? kCharcoal : kSlate)
        sheet.replace(QLatin1Char('{') + QLatin1String(name) + QLatin1Char('}'), QLatin1String(colour));
    // With every name covered by the table, only ordinary style sheet syntax remains here, ready
    // for setStyleSheet.
    return sheet;
}

} // namespace limner::app
