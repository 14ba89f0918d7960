// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "finders/findrun.h"
#include "preview/findentry.h"
#include "preview/findlistmodel.h"

#include <QObject>

#include <vector>

class PreviewView;
class QImage;
class QAbstractItemView;
class QWidget;

// The finds of the last run in the list and in the preview, kept in step: the
// list's model holds them once and its selection is the picked find, which
// the preview rings and brings into view. N and P step through them anywhere
// in the window, as do the preview's own keys.
class FindsView : public QObject
{
    Q_OBJECT

public:
    FindsView(QAbstractItemView *list, PreviewView *preview, QWidget *window);

    // The run's marked picture and its finds, where they stay until another
    // picture or run replaces them.
    void showFinds(const QImage &marked, const std::vector<Find> &finds);
    // A picture without marks: the rows stay, and picking one still shows
    // where its find was.
    void showPicture(const QImage &picture);

    // Picks the next (delta > 0) or previous find, stopping at the ends; with
    // none picked, the first or the last.
    void step(int delta);

    // Whether the player wants the list beside the preview (saved as
    // "findlist"); it shows only while the window is full.
    bool listWanted() const { return wanted; }
    void setListWanted(bool on, bool windowFull);

    const std::vector<FindEntry> &finds() const;
    // The picked find's row, or -1.
    int currentRow() const;

signals:
    void currentRowChanged(int row);

private:
    QAbstractItemView *list;
    PreviewView *preview;
    FindListModel *model;
    bool wanted = true;
};
