// The message thread over a drag of a control knob on a long song, as a
// window lives it: 40 steps of the Density knob, one every 25 ms (a drag of
// a second), each handed over when it is due or, when the thread was busy
// then, together with the others that came meanwhile (as the window system
// queues them); the timers run and the screen paints what changed whenever
// no step is due. Then the knob is let go. On 1,000 and 2,000 bars of the
// long real song (16 steps per quarter), Release, one core.
//
// Reported per drag: the message thread's CPU time (CPU column), the time
// from the first step to the end of the release (Time column), the renders,
// (the release's included) and the longest time the screen went without a
// paint from the first step to the release (gap_ms), which a user sees as a
// knob that stands still. Goal: no gap over 100 ms.
#include "bench/juce/GuiBenchmarkMain.h"
#include "plugin/Processor.h"
#include "plugin/RhyvoEditor.h"
#include "tests/support/LongSong.h"
#include "tests/support/PaintedScreen.h"
#include "ui/main/MainView.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>

namespace juce {
bool dispatchNextMessageOnSystemQueue(bool returnIfNoPendingMessages);
}

namespace {

constexpr int dragSteps = 40;
constexpr double stepEveryMs = 25.0;

struct ShownLongSong
{
    RhyvoProcessor processor;
    std::unique_ptr<RhyvoEditor> editor;
    std::unique_ptr<rv::test::PaintedScreen> screen;
    int renders = 0;

    explicit ShownLongSong(int bars)
    {
        processor.prepareToPlay(48000.0, 512);
        processor.engine.followHost = false;
        rv::Session& session = *processor.session;
        if (bars == 1213)
        {
            // 300 sections as Add and Duplicate make them: 4 bars each, 13 of 5.
            std::vector<rv::Section> sections(300);
            for (std::size_t i = 0; i < sections.size(); ++i)
            {
                sections[i].name = "section" + std::to_string(i + 1);
                sections[i].bars = i < 13 ? 5 : 4;
                sections[i].energy = 0.5;
                sections[i].fill = "small";
            }
            session.song.sections = sections;
        }
        else
        {
            auto sections = songviews::longRealSongSections();
            // Three sections make 20 bars: the first 150 make 1,000.
            sections.resize(static_cast<std::size_t>(bars / 20 * 3));
            session.song.sections = sections;
            session.song.stepsPerQuarter = 16;
        }
        session.publishSong();
        editor.reset(static_cast<RhyvoEditor*>(processor.createEditor()));
        screen = std::make_unique<rv::test::PaintedScreen>(*editor);
        view().timerCallback();
        screen->paintPending();
        auto refresh = session.onChange;
        session.onChange = [this, refresh] {
            ++renders;
            refresh();
        };
    }

    ~ShownLongSong()
    {
        processor.session->onChange = nullptr;
        screen.reset();
        editor.reset();
        juce::LookAndFeel::setDefaultLookAndFeel(nullptr);
    }

    rv::ui::MainView& view() { return *editor->mainView; }
};

double nowMs()
{
    return juce::Time::getMillisecondCounterHiRes();
}

void densityDrag(benchmark::State& state)
{
    ShownLongSong shown(static_cast<int>(state.range(0)));
    auto& knob = *shown.view().controlCells[0]->knob;
    bool up = true;
    double longestGap = 0.0;
    int renders = 0;
    int drags = 0;
    for (auto _ : state)
    {
        shown.renders = 0;
        const int from = up ? 30 : 30 + dragSteps;
        const double start = nowMs();
        double lastPaint = start;
        int next = 0;
        const auto paint = [&] {
            if (shown.screen->pending().isEmpty())
                return;
            shown.screen->paintPending();
            const double at = nowMs();
            longestGap = std::max(longestGap, at - lastPaint);
            lastPaint = at;
        };
        while (next < dragSteps)
        {
            // Every step due by now, handed over at once.
            bool handed = false;
            while (next < dragSteps && nowMs() - start >= next * stepEveryMs)
            {
                knob.setValue(up ? from + next + 1 : from - next - 1, true);
                ++next;
                handed = true;
            }
            if (handed)
                continue;
            // Otherwise the thread's messages (the timers), then a paint.
            if (!juce::dispatchNextMessageOnSystemQueue(true))
            {
                paint();
                std::this_thread::sleep_for(std::chrono::microseconds(500));
            }
        }
        // The hand stays on the knob a moment, then lets go.
        const double held = nowMs();
        while (nowMs() - held < stepEveryMs)
            if (!juce::dispatchNextMessageOnSystemQueue(true))
            {
                paint();
                std::this_thread::sleep_for(std::chrono::microseconds(500));
            }
        const double dragGap = longestGap;
        knob.onGestureEnd();
        paint();
        longestGap = dragGap;
        renders += shown.renders;
        ++drags;
        up = !up;
    }
    state.counters["renders"] = benchmark::Counter(static_cast<double>(renders) / std::max(1, drags));
    state.counters["gap_ms"] = benchmark::Counter(longestGap);
}
BENCHMARK(densityDrag)->ArgName("bars")->Arg(1000)->Arg(2000)->Arg(1213)->Iterations(4)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return rv::bench::runWithGui(argc, argv);
}
