/*
 * One pointer picks the flags appFlags() returns, defaulting to the process-wide set.
 */
#include "appflags.h"

namespace {
AppFlags processFlags;
AppFlags *currentFlags = &processFlags;
} // namespace

AppFlags &appFlags() { return *currentFlags; }

void installAppFlags(AppFlags *flags) { currentFlags = flags ? flags : &processFlags; }
