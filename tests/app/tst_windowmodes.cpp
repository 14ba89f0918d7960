// SPDX-License-Identifier: GPL-3.0-or-later
// The compact and full modes, the on-top choice and the window's geometry, on
// a real X server with a window manager.
#include "shownwindow.h"
#include "windowaccess.h"
#include "workingfolder.h"
#include "xwindow.h"

#include <QFile>
#include <QtTest>

#include <optional>

using A = VekFinderTestAccess;

class TestWindowModes : public QObject
{
    Q_OBJECT

private:
    std::optional<WorkingFolder> folder;

    // The window as main starts it, in w, shown and placed; empty, or why not.
    [[nodiscard]] static QString start(std::unique_ptr<VekFinder> &w, const QList<QByteArray> &arguments = {})
    {
        w = newWindow(arguments);
        return shownwindow::showAndPlace(*w);
    }

    // Waits until the window manager has placed the frame at pos.
    static bool settlesAt(const VekFinder &w, QPoint pos)
    {
        if (QTest::qWaitFor([&] { return w.pos() == pos && xwindow::framePos(w) == pos; }, 5000))
            return true;
        qWarning("window at %d,%d (X frame at %d,%d), expected %d,%d", w.pos().x(), w.pos().y(),
                 xwindow::framePos(w).x(), xwindow::framePos(w).y(), pos.x(), pos.y());
        return false;
    }

    // Title and close button only (Qt may add the system menu that goes with the close button).
    static bool hasNormalFrame(const VekFinder &w)
    {
        const Qt::WindowFlags f = w.windowFlags();
        return (f & VekFinder::normalFlags) == VekFinder::normalFlags && !f.testFlag(Qt::WindowStaysOnTopHint)
               && !f.testFlag(Qt::WindowMinimizeButtonHint) && !f.testFlag(Qt::WindowMaximizeButtonHint);
    }

    [[nodiscard]] static QString enterFullMode(VekFinder &w)
    {
        A::setCompactMode(w, false);
        return shownwindow::waitPlaced(w);
    }

private slots:
    void init() { QVERIFY(folder.emplace().isValid()); }
    void cleanup() { folder.reset(); }

    void startsCompactAtSavedPosition()
    {
        QVERIFY(writeConfig("[USER-SETTINGS]\npos_x=200\npos_y=150\nontop=true\n"));
        std::unique_ptr<VekFinder> w;
        VERIFY_SHOWN(start(w));
        QVERIFY(A::compactMode(*w));
        QTRY_VERIFY2(xwindow::isViewable(*w), qPrintable(xwindow::run("xwininfo", {"-id", xwindow::id(*w)})));
        QTRY_COMPARE(xwindow::clientSize(*w), QSize(100, 60));
        QCOMPARE(w->size(), QSize(100, 60));
        QVERIFY2(
            settlesAt(*w, QPoint(200, 150)),
            qPrintable(QStringLiteral("frame at %1,%2").arg(xwindow::framePos(*w).x()).arg(xwindow::framePos(*w).y())));
        // The stored choice ticks the box but the compact window is never on top.
        QVERIFY(A::ui(*w)->ontopcheckbox->isChecked());
        QVERIFY(A::onTopSetting(*w));
        QVERIFY(!A::onTopActive(*w));
        QVERIFY(hasNormalFrame(*w));
        QVERIFY(!xwindow::staysOnTop(*w));
        QCOMPARE(w->minimumSize(), QSize(100, 55));
    }

    // The window is shown only at the size and with the flags of the mode it
    // switches to: one mapped at another size and resized right after can be
    // left by the window manager's late reports at the old size in Qt's view,
    // with the controls laid out where X does not have them.
    void shownOnlyAsTheModeIs_data()
    {
        QTest::addColumn<bool>("onTop");
        QTest::newRow("normal frame") << false;
        QTest::newRow("on top") << true;
    }

