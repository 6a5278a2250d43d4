/*
 * Tests the window-message layer built on Qt events. A post queues the message until posted events
 * are dispatched. A send delivers at once and returns the receiver's result, even to a receiver on
 * another thread, while the sender blocks. Receiver logs each message with the thread it ran on,
 * and app() makes the single QCoreApplication that all the tests share.
 */
#include "platform/wait.h"
#include "platform/winmessages.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <limits>

#include <sys/resource.h>

namespace {

QCoreApplication* app()
{
    if (!QCoreApplication::instance()) {
        // These are static because QCoreApplication keeps argc and argv for its whole life; the
        // application is made once per process and never deleted.
        static int argc = 1;
        static char name[] = "test_platform_core";
        static char* argv[] = { name, nullptr };
        new QCoreApplication(argc, argv);
    }
    return QCoreApplication::instance();
}

// Records every window message it receives and answers sent ones.
class Receiver : public QObject {
public:
    struct Seen {
        int message;
        quintptr wParam;
        qintptr lParam;
        QVariant payload;
        Qt::HANDLE thread;
    };
    QList<Seen> seen;

protected:
    void customEvent(QEvent* event) override
    {
        const WindowMessageEvent* m = WindowMessageEvent::from(event);
        if (!m)
            return;
        seen.append({ m->message(), m->wParam(), m->lParam(), m->payload(), QThread::currentThreadId() });
        // Only this message gets a result, wParam plus lParam, as in 40 + 2 = 42 in the send test;
        // a message left unanswered gives 0.
        if (m->message() == WM_TOOL_BUSY_BEGIN)
            const_cast<WindowMessageEvent*>(m)->setResult(qintptr(m->wParam()) + m->lParam());
    }
};

TEST(WindowMessages, PostedMessagesArriveInOrderWithFullWidthParameters)
{
    app();
    Receiver r;
    // The all-ones wParam and the most negative lParam show that neither value is cut short or
    // changes sign on the way.
    const quintptr bigW = std::numeric_limits<quintptr>::max();
    const qintptr negativeL = std::numeric_limits<qintptr>::min();
    ASSERT_TRUE(PostWindowMessage(&r, WM_RUN_WIZARD, 0, 0, QStringLiteral("&&READKVB&&")));
    ASSERT_TRUE(PostWindowMessage(&r, WM_READING_STATE, 1, 3));
    ASSERT_TRUE(PostWindowMessage(&r, WM_TAB_ACTIVATED, bigW, negativeL));
    EXPECT_TRUE(r.seen.isEmpty()); // posting does not deliver
    QCoreApplication::sendPostedEvents(&r);
    ASSERT_EQ(r.seen.size(), 3);
    EXPECT_EQ(r.seen[0].message, 1025);
    EXPECT_EQ(r.seen[0].payload.toString(), QStringLiteral("&&READKVB&&"));
    EXPECT_EQ(r.seen[1].message, 1537);
    EXPECT_EQ(r.seen[1].wParam, 1u);
    EXPECT_EQ(r.seen[1].lParam, 3);
    EXPECT_EQ(r.seen[2].message, 2024);
    EXPECT_EQ(r.seen[2].wParam, bigW);
    EXPECT_EQ(r.seen[2].lParam, negativeL);
}

TEST(WindowMessages, SendDeliversAtOnceAndGivesTheResult)
{
    app();
    Receiver r;
    EXPECT_EQ(SendWindowMessage(&r, WM_TOOL_BUSY_BEGIN, 40, 2), 42);
    EXPECT_EQ(SendWindowMessage(&r, WM_TOOL_BUSY_END), 0);
    ASSERT_EQ(r.seen.size(), 2);
    EXPECT_EQ(r.seen[1].message, WM_TOOL_BUSY_END);
    EXPECT_EQ(SendWindowMessage(nullptr, WM_TOOL_BUSY_END), 0);
    EXPECT_FALSE(PostWindowMessage(nullptr, WM_TOOL_BUSY_END));
    // Numbers outside the user range are not window messages.
    EXPECT_FALSE(PostWindowMessage(&r, QEvent::Timer));
}

TEST(WindowMessages, PayloadOfAnUndeliveredPostIsFreed)
{
    app();
    auto block = std::make_shared<int>(7);
    std::weak_ptr<int> watch = block;
    {
        auto* r = new Receiver;
        PostWindowMessage(r, WM_OPEN_TOOL, 0, 0, QVariant::fromValue(block));
        // After the reset only the queued event holds the int; deleting the receiver drops its
        // pending events, so the weak pointer expires.
        block.reset();
        delete r; // the queued event goes with its receiver
    }
    EXPECT_TRUE(watch.expired());
}

TEST(WindowMessages, SendToAnotherThreadRunsThereWhileTheSenderWaits)
{
    app();
    QThread worker;
    worker.start();
    Receiver r;
    r.moveToThread(&worker);
    // Delivery runs in the worker's thread and gives 1 + 1 = 2; the thread is stopped before seen
    // is read, so its write has finished.
    EXPECT_EQ(SendWindowMessage(&r, WM_TOOL_BUSY_BEGIN, 1, 1), 2);
    worker.quit();
    worker.wait();
    ASSERT_EQ(r.seen.size(), 1);
    EXPECT_NE(r.seen[0].thread, QThread::currentThreadId());
}

TEST(WaitMilliseconds, BlocksWithoutDeliveringEvents)
{
    app();
    Receiver r;
    PostWindowMessage(&r, WM_REFRESH_TOOLS);
    QElapsedTimer clock;
    clock.start();
    WaitMilliseconds(120);
    EXPECT_GE(clock.elapsed(), 120);
    EXPECT_TRUE(r.seen.isEmpty());
    QCoreApplication::sendPostedEvents(&r);
    EXPECT_EQ(r.seen.size(), 1);
    // No time to wait: the thread does not block at all (it gives up the
    // processor of its own accord only when it blocks; being preempted on
    // a busy machine is no such switch).
    const auto blockedSoFar = [] {
        rusage usage {};
        // ru_nvcsw counts the voluntary context switches of this thread alone; RUSAGE_THREAD is a
        // Linux option.
        getrusage(RUSAGE_THREAD, &usage);
        return usage.ru_nvcsw;
    };
    const long before = blockedSoFar();
    WaitMilliseconds(-5);
    WaitMilliseconds(0);
    EXPECT_EQ(blockedSoFar(), before);
}

} // namespace

// Lets QVariant hold the shared_ptr payload used in the undelivered-post test.
Q_DECLARE_METATYPE(std::shared_ptr<int>)
