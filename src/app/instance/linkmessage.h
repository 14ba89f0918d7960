// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "instance/request.h"

#include <QByteArray>
#include <QString>
#include <QVariantMap>

#include <optional>

// What goes over the link between two starts: one line of compact JSON each
// way, ended by '\n' (JSON writes a newline inside a string as "\n"), at most
// maxLinkLine bytes with its end. A later start sends
//   {"request":"find","platform":{"activation-token":"..."}}
// ("show", "take-screen" or "find"; platform holds strings only) and the
// first answers {"taken":true} or {"refused":"why not"}. Anything else is
// junk, and whoever gets it hangs up.
inline constexpr qsizetype maxLinkLine = 16 * 1024;

struct LinkRequest {
    Request request;
    QVariantMap platformData;
};

QByteArray requestLine(const LinkRequest &request);
std::optional<LinkRequest> readRequestLine(const QByteArray &line);

// why: empty when the request is taken.
QByteArray answerLine(const QString &why);
struct LinkAnswer {
    bool taken;
    QString why;
};
std::optional<LinkAnswer> readAnswerLine(const QByteArray &line);
