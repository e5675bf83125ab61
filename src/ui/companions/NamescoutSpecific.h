#pragma once
// The one road from the domain library to the main window's websites list.
// That list sits above this area, so the main window connects to
// WebsiteRequests::AddURLPressed with itself as context when it is made; the
// connection ends with the main window, and while none is connected nothing
// is added.

#include <QObject>
#include <QString>

namespace NamescoutSpecific {

// Hands the address to the main window's websites list, which stores it as a
// new tracked website and shows it. Answers false when it was not stored (no
// main window connected, or the database refused it).
bool AddURLPressed(const QString& url);

// What makes two addresses the same website: letter case, the scheme
// (http or https), a leading "www." and trailing "/" do not count
// ("Example.com" and "http://www.example.com/" are one website).
QString WebsiteKey(const QString& url);

// Where the domain library's requests leave: made on first use, it lasts as
// long as the program.
class WebsiteRequests : public QObject {
    Q_OBJECT
public:
    static WebsiteRequests* Get();

Q_SIGNALS:
    // A domain the user chose to track. The receiver answers whether it
    // stored the website; with no receiver the answer is false.
    bool AddURLPressed(const QString& url);

private:
    WebsiteRequests() = default;
};

} // namespace NamescoutSpecific
