/*
 * Turns the stored preferences into pause lengths, decides which queries one pass may hand to the
 * sockets, and estimates how long a check takes. Read gives the settings already scaled by a speed
 * factor, and the delay functions draw single pauses from them. RunPass is the hand-out rule,
 * reached only through callbacks, so PagesPerPause can run it over a simulated queue with every
 * socket idle. The estimates divide the pages by that ratio and add the fixed pauses and those
 * between websites, so a change to RunPass changes the predicted time too.
 */
#include "check/RankCheckPacing.h"

#include "prefs/Preferences.h"

#include <QRandomGenerator>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace RankCheckPacing {

// A row outside the table is clamped to its nearest end, so a negative row gives 0.5.
double FactorForRow(int row) {
    static const double factors[kSpeedRows] = {0.5, 0.8, 1, 1.5, 2, 3};
    return factors[std::clamp(row, 0, kSpeedRows - 1)];
}

// A larger factor means a slower check: pauses are multiplied, while the number of keywords
// between two fixed pauses is divided, so they come more often. With factor 2, a 30 s pause each
// 100 keywords becomes 60 s each 50. A factor of 0 or less leaves the keyword count alone,
// avoiding a division by zero.
Settings Scale(const Settings& u, double factor) {
    Settings s = u;
    s.connectionDelay = u.connectionDelay * factor;
    s.urlConnectionDelay = u.urlConnectionDelay * factor;
    s.urlMinConnectionDelay = u.urlMinConnectionDelay * factor;
    s.randomSecondsDelay = u.randomSecondsDelay * factor;
    s.randomKeywordsDelay = factor > 0 ? u.randomKeywordsDelay / factor : u.randomKeywordsDelay;
    return s;
}

// The lower bounds apply before scaling: results, connections and timeout stay at least 1, and
// pauses may be 0, which turns them off.
Settings Read(double factor) {
    Settings u;
    u.maxResults = std::max(1, Preferences::IntegerValue(QStringLiteral("Max_Results"), 50));
    u.storeResults = std::max(0, Preferences::IntegerValue(QStringLiteral("Store_Results"), 5));
    u.maxConnections = std::max(1, Preferences::IntegerValue(QStringLiteral("Max_Connections"), 3));
    u.connectionDelay = std::max(0, Preferences::IntegerValue(QStringLiteral("Connection_Delay"), 5));
    u.urlConnectionDelay = std::max(0, Preferences::IntegerValue(QStringLiteral("URL_Connection_Delay"), 120));
    u.urlMinConnectionDelay = std::max(0, Preferences::IntegerValue(QStringLiteral("URL_Min_Connection_Delay"), 60));
    u.randomSecondsDelay =
        std::max(0, Preferences::IntegerValue(QStringLiteral("Random_Seconds_Connection_Delay"), 30));
    u.randomKeywordsDelay =
        std::max(0, Preferences::IntegerValue(QStringLiteral("Random_Keywords_Connection_Delay"), 100));
    u.connectionTimeout = std::max(1, Preferences::IntegerValue(QStringLiteral("Connection_Timeout"), 5));
    return Scale(u, factor);
}

Random DefaultRandom() {
    return [] { return QRandomGenerator::global()->generateDouble(); };
}

namespace {
int Ms(double seconds) {
    return static_cast<int>(std::lround(std::max(0.0, seconds) * 1000.0));
}

// The bounds may come in either order, as the two website delays are separate preferences and the
// minimum can exceed the other.
double Between(double low, double high, const Random& random) {
    if (high < low) {
        std::swap(low, high);
    }
    return low + (high - low) * random();
}
} // namespace

// The lower bound is one second, or the delay itself when that is shorter: a delay of 5 gives 1000
// to 5000 ms, a delay of 0.5 exactly 500 ms.
int QueryDelayMs(const Settings& s, const Random& random) {
    if (s.connectionDelay <= 0) {
        return 0;
    }
    return Ms(Between(std::min(1.0, s.connectionDelay), s.connectionDelay, random));
}

// The rounding matters because scaling can leave a fractional count; one that rounds to 0 disables
// the pause and also keeps the modulo from dividing by zero.
bool FixedPauseDue(const Settings& s, int keywordsSent) {
    const int every = static_cast<int>(std::lround(s.randomKeywordsDelay));
    return every > 0 && s.randomSecondsDelay > 0 && keywordsSent > 0 && keywordsSent % every == 0;
}

int FixedPauseMs(const Settings& s) {
    return Ms(s.randomSecondsDelay);
}

int WebsiteDelayMs(const Settings& s, const Random& random) {
    return Ms(Between(s.urlMinConnectionDelay, s.urlConnectionDelay, random));
}

// Rounds up to whole pages of ten: 50 results need 5 pages, 51 need 6.
int PagesPerPair(const Settings& s) {
    return std::max(1, (s.maxResults + 9) / 10);
}

