// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "preview/findentry.h"

#include <QAbstractTableModel>
#include <QIcon>

#include <map>
#include <utility>
#include <vector>

// The finds of the last run as rows of the list beside the preview: the item
// with its mark, and the position, in results.dat's order.
class FindListModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { ItemColumn, PositionColumn, ColumnCount };
    // The find's place in the picture as a QPoint, in every column: what the
    // preview rings and hit-tests.
    enum Role { PositionRole = Qt::UserRole + 1 };

    explicit FindListModel(QObject *parent = nullptr);

    void setFinds(const std::vector<FindEntry> &finds);
    const std::vector<FindEntry> &finds() const { return rows; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    const QIcon &iconOf(const FindEntry &find) const;

    std::vector<FindEntry> rows;
    mutable std::map<std::pair<QRgb, int>, QIcon> icons;  // by the mark's colour and line style
};
