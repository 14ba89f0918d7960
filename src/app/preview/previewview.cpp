// SPDX-License-Identifier: GPL-3.0-or-later
#include "preview/previewview.h"

#include "finders/marks.h"
#include "preview/findlistmodel.h"

#include <QHelpEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

// How far a find's circle reaches from its centre, in picture pixels: the
// 40-pixel circle and half of its pen.
constexpr qreal markRadius = 20 + markPenWidth / 2.0;
// A circle is hit at least this close to its centre, in widget pixels, however
// small the view shows it.
constexpr qreal minimumHitRadius = 6;
// A press that moves less than this is a click, not a drag.
constexpr qreal dragThreshold = 3;

}  // namespace

PreviewView::PreviewView(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);  // for the tooltips over the circles
    zoomLabel = new QLabel(this);
    zoomLabel->setObjectName(QStringLiteral("zoomlabel"));
    zoomLabel->setAccessibleName(tr("Zoom"));
    zoomLabel->setAutoFillBackground(true);
    zoomLabel->setPalette(QToolTip::palette());
    zoomLabel->setMargin(3);
    zoomLabel->move(4, 4);
    zoomLabel->hide();
}

void PreviewView::setFinds(QItemSelectionModel *newSelection)
{
    if (selection)
        disconnect(selection, nullptr, this, nullptr);
    if (selection && selection->model())
        disconnect(selection->model(), nullptr, this, nullptr);
    selection = newSelection;
    if (selection) {
        connect(selection, &QItemSelectionModel::currentRowChanged, this, &PreviewView::currentFindChanged);
        // A reset clears the current row without a signal: the ring goes with it.
        const QAbstractItemModel *model = selection->model();
        connect(model, &QAbstractItemModel::modelReset, this, qOverload<>(&QWidget::update));
        connect(model, &QAbstractItemModel::layoutChanged, this, qOverload<>(&QWidget::update));
        connect(model, &QAbstractItemModel::dataChanged, this, qOverload<>(&QWidget::update));
    }
    update();
}

void PreviewView::setPicture(const QImage &picture, bool showsFinds)
{
    shown = picture;
    marked = showsFinds;
    fitted = true;
    fitCache = QPixmap();
    changed();
}

