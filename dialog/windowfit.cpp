#include "dialog/windowfit.h"

#include "ui_dialogform.h"

#include <QDialog>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>

#include <algorithm>
#include <cmath>

namespace {

// An address of a common length that the e-mail field shows whole.
constexpr char sampleAddress[] = "ana.kovac@example.org";

void giveRoomForAddress(QLineEdit& field)
{
    const QFontMetrics metrics(field.font());
    // The field's own hint is 17 'x' wide plus its frame and margins; keep those, widen the text.
    const int chrome = field.sizeHint().width() - 17 * metrics.horizontalAdvance(QLatin1Char('x'));
    const int wanted = metrics.horizontalAdvance(QLatin1String(sampleAddress)) + chrome
                       + metrics.averageCharWidth();  // room for the cursor after the last letter
    field.setMinimumWidth(std::max(wanted, field.minimumWidth()));
}

// Qt draws a wrapped right-to-left line that nearly fills its label up to a space's
// width past the label's left edge (as if the line's trailing space stood at its right
// end), and the letter there is cut off (the Arabic e-mail hint lost the last letter of
// a word). A space's room on that side keeps every line inside (checked at 9 to 14 pt
// on Qt 5 and 6, for every label width from 100 to 400 px).
void roomForRightToLeftLines(QDialog& dialog)
{
    if (!dialog.isRightToLeft())
        return;
    for (QLabel* label : dialog.findChildren<QLabel*>()) {
        if (!label->wordWrap())
            continue;
        QMargins margins = label->contentsMargins();
        // The space's own fractional width, and a pixel for the letter's smoothed edge.
        const int room = int(std::ceil(QFontMetricsF(label->font()).horizontalAdvance(QLatin1Char(' ')))) + 1;
        margins.setLeft(margins.left() + room);
        label->setContentsMargins(margins);
    }
}

void reserveWhenHidden(QWidget& widget)
{
    QSizePolicy policy = widget.sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    widget.setSizePolicy(policy);
    // As tall with the copy's confirmation alone as with its bar and button.
    widget.setMinimumHeight(widget.sizeHint().height());
}

// The height the word-wrapped labels lack at the window's present size.
int missingHeight(QDialog& dialog)
{
    dialog.layout()->invalidate();
    dialog.layout()->activate();
    int missing = 0;
    for (const QLabel* label : dialog.findChildren<QLabel*>()) {
        if (label->wordWrap() && label->isVisibleTo(&dialog))
            missing = std::max(missing, label->heightForWidth(label->width()) - label->height());
    }
    return missing;
}

// Grows the height until no wrapped label is short of room (a few rounds: each growth
// moves the other rows too).
void growHeight(QDialog& dialog)
{
    for (int round = 0; round < 6; ++round) {
        const int missing = missingHeight(dialog);
        if (missing <= 0)
            return;
        dialog.resize(dialog.width(), dialog.height() + missing);
    }
}

}  // namespace

namespace WindowFit {

void fitToTexts(QDialog& dialog, Ui::Dialog& form)
{
    giveRoomForAddress(*form.lineEditEmail);
    roomForRightToLeftLines(dialog);
    reserveWhenHidden(*form.uploadProgressRow);

    const QSize start = dialog.size();
    dialog.layout()->activate();  // a long text may already have widened the window
    for (int width = dialog.width();; width = std::min(width + 20, maximumWidth)) {
        dialog.resize(width, start.height());
        growHeight(dialog);
        if (dialog.height() <= maximumHeight || width >= maximumWidth)
            return;
    }
}

}  // namespace WindowFit
