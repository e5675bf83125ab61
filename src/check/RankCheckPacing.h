#pragma once
// The pacing of a rank check: how long to wait before each query, when to take
// the fixed pause, how long to wait before each further website, and how long a
// whole check will take. The delays come from the preferences and are scaled by
// the speed factor chosen in the rank-check window (0.5 … 3): the pauses are
// multiplied by it, the number of keywords between two fixed pauses divided by it.

#include <QString>
#include <functional>
#include <optional>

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

// What a check has to do, as the estimate counts it.
struct Workload {
    int fetches = 0;  // keyword text x engine pairs the engines are asked for (a text shared by websites once)
    int engines = 1;  // engines of the check
    int websites = 1; // websites of the check
};

// The pages one pair is read in: up to "Max_Results", ten at a time.
int PagesPerPair(const Settings& s);

// One pass of the pacing timer over the search sockets, the rule the check's
// dispatcher and the estimate share: each socket in turn that `idle` says may
// take a query gets the one at the end of the queue (`nextEngine` names its
// engine, nullopt once the queue is empty), handed out by `take`. The pass
// ends early when that query is for the engine the previous one went to: an
// engine never gets two queries in a row. Answers the queries handed out.
int RunPass(int sockets, const std::function<bool(int socket)>& idle,
            const std::function<std::optional<qint64>()>& nextEngine, const std::function<void(int socket)>& take);

// Pages the dispatcher hands out per pause, on average, for a check of
// `pairs` keyword x engine pairs: the pass rule run over such a queue (the
// keywords' pairs one after the other, each page's next page queued once it
// is answered, every answer of a pass in before the next pass, the next
// pages queued in the order their queries went out). At most kSimulatedPairs
// pairs are run; a larger check goes at the same rate.
double PagesPerPause(const Settings& s, int engines, int pairs);
inline constexpr int kSimulatedPairs = 600;
// The expected duration of a check (s): every pair paged to the depth, one
// pause per hand-out of queries, the fixed pause in place of a query pause
// after each run of keywords that earns it, and the pause before each further
// website. The time the engines take to answer is not known beforehand: the
// check corrects the estimate as it runs (RankCheck::RemainingSeconds).
double EstimateSeconds(const Settings& s, const Workload& work);
// The same for what is left of a check that has asked for `pagesAsked` pages,
// `pairsStarted` of them first pages, and is at website `websiteIndex` (from 0).
double RemainingEstimateSeconds(const Settings& s, const Workload& work, int pagesAsked, int pairsStarted,
                                int websiteIndex);

} // namespace RankCheckPacing
