// SPDX-License-Identifier: GPL-3.0-or-later
#include "preview/findlistmodel.h"

#include <QIcon>
#include <QPainter>
#include <QPen>
#include <QPixmap>

namespace {

// A small copy of the circle the find has in the preview: its colour and its
// line style.
QIcon markIcon(const FindEntry &find)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(find.color, 2, find.style);
    painter.setPen(pen);
    painter.drawEllipse(QRectF(2, 2, 12, 12));
    return QIcon(pixmap);
}

}  // namespace

FindListModel::FindListModel(QObject *parent) : QAbstractTableModel(parent)
{
}

void FindListModel::setFinds(const std::vector<FindEntry> &finds)
{
    beginResetModel();
    rows = finds;
    endResetModel();
}

int FindListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(rows.size());
}

int FindListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant FindListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= int(rows.size()))
        return {};
    const FindEntry &find = rows[size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        return index.column() == ItemColumn ? find.name : positionText(find.pos);
    case Qt::DecorationRole:
        return index.column() == ItemColumn ? QVariant(iconOf(find)) : QVariant();
    case Qt::ToolTipRole:
    case Qt::AccessibleDescriptionRole:
        return find.description();
    case PositionRole:
        return find.pos;
    default:
        return {};
    }
}

// One icon per look of mark, made once: the view draws an icon through Qt's
// pixmap cache under the icon's own key, so a new icon at every paint filled
// that cache with copies of the same few pictures, run after run.
const QIcon &FindListModel::iconOf(const FindEntry &find) const
{
    QIcon &icon = icons[{find.color.rgba(), int(find.style)}];
    if (icon.isNull())
        icon = markIcon(find);
    return icon;
}

QVariant FindListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    return section == ItemColumn ? tr("Item") : tr("Position");
}
