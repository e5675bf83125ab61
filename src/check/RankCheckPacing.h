#pragma once
// The pacing of a rank check: how long to wait before each query, when to take
// the fixed pause, how long to wait before each further website, and how long a
// whole check will take. The delays come from the preferences and are scaled by
// the speed factor chosen in the rank-check window (0.5 … 3): the pauses are
// multiplied by it, the number of keywords between two fixed pauses divided by it.

#include <QString>
#include <functional>

namespace RankCheckPacing {

// The speed factors of the window's speed popup, row 0 to 5.
double FactorForRow(int row);
inline constexpr int kSpeedRows = 6;

struct Settings {
    int maxResults = 50;
    int storeResults = 5;
    int maxConnections = 3;
    double connectionDelay = 5;        // upper bound of the pause between queries (s)
    double urlConnectionDelay = 120;   // upper bound of the pause before a further website (s)
    double urlMinConnectionDelay = 60; // its lower bound (s)
    double randomSecondsDelay = 30;    // the fixed pause (s)
    double randomKeywordsDelay = 100;  // keywords between two fixed pauses
    int connectionTimeout = 5;         // a search answer that does not move for this long fails (s; not scaled)
};

// The settings from the preferences, scaled by the factor.
Settings Read(double factor);
// Scales settings as read unscaled.
Settings Scale(const Settings& unscaled, double factor);

// A source of uniform random numbers in [0, 1); tests inject their own.
using Random = std::function<double()>;
Random DefaultRandom();

// The pause before a query: a random 1 … connectionDelay seconds (0 when the
// bound is 0; the bound itself when it is below 1). In milliseconds.
int QueryDelayMs(const Settings& s, const Random& random);
// Whether the keyword just sent (counted from 1) ends a run of keywords that
// earns the fixed pause.
bool FixedPauseDue(const Settings& s, int keywordsSent);
int FixedPauseMs(const Settings& s);
// The pause before each further website: random between the two bounds.
int WebsiteDelayMs(const Settings& s, const Random& random);

// The expected duration of a check of `queries` first-page queries (keyword x
// engine) over `websites` websites, each query asking up to maxResults/10 pages.
double EstimateSeconds(const Settings& s, int queries, int websites);

} // namespace RankCheckPacing
