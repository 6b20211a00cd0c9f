#pragma once
// Typing into widgets as the keyboard would.

#include <QApplication>
#include <QKeyEvent>
#include <QString>
#include <QWidget>

// Sends each character as a typed key (QTest::keyClicks takes Latin-1 only).
inline void typeText(QWidget* w, const QString& text)
{
    for (QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &release);
    }
}
