#pragma once

#include <QMessageBox>
#include <QString>

class QTextEdit;

// The server's answer to a successful upload. Whatever the server sends stays plain
// text (no markup, links or images: anyone on a plain-http path could write it), and the
// box stays within the screen: a long answer is shortened in the box, and the whole of
// it is in the box's details, which scroll. A note, when given, leads the details.
class ReplyBox : public QMessageBox {
    Q_OBJECT

public:
    ReplyBox(const QString& title, const QString& reply, QWidget* parent, const QString& note = QString());

    // The reply's first lines, each cut short, within a fixed budget of characters;
    // the reply itself when it fits.
    static QString shortened(const QString& reply);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // Each line and each word elided to what the box's text column can take.
    QString fitted(const QString& text) const;

    QTextEdit* details = nullptr;  // the box's own, a child of it
    bool detailsFilled = false;
};
