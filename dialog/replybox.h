#pragma once

#include <QMessageBox>
#include <QString>

// The server's answer to a successful upload. Whatever the server sends stays plain
// text (no markup, links or images: anyone on a plain-http path could write it), and the
// box stays within the screen and responsive: a long answer is shortened in the box,
// and the box's details, which scroll, hold its start up to a bound. A note, when
// given, leads the details.
class ReplyBox : public QMessageBox {
    Q_OBJECT

public:
    // What the details hold at most, in UTF-16 code units. Laying out text that mixes
    // directions costs some 10 µs a character, so this keeps opening them under a
    // tenth of a second.
    static constexpr int maxDetailCharacters = 8192;

    ReplyBox(const QString& title, const QString& reply, QWidget* parent, const QString& note = QString());

    // The reply's first lines, each cut short, within a fixed budget of characters;
    // the reply itself when it fits.
    static QString shortened(const QString& reply);

    // The reply for the details: itself when it fits, else its start and a line that
    // says how many characters are left out.
    static QString detailed(const QString& reply);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // Each line and each word elided to what the box's text column can take.
    QString fitted(const QString& text) const;
};
