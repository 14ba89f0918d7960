// SPDX-License-Identifier: GPL-3.0-or-later
#include "instance/folderlock.h"

#include <QDir>
#include <QFile>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#endif

// Takes and gives up an exclusive lock on a file without waiting, through an unshared CreateFileW
// handle on Windows and flock elsewhere. The open handle or descriptor is itself the lock, so
// native keeps it from a successful take() until release() closes it.
FolderLock::Take FolderLock::take(const QString &path)
{
    if (held())
        return Take::Taken;
#ifdef Q_OS_WIN
    // Opened without sharing: nobody else opens it while this handle lives.
    const HANDLE file =
        CreateFileW(reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(path).utf16()),
                    GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return GetLastError() == ERROR_SHARING_VIOLATION ? Take::Busy : Take::Failed;
    native = reinterpret_cast<qintptr>(file);
#else
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return Take::Failed;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Read before close(), which may set errno itself. EWOULDBLOCK means the lock is held
        // through another open of the file; other errors count as Failed.
        const bool busy = errno == EWOULDBLOCK;
        ::close(fd);
        return busy ? Take::Busy : Take::Failed;
    }
    native = fd;
#endif
    return Take::Taken;
}

void FolderLock::release()
{
    if (!held())
        return;
#ifdef Q_OS_WIN
    CloseHandle(reinterpret_cast<HANDLE>(native));
#else
    ::close(int(native));
#endif
    native = -1;
}
