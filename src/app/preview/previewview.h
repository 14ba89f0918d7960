// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QPixmap>
#include <QPointF>
#include <QPointer>
#include <QWidget>

#include <vector>

class QAbstractItemModel;
class QItemSelectionModel;
class QLabel;
class QModelIndex;

// The preview of the screenshot: the whole picture fitted to the widget, or a
// zoomed part of it. Only the visible part is painted, from the one picture it
// holds; the fitted view is one small scaled copy, made again when the size
// changes. The mouse wheel zooms around the pointer, a left drag pans, a
// double click or the key 0 goes back to the fitted view, + and - zoom by keys.
// The finds are the rows of a list's model, read as the list reads them: the
// view rings the selection's current row and a click on a circle makes it
// current.
class PreviewView : public QWidget
{
    Q_OBJECT

public:
    explicit PreviewView(QWidget *parent = nullptr);

    // The most screen pixels per picture pixel.
    static constexpr qreal maxScale = 16.0;
    // One wheel notch or one key press zooms by this factor.
    static constexpr qreal zoomStep = 1.25;
    // Selecting a find shows it at least this large.
    static constexpr qreal findScale = 2.0;

    // The finds are selection's model's rows, each at its
    // FindListModel::PositionRole with its Qt::ToolTipRole text; the current
    // row is the picked find. The view does not own them.
    void setFinds(QItemSelectionModel *selection);

    // Shows a new picture, fitted. Only a picture with the finds circled on
    // it (showsFinds) rings the picked find and answers clicks on circles; on
    // any other, picking a find still brings its place into the middle.
    void setPicture(const QImage &picture, bool showsFinds = false);
    const QImage &picture() const { return shown; }
    bool hasPicture() const { return !shown.isNull(); }
    bool showsFinds() const { return marked; }

    bool isFit() const { return fitted; }
    // Screen pixels per picture pixel: the fitted view's own scale while fit.
    qreal scale() const;
    qreal fitScale() const;
    // Where picture point p is shown, and which picture point a widget point shows.
    QPointF toView(QPointF p) const;
    QPointF toPicture(QPointF v) const;
    // The picture point at the middle of the widget.
    QPointF centre() const;
    // "250 %" while zoomed, empty while fit.
    QString zoomText() const;

    // Zooms by factor keeping the picture point under viewPos where it is.
    void zoomAt(QPointF viewPos, qreal factor);
    // Zooms by factor around the middle of the widget, as the keys do.
    void zoomBy(qreal factor);
    void fit();
    // Shows picture point p in the middle of the widget at the given scale.
    void centreOn(QPointF p, qreal newScale);

    // The ringed find's row, or -1.
    int selectedFind() const;
    // The row of the find whose circle is under widget point v, or -1.
    int findAt(QPointF v) const;

    // While picking, a click (no drag) picks the picture pixel under it
    // instead of a find, and the picked points are drawn numbered over the
    // picture. Zoom and pan work as ever.
    void setPicking(bool on);
    bool isPicking() const { return picking; }
    void setPickedPoints(const std::vector<QPoint> &points);
    const std::vector<QPoint> &pickedPoints() const { return picked; }

signals:
    // The view's scale or place changed.
    void viewChanged();
    // N, P or an arrow key asked for the next (+1) or the previous (-1) find.
    void stepRequested(int delta);
    // A click (no drag) landed on a find's circle, which is now the current row.
    void findClicked(int index);
    // While picking, a click (no drag) landed on picture pixel p.
    void pointPicked(QPoint p);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool event(QEvent *event) override;

private:
    QRect fitRect() const;
    void clampOrigin();
    void changed();
    void paintHighlight(QPainter &painter) const;
    void paintPicked(QPainter &painter) const;
    void setViewCursor();
    void currentFindChanged(const QModelIndex &current);
    QPointF findPos(int row) const;

    QImage shown;
    bool marked = false;  // the picture is the run's, with the finds circled on it
    QPointer<QItemSelectionModel> selection;

    bool fitted = true;
    qreal zoom = 1.0;  // screen pixels per picture pixel while not fit
    QPointF origin;    // where the picture's top left corner is shown while not fit

    mutable QPixmap fitCache;  // the picture scaled to fitRect(), made at paint time

    bool dragging = false;
    bool dragged = false;
    QPointF dragStart;
    QPointF dragOrigin;

    QLabel *zoomLabel = nullptr;

    bool picking = false;
    std::vector<QPoint> picked;
};
