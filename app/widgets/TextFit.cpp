/*
 * Measures how wide a control must be for its text, by asking the current style instead of adding
 * fixed margins. Group boxes and combo boxes get their own calculation, other controls their size
 * hint.
 */
#include "widgets/TextFit.h"

#include <QComboBox>
#include <QGroupBox>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionGroupBox>

#include <algorithm>

namespace limner::app {

int NeededWidth(QWidget* control) {
    // Applies the style and its font first; an unpolished control could be measured in the wrong
    // font.
    control->ensurePolished();
    if (auto* group = qobject_cast<QGroupBox*>(control)) {
        // The title where the style puts it, with as much room after it as before it.
        QStyleOptionGroupBox option;
        option.initFrom(group);
        option.text = group->title();
        option.textAlignment = group->alignment();
        option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        option.lineWidth = 1;
        const QRect title =
            group->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, group);
        // QRect::right() is the last pixel inside, hence the + 1: a title at 9 that is 80 wide
        // ends at 88 and needs 88 + 1 + 9 = 98.
        return std::max(group->minimumSizeHint().width(), title.right() + 1 + title.left());
    }
    if (auto* combo = qobject_cast<QComboBox*>(control)) {
        int text = 0;
        for (int i = 0; i < combo->count(); ++i)
            text = std::max(text, combo->fontMetrics().horizontalAdvance(combo->itemText(i)));
        QStyleOptionComboBox option;
        option.initFrom(combo);
        option.editable = combo->isEditable();
        // The style adds frame and arrow to this content size. An empty list counts as text width
        // 0.
        const QSize content(text, combo->fontMetrics().height());
        return combo->style()->sizeFromContents(QStyle::CT_ComboBox, &option, content, combo).width();
    }
    return control->sizeHint().width();
}

int FittedWidth(QWidget* control, int designWidth) { return std::max(designWidth, NeededWidth(control)); }

} // namespace limner::app
