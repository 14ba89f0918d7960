// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui_vekfinder.h"
#include "textfit.h"

#include <QFontMetricsF>
#include <QMainWindow>
#include <QStyle>
#include <QStyleOptionButton>
#include <QtMath>

#include <algorithm>
#include <initializer_list>

namespace {

QSize textSize(const QWidget *w, const QString &text)
{
    const QSizeF s = QFontMetricsF(w->font()).size(0, text);
    return QSize(qCeil(s.width()), qCeil(s.height()));
}

// The button's width at which the style's text area holds its text: what the
// style keeps around the text is the same at any width.
int buttonWidthFor(const QPushButton *b)
{
    QStyleOptionButton opt;
    opt.initFrom(b);
    opt.text = b->text();
    if (b->autoDefault())
        opt.features |= QStyleOptionButton::AutoDefaultButton;
    opt.rect = QRect(0, 0, 1000, b->height());
    const int around = 1000 - b->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, b).width();
    return textSize(b, b->text()).width() + around;
}

// Counts run up to six digits; the widest digit stands for any of them.
int widestCount(const QLabel *label)
{
    const QFontMetricsF fm(label->font());
    qreal digit = 0;
    for (char c = '0'; c <= '9'; ++c)
        digit = std::max(digit, fm.horizontalAdvance(QString(6, QLatin1Char(c))));
    return qCeil(digit);
}

// How much wider the label gets when its number grows to six digits.
int countRoom(const QLabel *label)
{
    if (label->isHidden())
        return 0;
    return std::max(0, widestCount(label) - textSize(label, label->text()).width());
}

// Fixed widths (minimum = maximum) stay fixed; maxima stay maxima.
void growToText(QPushButton *b)
{
    const int need = buttonWidthFor(b);
    if (b->maximumWidth() >= need)
        return;
    if (b->minimumWidth() == b->maximumWidth())
        b->setMinimumWidth(need);
    b->setMaximumWidth(need);
}

// Measured afresh: widgets were just shown, hidden or grown.
QSize layoutMinimum(QMainWindow &window, Ui::VekFinder &ui)
{
    ui.gridLayout->activate();
    window.layout()->invalidate();
    return window.layout()->totalMinimumSize();
}

}  // namespace

QSize fitCompactWindow(Ui::VekFinder &ui, QSize formSize, int formButtonWidth)
{
    growToText(ui.takeButton);
    return formSize + QSize(std::max(0, ui.takeButton->minimumWidth() - formButtonWidth), 0);
}

QSize fitFullWindow(QMainWindow &window, Ui::VekFinder &ui)
{
    for (QPushButton *b : {ui.takeButton, ui.findButton, ui.resizeButton, ui.showbgButton, ui.savebgButton})
        growToText(b);
    QLabel *note = ui.pixel_label;
    const QSize noteNeed = textSize(note, note->text()) + note->size() - note->contentsRect().size()
                           + QSize(2 * note->margin(), 2 * note->margin());
    note->setMaximumSize(note->maximumSize().expandedTo(noteNeed));
    // As large as its tab bar and the page shown in this mode need.
    ui.methodtab->setFixedSize(ui.methodtab->minimumSize().expandedTo(ui.methodtab->minimumSizeHint()));

    // A picture in the preview would make the layout keep the picture's size,
    // and a window smaller than that would squeeze the rows instead of it.
    ui.screenlabel->setMinimumSize(1, 1);

    QSize minimum = layoutMinimum(window, ui);

    // Counts grow to six digits after a find, and their rows with them.
    const int top = ui.horizontalLayout_2->minimumSize().width();
    const int bottom = ui.horizontalLayout_3->minimumSize().width();
    const int around = minimum.width() - std::max(top, bottom);
    minimum.setWidth(std::max(top + countRoom(ui.countlabel), bottom + countRoom(ui.timelabel)) + around);
    return minimum;
}
