// The drawing-parameters dialog in the interface language.
#include "parameters/DrawingParametersDialog.h"

#include "parameters/DialogControls.h"
#include "parameters/StyleListBox.h"
#include "widgets/TextFit.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

#include <algorithm>

namespace limner::app {
namespace {

constexpr int kBrushButtonWidth = 136; // the design's width of the custom-brush buttons

// A file filter written "description|pattern" as the file dialogs want it: "description (pattern)".
QString DialogFilter(const std::string& text) {
    // For example, "Settings|*.lhp" becomes "Settings (*.lhp)". Text without a bar is returned
    // unchanged, a description that already has a parenthesis is returned alone, and anything
    // after a second bar is dropped.
    const QString filter = QString::fromStdString(text);
    const qsizetype bar = filter.indexOf(QLatin1Char('|'));
    if (bar < 0)
        return filter;
    const QString description = filter.left(bar).trimmed();
    const QString pattern = filter.mid(bar + 1).section(QLatin1Char('|'), 0, 0).trimmed();
    if (description.contains(QLatin1Char('(')))
        return description;
    return description + QStringLiteral(" (") + pattern + QLatin1Char(')');
}

} // namespace

void DrawingParametersDialog::applyLanguage(const LanguageList& texts) {
    auto text = [&texts](int n) { return QString::fromStdString(texts[n]); };
    setWindowTitle(text(42));

    // The captions of every style are kept, though only the current style's are put on the labels
    // now.
    captionTexts_ = SliderCaptionTexts(texts);
    const auto& captions = captionTexts_[std::size_t(currentStyle())];
    for (int k = 0; k < kSlotCount; ++k)
        captions_[std::size_t(k)]->setText(QString::fromStdString(captions[std::size_t(k)]));

    label10_->setText(text(75));
    label11_->setText(text(76));
    // Stored apart from the label because the texture's number has to be added to it again
    // whenever the choice changes.
    textureCaption_ = text(77);
    showTextureCaption();
    label13_->setText(text(78));
    label14_->setText(text(79));
    speedButton1_->setText(text(80)); // the icon keeps its own room before the text

    rowTexts_.clear();
    for (const std::string& row : StyleListTexts(texts))
        rowTexts_ << QString::fromStdString(row);
    listBox1_->setTexts(rowTexts_);
    // With no row chosen the text box keeps what it shows. Otherwise it must follow the rebuilt
    // list, in the same row.
    if (model_.chosenRow() >= 0)
        edit1_->setText(rowTexts_.at(model_.chosenRow()));

    comboBox2_->setPlaceholderText(text(107));
    // Renaming the items in place keeps the selected strength: items 0, 1 and 2 take texts 108,
    // 109 and 110. setItemText ignores an index that does not exist, so the items must have been
    // added before.
    for (int i = 0; i < 3; ++i)
        comboBox2_->setItemText(i, text(108 + i));

    // The actions are found by object name, so these strings must match the names given when the
    // menu is built. One that is not found is skipped and keeps its old text.
    const std::pair<const char*, int> items[] = {
        {"Loadparameters1", 111}, {"Saveparameters1", 112}, {"Resetparameters1", 113}};
    for (const auto& [name, line] : items)
        if (auto* a = findChild<QAction*>(QString::fromLatin1(name)))
            a->setText(text(line));
    parameterFilter_ = DialogFilter(texts[114]);
    if (auto* menu = findChild<QMenu*>(QStringLiteral("Parameters1")))
        menu->setTitle(QString::fromStdString(texts.extra("parameters.menu")));
    if (auto* a = findChild<QAction*>(QStringLiteral("Loadparametersfrompicture1")))
        a->setText(QString::fromStdString(texts.extra("parameters.load_from_picture")));
    estimateSeconds_ = texts.extra("parameters.estimate_seconds");
    estimateMinutes_ = texts.extra("parameters.estimate_minutes");
    // An estimate already on show is written again with the new templates, without waiting for
    // another preview.
    showEstimateText();

    spSkinButton1_->setText(text(176));
    spSkinButton2_->setText(text(177));
    button4_->setText(text(203));
    // Has to follow both setText calls on the brush buttons, since the widths are measured from
    // their captions.
    fitBrushButtons();
}

void DrawingParametersDialog::fitBrushButtons() {
    // Both as wide as the longer caption needs; the dialog widens with them while they show.
    const int width =
        std::max(FittedWidth(spSkinButton1_, kBrushButtonWidth), FittedWidth(spSkinButton2_, kBrushButtonWidth));
    for (QPushButton* b : {spSkinButton1_, spSkinButton2_})
        b->resize(width, b->height());
    // Lays out the current style again, because the dialog's width depends on the button width
    // just set.
    showStyleControls(currentStyle());
}

} // namespace limner::app
