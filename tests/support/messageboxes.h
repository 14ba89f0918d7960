// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A message box shown by the window is modal and waits for a click; a test
// that provokes one has to close it itself, or it never gets control back.
#include <QApplication>
#include <QMessageBox>
#include <QObject>
#include <QStringList>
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

// Closes every message box that goes modal and keeps what it said.
class MessageCatcher
{
public:
    QStringList texts;             // each box's text, in order
    QStringList informativeTexts;  // each box's informative text, "" when it had none

    // The boxes since the last take, each as its text with the informative
    // text on a line of its own when there is one.
    QStringList take()
    {
        QStringList boxes;
        for (int i = 0; i < texts.size(); ++i)
            boxes << texts[i] + (informativeTexts[i].isEmpty() ? QString() : "\n" + informativeTexts[i]);
        texts.clear();
        informativeTexts.clear();
        return boxes;
    }

private:
    MessageBoxCloser closer{5, [this](const QMessageBox &box) {
                                texts << box.text();
                                informativeTexts << box.informativeText();
                            }};
};
