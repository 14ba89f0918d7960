#pragma once

// A message box shown by the window is modal and waits for a click; a test
// that provokes one has to close it itself, or it never gets control back.
#include <QApplication>
#include <QMessageBox>
#include <QObject>
#include <QTimer>

#include <functional>
#include <utility>

// Every intervalMs, closes the message box that is modal, if any, after handing
// it to seen.
class MessageBoxCloser : public QObject
{
public:
    MessageBoxCloser(int intervalMs, std::function<void(const QMessageBox &)> seen)
    {
        connect(&poll, &QTimer::timeout, this, [this, seen = std::move(seen)] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                seen(*box);
                box->done(0);
            }
        });
        poll.start(intervalMs);
    }

private:
    QTimer poll;
};
