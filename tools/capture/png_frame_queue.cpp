/*
 * Hands frames from the rendering thread to a pool of PNG writers through one queue guarded by one
 * mutex. A frame's pixel buffer circulates: add() takes a spare one and fills it, a worker writes
 * it out and returns it, and add() blocks when none is left. The first failure is kept; from then
 * on add() refuses frames and workers drain the queue without writing, so finish() still returns.
 */
#include "tools/capture/png_frame_queue.h"

#include <algorithm>

#include "base/draw_context.h"
#include "tools/capture/png_frame.h"

namespace {

// Two frames per worker: one being written and one waiting, so no worker idles while the next
// frame renders, and memory stays a few frames whatever the capture's length.
constexpr std::size_t kBuffersPerWorker = 2;

}  // namespace

PngFrameQueue::PngFrameQueue(unsigned workers) {
    if (workers == 0) {
        workers = std::max(1u, std::thread::hardware_concurrency());
    }
    // Four workers give 8 buffers of 153,600 bytes each, about 1.2 MB.
    buffer_limit_ = kBuffersPerWorker * workers;
    for (unsigned i = 0; i < workers; ++i) {
        workers_.emplace_back([this] { work(); });
    }
}

PngFrameQueue::~PngFrameQueue() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
        // Workers leave only once the queue is empty, so without this they would first write
        // everything still waiting. A frame already being written is completed before join()
        // returns.
        queued_.clear();
    }
    frame_queued_.notify_all();
    for (std::thread& worker : workers_) {
        worker.join();
    }
}

std::vector<std::uint16_t> PngFrameQueue::take_buffer(std::unique_lock<std::mutex>& lock) {
    if (spare_buffers_.empty() && buffers_made_ < buffer_limit_) {
        ++buffers_made_;
        return std::vector<std::uint16_t>(kScreenWidth * kScreenHeight);
    }
    // A failure also ends the wait, and the empty result is told apart by failure_, which add()
    // checks.
    frame_done_.wait(lock, [this] { return !spare_buffers_.empty() || !failure_.empty(); });
    if (!failure_.empty()) {
        return {};
    }
    std::vector<std::uint16_t> buffer = std::move(spare_buffers_.back());
    spare_buffers_.pop_back();
    return buffer;
}

bool PngFrameQueue::add(const std::string& path, const std::uint16_t* pixels, std::string& error) {
    std::unique_lock lock(mutex_);
    // Workers pop under this same lock, so a frame still in the queue is untouched and can take
    // another path. Joining uses no buffer.
    if (!queued_.empty() && failure_.empty() &&
        std::equal(queued_.back().pixels.begin(), queued_.back().pixels.end(), pixels)) {
        queued_.back().paths.push_back(path);
        return true;
    }
    std::vector<std::uint16_t> buffer = take_buffer(lock);
    if (!failure_.empty()) {
        error = failure_;
        return false;
    }
    // The buffer belongs to this call alone until it is queued, so workers need not wait for the
    // copy.
    lock.unlock();
    std::copy_n(pixels, buffer.size(), buffer.begin());
    lock.lock();
    queued_.push_back({{path}, std::move(buffer)});
    lock.unlock();
    frame_queued_.notify_one();
    return true;
}

bool PngFrameQueue::finish(std::string& error) {
    std::unique_lock lock(mutex_);
    frame_done_.wait(lock, [this] { return queued_.empty() && writing_ == 0; });
    if (!failure_.empty()) {
        error = failure_;
        return false;
    }
    return true;
}

std::uintmax_t PngFrameQueue::bytes_written() {
    const std::lock_guard lock(mutex_);
    return bytes_;
}

void PngFrameQueue::work() {
    std::unique_lock lock(mutex_);
    while (true) {
        frame_queued_.wait(lock, [this] { return !queued_.empty() || stopping_; });
        if (queued_.empty()) {
            return;
        }
        Frame frame = std::move(queued_.front());
        queued_.pop_front();
        // Counted under the same lock as the pop, or finish() could see an empty queue and return
        // while this frame is unwritten.
        ++writing_;
        // After a failure the capture is ending: the remaining frames are not written.
        const bool write = failure_.empty();
        lock.unlock();

        std::uintmax_t bytes = 0;
        std::string error;
        if (write && !write_png_frame(frame.paths, frame.pixels.data(), bytes, error) &&
            error.empty()) {
            error = "cannot write " + frame.paths.front();
        }

        lock.lock();
        --writing_;
        bytes_ += bytes;
        if (!error.empty() && failure_.empty()) {
            failure_ = error;
        }
        spare_buffers_.push_back(std::move(frame.pixels));
        // finish() and take_buffer() wait here for different conditions, so waking just one could
        // pick the wrong waiter.
        frame_done_.notify_all();
    }
}