int RunPass(int sockets, const std::function<bool(int socket)>& idle,
            const std::function<std::optional<qint64>()>& nextEngine, const std::function<void(int socket)>& take) {
    int handed = 0;
    std::optional<qint64> served;
    for (int socket = 0; socket < sockets; ++socket) {
        // Asked again for each socket, so `take` must remove the query it hands out, or the next
        // turn would see the same engine and stop.
        const std::optional<qint64> engine = nextEngine();
        if (!engine) {
            break;
        }
        if (!idle(socket)) {
            continue;
        }
        // Only the engine served just before counts: A, B, A fills three idle sockets, while A, A
        // hands out one query and ends the pass.
        if (engine == served) {
            break; // the next query is for the engine just served: it waits for the next pass
        }
        served = engine;
        take(socket);
        ++handed;
    }
    return handed;
}

double PagesPerPause(const Settings& s, int engines, int pairs) {
    engines = std::max(1, engines);
    // Pairs are rounded up to whole keywords (7 pairs on 3 engines make 3), then capped to bound
    // the simulation's cost.
    const int keywords =
        std::clamp((std::max(1, pairs) + engines - 1) / engines, 1, std::max(1, kSimulatedPairs / engines));
    const int depth = PagesPerPair(s);
    const int sockets = std::max(1, s.maxConnections);
    struct Query {
        int engine;
        int page;
    };
    // The check queues a keyword's pairs engine by engine and takes from the end.
    std::vector<Query> queue;
    queue.reserve(static_cast<std::size_t>(keywords) * static_cast<std::size_t>(engines));
    for (int k = 0; k < keywords; ++k) {
        for (int e = 0; e < engines; ++e) {
            queue.push_back({e, 0});
        }
    }
    // The next pages of a pass's answers are queued in the order their
    // queries went out, however the answers came back.
    long long pages = 0;
    long long pauses = 0;
    std::vector<Query> sent;
    // Each pass takes at least one query, as there is at least one socket and all are idle, so the
    // loop ends. Two engines, one keyword, one page deep and three sockets give 2 pages in 1
    // pause, a ratio of 2; a single engine always gives 1.
    while (!queue.empty()) {
        ++pauses;
        sent.clear();
        pages += RunPass(
            sockets, [](int) { return true; },
            [&queue]() -> std::optional<qint64> {
                return queue.empty() ? std::nullopt : std::optional<qint64>(queue.back().engine);
            },
            [&](int) {
                sent.push_back(queue.back());
                queue.pop_back();
            });
        for (const Query& q : sent) {
            if (q.page + 1 < depth) {
                queue.push_back({q.engine, q.page + 1});
            }
        }
    }
    return pauses > 0 ? static_cast<double>(pages) / static_cast<double>(pauses) : 1.0;
}

namespace {
// The midpoint of the range QueryDelayMs draws from, so the two must change together; a delay of 5
// gives 3 s.
double MeanQueryDelay(const Settings& s) {
    return s.connectionDelay <= 0 ? 0 : (std::min(1.0, s.connectionDelay) + s.connectionDelay) / 2;
}

// Seconds for `pages` pages of a check of `pairs` pairs of which `firstPages`
// start a pair, after `pairsBefore` pairs were started, and `websitePauses`
// pauses between websites.
double PacedSeconds(const Settings& s, int engines, int pairs, double pages, int firstPages, int pairsBefore,
                    int websitePauses) {
    if (pages <= 0 && websitePauses <= 0) {
        return 0;
    }
    const double mean = MeanQueryDelay(s);
    // A hair under the quotient, so that the pauses of a whole simulated
    // check count as they were, not one more for the rounding.
    double seconds = std::ceil(std::max(0.0, pages) / PagesPerPause(s, engines, pairs) - 1e-9) * mean;
    const int every = static_cast<int>(std::lround(s.randomKeywordsDelay));
    if (every > 0 && s.randomSecondsDelay > 0 && firstPages > 0) {
        // The fixed pause takes the place of the next query pause.
        const int pauses = (pairsBefore + firstPages) / every - pairsBefore / every;
        // Counts the multiples of `every` passed by the remaining pairs: with 90 started, 120 to
        // go and one pause per 100, 210 / 100 - 90 / 100 gives 2. The term is negative when the
        // fixed pause is shorter than the mean.
        seconds += pauses * (s.randomSecondsDelay - mean);
    }
    seconds += std::max(0, websitePauses) * (s.urlMinConnectionDelay + s.urlConnectionDelay) / 2;
    return std::max(0.0, seconds);
}
} // namespace

double EstimateSeconds(const Settings& s, const Workload& work) {
    if (work.fetches <= 0) {
        return 0;
    }
    // Assumes every pair goes to full depth. One website, one engine, 10 fetches of 5 pages and a
    // mean of 3 s give 150 s when no fixed pause falls due.
    return PacedSeconds(s, work.engines, work.fetches, static_cast<double>(work.fetches) * PagesPerPair(s),
                        work.fetches, 0, work.websites - 1);
}

double RemainingEstimateSeconds(const Settings& s, const Workload& work, int pagesAsked, int pairsStarted,
                                int websiteIndex) {
    if (work.fetches <= 0) {
        return 0;
    }
    const double pages = static_cast<double>(work.fetches) * PagesPerPair(s) - pagesAsked;
    const int firstPages = std::max(0, work.fetches - pairsStarted);
    // The index counts from 0, so during the first of three websites two pauses remain.
    return PacedSeconds(s, work.engines, work.fetches, pages, firstPages, pairsStarted,
                        work.websites - 1 - websiteIndex);
}

} // namespace RankCheckPacing
