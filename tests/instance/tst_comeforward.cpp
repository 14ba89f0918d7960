// SPDX-License-Identifier: GPL-3.0-or-later
// Coming forward takes its way from the session, not from Qt's platform
// name: X11 windows (on X11 and through XWayland) are asked of the window
// manager, a native Wayland client hands Qt the launcher's activation token
// (whatever Qt calls its Wayland platform), and nothing else gets one.
#include "instance/comeforward.h"

#include <QWidget>
#include <QtTest>

Q_DECLARE_METATYPE(SessionKind)
Q_DECLARE_METATYPE(ForwardWay)

class TestComeForward : public QObject
{
    Q_OBJECT

private slots:
    void wayOfTheSession_data()
    {
        QTest::addColumn<SessionKind>("kind");
        QTest::addColumn<bool>("xwayland");
        QTest::addColumn<ForwardWay>("way");
        const ForwardWay x11 = builtWithX11 ? ForwardWay::X11 : ForwardWay::Plain;
        QTest::newRow("X11") << SessionKind::X11 << false << x11;
        QTest::newRow("Wayland through XWayland") << SessionKind::Wayland << true << x11;
        QTest::newRow("native Wayland") << SessionKind::Wayland << false << ForwardWay::Wayland;
        QTest::newRow("Windows") << SessionKind::Windows << false << ForwardWay::Plain;
        QTest::newRow("offscreen") << SessionKind::Offscreen << false << ForwardWay::Plain;
        QTest::newRow("another platform") << SessionKind::Other << false << ForwardWay::Plain;
    }
    void wayOfTheSession()
    {
        QFETCH(SessionKind, kind);
        QFETCH(bool, xwayland);
        QFETCH(ForwardWay, way);
        Session session;
        session.kind = kind;
        session.xwayland = xwayland;
        QCOMPARE(forwardWayOf(session), way);
    }

    // The session read as the window reads it: Qt's Wayland platform by any
    // of its names is a native client, its X11 platform there is XWayland.
    void wayOfTheProbedSession_data()
    {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<bool>("waylandDisplay");
        QTest::addColumn<ForwardWay>("way");
        const ForwardWay x11 = builtWithX11 ? ForwardWay::X11 : ForwardWay::Plain;
        QTest::newRow("X11") << "xcb" << false << x11;
        QTest::newRow("XWayland") << "xcb" << true << x11;
        QTest::newRow("Wayland") << "wayland" << true << ForwardWay::Wayland;
        QTest::newRow("Wayland with EGL") << "wayland-egl" << true << ForwardWay::Wayland;
        QTest::newRow("offscreen in a Wayland session") << "offscreen" << true << ForwardWay::Plain;
    }
    void wayOfTheProbedSession()
    {
        QFETCH(QString, platform);
        QFETCH(bool, waylandDisplay);
        QFETCH(ForwardWay, way);
        const SessionKind kind = sessionKindOf(platform, waylandDisplay);
        QCOMPARE(forwardWayOf(probeSession(kind, {}, throughXWayland(platform, kind))), way);
    }

    // The launcher's token goes to Qt for a native Wayland client only; the
    // window comes up and has the keyboard on every way.
    void tokenOnlyForWayland_data()
    {
        QTest::addColumn<ForwardWay>("way");
        QTest::addColumn<QVariantMap>("platformData");
        QTest::addColumn<QByteArray>("handed");
        const QVariantMap token{{QStringLiteral("activation-token"), QStringLiteral("launcher-token-1")}};
        QTest::newRow("Wayland, with a token") << ForwardWay::Wayland << token << QByteArray("launcher-token-1");
        QTest::newRow("Wayland, without one") << ForwardWay::Wayland << QVariantMap() << QByteArray();
        QTest::newRow("X11 windows") << ForwardWay::X11 << token << QByteArray();
        QTest::newRow("Qt alone") << ForwardWay::Plain << token << QByteArray();
    }
    void tokenOnlyForWayland()
    {
        QFETCH(ForwardWay, way);
        QFETCH(QVariantMap, platformData);
        QFETCH(QByteArray, handed);
        qunsetenv("XDG_ACTIVATION_TOKEN");
        QWidget window;
        window.resize(200, 100);
        window.showMinimized();
        comeForward(&window, way, platformData);
        QCOMPARE(qgetenv("XDG_ACTIVATION_TOKEN"), handed);
        qunsetenv("XDG_ACTIVATION_TOKEN");
        QVERIFY(window.isVisible());
        QVERIFY(!window.isMinimized());
        QTRY_COMPARE(QApplication::activeWindow(), &window);
    }
};

QTEST_MAIN(TestComeForward)
#include "tst_comeforward.moc"
