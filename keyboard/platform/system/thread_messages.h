#pragma once

// Message queues of threads: a thread gets one when it first peeks or waits for a message,
// or, for a StoppableThread, from its start on; it goes away when the thread ends. Messages
// posted to a thread are taken in the order they were posted. Callable from any thread.

#include <cstddef>
#include <cstdint>

class StopSignal;

struct ThreadMessage {
    uint32_t message = 0;
    uintptr_t wParam = 0;
    intptr_t lParam = 0;
};

// PeekMessage: leave the message in the queue, or take it.
constexpr uint32_t PM_NOREMOVE = 0;
constexpr uint32_t PM_REMOVE = 1;

// Messages a queue holds at most; a post to a full queue fails.
constexpr size_t kThreadQueueLimit = 10000;

// The calling thread's id (never 0), as PostThreadMessage takes it.
uint32_t GetCurrentThreadId();

// Queues a message to the thread; false when that thread has no queue (not made yet, or the
// thread has ended) or its queue is full.
bool PostThreadMessage(uint32_t threadId, uint32_t message, uintptr_t w, intptr_t l);

// Waits for the calling thread's next message and takes it: 1. On a StoppableThread it
// returns 0 as soon as the thread is asked to stop, with msg untouched.
int GetMessage(ThreadMessage* msg);

// The calling thread's first message, when there is one, into msg (may be null), taken with
// PM_REMOVE. Makes the thread's queue when it has none. Never waits.
bool PeekMessage(ThreadMessage* msg, uint32_t removeFlag);

// For StoppableThread (thread.cpp): a new thread id with its queue made already; the thread
// takes it over once it runs, with the stop signal that ends its waits; the queue goes when
// the routine ends (or is destroyed when no thread could be made); a stop request wakes the
// waits of the thread.
uint32_t CreateThreadQueue();
void DestroyThreadQueue(uint32_t threadId);
void AdoptThreadQueue(uint32_t threadId, const StopSignal* stop);
void ReleaseThreadQueue();
void WakeThreadQueue(uint32_t threadId);
