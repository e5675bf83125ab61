#pragma once
// Matching an engine's expression against a result page within a budget.
//
// The expression comes from outside (the engine definitions) and so does the
// page: a careless expression on a large page can backtrack for minutes. Each
// match attempt is bounded in the work it may do, and all matches of a page
// together in the processor time they take (not the turns of other work
// between them, nor a busy machine's delays); the cooperative thread yields
// between matches, so the event loop keeps running. A page over either bound
// is given up.

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class PageMatcher {
public:
    // Dot matches line ends, as the engines' expressions expect.
    explicit PageMatcher(const QString& expression);
    ~PageMatcher();
    PageMatcher(const PageMatcher&) = delete;
    PageMatcher& operator=(const PageMatcher&) = delete;

    bool IsValid() const { return code_ != nullptr; }
    QString ErrorString() const { return error_; }
    int CaptureCount() const { return captures_; }

    enum class Outcome { Done, OverBudget, Failed };
    // Every match of the page in order, as its captures (1..CaptureCount) in
    // *matches. OverBudget: the page took more than budgetMs of processor time, or one attempt
    // more than the work limit; *matches then holds what was found so far.
    Outcome MatchAll(const QString& page, QList<QStringList>* matches, int budgetMs = kPageBudgetMs);
    // The same, handing each match's captures to `each` as it is found, until
    // `each` answers false (Done) or the page ends. What `each` does counts
    // against the budget and is followed by a yield like the matching.
    Outcome MatchEach(const QString& page, const std::function<bool(const QStringList& captures)>& each,
                      int budgetMs = kPageBudgetMs);

    static constexpr int kPageBudgetMs = 2000;
    // Backtracking steps one match attempt may take (PCRE2's match limit).
    static constexpr unsigned kMatchLimit = 2000000;
    static constexpr unsigned kDepthLimit = 20000;

private:
    void* code_ = nullptr;
    QString error_;
    int captures_ = 0;
    bool jit_ = false;
};
