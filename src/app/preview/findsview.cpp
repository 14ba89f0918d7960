// SPDX-License-Identifier: GPL-3.0-or-later
#include "preview/findsview.h"

#include "preview/findlistmodel.h"
#include "preview/previewview.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <QShortcut>

#include <algorithm>
#include <functional>
#include <utility>

// Ties a list and a preview to one model of finds, so that a pick made in either goes through the
// list's selection model and reaches both. Stepping by key or by call ends in the same
// setCurrentIndex(). The constructor's order matters: setModel() creates the selection model that
// the later connections use.
FindsView::FindsView(QAbstractItemView *list, PreviewView *preview, QWidget *window)
    : QObject(window), list(list), preview(preview), model(new FindListModel(this))
{
    list->setModel(model);
    // The preview follows the selection first, so whoever hears of the new
    // row finds it already in view.
    preview->setFinds(list->selectionModel());
    connect(list->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) { emit currentRowChanged(current.row()); });
    connect(preview, &PreviewView::stepRequested, this, &FindsView::step);
    for (const auto &[key, delta] : {std::pair{Qt::Key_N, 1}, std::pair{Qt::Key_P, -1}}) {
        auto *shortcut = new QShortcut(QKeySequence(key), window);
        connect(shortcut, &QShortcut::activated, this, [this, delta = delta] { step(delta); });
    }
    // The preview's zoom keys too: after Find Objects the focus stays on its
    // button, and the player looks at the preview, not at where the focus is.
    const auto zoomBy = [preview](qreal factor) { return [preview, factor] { preview->zoomBy(factor); }; };
    // std::function gives the differing lambdas one type for the array.
    const std::pair<Qt::Key, std::function<void()>> zooms[]{{Qt::Key_Plus, zoomBy(PreviewView::zoomStep)},
                                                            {Qt::Key_Equal, zoomBy(PreviewView::zoomStep)},
                                                            {Qt::Key_Minus, zoomBy(1 / PreviewView::zoomStep)},
                                                            {Qt::Key_0, [preview] { preview->fit(); }}};
    for (const auto &[key, zoom] : zooms)
        connect(new QShortcut(QKeySequence(key), window), &QShortcut::activated, preview, zoom);
}

void FindsView::showFinds(const QImage &marked, const std::vector<Find> &finds)
{
    // The reset drops the old pick before the new picture arrives, so no stale row is ringed on
    // it.
    model->setFinds(findEntries(finds));
    preview->setPicture(marked, true);
}

void FindsView::showPicture(const QImage &picture)
{
    preview->setPicture(picture);
}

void FindsView::step(int delta)
{
    const int rows = model->rowCount();
    // The clamp below needs at least one row, or its upper bound would be -1.
    if (rows == 0)
        return;
    const int current = currentRow();
    // With 5 rows and no pick, +1 gives row 0 and -1 gives row 4; from row 4, +1 gives 5, clamped
    // back to 4.
    const int row = std::clamp(current < 0 ? (delta > 0 ? 0 : rows - 1) : current + delta, 0, rows - 1);
    list->setCurrentIndex(model->index(row, 0));
}

const std::vector<FindEntry> &FindsView::finds() const
{
    return model->finds();
}

int FindsView::currentRow() const
{
    // No current index is an invalid one, whose row is -1.
    return list->currentIndex().row();
}

void FindsView::setListWanted(bool on, bool windowFull)
{
    // Stored apart from the visibility, so hiding the list in a window that is not full keeps the
    // player's choice.
    wanted = on;
    list->setVisible(on && windowFull);
}
