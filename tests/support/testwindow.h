#pragma once

// The window under test, built from an argument list as main builds it.
#include "vekfinder.h"

#include <QByteArray>
#include <QFile>
#include <QList>

#include <vector>

// argv stays valid for the window's lifetime; debug adds -d (debug mode).
struct TestWindow {
    explicit TestWindow(bool debug = false) : argc(debug ? 2 : 1) {}
    char name[10] = "vekfinder";
    char d[3] = "-d";
    char *argv[3] = {name, d, nullptr};
    int argc;
    VekFinder w{argc, argv};
};

// Puts config.cfg into the working directory, as a user would have it.
inline bool writeConfig(const QByteArray &text)
{
    QFile f(QStringLiteral("config.cfg"));
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(text) == text.size();
}

// A window built the way main builds it, from a plain argument list.
class Args
{
public:
    explicit Args(QList<QByteArray> list) : storage(std::move(list))
    {
        storage.prepend("vekfinder");
        for (QByteArray &a : storage)
            pointers.push_back(a.data());
        pointers.push_back(nullptr);
    }
    int argc() const { return int(storage.size()); }
    char **argv() { return pointers.data(); }

private:
    QList<QByteArray> storage;
    std::vector<char *> pointers;
};
