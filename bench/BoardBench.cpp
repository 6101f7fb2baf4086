// What one frame and the board scans cost on the largest board.
#include "BenchLevels.h"
#include "board/Chip.h"
#include "board/FieldAssistant.h"
#include "board/Slot.h"
#include "lab/LabWorld.h"
#include "session/SessionAssistant.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <vector>

namespace Zelk::Bench {
namespace {

// Destroys the chips of the lower half: gravity, the generators and the matches they fall into keep the
// whole board busy for a while.
void StartCascade() {
    for (const auto& [coord, ref] : Slot::all)
        if (Slot* s = ref.get(); s && s->y() < 6 && s->chip())
            s->chip()->DestroyChip();
}

// Frames on the largest board, with `start` run (untimed) whenever the board has come to rest.
void FramesOnA12x12(benchmark::State& state, void (*start)()) {
    const Lab::LabLevel level = OpenLevel(12, 1000);
    Lab::LabWorld w(Content(), level, 1);
    w.checkBoard = Lab::BoardChecks::Off; // the game's frame alone
    w.RunUntilBuilt();
    w.RunUntilIdle();
    std::int64_t rests = 0;
    for (auto _ : state) {
        if (Chip::busyList.empty()) {
            state.PauseTiming();
            start();
            ++rests;
            state.ResumeTiming();
        }
        w.Step();
    }
    // How long each wave keeps the board busy, so a wave that fizzles is seen rather than timed as cheap.
    state.counters["frames per wave"] =
        static_cast<double>(state.iterations()) / static_cast<double>(std::max<std::int64_t>(rests, 1));
}

void BM_Frame_Busy12x12(benchmark::State& state) {
    FramesOnA12x12(state, StartCascade);
}
BENCHMARK(BM_Frame_Busy12x12)->Unit(benchmark::kMicrosecond);

// Frames of the same board settled, as a player who waits sees it: nothing falls, nothing is busy, and the
// idle hint (shown once the board has rested for five seconds) flashes on.
void BM_Frame_Still12x12(benchmark::State& state) {
    const Lab::LabLevel level = OpenLevel(12, 1000);
    Lab::LabWorld w(Content(), level, 1);
    w.checkBoard = Lab::BoardChecks::Off;
    w.RunUntilBuilt();
    w.RunUntilIdle();
    for (int frame = 0; frame < 7 / Lab::LabWorld::kFrameTime; ++frame) // past the hint
        w.Step();
    std::int64_t busy = 0;
    for (auto _ : state) {
        w.Step();
        busy += Chip::busyList.empty() ? 0 : 1;
    }
    // Frames in which a chip was busy after all: 0, or the board was not settled.
    state.counters["busy frames"] = static_cast<double>(busy);
}
BENCHMARK(BM_Frame_Still12x12)->Unit(benchmark::kMicrosecond);

// Scatters colour bombs, cross bombs and ladybirds over the board and sets one cross bomb off: its rays reach
// the others, which go off in turn.
void StartPowerupStorm() {
    FieldAssistant* field = FieldAssistant::main;
    if (!field)
        return;
    for (int i = 0; i < 3; ++i)
        field->AddPowerup("ColorBomb");
    for (int i = 0; i < 6; ++i)
        field->AddPowerup("CrossBomb");
    for (int i = 0; i < 4; ++i)
        field->AddPowerup("Ladybird");
    SessionAssistant::main->EventCounter();
    for (const auto& [coord, ref] : Slot::all)
        if (Chip* c = ref ? ref->chip() : nullptr; c && c->chipType == "CrossBomb") {
            c->DestroyChip();
            break;
        }
}

void BM_Frame_PowerupStorm12x12(benchmark::State& state) {
    FramesOnA12x12(state, StartPowerupStorm);
}
BENCHMARK(BM_Frame_PowerupStorm12x12)->Unit(benchmark::kMicrosecond);

void BM_FindSolutions_12x12(benchmark::State& state) {
    const Lab::LabLevel level = OpenLevel(12, 1000);
    Lab::LabWorld w(Content(), level, 1);
    w.RunUntilBuilt();
    w.RunUntilIdle();
    std::vector<Solution> solutions;
    for (auto _ : state) {
        SessionAssistant::main->FindSolutions(solutions);
        benchmark::DoNotOptimize(solutions.data());
    }
}
BENCHMARK(BM_FindSolutions_12x12)->Unit(benchmark::kMicrosecond);

void BM_FindMoves_12x12(benchmark::State& state) {
    const Lab::LabLevel level = OpenLevel(12, 1000);
    Lab::LabWorld w(Content(), level, 1);
    w.RunUntilBuilt();
    w.RunUntilIdle();
    std::vector<Move> moves;
    for (auto _ : state) {
        SessionAssistant::main->FindMoves(moves);
        benchmark::DoNotOptimize(moves.data());
    }
    state.counters["moves"] = static_cast<double>(moves.size());
}
BENCHMARK(BM_FindMoves_12x12)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace Zelk::Bench
