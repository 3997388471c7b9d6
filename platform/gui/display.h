#pragma once

namespace platform {

// Whether the program's connection to its X server broke (the server ended, as at logout).
// Nothing can be shown from then on; false on every other platform and before a connection.
bool displayConnectionLost();

} // namespace platform
