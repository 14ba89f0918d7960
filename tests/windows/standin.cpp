// SPDX-License-Identifier: GPL-3.0-or-later
// standin.exe PICTURE: a Windows game for the desktop tests under wine
// (tests/windows/game.sh), as a player's browser shows the map: PICTURE 1:1
// in a frameless window over the screen but its last row, titled "VEK
// stand-in" (wine makes a window of the whole screen a full-screen one, which
// openbox stacks above every window kept on top; Windows does not). It
// prints "shown" once it is on the screen and "press X Y" for each mouse
// button pressed on it, at the press's place on the screen.
#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

#include <cstdio>

namespace {

class Game : public QWidget
{
public:
    explicit Game(const QImage &picture) : picture(picture) { setWindowTitle(QStringLiteral("VEK stand-in")); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter(this).drawImage(0, 0, picture);
        if (!told) {
            told = true;
            std::printf("shown\n");
            std::fflush(stdout);
        }
    }
    void mousePressEvent(QMouseEvent *event) override
    {
        const QPoint at = event->globalPosition().toPoint();
        std::printf("press %d %d\n", at.x(), at.y());
        std::fflush(stdout);
    }

private:
    QImage picture;
    bool told = false;
};

}  // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QImage picture(QApplication::arguments().value(1));
    if (picture.isNull()) {
        std::fprintf(stderr, "standin: cannot read the picture\n");
        return 2;
    }
    Game game(picture);
    game.setWindowFlag(Qt::FramelessWindowHint);
    game.setGeometry(QRect(QPoint(0, 0), picture.size() - QSize(0, 1)));
    game.show();
    return QApplication::exec();
}
