#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

// Launching iCal goes by name on the Mac ("open -a iCal"), and the system finds iCal wherever it
// is. Here the iCal the program resolved is what that lookup answers: while one of these lives,
// every numbered script started finds the bundle in its environment, as TARNIVEL_ICAL_LOCATION,
// so the launch script takes no parameter of its own. An empty bundle path leaves the variable
// unset (the script then looks in the Applications folder).
class ScopedICalLocation {
public:
    explicit ScopedICalLocation(const QString &bundle);
    ~ScopedICalLocation();
    ScopedICalLocation(const ScopedICalLocation &) = delete;
    ScopedICalLocation &operator=(const ScopedICalLocation &) = delete;

private:
    QByteArray m_previous;
    bool m_hadPrevious;
};

} // namespace platform
