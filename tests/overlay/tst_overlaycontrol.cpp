// SPDX-License-Identifier: GPL-3.0-or-later
// "Show on desktop" from the box to the overlay: which calls the overlay gets
// as the player ticks the box, takes screenshots, finds and picks finds, and
// goes compact; and what a broken overlay leaves behind. The overlay is a
// stand-in that logs its calls.
#include "overlay/overlaycontrol.h"
#include "texts.h"

#include <QCheckBox>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

struct CallLog {
    QStringList calls;
    int made = 0;
    QStringList take() { return std::exchange(calls, {}); }
};

class StandInOverlay : public DesktopOverlay
{
public:
    explicit StandInOverlay(std::shared_ptr<CallLog> log) : log(std::move(log)) {}
    ~StandInOverlay() override { log->calls << "gone"; }

    void prepare() override { log->calls << "prepare"; }
    bool show(const std::vector<FindEntry> &finds, const QPixmap &, int highlighted) override
    {
        QStringList at;
        for (const FindEntry &f : finds)
            at << QStringLiteral("%1,%2").arg(f.pos.x()).arg(f.pos.y());
        log->calls << QStringLiteral("show %1 picked %2").arg(at.join(' ')).arg(highlighted);
        visible = !finds.empty();
        return visible;
    }
    void hide() override
    {
        log->calls << "hide";
        visible = false;
    }
    bool isVisible() const override { return visible; }
    void breakDown(const QString &why) { emit failed(why); }

private:
    std::shared_ptr<CallLog> log;
    bool visible = false;
};

const std::vector<FindEntry> twoFinds{{QPoint(10, 20), "Scarecrow", Qt::red, Qt::SolidLine},
                                      {QPoint(300, 40), "Lantern", Qt::blue, Qt::DashLine}};

}  // namespace

class TestOverlayControl : public QObject
{
    Q_OBJECT

    std::shared_ptr<CallLog> log;
    std::unique_ptr<QCheckBox> box;
    std::unique_ptr<OverlayControl> control;
    StandInOverlay *made = nullptr;  // the latest, while the control holds it

    void start(OverlayWay way, bool setting)
    {
        log = std::make_shared<CallLog>();
        box = std::make_unique<QCheckBox>();
        control = std::make_unique<OverlayControl>(box.get(), way, Texts::overlayNoWayTip(), [this](OverlayWay) {
            ++log->made;
            auto overlay = std::make_unique<StandInOverlay>(log);
            made = overlay.get();
            return overlay;
        });
        QObject::connect(box.get(), &QCheckBox::toggled, control.get(), &OverlayControl::toggled);
        control->setSetting(setting);
        control->applySetting();
    }
    // What the window does after Take Screen, and after a find.
    void takeScreen()
    {
        control->setCompact(false);
        control->prepare();
    }
    void find(int picked = -1) { control->show({twoFinds, QPixmap(), picked}); }

private slots:
    void cleanup()
    {
        control.reset();
        box.reset();
        made = nullptr;
    }

    // The stored choice ticks the box quietly: nothing is made before a
    // screenshot needs it.
    void settingTicksTheBox_data()
    {
        QTest::addColumn<bool>("setting");
        QTest::newRow("ticked") << true;
        QTest::newRow("unticked") << false;
    }
    void settingTicksTheBox()
    {
        QFETCH(bool, setting);
        start(OverlayWay::TopLevel, setting);
        QCOMPARE(box->isChecked(), setting);
        QVERIFY(box->isEnabled());
        QCOMPARE(log->made, 0);
        QCOMPARE(control->setting(), setting);
    }

    // Made at the first need while ticked, got ready after Take Screen,
    // shown after a find and again when another find is picked; hidden when
    // the window goes compact, and nothing shows while it is; let go of when
    // unticked.
    void followsTheBoxAndTheMode()
    {
        start(OverlayWay::TopLevel, true);
        find();  // compact still: the window has not shown a screenshot
        QCOMPARE(log->take(), QStringList());

        takeScreen();
        QCOMPARE(log->take(), QStringList{"prepare"});
        find(1);
        QCOMPARE(log->take(), QStringList{"show 10,20 300,40 picked 1"});
        control->pickedChanged({twoFinds, QPixmap(), 0});
        QCOMPARE(log->take(), QStringList{"show 10,20 300,40 picked 0"});

        control->setCompact(true);
        QCOMPARE(log->take(), QStringList{"hide"});
        find();
        control->pickedChanged({twoFinds, QPixmap(), 1});  // not shown: stays so
        QCOMPARE(log->take(), QStringList());

        takeScreen();
        find();
        box->setChecked(false);
        QCOMPARE(log->take(), (QStringList{"prepare", "show 10,20 300,40 picked -1", "hide", "gone"}));
        QVERIFY(!control->overlay());
        QVERIFY(!control->setting());
        find();
        takeScreen();
        QCOMPARE(log->take(), QStringList());
        QCOMPARE(log->made, 1);

        // Ticked again: a new one, ready for the next find.
        box->setChecked(true);
        QVERIFY(control->setting());
        QCOMPARE(log->take(), QStringList{"prepare"});
        QCOMPARE(log->made, 2);
    }

