#pragma once
// The one road from the domain library to the main window's websites list.
// That list sits above this area, so the main window sets the adder when it
// is made; until then nothing is added.

#include <QString>
#include <functional>

namespace NamescoutSpecific {

// Hands the address to the main window's websites list, which stores it as a
// new tracked website and shows it. Answers false when it was not stored (no
// adder set, or the database refused it).
bool AddURLPressed(const QString& url);

// What makes two addresses the same website: letter case, the scheme
// (http or https), a leading "www." and trailing "/" do not count
// ("Example.com" and "http://www.example.com/" are one website).
QString WebsiteKey(const QString& url);

// The adder the main window sets (its websites list's `AddURL`).
std::function<bool(const QString& url)>& WebsiteAdder();

} // namespace NamescoutSpecific
