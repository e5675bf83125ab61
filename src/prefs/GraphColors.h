#pragma once
// The graph colours' preference "Graph_Colors": an array of colour values, one
// per entry of MGlobals::GraphColors, in list order.

namespace MGlobals {

// Appends the stored graph colours to GraphColors (without emptying it first),
// or the thirteen defaults when none are stored. An empty stored array is
// filled with the defaults (so the file holds them after the next save); items
// that are not colours are skipped. A stored value that is not an array counts
// as none.
void LoadGraphColors();
// Stores GraphColors as "Graph_Colors", replacing what was stored.
void SaveGraphColors();

} // namespace MGlobals
