// SPDX-License-Identifier: GPL-3.0-or-later
#include "preview/findlistview.h"

#include <QHeaderView>

#include <algorithm>

FindListView::FindListView(QWidget *parent) : QTableView(parent)
{
    setShowGrid(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setTabKeyNavigation(false);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setStretchLastSection(true);
    horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
}

void FindListView::setModel(QAbstractItemModel *model)
{
    QTableView::setModel(model);
    if (model)
        connect(model, &QAbstractItemModel::modelReset, this, &FindListView::fitRowHeight);
}

// Every row is as high as the first one wants, as in a list of uniform rows:
// measuring each row of a long list at every run would cost more than it shows.
void FindListView::fitRowHeight()
{
    const QAbstractItemModel *m = model();
    if (!m || m->rowCount() == 0)
        return;
    int height = 0;
    for (int column = 0; column < m->columnCount(); ++column)
        height = std::max(height, sizeHintForIndex(m->index(0, column)).height());
    verticalHeader()->setDefaultSectionSize(height);
}
