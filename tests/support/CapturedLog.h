/*
 * Replaces spdlog's default logger with one that writes to a ring buffer, so a test can search the
 * messages by level and text; destruction puts the previous logger back.
 */
#pragma once

#include <memory>
#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>
#include <string>

namespace Zelk::Testing {

// Keeps what the game logs while it lives.
class CapturedLog {
public:
    CapturedLog()
        : sink_(std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(256)),
          previous_(spdlog::default_logger()) {
        // A new spdlog logger starts at level info, so debug and trace messages do not reach the
        // sink.
        spdlog::set_default_logger(std::make_shared<spdlog::logger>("captured", sink_));
    }
    ~CapturedLog() { spdlog::set_default_logger(previous_); }
    CapturedLog(const CapturedLog&) = delete;
    CapturedLog& operator=(const CapturedLog&) = delete;

    bool Has(spdlog::level::level_enum atLeast, const std::string& text) const {
        return Count(atLeast, text) > 0;
    }
    // Messages at `atLeast` or above that hold `text`.
    int Count(spdlog::level::level_enum atLeast, const std::string& text) const {
        int n = 0;
        // The ring keeps the latest 256 messages; older ones are overwritten and no longer count.
        for (const auto& message : sink_->last_raw()) {
            const std::string payload(message.payload.data(), message.payload.size());
            if (message.level >= atLeast && payload.find(text) != std::string::npos)
                ++n;
        }
        return n;
    }

private:
    std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> sink_;
    std::shared_ptr<spdlog::logger> previous_;
};

} // namespace Zelk::Testing
