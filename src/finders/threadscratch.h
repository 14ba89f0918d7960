// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#ifdef _WIN32
#include <QThreadStorage>
#endif

// The calling thread's own scratch of type T, kept from one search to the
// next so that its buffers are not allocated anew each time.
//
// On Windows Qt's thread storage holds it, not a thread_local: a
// thread_local with a destructor has mingw's libstdc++ register a key with
// winpthreads, whose deletion at exit can wait for ever on a lock no living
// thread holds, so that the program hangs after its last line. Qt deletes a
// thread's storage when the thread ends.
template<typename T>
T &threadScratch()
{
#ifdef _WIN32
    static QThreadStorage<T *> scratch;
    if (!scratch.hasLocalData())
        scratch.setLocalData(new T());
    return *scratch.localData();
#else
    static thread_local T scratch;
    return scratch;
#endif
}
