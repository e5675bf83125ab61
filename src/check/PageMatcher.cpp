/*
 * Compiles an expression with PCRE2 and walks a page from match to match, handing out the captures
 * of each. The constructor leaves either a compiled code or an error text, and without a code
 * matching fails at once. MatchAll is MatchEach with a callback that collects. Between matches the
 * loop adds up processor time, compares it with the budget and yields.
 */
#include "check/PageMatcher.h"

#include "runtime/Localization.h"
#include "runtime/ProcessorTime.h"
#include "runtime/Thread.h"

#define PCRE2_CODE_UNIT_WIDTH 16
#include <pcre2.h>

namespace {
//: Why a search engine's result expression does not compile; %1: the compiler's error, %2: the character position in
//: the expression.
QV_LOCALIZED(kAtOffset, "PageMatcher", "%1 at offset %2")

struct MatchData {
    pcre2_match_data* data;
    pcre2_match_context* context;
    pcre2_jit_stack* jitStack;
    // The match data is sized from the pattern, so each group has its pair of offsets and a
    // successful match never returns 0.
    explicit MatchData(pcre2_code* code)
        : data(pcre2_match_data_create_from_pattern(code, nullptr)), context(pcre2_match_context_create(nullptr)),
          jitStack(pcre2_jit_stack_create(32 * 1024, 1024 * 1024, nullptr)) {
        pcre2_set_match_limit(context, PageMatcher::kMatchLimit);
        pcre2_set_depth_limit(context, PageMatcher::kDepthLimit);
        // Without an assigned stack, JIT code has just 32K of machine stack; this one can grow to
        // 1 MB.
        pcre2_jit_stack_assign(context, nullptr, jitStack);
    }
    ~MatchData() {
        pcre2_jit_stack_free(jitStack);
        pcre2_match_context_free(context);
        pcre2_match_data_free(data);
    }
};

} // namespace

PageMatcher::PageMatcher(const QString& expression) {
    int errorCode = 0;
    PCRE2_SIZE errorOffset = 0;
    pcre2_code* code = pcre2_compile(expression.utf16(), PCRE2_SIZE(expression.size()), PCRE2_UTF | PCRE2_DOTALL,
                                     &errorCode, &errorOffset, nullptr);
    if (!code) {
        PCRE2_UCHAR buffer[256];
        pcre2_get_error_message(errorCode, buffer, 256);
        error_ =
            kAtOffset().arg(QString::fromUtf16(reinterpret_cast<const char16_t*>(buffer))).arg(qulonglong(errorOffset));
        return;
    }
    // A failed JIT compile is not an error: pcre2_match then interprets the pattern.
    jit_ = pcre2_jit_compile(code, PCRE2_JIT_COMPLETE) == 0;
    uint32_t count = 0;
    pcre2_pattern_info(code, PCRE2_INFO_CAPTURECOUNT, &count);
    captures_ = int(count);
    code_ = code;
}

PageMatcher::~PageMatcher() {
    // Freeing a null code does nothing, so a failed compile needs no test here.
    pcre2_code_free(static_cast<pcre2_code*>(code_));
}

PageMatcher::Outcome PageMatcher::MatchAll(const QString& page, QList<QStringList>* matches, int budgetMs) {
    matches->clear();
    return MatchEach(
        page,
        [matches](const QStringList& captures) {
            matches->append(captures);
            return true;
        },
        budgetMs);
}

PageMatcher::Outcome PageMatcher::MatchEach(const QString& page,
                                            const std::function<bool(const QStringList& captures)>& each,
                                            int budgetMs) {
    if (!code_) {
        return Outcome::Failed;
    }
    auto* code = static_cast<pcre2_code*>(code_);
    MatchData md(code);
    // Points into the page's own buffer, so the page must stay alive and unchanged across the
    // yields until this returns.
    PCRE2_SPTR subject = page.utf16();
    const PCRE2_SIZE length = PCRE2_SIZE(page.size());
    // The processor time the page has taken, counted between the yields.
    qint64 usedNs = 0;
    qint64 sinceNs = ProcessorTime::ThreadNs();
    PCRE2_SIZE offset = 0;
    uint32_t options = 0;
    // An offset equal to length is still tried, as an expression may match empty at the end; the
    // step past it ends the loop.
    while (offset <= length) {
        const int rc = pcre2_match(code, subject, length, offset, options, md.data, md.context);
        if (rc == PCRE2_ERROR_NOMATCH) {
            return Outcome::Done;
        }
        if (rc == PCRE2_ERROR_MATCHLIMIT || rc == PCRE2_ERROR_DEPTHLIMIT || rc == PCRE2_ERROR_HEAPLIMIT ||
            rc == PCRE2_ERROR_JIT_STACKLIMIT) {
            return Outcome::OverBudget;
        }
        if (rc < 0) {
            return Outcome::Failed; // text that is not valid UTF-16
        }
        const PCRE2_SIZE* ov = pcre2_get_ovector_pointer(md.data);
        QStringList captures;
        for (int i = 1; i <= captures_; ++i) {
            const PCRE2_SIZE from = ov[2 * i], to = ov[2 * i + 1];
            // rc is the highest group set plus one: (a)(b)? on "a" gives 2, so group 2 becomes a
            // null string and the list keeps its full length.
            captures << (i < rc && from != PCRE2_UNSET ? page.mid(qsizetype(from), qsizetype(to - from)) : QString());
        }
        if (!each(captures)) {
            return Outcome::Done;
        }
        // An empty match moves on by one character, never over half a pair.
        PCRE2_SIZE next = ov[1];
        if (ov[1] == ov[0]) {
            next = ov[1] + 1;
            // On a page of one surrogate pair, an empty match at 0 gives next 1, the low half, so
            // it moves to 2.
            if (next < length && QChar::isLowSurrogate(page.at(qsizetype(next)).unicode())) {
                ++next;
            }
        }
        offset = next;
        options = PCRE2_NO_UTF_CHECK; // the whole page was checked by the first call
        usedNs += ProcessorTime::ThreadNs() - sinceNs;
        // Tested after the match was handed over, so the one that crosses the budget is still
        // delivered. The cast keeps budgets from 2148 ms up from overflowing an int.
        if (usedNs > qint64(budgetMs) * 1000000) {
            return Outcome::OverBudget;
        }
        Thread::Yield();
        sinceNs = ProcessorTime::ThreadNs();
    }
    return Outcome::Done;
}
