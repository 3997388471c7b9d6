#include "welcome.h"

#include "shell/appflags.h"
#include "shell/startwin.h"

namespace {
// A choice not to be reminded holds only in settings written by this version or a later one.
constexpr qint32 reminderChoiceHoldsFrom = 191;
} // namespace

void showWelcomeWindowIfDue()
{
    AppFlags &flags = appFlags();
    if (flags.pVersionLastUsed < reminderChoiceHoldsFrom) {
        flags.pDoNotShowReminder = false;
        startwin::instance()->show();
    } else if (!flags.pDoNotShowReminder) {
        startwin::instance()->show();
    }
}
