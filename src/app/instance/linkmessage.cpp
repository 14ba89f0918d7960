// SPDX-License-Identifier: GPL-3.0-or-later
#include "instance/linkmessage.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Turns requests and answers into single JSON lines and back. Both writers go through lineOf and
// both readers through objectOf, which keep the size bound and the closing newline. The readers
// give nullopt for a line that does not have the expected members and types.
const char *const requestNames[] = {"show", "take-screen", "find"};

// Gives an empty array when the line with its newline is longer than maxLinkLine; requestLine
// tells by this that it must leave the platform data out.
QByteArray lineOf(const QJsonObject &object)
{
    QByteArray line = QJsonDocument(object).toJson(QJsonDocument::Compact);
    line += '\n';
    return line.size() <= maxLinkLine ? line : QByteArray();
}

std::optional<QJsonObject> objectOf(const QByteArray &line)
{
    if (line.size() > maxLinkLine || !line.endsWith('\n'))
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(line, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object();
}

}  // namespace

QByteArray requestLine(const LinkRequest &request)
{
    // The enum's value is the index into requestNames, and readRequestLine casts the index back,
    // so the array must keep the order of Request's values.
    const QJsonValue name = QLatin1String(requestNames[int(request.request)]);
    const QByteArray line = lineOf({{QStringLiteral("request"), name},
                                    {QStringLiteral("platform"), QJsonObject::fromVariantMap(request.platformData)}});
    // A launcher's tokens are short; should they not be, the request goes
    // without them.
    return line.isEmpty() ? lineOf({{QStringLiteral("request"), name}, {QStringLiteral("platform"), QJsonObject()}})
                          : line;
}

std::optional<LinkRequest> readRequestLine(const QByteArray &line)
{
    const std::optional<QJsonObject> object = objectOf(line);
    if (!object || object->size() != 2)
        return std::nullopt;
    // A missing or non-string request reads as an empty string, which matches no name and is
    // turned down below.
    const QString name = object->value(QLatin1String("request")).toString();
    const QJsonValue platform = object->value(QLatin1String("platform"));
    if (!platform.isObject())
        return std::nullopt;
    LinkRequest request{Request::Show, {}};
    bool named = false;
    for (int r = 0; r < int(std::size(requestNames)); ++r)
        if (name == QLatin1String(requestNames[r])) {
            request.request = Request(r);
            named = true;
        }
    if (!named)
        return std::nullopt;
    const QJsonObject data = platform.toObject();
    for (auto it = data.begin(); it != data.end(); ++it) {
        if (!it.value().isString())
            return std::nullopt;
        request.platformData.insert(it.key(), it.value().toString());
    }
    return request;
}

// The cut keeps at most 16384 / 8 = 2048 UTF-16 units; at six bytes each that is 12288, which
// leaves room for the key and the newline.
QByteArray answerLine(const QString &why)
{
    if (why.isEmpty())
        return lineOf({{QStringLiteral("taken"), true}});
    // Even a character JSON writes as six bytes each leaves it within bounds.
    return lineOf({{QStringLiteral("refused"), why.left(maxLinkLine / 8)}});
}

std::optional<LinkAnswer> readAnswerLine(const QByteArray &line)
{
    const std::optional<QJsonObject> object = objectOf(line);
    if (!object || object->size() != 1)
        return std::nullopt;
    if (object->value(QLatin1String("taken")) == QJsonValue(true))
        return LinkAnswer{true, {}};
    // {"taken":false} gets here too and yields nullopt, having no "refused". An empty reason is
    // turned down as well: answerLine writes an empty why as taken.
    const QJsonValue why = object->value(QLatin1String("refused"));
    if (!why.isString() || why.toString().isEmpty())
        return std::nullopt;
    return LinkAnswer{false, why.toString()};
}
