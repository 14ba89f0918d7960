// SPDX-License-Identifier: GPL-3.0-or-later
// Which way of showing the finds on the desktop the window takes on a
// Wayland session, and what becomes of it when the compositor misbehaves. A
// stand-in compositor on a socket of the test's own speaks just enough of the
// Wayland wire protocol: it lists its globals, and on the overlay's own
// connection it hangs up or answers with a protocol error.
#include "messageboxes.h"
#include "texts.h"
#include "windowaccess.h"
#include "workingfolder.h"

#include <QScopeGuard>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <cstring>
#include <optional>
#include <string>
#include <thread>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using A = VekFinderTestAccess;

namespace {

// A compositor on its own thread (the window's Wayland calls block the GUI
// thread while they wait for the answer).
class StandInCompositor
{
public:
    enum class Later { Serve, HangUp, ProtocolError };

    // globals: the interfaces it offers. later: what the second and every
    // further connection gets (the first is the window's question at start).
    StandInCompositor(const QString &socketPath, QStringList globals, Later later)
        : globals(std::move(globals)), later(later)
    {
        listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, qPrintable(socketPath), sizeof(address.sun_path) - 1);
        if (bind(listener, reinterpret_cast<sockaddr *>(&address), sizeof(address)) != 0 || ::listen(listener, 4) != 0)
            return;
        listening = true;
        thread = std::thread([this] { run(); });
    }
    ~StandInCompositor()
    {
        stop = true;
        if (thread.joinable())
            thread.join();
        close(listener);
    }
    bool isListening() const { return listening; }
    int connections() const { return accepted; }

private:
    void run()
    {
        while (!stop) {
            pollfd p{listener, POLLIN, 0};
            if (poll(&p, 1, 20) <= 0)
                continue;
            const int client = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0)
                continue;
            const bool first = accepted++ == 0;
            if (first || later != Later::HangUp)
                serve(client, first ? Later::Serve : later);
            close(client);
        }
    }

    static void put(QByteArray &out, quint32 word) { out.append(reinterpret_cast<const char *>(&word), 4); }
    static void putString(QByteArray &out, const QByteArray &s)
    {
        put(out, quint32(s.size() + 1));
        out.append(s);
        out.append(char(0));
        while (out.size() % 4)
            out.append(char(0));
    }
    static void send(int fd, quint32 object, quint16 opcode, const QByteArray &arguments)
    {
        QByteArray message;
        put(message, object);
        put(message, quint32(8 + arguments.size()) << 16 | opcode);
        message += arguments;
        ::send(fd, message.constData(), size_t(message.size()), MSG_NOSIGNAL);
    }

    // Answers wl_display's get_registry with the globals and sync with done,
    // until the client leaves; or, for ProtocolError, answers the first
    // request with an error on wl_display.
    void serve(int fd, Later how)
    {
        // A std::string, not a QByteArray: GCC's bounds check takes the
        // latter's shared empty array for its storage and warns.
        std::string in;
        while (!stop) {
            pollfd p{fd, POLLIN, 0};
            if (poll(&p, 1, 20) <= 0)
                continue;
            char buffer[4096];
            const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0)
                return;
            in.append(buffer, size_t(n));
            while (in.size() >= 8) {
                quint32 object, sizeAndOpcode, newId = 0;
                std::memcpy(&object, in.data(), 4);
                std::memcpy(&sizeAndOpcode, in.data() + 4, 4);
                const int size = int(sizeAndOpcode >> 16);
                if (in.size() < size_t(size))
                    break;
                if (size >= 12)
                    std::memcpy(&newId, in.data() + 8, 4);
                const int opcode = int(sizeAndOpcode & 0xFFFF);
                in.erase(0, size_t(size));
                if (how == Later::ProtocolError) {
                    QByteArray error;
                    put(error, 1);  // on wl_display itself
                    put(error, 0);  // invalid_object
                    putString(error, "the stand-in refuses");
                    send(fd, 1, 0, error);
                    return;
                }
                if (object != 1)
                    continue;
                if (opcode == 1) {  // get_registry
                    for (int i = 0; i < globals.size(); ++i) {
                        QByteArray global;
                        put(global, quint32(i + 1));
                        putString(global, globals[i].toLatin1());
                        put(global, 4);
                        send(fd, newId, 0, global);
                    }
                } else if (opcode == 0) {  // sync: done, then the id is free again
                    QByteArray serial;
                    put(serial, 1);
                    send(fd, newId, 0, serial);
                    QByteArray id;
                    put(id, newId);
                    send(fd, 1, 1, id);
                }
            }
        }
    }

    QStringList globals;
    Later later;
    int listener = -1;
    bool listening = false;
    std::atomic<bool> stop{false};
    std::atomic<int> accepted{0};
    std::thread thread;
};

const QStringList withLayerShell{"wl_compositor", "wl_shm", "zxdg_output_manager_v1", "zwlr_layer_shell_v1"};
const QStringList withoutLayerShell{"wl_compositor", "wl_shm", "zxdg_output_manager_v1", "xdg_wm_base"};

}  // namespace

class TestOverlayWay : public QObject
{
    Q_OBJECT

    std::optional<WorkingFolder> folder;
    QTemporaryDir runtime;

