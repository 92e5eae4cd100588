#pragma once
// Answers the next modal box of the real toolkit: a timer waits for the box to open, then hands
// it to the answer. Arm it before the action that opens the box, which blocks until it closes.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <functional>

namespace kivo::testing_support {

inline void AnswerModal(std::function<void(QWidget*)> answer) {
    QTimer::singleShot(0, [answer] {
        if (!QTest::qWaitFor([] { return QApplication::activeModalWidget() != nullptr; }, 2000)) {
            ADD_FAILURE() << "no modal box";
            return;
        }
        answer(QApplication::activeModalWidget());
    });
}

}  // namespace kivo::testing_support
