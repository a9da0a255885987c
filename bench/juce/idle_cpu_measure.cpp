// Measures, does not assert: the message thread's CPU time while the editor
// stands idle in a real top-level window (run it under a display, e.g.
// xvfb-run -a), for each tab and song view, at 100 % and 200 % zoom, with the
// example song and a 2,048-bar song. Each case settles for 2 s, then runs the
// message loop for the given seconds (30 by default) and prints the thread's
// CPU time as a share of one core, and how often the thread woke (its
// voluntary context switches) per second. Goal: at most 1 %. The measurement
// wakes the thread only to start and to end a case, so that it counts the
// editor's wake-ups and not its own. On a shared virtual machine the CPU
// time varies from run to run with the load around it; the wake-ups do not.
//
// "With host" is off, as a user of the standalone program sets it, unless the
// word "host" is given: then the editor polls for a host's transport all the
// time, as it must in a host.
//
//   idle_cpu_measure [seconds] [case number from 1, to run that one alone, or 0] [host]
#include "plugin/Processor.h"
#include "plugin/RhyvoEditor.h"
#include "tests/support/LongSong.h"
#include "ui/main/MainView.h"
#include "ui/views/SongTab.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <X11/Xlib.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

// A bare X server (Xvfb without a window manager) answers some of JUCE's
// requests with errors such as BadAtom; Xlib's default handler would end the
// program.
int ignoreXError(Display*, XErrorEvent*)
{
    return 0;
}

// The calling thread's user and system time in seconds, and the times it
// slept and was woken.
struct ThreadUsage
{
    double cpuSeconds = 0.0;
    long wakeUps = 0;
};

ThreadUsage threadUsage()
{
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    const auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    };
    return {seconds(usage.ru_utime) + seconds(usage.ru_stime), usage.ru_nvcsw};
}


struct Case
{
    int bars; // 0: the example song
    int zoom; // %
    int view; // 0 Sections, 1 Notes, 2 the Structure tab
    bool withHost;
};

const char* viewName(int view)
{
    return view == 0 ? "Song/Sections" : view == 1 ? "Song/Notes" : "Structure";
}

// One editor in a window of its own, as the standalone program shows it.
struct Shown
{
    RhyvoProcessor processor;
    std::unique_ptr<RhyvoEditor> editor;
    juce::DocumentWindow window{"Tembrio", juce::Colours::black, juce::DocumentWindow::allButtons, false};

    explicit Shown(const Case& c)
    {
        processor.prepareToPlay(48000.0, 512);
        processor.engine.followHost = c.withHost;
        if (c.bars == 2048)
        {
            processor.session->song.sections = songviews::sections2048();
            processor.session->publishSong();
        }
        editor.reset(static_cast<RhyvoEditor*>(processor.createEditor()));
        editor->buildViews(); // the window would build them when it shows
        editor->applyZoom(static_cast<float>(c.zoom) / 100.0f);
        editor->mainView->songTab->setView(c.view == 1 ? "notes" : "sections", false);
        editor->mainView->tabs.setCurrentTabIndex(c.view == 2 ? 1 : 0);
        window.setResizable(true, false);
        window.setContentNonOwned(editor.get(), true);
        window.setTopLeftPosition(0, 0);
        window.addToDesktop();
        window.setVisible(true);
    }

    ~Shown()
    {
        window.clearContentComponent();
        window.removeFromDesktop();
        editor.reset();
    }
};

class Runner : public juce::Timer
{
public:
    Runner(std::vector<Case> all, double secondsEach) : cases(std::move(all)), seconds(secondsEach)
    {
        std::printf("%-10s %-6s %-14s %-5s %10s %10s %8s %9s\n", "song", "zoom", "view", "host", "cpu s", "wall s",
                    "core %", "wakes/s");
        start();
    }

    void timerCallback() override
    {
        const double now = juce::Time::getMillisecondCounterHiRes() / 1000.0;
        if (!measuring)
        {
            measuring = true;
            since = now;
            atStart = threadUsage();
            startTimer(static_cast<int>(seconds * 1000.0));
            return;
        }
        const auto atEnd = threadUsage();
        const double cpu = atEnd.cpuSeconds - atStart.cpuSeconds;
        const double wall = now - since;
        const Case& c = cases[index];
        std::printf("%-10s %-6s %-14s %-5s %10.3f %10.1f %8.2f %9.1f\n", c.bars == 0 ? "example" : "2048 bars",
                    (std::to_string(c.zoom) + " %").c_str(), viewName(c.view), c.withHost ? "on" : "off", cpu, wall,
                    100.0 * cpu / wall, static_cast<double>(atEnd.wakeUps - atStart.wakeUps) / wall);
        std::fflush(stdout);
        shown.reset();
        if (++index >= cases.size())
        {
            stopTimer();
            juce::MessageManager::getInstance()->stopDispatchLoop();
            return;
        }
        start();
    }

private:
    // The case's editor shown, and one wake-up when it has settled for 2 s.
    void start()
    {
        shown = std::make_unique<Shown>(cases[index]);
        measuring = false;
        startTimer(2000);
    }

    std::vector<Case> cases;
    double seconds;
    std::size_t index = 0;
    std::unique_ptr<Shown> shown;
    bool measuring = false;
    double since = 0.0;
    ThreadUsage atStart;
};

} // namespace

int main(int argc, char** argv)
{
    const double seconds = argc > 1 ? std::atof(argv[1]) : 30.0;
    const bool withHost = argc > 3 && std::string(argv[3]) == "host";
    XSetErrorHandler(ignoreXError);
    const juce::ScopedJuceInitialiser_GUI gui;
    std::vector<Case> cases;
    for (const int bars : {0, 2048})
        for (const int zoom : {100, 200})
            for (const int view : {0, 1, 2})
                cases.push_back({bars, zoom, view, withHost});
    if (argc > 2 && std::atoi(argv[2]) != 0)
    {
        const auto only = static_cast<std::size_t>(std::atoi(argv[2]));
        if (only < 1 || only > cases.size())
        {
            std::fprintf(stderr, "No case %s: 1 to %zu\n", argv[2], cases.size());
            return 1;
        }
        cases = {cases[only - 1]};
    }
    {
        Runner runner(cases, seconds > 0.0 ? seconds : 30.0);
        juce::MessageManager::getInstance()->runDispatchLoop();
    }
    juce::LookAndFeel::setDefaultLookAndFeel(nullptr);
    return 0;
}
