// Waiting for the event loop in gtest tests. QTRY_* macros report to
// QtTest's own log, which a gtest run never reads: a failed QTRY returns
// from the test silently and the test passes. This reports through gtest.
#pragma once

#include <QDeadlineTimer>
#include <QTest>

#include <functional>

// Serves events until done() holds; false after timeoutMs.
inline bool WaitUntil(const std::function<bool()>& done, int timeoutMs = 3000)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(5);
    }
    return true;
}
