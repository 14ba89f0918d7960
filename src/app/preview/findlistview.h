// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QTableView>

// The list of finds beside the preview: a table of rows that looks and acts
// like a plain list (no grid, no row numbers, whole rows picked, Tab leaves it).
//
// A table and not a tree view: Qt's accessible tree makes a new accessible
// object for every cell a screen reader asks about and never frees it, so
// the window grew by every cell read in every run. The accessible table keeps
// one per cell and drops them when the model is reset.
class FindListView : public QTableView
{
    Q_OBJECT

public:
    explicit FindListView(QWidget *parent = nullptr);

    void setModel(QAbstractItemModel *model) override;

private:
    void fitRowHeight();
};