    void shownOnlyAsTheModeIs()
    {
        QFETCH(bool, onTop);
        QVERIFY(writeConfig(QByteArray("[USER-SETTINGS]\nwidth=1040\nheight=480\nontop=") + (onTop ? "true" : "false")
                            + "\n"));
        struct ShowLog : QObject {
            QList<std::pair<QSize, bool>> shows;  // size and on-top flag at each show
            bool eventFilter(QObject *o, QEvent *e) override
            {
                if (e->type() == QEvent::Show && qobject_cast<VekFinder *>(o)) {
                    const auto *w = static_cast<QWidget *>(o);
                    shows.append({w->size(), w->windowFlags().testFlag(Qt::WindowStaysOnTopHint)});
                }
                return false;
            }
        } log;
        qApp->installEventFilter(&log);
        // The first show that is not as the mode is, or nothing.
        const auto wrongShow = [&](QSize size, bool above) {
            QString wrong;
            for (const auto &[shownSize, shownAbove] : std::as_const(log.shows))
                if (wrong.isEmpty() && (shownSize != size || shownAbove != above))
                    wrong = QStringLiteral("shown at %1x%2%3")
                                .arg(shownSize.width())
                                .arg(shownSize.height())
                                .arg(shownAbove ? " on top" : "");
            log.shows.clear();
            return wrong;
        };

        std::unique_ptr<VekFinder> w;
        VERIFY_SHOWN(start(w));
        QVERIFY(!log.shows.isEmpty());
        QCOMPARE(wrongShow(QSize(100, 60), false), QString());
        VERIFY_SHOWN(enterFullMode(*w));
        QCOMPARE(wrongShow(QSize(1040, 480), onTop), QString());
        A::setCompactMode(*w, true);  // as Take Screen does before the grab
        QCOMPARE(wrongShow(QSize(100, 60), false), QString());
        qApp->removeEventFilter(&log);
    }

