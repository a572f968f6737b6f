// The classic fight on the frame driver: one frame in the middle of a fight (both rooster
// skeletons, the HUD, an action running) and a whole automatic fight of 100 turns. Each prints
// its mean frame time as a share of the 16.7 ms frame budget.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "game/fight/fight_scene_test.h"

namespace {

constexpr double kFrameBudgetSeconds = 1.0 / 60;
constexpr int kTurns = 100;

// The unit tests' fight world (catalogue, art, rules, a signed-in player of variety 1), set up
// and torn down around one benchmark.
class FightWorld : public fight_test::FightSceneTest {
  public:
    FightWorld() { SetUp(); }
    ~FightWorld() override { TearDown(); }
    void TestBody() override {}

    // Roosters with HP enough for kTurns actions, and a fresh fight between them.
    fight_test::RecordingFightScene* newFight() {
        setFighters(fight_test::roosterJson(3000000001, 1, "[100000, 20, 10, 20]",
                                            "[101, 102, 0, 211, 212, 0]"),
                    fight_test::roosterJson(3000000077, 2, "[100000, 18, 10, 20]",
                                            "[103, 0, 0, 211, 0, 0]"));
        return startFight();
    }
    void tick() { frames.tick(); }
};

void reportBudgetShare(benchmark::State& state, const char* what, double seconds, long frames) {
    if (frames == 0) {
        return;
    }
    const double share = seconds / static_cast<double>(frames) / kFrameBudgetSeconds;
    state.counters["frame_budget_share"] = share;
    std::printf("%s: %.4f ms a frame, %.2f %% of the 16.7 ms budget\n", what,
                seconds / static_cast<double>(frames) * 1000, share * 100);
}

void BM_ClassicFightFrameMidFight(benchmark::State& state) {
    FightWorld world;
    fight_test::RecordingFightScene* fight = world.newFight();
    if (fight == nullptr) {
        state.SkipWithError("no fight");
        return;
    }
    double seconds = 0;
    long frames = 0;
    for (auto _ : state) {
        // Frames between actions are left out: the measured frame always has an action running.
        state.PauseTiming();
        while (fight->getState() != Galdora::FightScene::AttackRunning) {
            world.tick();
        }
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        world.tick();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++frames;
    }
    reportBudgetShare(state, "mid-fight frame", seconds, frames);
}

void BM_AutomaticFightOf100Turns(benchmark::State& state) {
    FightWorld world;
    double seconds = 0;
    long frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        fight_test::RecordingFightScene* fight = world.newFight();
        state.ResumeTiming();
        if (fight == nullptr) {
            state.SkipWithError("no fight");
            return;
        }
        const auto start = std::chrono::steady_clock::now();
        while (fight->getTurnCount() < kTurns) {
            world.tick();
            ++frames;
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
        fight->removeFromParent();
        world.tick();
        state.ResumeTiming();
    }
    reportBudgetShare(state, "automatic fight of 100 turns", seconds, frames);
}

BENCHMARK(BM_ClassicFightFrameMidFight);
BENCHMARK(BM_AutomaticFightOf100Turns)->Unit(benchmark::kMillisecond);

}  // namespace
