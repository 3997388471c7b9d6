/*
 * Sets or clears TARNIVEL_ICAL_LOCATION for one object's lifetime, and on destruction restores the
 * value it had before, or its absence.
 */
#include "applicationlookup.h"

#include <QFile>

namespace platform {

namespace {
constexpr char variable[] = "TARNIVEL_ICAL_LOCATION";
} // namespace

ScopedICalLocation::ScopedICalLocation(const QString &bundle)
    : m_previous(qgetenv(variable))
    , m_hadPrevious(qEnvironmentVariableIsSet(variable))
{
    if (bundle.isEmpty())
        qunsetenv(variable);
    else
        qputenv(variable, QFile::encodeName(bundle));
}

ScopedICalLocation::~ScopedICalLocation()
{
    // The flag tells a variable set to empty apart from an unset one, which qgetenv alone cannot.
    if (m_hadPrevious)
        qputenv(variable, m_previous);
    else
        qunsetenv(variable);
}

} // namespace platform