// Where the fitted picture stands: scaled to the widget keeping its aspect,
// at the left and in the middle from top to bottom, as a label shows a pixmap.
QRect PreviewView::fitRect() const
{
    const QSize s = shown.size().scaled(size(), Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
    return QRect(QPoint(0, height() / 2 - s.height() / 2), s);
}

qreal PreviewView::fitScale() const
{
    return shown.isNull() ? 1.0 : qreal(fitRect().width()) / shown.width();
}

qreal PreviewView::scale() const
{
    return fitted ? fitScale() : zoom;
}

QPointF PreviewView::toView(QPointF p) const
{
    if (!fitted)
        return origin + p * zoom;
    const QRect r = fitRect();
    return QPointF(r.x() + p.x() * r.width() / shown.width(), r.y() + p.y() * r.height() / shown.height());
}

QPointF PreviewView::toPicture(QPointF v) const
{
    if (!fitted)
        return (v - origin) / zoom;
    const QRect r = fitRect();
    return QPointF((v.x() - r.x()) * shown.width() / r.width(), (v.y() - r.y()) * shown.height() / r.height());
}

QPointF PreviewView::centre() const
{
    return toPicture(QPointF(width() / 2.0, height() / 2.0));
}

QString PreviewView::zoomText() const
{
    //: The zoom as a percentage, as the language writes one.
    return fitted ? QString() : tr("%1 %").arg(qRound(zoom * 100));
}

void PreviewView::zoomAt(QPointF viewPos, qreal factor)
{
    if (!hasPicture())
        return;
    const QPointF p = toPicture(viewPos);
    const qreal least = fitScale();
    const qreal to = std::clamp(scale() * factor, least, std::max(maxScale, least));
    if (to <= least * 1.0001) {
        fit();
        return;
    }
    fitted = false;
    zoom = to;
    origin = viewPos - p * zoom;
    clampOrigin();
    changed();
}

void PreviewView::fit()
{
    if (fitted)
        return;
    fitted = true;
    changed();
}

void PreviewView::centreOn(QPointF p, qreal newScale)
{
    if (!hasPicture())
        return;
    if (newScale <= fitScale()) {
        fitted = true;
    } else {
        fitted = false;
        zoom = std::min(newScale, maxScale);
        origin = QPointF(width() / 2.0, height() / 2.0) - p * zoom;
        clampOrigin();
    }
    changed();
}

// A picked find comes into the middle at findScale or more, whether or not
// this picture has its circle: a newer picture still shows where it was.
void PreviewView::currentFindChanged(const QModelIndex &current)
{
    if (current.isValid())
        centreOn(findPos(current.row()), std::max(scale(), findScale));
    else
        changed();
}

QPointF PreviewView::findPos(int row) const
{
    const QAbstractItemModel *model = selection->model();
    return QPointF(model->index(row, 0).data(FindListModel::PositionRole).toPoint());
}

int PreviewView::selectedFind() const
{
    if (!marked || !selection)
        return -1;
    const QModelIndex current = selection->currentIndex();
    return current.isValid() ? current.row() : -1;
}

int PreviewView::findAt(QPointF v) const
{
    if (!hasPicture() || !marked || !selection)
        return -1;
    const QPointF p = toPicture(v);
    const qreal reach = std::max(markRadius, minimumHitRadius / scale());
    int best = -1;
    qreal bestDistance = reach * reach;
    const int rows = selection->model()->rowCount();
    for (int row = 0; row < rows; ++row) {
        const QPointF d = p - findPos(row);
        const qreal distance = d.x() * d.x() + d.y() * d.y();
        if (distance <= bestDistance) {
            best = row;
            bestDistance = distance;
        }
    }
    return best;
}

// A picture smaller than the widget in one direction stands as the fitted one
// does (left, middle); one that is larger covers the widget with no gap.
void PreviewView::clampOrigin()
{
    const qreal w = shown.width() * zoom;
    const qreal h = shown.height() * zoom;
    origin.setX(w <= width() ? 0.0 : std::clamp(origin.x(), width() - w, 0.0));
    origin.setY(h <= height() ? (height() - h) / 2 : std::clamp(origin.y(), height() - h, 0.0));
}

void PreviewView::changed()
{
    const QString text = zoomText();
    zoomLabel->setText(text);
    zoomLabel->adjustSize();
    zoomLabel->setVisible(!text.isEmpty());
    setViewCursor();
    update();
    emit viewChanged();
}

void PreviewView::paintEvent(QPaintEvent *)
{
    if (!hasPicture())
        return;
    QPainter painter(this);
    if (fitted) {
        // The same smooth scaling as the label this view replaces, made once per size.
        const QSize want = shown.size().scaled(size(), Qt::KeepAspectRatio);
        if (fitCache.isNull() || fitCache.size() != want)
            fitCache = QPixmap::fromImage(shown).scaled(size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
        painter.drawPixmap(fitRect().topLeft(), fitCache);
    } else {
        // Only the picture pixels that reach into the widget.
        const QPointF topLeft = toPicture(QPointF(0, 0));
        const QPointF bottomRight = toPicture(QPointF(width(), height()));
        const QRect source = QRect(QPoint(int(std::floor(topLeft.x())), int(std::floor(topLeft.y()))),
                                   QPoint(int(std::ceil(bottomRight.x())) - 1, int(std::ceil(bottomRight.y())) - 1))
                                 .intersected(shown.rect());
        if (!source.isEmpty()) {
            // Sharp pixels from 1:1 up; smooth below, where pixels are merged.
            painter.setRenderHint(QPainter::SmoothPixmapTransform, zoom < 1.0);
            const QRectF target(toView(QPointF(source.topLeft())), QSizeF(source.size()) * zoom);
            painter.drawImage(target, shown, source);
        }
    }
    paintHighlight(painter);
    paintPicked(painter);
}

void PreviewView::setViewCursor()
{
    setCursor(picking ? Qt::CrossCursor : fitted ? Qt::ArrowCursor : Qt::OpenHandCursor);
}

void PreviewView::setPicking(bool on)
{
    picking = on;
    if (!on)
        picked.clear();
    setViewCursor();
    update();
}

void PreviewView::setPickedPoints(const std::vector<QPoint> &points)
{
    picked = points;
    update();
}

// Each picked pixel gets a cross that leaves the pixel itself free, black
// under white so it shows on any map, and its number beside it.
void PreviewView::paintPicked(QPainter &painter) const
{
    if (picked.empty())
        return;
    painter.setRenderHint(QPainter::Antialiasing, false);
    QFont font = painter.font();
    font.setBold(true);
    painter.setFont(font);
    const qreal gap = std::max(scale() / 2 + 2, 3.0);
    constexpr qreal arm = 7;
    for (size_t i = 0; i < picked.size(); ++i) {
        const QPointF c = toView(QPointF(picked[i]) + QPointF(0.5, 0.5));
        const QLineF arms[] = {{c.x() - gap - arm, c.y(), c.x() - gap, c.y()},
                               {c.x() + gap, c.y(), c.x() + gap + arm, c.y()},
                               {c.x(), c.y() - gap - arm, c.x(), c.y() - gap},
                               {c.x(), c.y() + gap, c.x(), c.y() + gap + arm}};
        painter.setPen(QPen(Qt::black, 4));
        painter.drawLines(arms, 4);
        painter.setPen(QPen(Qt::white, 2));
        painter.drawLines(arms, 4);
        const QPointF at = c + QPointF(gap + 3, -gap - 3);
        const QString number = QString::number(i + 1);
        painter.setPen(Qt::black);
        for (const QPointF d : {QPointF(-1, 0), QPointF(1, 0), QPointF(0, -1), QPointF(0, 1)})
            painter.drawText(at + d, number);
        painter.setPen(Qt::white);
        painter.drawText(at, number);
    }
}

// The selected find gets a ring around its circle, dark outside and light
// inside, so it shows on any map.
void PreviewView::paintHighlight(QPainter &painter) const
{
    const int row = selectedFind();
    if (row < 0)
        return;
    const QPointF c = toView(findPos(row));
    const qreal r = std::max(markRadius * scale() + 4, 8.0);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::black, 5));
    painter.drawEllipse(c, r, r);
    painter.setPen(QPen(Qt::yellow, 3));
    painter.drawEllipse(c, r, r);
}

