#pragma once

namespace eng {

// Sends the game's log lines to the browser console (warnings as console warnings).
void logToBrowserConsole();

} // namespace eng
