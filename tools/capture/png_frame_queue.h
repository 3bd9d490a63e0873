#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// Writes PNG frames on worker threads, so that compressing frames overlaps rendering the next
// ones. Only the rendering has to follow demo time (the static feeds on the previous frame); a
// rendered frame is copied and written whenever a worker is free. A frame equal to the one queued
// just before it, still waiting (the demo holds many pictures still for seconds), joins that
// frame: it is encoded once and written to both names.
class PngFrameQueue {
  public:
    // With `workers` threads; 0 for one per core.
    explicit PngFrameQueue(unsigned workers = 0);
    // Stops the workers; frames still queued (after a failure) are dropped.
    ~PngFrameQueue();
    PngFrameQueue(const PngFrameQueue&) = delete;
    PngFrameQueue& operator=(const PngFrameQueue&) = delete;

    // Copies a 320x240 RGB565 frame and queues it to be written to `path`, waiting while every
    // frame buffer is taken. Once a write has failed, returns false with that failure.
    bool add(const std::string& path, const std::uint16_t* pixels, std::string& error);
    // Waits until every queued frame is written; false with the first failure.
    bool finish(std::string& error);
    // The size of the files written so far.
    std::uintmax_t bytes_written();

  private:
    struct Frame {
        std::vector<std::string> paths;  // the same pixels for each
        std::vector<std::uint16_t> pixels;
    };

    void work();
    // Under the lock: a free frame buffer, waiting for one when all are taken. Empty on failure.
    std::vector<std::uint16_t> take_buffer(std::unique_lock<std::mutex>& lock);

    std::mutex mutex_;
    std::condition_variable frame_queued_;  // a frame to write, or the workers should stop
    std::condition_variable frame_done_;    // a buffer came back
    std::deque<Frame> queued_;
    std::vector<std::vector<std::uint16_t>> spare_buffers_;
    std::size_t buffers_made_ = 0;
    std::size_t buffer_limit_;
    unsigned writing_ = 0;
    bool stopping_ = false;
    std::string failure_;
    std::uintmax_t bytes_ = 0;
    std::vector<std::thread> workers_;
};
