#include "welcome.h"

#include "shell/appflags.h"
#include "shell/startwin.h"

namespace {
// A choice not to be reminded holds only in settings written by this version or a later one.
constexpr qint32 reminderChoiceHoldsFrom = 191;
} // namespace

bool welcomeWindowDue()
{
    AppFlags &flags = appFlags();
    if (flags.pVersionLastUsed < reminderChoiceHoldsFrom) {
        flags.pDoNotShowReminder = false;
        return true;
    }
    return !flags.pDoNotShowReminder;
}

void showWelcomeWindowIfDue()
{
    if (welcomeWindowDue())
        startwin::instance()->show();
}
