#include "keyboard/platform/system/thread_messages.h"

#include "keyboard/platform/system/thread.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>

namespace {

struct ThreadQueue {
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<ThreadMessage> messages;
};

std::mutex g_registryMutex;
std::map<uint32_t, std::shared_ptr<ThreadQueue>> g_queues;
std::atomic<uint32_t> g_nextThreadId{1};

uint32_t NewThreadId() {
    uint32_t id = g_nextThreadId.fetch_add(1);
    if (id == 0)
        id = g_nextThreadId.fetch_add(1);
    return id;
}

std::shared_ptr<ThreadQueue> FindQueue(uint32_t threadId) {
    std::lock_guard<std::mutex> lock(g_registryMutex);
    auto it = g_queues.find(threadId);
    return it == g_queues.end() ? nullptr : it->second;
}

void RemoveQueue(uint32_t threadId) {
    std::shared_ptr<ThreadQueue> queue;
    {
        std::lock_guard<std::mutex> lock(g_registryMutex);
        auto it = g_queues.find(threadId);
        if (it == g_queues.end())
            return;
        queue = std::move(it->second);
        g_queues.erase(it);
    }
}

// The calling thread's id and queue; the queue is removed when the thread ends.
struct CurrentThread {
    uint32_t id = 0;
    std::shared_ptr<ThreadQueue> queue;
    const StopSignal* stop = nullptr;
    ~CurrentThread() {
        if (queue)
            RemoveQueue(id);
    }
};

thread_local CurrentThread t_current;

uint32_t CurrentId() {
    if (t_current.id == 0)
        t_current.id = NewThreadId();
    return t_current.id;
}

ThreadQueue& CurrentQueue() {
    if (!t_current.queue) {
        auto queue = std::make_shared<ThreadQueue>();
        std::lock_guard<std::mutex> lock(g_registryMutex);
        g_queues[CurrentId()] = queue;
        t_current.queue = std::move(queue);
    }
    return *t_current.queue;
}

bool StopRequested() {
    return t_current.stop && t_current.stop->IsRequested();
}

}  // namespace

uint32_t GetCurrentThreadId() {
    return CurrentId();
}

bool PostThreadMessage(uint32_t threadId, uint32_t message, uintptr_t w, intptr_t l) {
    const std::shared_ptr<ThreadQueue> queue = FindQueue(threadId);
    if (!queue)
        return false;
    {
        std::lock_guard<std::mutex> lock(queue->mutex);
        if (queue->messages.size() >= kThreadQueueLimit)
            return false;
        queue->messages.push_back(ThreadMessage{message, w, l});
    }
    queue->changed.notify_all();
    return true;
}

int GetMessage(ThreadMessage* msg) {
    ThreadQueue& queue = CurrentQueue();
    std::unique_lock<std::mutex> lock(queue.mutex);
    // The stop is checked under the queue's lock, and WakeThreadQueue takes that lock before
    // it notifies: a stop set just before the wait is not missed.
    queue.changed.wait(lock, [&] { return StopRequested() || !queue.messages.empty(); });
    if (StopRequested())
        return 0;
    if (msg)
        *msg = queue.messages.front();
    queue.messages.pop_front();
    return 1;
}

bool PeekMessage(ThreadMessage* msg, uint32_t removeFlag) {
    ThreadQueue& queue = CurrentQueue();
    std::lock_guard<std::mutex> lock(queue.mutex);
    if (queue.messages.empty())
        return false;
    if (msg)
        *msg = queue.messages.front();
    if (removeFlag & PM_REMOVE)
        queue.messages.pop_front();
    return true;
}

uint32_t CreateThreadQueue() {
    const uint32_t id = NewThreadId();
    std::lock_guard<std::mutex> lock(g_registryMutex);
    g_queues[id] = std::make_shared<ThreadQueue>();
    return id;
}

void DestroyThreadQueue(uint32_t threadId) {
    RemoveQueue(threadId);
}

void AdoptThreadQueue(uint32_t threadId, const StopSignal* stop) {
    t_current.id = threadId;
    t_current.stop = stop;
    t_current.queue = FindQueue(threadId);
}

void ReleaseThreadQueue() {
    if (t_current.queue)
        RemoveQueue(t_current.id);
    t_current.queue.reset();
    t_current.stop = nullptr;
}

void WakeThreadQueue(uint32_t threadId) {
    const std::shared_ptr<ThreadQueue> queue = FindQueue(threadId);
    if (!queue)
        return;
    { std::lock_guard<std::mutex> lock(queue->mutex); }
    queue->changed.notify_all();
}
