#pragma once

#include <cstdint>

namespace Engine {

// PCG32 (XSH-RR, 64-bit state): small, fast and fully specified here, so the same seed gives the same
// game on every machine and library version. The std:: distributions make no such promise.
class Pcg32 {
public:
    explicit Pcg32(std::uint64_t seed = 0x853c49e6748fea9bULL, std::uint64_t stream = 0xda3e39cb94b95bdbULL) {
        Seed(seed, stream);
    }

    void Seed(std::uint64_t seed, std::uint64_t stream = 0xda3e39cb94b95bdbULL) {
        state_ = 0;
        inc_ = (stream << 1u) | 1u;
        Next();
        state_ += seed;
        Next();
    }

    std::uint32_t Next() {
        const std::uint64_t old = state_;
        state_ = old * 6364136223846793005ULL + inc_;
        const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
        const auto rot = static_cast<std::uint32_t>(old >> 59u);
        return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
    }

    // Uniform over 0 … bound − 1 without modulo bias.
    std::uint32_t Below(std::uint32_t bound) {
        const std::uint32_t threshold = (0u - bound) % bound;
        for (;;) {
            const std::uint32_t r = Next();
            if (r >= threshold)
                return r % bound;
        }
    }

    // Uniform over min … max − 1; min for an empty range.
    int Range(int min, int max) {
        if (max <= min)
            return min;
        const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(max) - min);
        return static_cast<int>(static_cast<std::int64_t>(min) + Below(span));
    }

    // Uniform over min … max, both ends included.
    float Range(float min, float max) {
        const double u = Next() / 4294967295.0;
        return static_cast<float>(min + (static_cast<double>(max) - min) * u);
    }

    float value() { return Range(0.0f, 1.0f); }

private:
    std::uint64_t state_ = 0;
    std::uint64_t inc_ = 0;
};

// The current world's generator, read as the rules read it: Random::Range(0, 6), Random::value().
class Random {
public:
    static int Range(int min, int max);
    static float Range(float min, float max);
    static float value();
    static void InitState(std::uint64_t seed);
};

} // namespace Engine
