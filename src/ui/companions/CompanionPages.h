#pragma once
// Where the companion windows find Namescout, and the companion programs'
// product pages on the maker's web site, offered after the user agrees.

#include <QString>

class QWidget;

namespace CompanionPages {

QString NamescoutPage();  // "/products/namescout.html" on the maker's host
QString TermquarryPage(); // "/products/termquarry.html"

// Namescout's database file, or "" when Namescout is not installed. When the
// user's data folder itself cannot be used, the user is told so first.
QString FindNamescoutDatabase(QWidget* parent);

// Asks whether to open the address in the web browser (the message, or the
// standard one, names it for "%1") and opens it on Yes. Answers whether it was
// opened.
bool ShowInWeb(const QString& url, const QString& message, QWidget* parent = nullptr);

} // namespace CompanionPages
