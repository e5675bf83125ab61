#pragma once
// A label used as a web link: blue and underlined, a pointing hand over it,
// and a click released on it opens sURL. Only http and https addresses with a
// host, and mailto addresses, are opened; anything else (an empty address
// included) is refused. The text is shown as plain text.

#include <QColor>
#include <QLabel>
#include <functional>

class LinkText : public QLabel {
    Q_OBJECT
public:
    explicit LinkText(QWidget* parent = nullptr);

    QString sURL;

    // Raises Open once (done on the first show when nobody did it earlier).
    void OpenControl();
    QColor TextColor() const { return colour_; }

    // Whether an address may be opened from a link.
    static bool IsOpenableURL(const QString& address);
    // Opens the address when it may be; answers whether it was handed on.
    static bool OpenLink(const QString& address);

    std::function<void()> OnOpen;

protected:
    virtual void Open();
    void showEvent(QShowEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    void SetTextColor(const QColor& colour);
    QColor colour_;
    bool opened_ = false;
};
