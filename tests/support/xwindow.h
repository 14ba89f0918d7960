#pragma once

// What the X server and the window manager say about a window, asked through
// the standard X utilities, so the tests see what the user sees.
#include <QPoint>
#include <QProcess>
#include <QRegularExpression>
#include <QSize>
#include <QString>
#include <QWidget>
#include <QWindow>

namespace xwindow {

inline QString run(const QString &program, const QStringList &arguments)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, arguments);
    if (!p.waitForFinished(10000))
        return {};
    return QString::fromLocal8Bit(p.readAllStandardOutput());
}

// The native window of the widget's QWindow: QWidget::winId() can lag behind
// after a change of window flags has recreated the native window.
inline QString id(const QWidget &w)
{
    return w.windowHandle() ? QString::number(w.windowHandle()->winId()) : QString();
}

// _NET_WM_STATE holds _NET_WM_STATE_ABOVE while the window stays on top.
inline bool staysOnTop(const QWidget &w)
{
    return run(QStringLiteral("xprop"), {"-id", id(w), "_NET_WM_STATE"}).contains("_NET_WM_STATE_ABOVE");
}

inline bool isViewable(const QWidget &w)
{
    return run(QStringLiteral("xwininfo"), {"-id", id(w)}).contains("Map State: IsViewable");
}

inline int field(const QString &text, const QString &label)
{
    const auto m = QRegularExpression(QRegularExpression::escape(label) + QStringLiteral(":\\s*(-?\\d+)")).match(text);
    return m.hasMatch() ? m.captured(1).toInt() : -99999;
}

// Inner size of the client window.
inline QSize clientSize(const QWidget &w)
{
    const QString info = run(QStringLiteral("xwininfo"), {"-id", id(w)});
    return QSize(field(info, "Width"), field(info, "Height"));
}

// Top-left corner of the frame the window manager put around the window.
inline QPoint framePos(const QWidget &w)
{
    const QString info = run(QStringLiteral("xwininfo"), {"-id", id(w)});
    const QString extents = run(QStringLiteral("xprop"), {"-id", id(w), "_NET_FRAME_EXTENTS"});
    const auto m = QRegularExpression(QStringLiteral("= (\\d+), (\\d+), (\\d+), (\\d+)")).match(extents);
    const int left = m.hasMatch() ? m.captured(1).toInt() : 0;
    const int top = m.hasMatch() ? m.captured(3).toInt() : 0;
    return QPoint(field(info, "Absolute upper-left X") - left, field(info, "Absolute upper-left Y") - top);
}

// Moves or resizes the window from outside, as a user dragging it would.
inline void moveFrameTo(const QWidget &w, QPoint p)
{
    run(QStringLiteral("xdotool"), {"windowmove", id(w), QString::number(p.x()), QString::number(p.y())});
}

inline void resizeTo(const QWidget &w, QSize s)
{
    run(QStringLiteral("xdotool"), {"windowsize", id(w), QString::number(s.width()), QString::number(s.height())});
}

}  // namespace xwindow
