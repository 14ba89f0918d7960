// SPDX-License-Identifier: GPL-3.0-or-later
// Requests reach the window's own steps: a find asked for from outside gives
// the finds of the buttons on the same picture and the full window; one
// while the player teaches takes the screen as the button does, ending the
// teaching; on the Building-Site-Finder's tab without a background it is
// turned down before any capture, and the window says so as its button does.
#include "itemmap.h"
#include "messageboxes.h"
#include "texts.h"
#include "windowaccess.h"
#include "workingfolder.h"

#include <QFile>
#include <QtTest>

#include <optional>

using A = VekFinderTestAccess;

namespace {

// Hands out one picture per capture and counts the captures.
struct PictureWay : ScreenCapture {
    QImage picture;
    int *captures;
    PictureWay(QImage picture, int *captures) : picture(std::move(picture)), captures(captures) {}
    CaptureResult take(const CaptureTiming &) override
    {
        ++*captures;
        return {QPixmap::fromImage(picture), {}};
    }
};

QByteArray results()
{
    QFile f(QStringLiteral("results.dat"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(none)");
}

}  // namespace

class TestWindowRequests : public QObject
{
    Q_OBJECT

private:
    std::optional<WorkingFolder> folder;
    std::unique_ptr<VekFinder> w;
    int captures = 0;

private slots:
    void init()
    {
        QVERIFY(folder.emplace().isValid());
        captures = 0;
        const ItemMap map = makeItemMap(QSize(400, 300), 7, 0, 0, 12);
        w = newWindowOn(sessionOfKind(SessionKind::Offscreen),
                        [this, picture = map.image](CaptureWay, const Session &) {
                            return std::make_unique<PictureWay>(picture, &captures);
                        });
    }
    void cleanup()
    {
        w.reset();
        folder.reset();
    }

    void findAsTheButtonsDo()
    {
        QCOMPARE(w->request(Request::Find), QString());
        QTRY_COMPARE(captures, 1);
        QTRY_VERIFY(!A::compactMode(*w));
        const QByteArray asked = results();
        QVERIFY(asked.count('\n') >= 10);
        QVERIFY(QFile::remove(QStringLiteral("results.dat")));
        A::ui(*w)->takeButton->click();
        A::find(*w);
        QCOMPARE(results(), asked);
        QCOMPARE(A::discovered(*w), int(asked.count('\n')));
    }

    void takeScreenWhileTeaching()
    {
        A::ui(*w)->takeButton->click();
        A::ui(*w)->teachButton->click();
        QVERIFY(A::teacher(*w).isTeaching());
        QCOMPARE(w->request(Request::TakeScreen), QString());
        QTRY_COMPARE(captures, 2);
        QTRY_VERIFY(!A::teacher(*w).isTeaching());
        QVERIFY(!A::compactMode(*w));
        QVERIFY(!QFile::exists(QStringLiteral("results.dat")));  // a Take Screen finds nothing
    }

    void findWithoutBackground()
    {
        A::setMethod(*w, 1);
        MessageCatcher catcher;
        QCOMPARE(w->request(Request::Find), Texts::noBackgroundToFind());
        QTRY_COMPARE(catcher.texts, QStringList{Texts::noBackgroundToFind()});
        QCOMPARE(captures, 0);
        QVERIFY(!QFile::exists(QStringLiteral("results.dat")));
    }
};

QTEST_MAIN(TestWindowRequests)
#include "tst_windowrequests.moc"