    // A window started with "Show on desktop" ticked in config.cfg, and a
    // find on a screen image.
    static std::unique_ptr<VekFinder> findWithTheBoxTicked()
    {
        auto w = newWindowOn(sessionOfKind(SessionKind::Wayland));
        A::setCompactMode(*w, false);
        A::screenPixmap(*w) = QPixmap(640, 480);
        A::screenPixmap(*w).fill(Qt::darkGreen);
        A::ui(*w)->findButton->click();
        return w;
    }

private slots:
    void initTestCase() { QVERIFY(runtime.isValid()); }
    void init()
    {
        QVERIFY(folder.emplace().isValid());
        QVERIFY(writeConfig("[USER-SETTINGS]\noverlay=true\n"));
    }
    void cleanup()
    {
        qunsetenv("WAYLAND_DISPLAY");
        folder.reset();
    }

    // A Wayland compositor without a layer shell, or none that answers: the
    // box is off and says why; the stored choice stays. On GNOME the circles
    // need VekFinder's shell extension: without it the box says how to turn
    // it on.
    void offWithoutLayerShell_data()
    {
        QTest::addColumn<bool>("compositorAnswers");
        QTest::addColumn<QString>("desktop");
        QTest::addColumn<QString>("tip");
        const QString unavailable = Texts::overlayUnavailableTip();
        QTest::newRow("no layer shell") << true << "weston" << unavailable;
        QTest::newRow("no compositor on the socket") << false << "" << unavailable;
        QTest::newRow("GNOME without the extension") << true << "ubuntu:GNOME" << Texts::overlayExtensionOffTip();
    }
    void offWithoutLayerShell()
    {
        QFETCH(bool, compositorAnswers);
        QFETCH(QString, desktop);
        QFETCH(QString, tip);
        qputenv("XDG_CURRENT_DESKTOP", desktop.toLocal8Bit());
        const auto restore = qScopeGuard([] { qunsetenv("XDG_CURRENT_DESKTOP"); });
        const QString socket =
            runtime.filePath(QStringLiteral("wayland-%1").arg(QTest::currentDataTag()).replace(' ', '-'));
        std::optional<StandInCompositor> compositor;
        if (compositorAnswers) {
            compositor.emplace(socket, withoutLayerShell, StandInCompositor::Later::Serve);
            QVERIFY(compositor->isListening());
        }
        qputenv("WAYLAND_DISPLAY", socket.toLocal8Bit());
        {
            MessageCatcher messages;
            auto w = findWithTheBoxTicked();
            QCheckBox *box = A::ui(*w)->overlaycheckbox;
            QVERIFY(!box->isEnabled());
            QVERIFY(!box->isChecked());
            QCOMPARE(box->toolTip(), tip);
            QVERIFY(!A::overlay(*w));
            QVERIFY(A::overlaySetting(*w));
            QCoreApplication::processEvents();  // delivers the overlay's queued reports: none may come
            QCOMPARE(messages.take(), QStringList());
            if (compositorAnswers)
                QCOMPARE(compositor->connections(), 1);  // the question at start, nothing more
        }
        QCOMPARE(QSettings("config.cfg", QSettings::IniFormat).value("USER-SETTINGS/overlay").toString(),
                 QStringLiteral("true"));
    }

    // The compositor offers a layer shell at start, then hangs up on the
    // overlay's connection or answers it with a protocol error: a message
    // says so once, the box turns off, and the program goes on.
    void brokenConnectionEndsTheOverlayOnly_data()
    {
        QTest::addColumn<int>("later");
        QTest::addColumn<QString>("reason");
        QTest::newRow("compositor gone") << int(StandInCompositor::Later::HangUp) << QString();
        QTest::newRow("protocol error") << int(StandInCompositor::Later::ProtocolError)
                                        << QStringLiteral("protocol error 0 on wl_display");
    }
    void brokenConnectionEndsTheOverlayOnly()
    {
        QFETCH(int, later);
        QFETCH(QString, reason);
        const QString socket = runtime.filePath(QStringLiteral("wayland-broken-%1").arg(later));
        StandInCompositor compositor(socket, withLayerShell, StandInCompositor::Later(later));
        QVERIFY(compositor.isListening());
        qputenv("WAYLAND_DISPLAY", socket.toLocal8Bit());

        MessageCatcher messages;
        auto w = findWithTheBoxTicked();
        QTRY_COMPARE(messages.texts.size(), 1);
        const QString text = messages.take().first();
        const QString expectedStart = Texts::overlayEnded(QStringLiteral("@@")).section("@@", 0, 0);
        QVERIFY2(text.startsWith(expectedStart), qPrintable(text));
        if (!reason.isEmpty())
            QVERIFY2(text.contains(reason), qPrintable(text));
        QCheckBox *box = A::ui(*w)->overlaycheckbox;
        QVERIFY(!box->isEnabled());
        QVERIFY(!box->isChecked());
        QCOMPARE(box->toolTip(), Texts::overlayEndedTip());
        QVERIFY(!A::overlay(*w));
        QVERIFY(A::overlaySetting(*w));

        // Still at work: the next find runs, and says nothing more.
        A::ui(*w)->findButton->click();
        QCoreApplication::processEvents();  // delivers the overlay's queued reports: none may come
        QCOMPARE(messages.take(), QStringList());
        QVERIFY(w->isVisible());
    }
};

QTEST_MAIN(TestOverlayWay)
#include "tst_overlayway.moc"
