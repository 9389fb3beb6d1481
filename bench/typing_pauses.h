#pragma once

#include <QElapsedTimer>
#include <QEventLoop>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <vector>

// The pauses of the window's thread: a 1 ms heartbeat records how long the
// thread went without turning.
struct Pauses
{
    double longest = 0;
    double p99 = 0;
};

inline double msSince(const QElapsedTimer &timer)
{
    return timer.nsecsElapsed() / 1e6;
}

// Runs the event loop until `done` says so (checked at each heartbeat) and
// returns the pauses seen meanwhile.
inline Pauses watchPauses(const std::function<bool()> &done)
{
    std::vector<double> gaps;
    QElapsedTimer clock;
    clock.start();
    double last = 0;
    QEventLoop loop;
    QTimer heartbeat;
    heartbeat.setInterval(1);
    QObject::connect(&heartbeat, &QTimer::timeout, [&] {
        const double now = msSince(clock);
        gaps.push_back(now - last);
        last = now;
        if (done())
            loop.quit();
    });
    heartbeat.start();
    last = msSince(clock);
    loop.exec();
    std::sort(gaps.begin(), gaps.end());
    return {gaps.back(), gaps[gaps.size() * 99 / 100]};
}

// Types `keystrokes` keys at the end of the memo, one each `gapMs`, as key
// events arrive from a member, cycling through `keys` (ASCII).
inline Pauses typeAndWatch(QPlainTextEdit *memo, int keystrokes, int gapMs, const QString &keys = QStringLiteral("a"))
{
    int typed = 0;
    QTimer typist;
    typist.setInterval(gapMs);
    QObject::connect(&typist, &QTimer::timeout, [&] {
        if (typed < keystrokes)
            QTest::keyClick(memo, keys.at(typed % keys.size()).toLatin1());
        ++typed;
    });
    memo->setFocus();
    memo->moveCursor(QTextCursor::End);
    typist.start();
    return watchPauses([&] { return typed >= keystrokes; });
}
