#pragma once
// The four ready-made result filters a new user finds under "Filters".

namespace DefaultFilters {

// Stores the four default filters under "Filters" unless an array with at least
// one member is stored there already. Called once at start-up.
void CreateDefaultFilters();

} // namespace DefaultFilters