void PreviewView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (fitted || !hasPicture()) {
        update();
        return;
    }
    // The picture point in the middle stays in the middle.
    const QSize old = event->oldSize().isValid() ? event->oldSize() : size();
    const QPointF middle = (QPointF(old.width() / 2.0, old.height() / 2.0) - origin) / zoom;
    if (zoom <= fitScale()) {
        fitted = true;
    } else {
        origin = QPointF(width() / 2.0, height() / 2.0) - middle * zoom;
        clampOrigin();
    }
    changed();
}

void PreviewView::wheelEvent(QWheelEvent *event)
{
    const int delta = event->angleDelta().y();
    if (delta == 0 || !hasPicture()) {
        event->ignore();
        return;
    }
    zoomAt(event->position(), std::pow(zoomStep, delta / 120.0));
    event->accept();
}

void PreviewView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    dragging = true;
    dragged = false;
    dragStart = event->position();
    dragOrigin = origin;
}

void PreviewView::mouseMoveEvent(QMouseEvent *event)
{
    if (!dragging || fitted)
        return;
    const QPointF moved = event->position() - dragStart;
    if (!dragged && std::hypot(moved.x(), moved.y()) < dragThreshold)
        return;
    dragged = true;
    setCursor(Qt::ClosedHandCursor);
    origin = dragOrigin + moved;
    clampOrigin();
    update();
    emit viewChanged();
}

void PreviewView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !dragging)
        return;
    dragging = false;
    if (dragged) {
        setViewCursor();
        return;
    }
    if (picking) {
        const QPointF p = toPicture(event->position());
        const QPoint pixel(int(std::floor(p.x())), int(std::floor(p.y())));
        if (shown.rect().contains(pixel))
            emit pointPicked(pixel);
        return;
    }
    const int index = findAt(event->position());
    if (index < 0)
        return;
    selection->setCurrentIndex(selection->model()->index(index, 0),
                               QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    emit findClicked(index);
}

void PreviewView::mouseDoubleClickEvent(QMouseEvent *event)
{
    // While picking, quick clicks on two items are two picks, not a fit.
    if (picking)
        mousePressEvent(event);
    else if (event->button() == Qt::LeftButton)
        fit();
}

void PreviewView::zoomBy(qreal factor)
{
    zoomAt(QPointF(width() / 2.0, height() / 2.0), factor);
}

void PreviewView::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        zoomBy(zoomStep);
        break;
    case Qt::Key_Minus:
        zoomBy(1 / zoomStep);
        break;
    case Qt::Key_0:
        fit();
        break;
    case Qt::Key_N:
    case Qt::Key_Right:
    case Qt::Key_Down:
        emit stepRequested(1);
        break;
    case Qt::Key_P:
    case Qt::Key_Left:
    case Qt::Key_Up:
        emit stepRequested(-1);
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}

bool PreviewView::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const int index = findAt(help->pos());
        if (index >= 0)
            QToolTip::showText(help->globalPos(), selection->model()->index(index, 0).data(Qt::ToolTipRole).toString(),
                               this);
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}
