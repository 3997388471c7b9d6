#pragma once

#include <sys/types.h>

namespace platform {

// The process group in which every command the program waits on runs (the shell runner's and the
// numbered scripts'), apart from the program's own: a signal to the program's group (Ctrl+C in
// the terminal that started it, that terminal closed) reaches the program, which finishes the
// event under way, and not the command in the middle of it. The group's first member is a keeper,
// a copy of this program that starts nothing and takes no signal but the kill: when the program
// ends, however it ends, the keeper ends the whole group, so that no command of ours goes on with
// nobody waiting for it.

// The group's id, its keeper started first where none runs; 0 when none could be started (a
// command then gets a group of its own).
pid_t commandGroup();

// Ends every process of the group at once, the keeper too: a command past its time, with all it
// started. The next command gets a new group.
void endCommandGroup();

} // namespace platform
