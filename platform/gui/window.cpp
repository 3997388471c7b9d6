#include "window.h"

#include <cstdio>

namespace platform {

void announceShown(QWidget *, const QString &className)
{
    if (qEnvironmentVariableIsEmpty("TARNIVEL_TRACE_WINDOWS"))
        return;
    const QByteArray line = "window: " + className.toUtf8() + '\n';
    std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
    std::fflush(stderr);
}

} // namespace platform
