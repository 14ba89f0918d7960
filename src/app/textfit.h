// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSize>

class QMainWindow;
namespace Ui {
class VekFinder;
}

// The form's sizes suit a smaller font than today's desktops use. Fits the
// full window to its texts as they are drawn now, with the widgets the mode
// has just shown: widgets of fixed size grow until their texts fit (never
// below the form's sizes), and the result is the smallest window that shows
// the top and bottom rows whole, with room for counts of up to six digits.
// The preview takes whatever is left.
QSize fitFullWindow(QMainWindow &window, Ui::VekFinder &ui);

// The compact window's share of the same: "Take Screen" grows until its text
// fits, and the window of formSize (made for a button formButtonWidth wide)
// grows by what the button grew beyond that. Its height stays: the button's
// letters fit it in any font a desktop offers (its line, with the room for
// accents and descenders, may not).
QSize fitCompactWindow(Ui::VekFinder &ui, QSize formSize, int formButtonWidth);
