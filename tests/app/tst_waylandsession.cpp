// SPDX-License-Identifier: GPL-3.0-or-later
// The window in a Wayland session (WAYLAND_DISPLAY set) that has no session
// bus: Take Screen asks the portal, never grabs the screens itself (here that
// grab would give a picture of the program's own windows), says why there is
// no picture and changes nothing. "Show on desktop" is off and says why, and
// the stored choice survives for an X11 session.
#include "windowwithscreen.h"

#include <QDir>
#include <QtTest>

using A = VekFinderTestAccess;

class TestWaylandSession : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")); }

    void takeScreenWithoutThePortal()
    {
        WindowWithScreen s(7, sessionOfKind(SessionKind::Wayland));
        QVERIFY(s.folder.isValid());

        QVERIFY(s.takeScreen() >= 300);

        QCOMPARE(s.messages.texts.size(), 1);
        QVERIFY2(s.messages.texts[0].contains("no session bus") && s.messages.texts[0].contains("X11 session"),
                 qPrintable(s.messages.texts[0]));
        s.verifyUnchanged();
        QCOMPARE(QDir().entryList(QDir::Files), QStringList{});
    }

    void showOnDesktopIsOff()
    {
        WorkingFolder folder;
        QVERIFY(folder.isValid());
        QVERIFY(writeConfig("[USER-SETTINGS]\noverlay=true\n"));
        {
            TestWindow window(sessionOfKind(SessionKind::Wayland));
            const QCheckBox *box = A::ui(window.w)->overlaycheckbox;
            QVERIFY(!box->isEnabled());
            QVERIFY(!box->isChecked());
            QVERIFY(box->toolTip().contains("Wayland"));
        }
        QSettings saved(QStringLiteral("config.cfg"), QSettings::IniFormat);
        QCOMPARE(saved.value("USER-SETTINGS/overlay").toBool(), true);
    }
};

QTEST_MAIN(TestWaylandSession)
#include "tst_waylandsession.moc"
