// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The link between the starts of VekFinder in one folder: over the session
// bus (InstanceLink) where the build has D-Bus; without it every start runs
// a window of its own, as it does where there is no session bus.
#ifdef VEKFINDER_DBUS
#include "instance/instancelink.h"

using FolderLink = InstanceLink;
#else
#include "instance/request.h"

#include <QString>
#include <QVariantMap>

#include <functional>

class FolderLink
{
public:
    explicit FolderLink(const QString &) {}
    enum class Claim { Owned, Taken, NoBus };
    Claim claim() { return Claim::NoBus; }
    struct Answer {
        enum Kind { Accepted, Refused, Gone, Silent } kind;
        QString why;
    };
    Answer ask(Request, const QVariantMap &) const { return {Answer::Gone, QString()}; }
    using Handler = std::function<QString(Request, const QVariantMap &)>;
    void setHandler(Handler) {}
    void release() {}
};
#endif
