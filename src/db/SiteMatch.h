#pragma once
// Whether a result address belongs to a website, decided from the website's
// address once and then asked for every result of the check.
//
// A result is the website's when its host is the website's host or a host
// below it (a host that ends with "." and the website's host), letters compared
// without case; with treatWww a leading "www." is ignored on both hosts. When
// the website's address has a path, the result's path must begin with that path
// at a "/" boundary. The website's name appearing anywhere else in the result
// (another host's path or query, a longer host such as "example.com.au")
// never counts.
//
// With exact set only the website's address itself counts: the same host (no
// host below it) and the website's path itself or its main page (the path
// followed by nothing, "/", or a last segment named index.* or default.*). A
// website address that ends in such a main page stands for its folder.
// Host names compare in their ASCII ("xn--") form.
//
// An address without a usable host gives a matcher that is not valid: it
// matches nothing and Problem() says why.

#include <QString>

class SiteMatch {
public:
    // A matcher without a website: not valid.
    SiteMatch();
    SiteMatch(const QString& websiteAddress, bool treatWww, bool exact);
    // The matcher the rank check uses: "Treat_WWW" (on by default) and
    // "Exact_URL_Match" (off by default) from the preferences.
    static SiteMatch ForWebsite(const QString& websiteAddress);

    bool Matches(const QString& resultUrl) const;
    bool IsValid() const { return problem_.isEmpty(); }
    const QString& Problem() const { return problem_; }

private:
    QString host_; // lower case, "www." removed when treatWww
    QString path_; // without the trailing "/"; "" for the whole host
    bool treatWww_ = true;
    bool exact_ = false;
    QString problem_;
};