    void onTopFlagsFollowTheModeAndTheChoice()
    {
        QVERIFY(writeConfig("[USER-SETTINGS]\npos_x=100\npos_y=120\nontop=true\n"));
        std::unique_ptr<VekFinder> w;
        VERIFY_SHOWN(start(w));
        VERIFY_SHOWN(enterFullMode(*w));
        QVERIFY(A::onTopActive(*w));
        // Stay-on-top alone: Qt fills in the platform's default frame hints around it.
        QVERIFY(w->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(!w->windowFlags().testFlag(Qt::CustomizeWindowHint));
        QTRY_VERIFY(xwindow::staysOnTop(*w));

        A::ui(*w)->ontopcheckbox->setChecked(false);  // the user unticks the box
        QVERIFY(!A::onTopActive(*w));
        QVERIFY(!A::onTopSetting(*w));
        QVERIFY(hasNormalFrame(*w));
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        QTRY_VERIFY(!xwindow::staysOnTop(*w));

        A::ui(*w)->ontopcheckbox->setChecked(true);
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        QTRY_VERIFY(xwindow::staysOnTop(*w));

        QTest::mouseClick(A::ui(*w)->resizeButton, Qt::LeftButton);  // "<<" takes on-top away
        QVERIFY(A::compactMode(*w));
        QVERIFY(!A::onTopActive(*w));
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        QTRY_VERIFY(!xwindow::staysOnTop(*w));
        QVERIFY(A::onTopSetting(*w));  // the choice itself is kept for the next full mode
    }

    // Setting flags that are already in force changes nothing but still shows the window.
    void applyOnTopWithoutChangeOnlyShows()
    {
        std::unique_ptr<VekFinder> w;
        VERIFY_SHOWN(start(w));
        const WId before = w->windowHandle()->winId();
        w->hide();
        A::applyOnTop(*w, 0);
        QVERIFY(w->isVisible());
        QCOMPARE(w->windowHandle()->winId(), before);
        QVERIFY(!A::onTopActive(*w));
        A::applyOnTop(*w, -1);
        QVERIFY(!A::onTopActive(*w));
    }

    void userMovesAreUndoneByModeAndOnTopChanges()
    {
        QVERIFY(writeConfig("[USER-SETTINGS]\npos_x=150\npos_y=130\n"));
        std::unique_ptr<VekFinder> w;
        VERIFY_SHOWN(start(w));
        VERIFY_SHOWN(enterFullMode(*w));
        QVERIFY(settlesAt(*w, QPoint(150, 130)));

        xwindow::moveFrameTo(*w, QPoint(500, 400));
        QTRY_VERIFY(w->pos() != QPoint(150, 130));
        QTest::mouseClick(A::ui(*w)->ontopcheckbox, Qt::LeftButton);
        QVERIFY(A::onTopActive(*w));
        QVERIFY(settlesAt(*w, QPoint(150, 130)));

        xwindow::moveFrameTo(*w, QPoint(520, 380));
        QTRY_VERIFY(w->pos() != QPoint(150, 130));
        QTest::mouseClick(A::ui(*w)->resizeButton, Qt::LeftButton);
        QVERIFY(settlesAt(*w, QPoint(150, 130)));
        QTRY_COMPARE(w->size(), QSize(100, 60));
        QCOMPARE(A::savedPos(*w), QPoint(150, 130));
    }

    // The capture switches to compact and straight back without handling any
    // event in between; the frame must still end up at savedPos every time.
    void placementSurvivesBackToBackModeSwitches_data()
    {
        QTest::addColumn<bool>("onTop");
        QTest::newRow("normal frame") << false;
        QTest::newRow("on top") << true;
    }

    void placementSurvivesBackToBackModeSwitches()
    {
        QFETCH(bool, onTop);
        QVERIFY(writeConfig(QByteArray("[USER-SETTINGS]\npos_x=80\npos_y=150\nontop=") + (onTop ? "true" : "false")
                            + "\n"));
        std::unique_ptr<VekFinder> w;
        VERIFY_SHOWN(start(w));
        for (int round = 0; round < 4; ++round) {
            A::setCompactMode(*w, true);
            QElapsedTimer busy;
            busy.start();
            while (busy.elapsed() < 300) {
            }
            A::setCompactMode(*w, false);
            QVERIFY(QTest::qWaitForWindowExposed(w.get()));
            QVERIFY2(settlesAt(*w, QPoint(80, 150)), qPrintable(QStringLiteral("round %1").arg(round)));
            QCOMPARE(xwindow::staysOnTop(*w), onTop);
        }
    }

    // A player who clicks Take Screen the moment the window appears.
    void takeScreenRightAfterStart()
    {
        QVERIFY(writeConfig("[USER-SETTINGS]\npos_x=300\npos_y=200\n"));
        // Exposed only: the window manager may not have placed it yet.
        auto w = newWindow();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        QTest::mouseClick(A::ui(*w)->takeButton, Qt::LeftButton);
        QVERIFY(!A::compactMode(*w));
        QVERIFY(settlesAt(*w, QPoint(300, 200)));
    }

    void resizesAreRecordedInTheFullModeOnly()
    {
        // Both sizes above the full window's minimum.
        QVERIFY(writeConfig("[USER-SETTINGS]\nwidth=1040\nheight=480\n"));
        std::unique_ptr<VekFinder> w;
        VERIFY_SHOWN(start(w));
        QVERIFY(settlesAt(*w, QPoint(20, 100)));  // managed and placed before the user drags its border
        xwindow::resizeTo(*w, QSize(300, 200));   // compact: nothing recorded
        QTRY_COMPARE(w->size(), QSize(300, 200));
        QCOMPARE(A::savedSize(*w), QSize(1040, 480));

        VERIFY_SHOWN(enterFullMode(*w));
        QTRY_COMPARE(w->size(), QSize(1040, 480));
        QCOMPARE(A::savedSize(*w), QSize(1040, 480));
        xwindow::resizeTo(*w, QSize(1120, 530));
        QTRY_COMPARE(A::savedSize(*w), QSize(1120, 530));
        QCOMPARE(xwindow::clientSize(*w), QSize(1120, 530));

        w.reset();
        QSettings s(QStringLiteral("config.cfg"), QSettings::IniFormat);
        QCOMPARE(s.value("USER-SETTINGS/width").toInt(), 1120);
        QCOMPARE(s.value("USER-SETTINGS/height").toInt(), 530);
    }

    // The full window is never narrower than its top row: a stored size below
    // its minimum opens at the minimum, and the size reached is recorded. The
    // compact window keeps its own size and minimum.
    void fullModeRespectsTheMinimum_data()
    {
        QTest::addColumn<QByteArray>("config");
        QTest::addColumn<bool>("keepsHeight");
        QTest::newRow("default 660 x 560") << QByteArray() << true;
        QTest::newRow("unreadable width, height 10") << QByteArray("width=abc\nheight=10\n") << false;
    }

    void fullModeRespectsTheMinimum()
    {
        QFETCH(QByteArray, config);
        QFETCH(bool, keepsHeight);
        QVERIFY(writeConfig("[USER-SETTINGS]\n" + config));
        std::unique_ptr<VekFinder> w;
        VERIFY_SHOWN(start(w));
        VERIFY_SHOWN(enterFullMode(*w));
        QVERIFY(w->minimumWidth() > 660);  // the top row needs more than the old default
        QTRY_COMPARE(w->width(), w->minimumWidth());
        QCOMPARE(w->height(), keepsHeight ? 560 : w->minimumHeight());
        QCOMPARE(A::savedSize(*w), w->size());
        QTRY_COMPARE(xwindow::clientSize(*w), w->size());

        QTest::mouseClick(A::ui(*w)->resizeButton, Qt::LeftButton);
        QCOMPARE(w->minimumSize(), QSize(100, 55));
        QTRY_COMPARE(xwindow::clientSize(*w), QSize(100, 60));
        QCOMPARE(w->size(), QSize(100, 60));
    }

    void visibleWidgetsPerMode_data()
    {
        QTest::addColumn<bool>("debug");
        QTest::addColumn<QStringList>("visible");
        QTest::addColumn<QStringList>("hidden");
        const QStringList both = {"takeButton",    "findButton",      "resizeButton", "fixlabel", "countlabel",
                                  "ontopcheckbox", "overlaycheckbox", "screenlabel",  "methodtab"};
        QTest::newRow("normal") << false << both + QStringList({"notelabel", "pixel_label"})
                                << QStringList({"debugloadButton", "debugsaveButton", "timelabel", "fixlabel2"});
        QTest::newRow("debug") << true
                               << both + QStringList({"debugloadButton", "debugsaveButton", "timelabel", "fixlabel2"})
                               << QStringList({"notelabel", "pixel_label"});
    }

    void visibleWidgetsPerMode()
    {
        QFETCH(bool, debug);
        QFETCH(QStringList, visible);
        QFETCH(QStringList, hidden);
        std::unique_ptr<VekFinder> w;
        VERIFY_SHOWN(start(w, debug ? QList<QByteArray>{"-d"} : QList<QByteArray>{}));
        const auto shown = [&](const QString &name) { return w->findChild<QWidget *>(name)->isVisibleTo(w.get()); };
        // Compact: only "Take Screen" (page widgets are out of sight with the tab widget).
        const auto all = visible + hidden;
        for (const QString &name : all) {
            QWidget *child = w->findChild<QWidget *>(name);
            const bool onPage = child->parentWidget() != A::ui(*w)->centralWidget;
            QCOMPARE(child->isVisibleTo(w.get()) && !onPage, name == QStringLiteral("takeButton"));
        }
        VERIFY_SHOWN(enterFullMode(*w));
        for (const QString &name : visible)
            QVERIFY2(shown(name), qPrintable(name));
        for (const QString &name : hidden)
            QVERIFY2(!shown(name), qPrintable(name));
        // Back and forth: the same picture again.
        QTest::mouseClick(A::ui(*w)->resizeButton, Qt::LeftButton);
        QVERIFY(!shown("findButton"));
        VERIFY_SHOWN(enterFullMode(*w));
        for (const QString &name : visible)
            QVERIFY2(shown(name), qPrintable(name));
        for (const QString &name : hidden)
            QVERIFY2(!shown(name), qPrintable(name));
    }
};

QTEST_MAIN(TestWindowModes)
#include "tst_windowmodes.moc"
