/*
 * Plays levels with the bot in three passes: a measured play of each level on the calling thread,
 * the bulk of the plays through Playtest, then the measured plays again. Both measured passes go
 * through Measure with the same seed and temperature, so their heap figures can be compared level
 * by level. The report's breach is shared by all three passes: the first one found is kept, and a
 * pass starts only while it is empty. A report with a breach may therefore lack the later figures.
 */
#include "lab/Soak.h"

#include "lab/Bot.h"
#include "lab/LabWorld.h"
#include "lab/Playtest.h"

#include <algorithm>
#include <fmt/format.h>
#include <malloc.h>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZELK_HEAP_OF_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define ZELK_HEAP_OF_SANITIZER 1
#endif
#ifdef ZELK_HEAP_OF_SANITIZER
#include <sanitizer/allocator_interface.h>
#endif

namespace Zelk::Lab {

namespace {

// Tells the two ways of not finishing apart by the frame count alone: at kMaxFrames or more the
// limit was hit, below it the session stopped by itself.
std::string Unended(const PlayResult& play) {
    return play.frames >= Bot::kMaxFrames
               ? fmt::format("the play did not end within {} frames", Bot::kMaxFrames)
               : std::string("the session went without showing the win or the lose page");
}

// One play of the level alone on this thread, with the heap measured around its world.
WorldMemory Measure(const Engine::Content& content, const LabLevel& level, std::size_t index,
                    const SoakOptions& options, std::optional<SoakBreach>& breach) {
    WorldMemory m{level.name};
    // The later figures are differences from this one, so it must be read before the world and the
    // bot exist.
    const std::int64_t before = Soak::HeapInUse();
    try {
        LabWorld w(content, level, options.seed, LabWorld::kFrameTime);
        Bot bot(options.seed, options.temperature);
        w.RunUntilBuilt();
        m.atStart = Soak::HeapInUse() - before;
        const PlayResult play = bot.Play(w);
        m.atEnd = Soak::HeapInUse() - before;
        if (!play.finished && !breach)
            breach = SoakBreach{level.name, index, options.seed, play.frames, {Unended(play)}};
    } catch (const BoardBreach& e) {
        // A breach thrown midway leaves the figures not yet taken at 0.
        if (!breach)
            breach = SoakBreach{e.level, index, e.seed, e.frame, e.breaches};
    }
    // Read after the try block, whose end has destroyed the bot and the world; inside it their
    // memory would still count.
    m.leftOver = Soak::HeapInUse() - before;
    return m;
}

} // namespace

std::int64_t Soak::HeapInUse() {
#ifdef ZELK_HEAP_OF_SANITIZER
    return static_cast<std::int64_t>(__sanitizer_get_current_allocated_bytes());
#else
    return static_cast<std::int64_t>(mallinfo2().uordblks);
#endif
}

SoakReport Soak::Run(const Engine::Content& content, const std::vector<LabLevel>& levels,
                     const SoakOptions& options, const std::function<void(int, int)>& progress) {
    SoakReport report;
    if (levels.empty())
        return report;
    report.heapBefore = HeapInUse();
    for (std::size_t i = 0; i < levels.size() && !report.breach; ++i)
        report.first.push_back(Measure(content, levels[i], i, options, report.breach));
    if (report.breach)
        return report;

    PlaytestOptions play;
    const auto count = static_cast<int>(levels.size());
    // Rounds up to whole plays per level: 1000 plays over 3 levels give (1000 + 2) / 3 = 334 each,
    // 1002 in all. The early return for no levels keeps the divisor above 0.
    play.plays = (std::max(options.plays, 1) + count - 1) / count;
    play.jobs = options.jobs;
    play.seed = options.seed;
    play.temperature = options.temperature;
    play.checks = BoardChecks::EveryFrame;
    std::vector<LevelPlays> results;
    try {
        results = Playtest::Run(content, levels, play, progress);
    } catch (const BoardBreach& e) {
        // The exception carries the level's name, while the report also wants its place in the
        // list.
        const auto found =
            std::find_if(levels.begin(), levels.end(), [&](const LabLevel& l) { return l.name == e.level; });
        report.breach = SoakBreach{e.level, static_cast<std::size_t>(found - levels.begin()), e.seed, e.frame,
                                   e.breaches};
        return report;
    }
    for (std::size_t l = 0; l < results.size(); ++l)
        for (std::size_t i = 0; i < results[l].plays.size(); ++i) {
            const PlayResult& p = results[l].plays[i];
            // The loop goes on after a breach, so the totals take in the remaining plays, but a
            // later unfinished play does not replace the first.
            if (!p.finished && !report.breach)
                report.breach = SoakBreach{levels[l].name,
                                           l,
                                           options.seed + static_cast<std::uint64_t>(p.play),
                                           p.frames,
                                           {Unended(p)}};
            report.plays += 1;
            report.wins += p.won ? 1 : 0;
            report.frames += p.frames;
        }
    if (report.breach)
        return report;

    for (std::size_t i = 0; i < levels.size() && !report.breach; ++i)
        report.last.push_back(Measure(content, levels[i], i, options, report.breach));
    report.heapAfter = HeapInUse();
    return report;
}

} // namespace Zelk::Lab
