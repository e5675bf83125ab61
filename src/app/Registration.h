#pragma once
// Connects the application object to the windows of the other areas: the
// hooks through which App's commands and the start-up reach them.

namespace AppRegistration {
// Called once by main() before the event loop starts.
void RegisterAreas();
} // namespace AppRegistration
