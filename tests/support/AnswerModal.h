#pragma once
// Answers the next modal box of the real toolkit: a timer looks for the box until it opens, then
// hands it to the answer. Arm it before the action that opens the box, which blocks until it
// closes. The timer does not block while it looks, so whatever the action waits for before the
// box opens (the window it belongs to becoming active) still happens.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QTest>
#include <QTimer>
#include <functional>

namespace kivo::testing_support {

inline void AnswerModal(std::function<void(QWidget*)> answer) {
    auto* look = new QTimer;
    look->setInterval(5);
    QObject::connect(look, &QTimer::timeout, [look, answer, deadline = QDeadlineTimer(2000)] {
        QWidget* box = QApplication::activeModalWidget();
        if (!box && !deadline.hasExpired()) return;
        look->stop();
        look->deleteLater();
        if (box)
            answer(box);
        else
            ADD_FAILURE() << "no modal box";
    });
    look->start();
}

}  // namespace kivo::testing_support
