/*
 * Runs coroutines by polling: a co_await stores in the promise what the routine waits for, and
 * Tick compares that with the Time clocks and resumes the routine once it is due. A nested routine
 * hangs from its parent's promise as child, so ticking the outermost handle drives the whole
 * chain. Frame memory is recycled through per-thread free lists, one for each size class.
 */
#include "engine/core/Routine.h"

#include <exception>
#include <new>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace eng {

namespace {
// Float frame times add up a hair short of round values; without this slack a routine
// waiting 1 s on 0.02 s frames would resume one frame late.
constexpr double kSlack = 1e-6;

// Frame sizes are rounded up to kFrameStep; bigger frames than the last class go to the heap.
constexpr std::size_t kFrameStep = 64;
constexpr std::size_t kFrameClasses = 16;

struct FreeFrame {
    FreeFrame* next;
};

// Per thread, since a frame is freed where it was made; emptied when the thread ends.
struct FreeFrames {
    FreeFrame* heads[kFrameClasses] = {};
    ~FreeFrames() {
        for (FreeFrame* head : heads)
            while (head) ::operator delete(std::exchange(head, head->next));
    }
};
thread_local FreeFrames freeFrames;

// Sizes 1 to 64 give class 0, 65 gives 1 and 1024 gives 15, the last pooled class; 1025 gives 16
// and goes to the heap.
std::size_t FrameClass(std::size_t size) { return (size + kFrameStep - 1) / kFrameStep - 1; }
}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
    const std::size_t c = FrameClass(size);
    if (c >= kFrameClasses) return ::operator new(size);
    if (FreeFrame* frame = freeFrames.heads[c]) {
        freeFrames.heads[c] = frame->next;
        return frame;
    }
    return ::operator new((c + 1) * kFrameStep);
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
    const std::size_t c = FrameClass(size);
    if (c >= kFrameClasses) {
        ::operator delete(frame);
        return;
    }
    // The list node is built inside the freed frame itself, so keeping it needs no allocation.
    // operator new must use the same FrameClass, or a frame could be handed out for a size it
    // cannot hold.
    freeFrames.heads[c] = new (frame) FreeFrame{freeFrames.heads[c]};
}

// Logs and swallows the exception. The coroutine then reaches its final suspend point, so it
// counts as finished and a parent awaiting it carries on normally.
void Routine::promise_type::unhandled_exception() {
    try {
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& e) {
        LogWarning(std::string("routine ended by an exception: ") + e.what());
    } catch (...) {
        LogWarning("routine ended by an exception");
    }
}

// Takes the child's handle and runs it to its first wait. If it finishes without waiting,
// returning false lets the parent continue at once; otherwise the parent's promise owns the child
// and destroys it if the parent is destroyed first.
bool Routine::await_suspend(Handle parent) {
    Handle child = Release();
    child.resume();
    if (child.done()) {
        child.destroy();
        return false;
    }
    parent.promise().child = child;
    parent.promise().wait = promise_type::Wait::None;
    return true;
}

// The handle must be suspended and not yet done. When a child finishes, its parent resumes in the
// same call rather than a frame later. Finished children are destroyed here, but h itself is left
// to the caller.
bool Routine::Tick(Handle h) {
    auto& p = h.promise();
    if (p.child) {
        if (!Tick(p.child)) return false;
        p.child.destroy();
        // Cleared before the resume below, which may store a new child; a stale handle would also
        // be destroyed again by the promise's destructor.
        p.child = {};
    } else {
        switch (p.wait) {
            case promise_type::Wait::Frame:
                if (Time::frameCount <= p.frame) return false;
                break;
            case promise_type::Wait::Scaled:
                if (Time::time + kSlack < p.until) return false;
                break;
            case promise_type::Wait::Unscaled:
                if (Time::unscaledTime + kSlack < p.until) return false;
                break;
            case promise_type::Wait::None:
                break;
        }
    }
    // Must come before the resume: the next co_await inside it sets its own wait, which a later
    // reset would erase.
    p.wait = promise_type::Wait::None;
    h.resume();
    return h.done();
}

void NextFrame::await_suspend(Routine::Handle h) const noexcept {
    h.promise().wait = Routine::promise_type::Wait::Frame;
    h.promise().frame = Time::frameCount;
}

void WaitSeconds::await_suspend(Routine::Handle h) const noexcept {
    h.promise().wait = Routine::promise_type::Wait::Scaled;
    h.promise().until = Time::time + seconds;
}

void WaitSecondsRealtime::await_suspend(Routine::Handle h) const noexcept {
    h.promise().wait = Routine::promise_type::Wait::Unscaled;
    h.promise().until = Time::unscaledTime + seconds;
}

}  // namespace eng
