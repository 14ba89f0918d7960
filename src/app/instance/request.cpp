// SPDX-License-Identifier: GPL-3.0-or-later
#include "instance/request.h"

// Gives the method name for a request; Show, like a value outside the enum, ends at the last
// return.
QString methodOfRequest(Request request)
{
    switch (request) {
    case Request::TakeScreen:
        return QStringLiteral("TakeScreen");
    case Request::Find:
        return QStringLiteral("Find");
    case Request::Show:
        break;
    }
    return QStringLiteral("Activate");
}
