// SPDX-License-Identifier: GPL-3.0-or-later
// The one reading of the session and the ways each part takes from it: X11's
// ways on X11 only, the desktop's own on each Wayland desktop, and the null
// ways (no picture and why, the box off with its tip, no key) on a platform
// nobody wrote a way for.
#include "capture/capturetexts.h"
#include "capture/captureway.h"
#include "messageboxes.h"
#include "overlay/desktopoverlay.h"
#include "shortcut/globalkey.h"
#include "texts.h"
#include "windowaccess.h"
#include "workingfolder.h"

#include <QtTest>

using A = VekFinderTestAccess;

// Qt Test keeps every table cell as a meta type, and all five enums are columns in the tables
// below, so they are declared here, ahead of the first addColumn that names them.
Q_DECLARE_METATYPE(SessionKind)
Q_DECLARE_METATYPE(SessionDesktop)
Q_DECLARE_METATYPE(CaptureWay)
Q_DECLARE_METATYPE(OverlayWay)
Q_DECLARE_METATYPE(GlobalKeyWay)

class TestSessionWays : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this table first and then kindOfThePlatform once for each row. Only for "xcb"
    // do the rows show the Wayland display changing the kind: without one it is X11, with one it
    // is Wayland through XWayland. "offscreen" stays Offscreen either way.
    void kindOfThePlatform_data()
    {
        // The values streamed into a row must follow the columns in order and type, and QFETCH
        // finds them by these names.
        QTest::addColumn<QString>("platform");
        QTest::addColumn<bool>("waylandDisplay");
        QTest::addColumn<SessionKind>("kind");
        QTest::addColumn<bool>("xwayland");
        QTest::newRow("X11") << "xcb" << false << SessionKind::X11 << false;
        QTest::newRow("XWayland") << "xcb" << true << SessionKind::Wayland << true;
        QTest::newRow("Wayland") << "wayland" << true << SessionKind::Wayland << false;
        QTest::newRow("Wayland with EGL") << "wayland-egl" << true << SessionKind::Wayland << false;
        QTest::newRow("Windows") << "windows" << false << SessionKind::Windows << false;
        QTest::newRow("offscreen") << "offscreen" << false << SessionKind::Offscreen << false;
        QTest::newRow("offscreen in a Wayland session") << "offscreen" << true << SessionKind::Offscreen << false;
        QTest::newRow("minimal") << "minimal" << false << SessionKind::Offscreen << false;
        QTest::newRow("macOS") << "cocoa" << false << SessionKind::Other << false;
        QTest::newRow("framebuffer in a Wayland session") << "linuxfb" << true << SessionKind::Other << false;
    }
    void kindOfThePlatform()
    {
        QFETCH(QString, platform);
        QFETCH(bool, waylandDisplay);
        QFETCH(SessionKind, kind);
        QFETCH(bool, xwayland);
        QCOMPARE(sessionKindOf(platform, waylandDisplay), kind);
        QCOMPARE(throughXWayland(platform, kind), xwayland);
        // The flag has to come out of probeSession as it went in, so that a reader of the Session
        // gets the same answer as from throughXWayland.
        QCOMPARE(probeSession(kind, {}, throughXWayland(platform, kind)).xwayland, xwayland);
    }

    void desktopOfTheSession_data()
    {
        QTest::addColumn<QString>("currentDesktop");
        QTest::addColumn<bool>("swaySocket");
        QTest::addColumn<SessionDesktop>("desktop");
        QTest::newRow("GNOME") << "GNOME" << false << SessionDesktop::Gnome;
        // The name is a list parted by colons, and one matching entry is enough.
        QTest::newRow("Ubuntu's GNOME") << "ubuntu:GNOME" << false << SessionDesktop::Gnome;
        QTest::newRow("KDE") << "KDE" << false << SessionDesktop::Kde;
        QTest::newRow("sway by name") << "sway" << false << SessionDesktop::Sway;
        // An empty name with the socket present is still Sway; the next row, without the socket,
        // falls to Other.
        QTest::newRow("sway by its socket") << "" << true << SessionDesktop::Sway;
        QTest::newRow("no name") << "" << false << SessionDesktop::Other;
        // Entries are compared whole: a search for "GNOME" anywhere in the text would wrongly take
        // this one for Gnome.
        QTest::newRow("a name within another") << "GNOME-Flashback-Like" << false << SessionDesktop::Other;
        QTest::newRow("XFCE") << "XFCE" << false << SessionDesktop::Other;
    }
    void desktopOfTheSession()
    {
        QFETCH(QString, currentDesktop);
        QFETCH(bool, swaySocket);
        QFETCH(SessionDesktop, desktop);
        QCOMPARE(sessionDesktopOf(currentDesktop, swaySocket), desktop);
    }

    void waysOfTheSession_data()
    {
        QTest::addColumn<SessionKind>("kind");
        QTest::addColumn<SessionDesktop>("desktop");
        QTest::addColumn<bool>("layerShell");
        QTest::addColumn<CaptureWay>("capture");
        QTest::addColumn<OverlayWay>("overlay");
        QTest::addColumn<GlobalKeyWay>("key");
        using K = SessionKind;
        using D = SessionDesktop;
        using C = CaptureWay;
        using O = OverlayWay;
        using G = GlobalKeyWay;
        // A way left out of the build is never chosen.
        const C direct = builtWithX11 ? C::Direct : C::None;
        // The expected values follow the build's own switches, so the same table holds for a build
        // with or without X11, D-Bus or Wayland.
        const O x11Overlay = builtWithX11 ? O::TopLevel : O::None;
        const G x11Key = builtWithX11 ? G::X11 : G::None;
        const C portal = builtWithDBus ? C::Portal : C::None;
        const O layerShell = builtWithWayland ? O::LayerShell : O::None;
        const O gnomeShell = builtWithDBus ? O::GnomeShell : O::None;
        // Unlike the other ways, the portal key has a fallback: without D-Bus, KDE on Wayland is
        // expected to get OtherCommand, not None.
        const G portalKey = builtWithDBus ? G::Portal : G::OtherCommand;
        QTest::newRow("X11") << K::X11 << D::Other << false << direct << x11Overlay << x11Key;
        // On X11 the desktop makes no difference: this row and the next expect the same three ways
        // as the one above.
        QTest::newRow("GNOME on X11") << K::X11 << D::Gnome << false << direct << x11Overlay << x11Key;
        QTest::newRow("KDE on X11") << K::X11 << D::Kde << false << direct << x11Overlay << x11Key;
        QTest::newRow("GNOME on Wayland") << K::Wayland << D::Gnome << false << portal << gnomeShell << G::GnomeCommand;
        QTest::newRow("KDE on Wayland") << K::Wayland << D::Kde << true << portal << layerShell << portalKey;
        QTest::newRow("sway") << K::Wayland << D::Sway << true << portal << layerShell << G::SwayCommand;
        QTest::newRow("another Wayland desktop with a layer shell")
            << K::Wayland << D::Other << true << portal << layerShell << G::OtherCommand;
        // Differs from the row above only in the layer shell flag, and only the overlay changes
        // with it; capture and key stay the same.
        QTest::newRow("another Wayland desktop without one")
            << K::Wayland << D::Other << false << portal << O::None << G::OtherCommand;
        // Capture and overlay depend on the kind alone here, while the key also needs a Windows
        // build. Elsewhere this row still runs and expects no key.
        QTest::newRow("Windows") << K::Windows << D::Other << false << C::Direct << O::TopLevel
                                 << (builtForWindows ? G::Windows : G::None);
        // This row and the next carry a desktop, and the next a layer shell too, that would pick
        // ways on Wayland. The kind is decisive, so all three stay None.
        QTest::newRow("offscreen") << K::Offscreen << D::Gnome << false << C::None << O::None << G::None;
        QTest::newRow("another platform") << K::Other << D::Kde << true << C::None << O::None << G::None;
    }
    void waysOfTheSession()
    {
        QFETCH(SessionKind, kind);
        QFETCH(SessionDesktop, desktop);
        QFETCH(bool, layerShell);
        QFETCH(CaptureWay, capture);
        QFETCH(OverlayWay, overlay);
        QFETCH(GlobalKeyWay, key);
        const Session session{kind, desktop, layerShell};
        QCOMPARE(captureWayOf(session), capture);
        QCOMPARE(overlayWayOf(session), overlay);
        QCOMPARE(globalKeyWayOf(session), key);
    }

    // The box's tip where there is no way: Wayland's own reason on Wayland
    // (log into X11), and no word of Wayland or X11 anywhere else.
    void noOverlayTip_data()
    {
        QTest::addColumn<SessionKind>("kind");
        QTest::addColumn<QString>("tip");
        QTest::newRow("Wayland") << SessionKind::Wayland << Texts::overlayUnavailableTip();
        QTest::newRow("X11 without its part") << SessionKind::X11 << Texts::overlayNoWayTip();
        QTest::newRow("Windows") << SessionKind::Windows << Texts::overlayNoWayTip();
        QTest::newRow("offscreen") << SessionKind::Offscreen << Texts::overlayNoWayTip();
        QTest::newRow("another platform") << SessionKind::Other << Texts::overlayNoWayTip();
    }
    void noOverlayTip()
    {
        QFETCH(SessionKind, kind);
        QFETCH(QString, tip);
        QCOMPARE(overlayNoWayTipOf(Session{kind, SessionDesktop::Other, false}), tip);
        // The expected tip comes from Texts, as the real one may, so the comparison alone would
        // still pass if the wording changed. This looks at the words themselves.
        if (kind != SessionKind::Wayland)
            QVERIFY(!tip.contains(QLatin1String("Wayland")) && !tip.contains(QLatin1String("X11")));
    }

    // The null capture way answers at once with why there is no picture.
    void noCaptureSaysWhy()
    {
        // Even None yields an object, so a caller can call take without a null check and gets the
        // reason in the result.
        const auto way = makeScreenCapture(CaptureWay::None, Session{});
        QVERIFY(way);
        QElapsedTimer since;
        since.start();
        CaptureTiming timing;
        // The timing holds only a pointer, so the timer must be running and must outlive the call
        // to take.
        timing.since = &since;
        const CaptureResult shot = way->take(timing);
        QVERIFY(shot.picture.isNull());
        QCOMPARE(shot.failure, CaptureTexts::noImageFromWindowSystem());
    }

    // The window on this platform, as it probes it itself: the null ways.
    // Take Screen says why there is no picture, "Show on desktop" is off and
    // says why, no key is held, and the stored choices stay.
    void windowOnThisPlatform()
    {
        // A precondition: started on another platform, the test stops here, before expectations
        // that hold only for the null ways.
        QCOMPARE(sessionKindOf(QGuiApplication::platformName(), false), SessionKind::Offscreen);
        WorkingFolder folder;
        QVERIFY(folder.isValid());
        // Written before the window is made, because the settings are read at its start. With
        // overlay=true stored, an unchecked box below shows that the platform overrules the
        // choice.
        QVERIFY(writeConfig("[USER-SETTINGS]\noverlay=true\n"));
        MessageCatcher messages;
        {
            // The inner block ends the window's life before the file is read again: config.cfg is
            // written in its destructor.
            TestWindow window;
            VekFinder &w = window.w;
            const QCheckBox *box = A::ui(w)->overlaycheckbox;
            QVERIFY(!box->isEnabled());
            QVERIFY(!box->isChecked());
            QCOMPARE(box->toolTip(), Texts::overlayNoWayTip());
            QCOMPARE(A::shortcut(w).way(), GlobalKeyWay::None);
            // Lets anything queued during the start run first, so a late message would be caught
            // by the next check.
            QCoreApplication::processEvents();
            QCOMPARE(messages.take(), QStringList());

            // Starts from the full window, so the check after the click shows that a failed
            // capture does not leave it compact.
            A::setCompactMode(w, false);
            A::ui(w)->takeButton->click();
            QCOMPARE(messages.take(), QStringList{CaptureTexts::noImageFromWindowSystem()});
            QVERIFY(!A::compactMode(w));
        }
        // The box stood unchecked, yet the stored value is still true: what the box shows on a
        // platform without a way must not be saved over the player's choice.
        QCOMPARE(QSettings("config.cfg", QSettings::IniFormat).value("USER-SETTINGS/overlay").toBool(), true);
    }
};

// Supplies main with the application object the widgets need and runs the private slots. The moc
// output is included below it because the Q_OBJECT class is defined in this source file, not in a
// header.
QTEST_MAIN(TestSessionWays)
#include "tst_sessionways.moc"
