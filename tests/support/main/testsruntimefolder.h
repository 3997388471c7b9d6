#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <sys/stat.h>

// Qt looks for the user's runtime folder (XDG_RUNTIME_DIR) as an application object starts and,
// where none is named, makes <temp>/runtime-<user> and leaves it there. Every test program, also
// as CTest lists its cases at build time, uses one in the build folder instead (mode 0700, as Qt
// wants it) and hands it on to the programs it starts: nothing of the tests is left in /tmp, and
// no test meets the session's own runtime folder.
inline void useTestsRuntimeFolder()
{
    const QByteArray folder = TARNIVEL_BUILD_DIR "/tests/runtime";
    ::mkdir(folder.constData(), 0700);
    qputenv("XDG_RUNTIME_DIR", folder);
}