    // Unticked from the start: no overlay at all, whatever the window does.
    void untickedMakesNone()
    {
        start(OverlayWay::TopLevel, false);
        takeScreen();
        find(0);
        control->pickedChanged({twoFinds, QPixmap(), 1});
        control->setCompact(true);
        QCOMPARE(log->made, 0);
        QCOMPARE(log->take(), QStringList());
    }

    // A session with no way to show the finds: the box is off, disabled and
    // says why; the stored choice stays for a session that can show them.
    void noWayDisablesTheBox()
    {
        start(OverlayWay::None, true);
        QVERIFY(!box->isChecked());
        QVERIFY(!box->isEnabled());
        QCOMPARE(box->toolTip(), Texts::overlayNoWayTip());
        takeScreen();
        find();
        QCOMPARE(log->made, 0);
        QVERIFY(control->setting());
    }

    // What draws the marks comes and goes (GNOME's shell extension, turned
    // off or disabled while the screen is locked): away, the box is off and
    // says what to do, and the choice stays; back, the box is as chosen and
    // the last find's circles show again, unless a Take Screen came between.
    void comesAndGoes()
    {
        start(OverlayWay::GnomeShell, true);
        control->setAvailable(false);
        QVERIFY(!box->isChecked());
        QVERIFY(!box->isEnabled());
        QCOMPARE(box->toolTip(), Texts::overlayExtensionOffTip());
        takeScreen();
        find(1);
        QCOMPARE(log->made, 0);
        QVERIFY(control->setting());

        QSignalSpy toggles(box.get(), &QCheckBox::toggled);
        control->setAvailable(true);
        QVERIFY(box->isChecked());
        QVERIFY(box->isEnabled());
        QCOMPARE(box->toolTip(), QString());
        QCOMPARE(log->take(), QStringList{"show 10,20 300,40 picked 1"});

        // Gone while shown, another find picked meanwhile: back with it.
        control->setAvailable(false);
        QCOMPARE(log->take(), QStringList{"gone"});
        QVERIFY(!box->isChecked());
        control->pickedChanged({twoFinds, QPixmap(), 0});
        QCOMPARE(log->take(), QStringList());
        control->setAvailable(true);
        QCOMPARE(log->take(), QStringList{"show 10,20 300,40 picked 0"});
        QCOMPARE(toggles.size(), 0);

        // A Take Screen while it is away: nothing comes back.
        control->setAvailable(false);
        control->setCompact(true);
        control->setAvailable(true);
        QCOMPARE(log->take(), QStringList{"gone"});
        QVERIFY(control->setting());

        // Unticked by the player: it comes back unticked and shows nothing.
        takeScreen();
        find();
        box->setChecked(false);
        log->take();
        control->setAvailable(false);
        control->setAvailable(true);
        QVERIFY(!box->isChecked());
        QVERIFY(box->isEnabled());
        QCOMPARE(log->take(), QStringList());
    }

    // The overlay breaks, even twice over: the box is unticked and disabled
    // once, with the tooltip and one message; the overlay is let go of, none
    // is made again, and the stored choice stays.
    void failureEndsItOnce()
    {
        start(OverlayWay::LayerShell, true);
        QSignalSpy messages(control.get(), &OverlayControl::message);
        QSignalSpy toggles(box.get(), &QCheckBox::toggled);
        takeScreen();
        find();
        made->breakDown("the compositor went away");
        made->breakDown("again");
        QCOMPARE(messages.size(), 0);  // queued: the overlay says so from inside its own calls
        QTRY_COMPARE(messages.size(), 1);
        QCoreApplication::processEvents();
        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages.first().first().toString(), QStringLiteral("the compositor went away"));
        QVERIFY(!box->isChecked());
        QVERIFY(!box->isEnabled());
        QCOMPARE(box->toolTip(), Texts::overlayEndedTip());
        QCOMPARE(toggles.size(), 0);
        QVERIFY(!control->overlay());
        QVERIFY(control->setting());
        log->take();
        takeScreen();
        find();
        QCOMPARE(log->take(), QStringList());
        QCOMPARE(log->made, 1);
    }
};

QTEST_MAIN(TestOverlayControl)
#include "tst_overlaycontrol.moc"
