// Measures, does not assert: the built Tembrio.vst3 in a host made with JUCE's
// own VST3 hosting, loaded as the tests of the built module load it, on a
// display large enough for the editor:
//
//   xvfb-run -a -s "-screen 0 1920x1200x24" vst3_host_measure [options]
//
// Every figure comes from a fresh process of its own with an empty home, so
// that the first editor is the process's first, the settings are the
// defaults, and two builds of the module (--plugin, given twice or more)
// never share a process; the builds take turns round by round.
//
// The host's message thread at rest (the default): its CPU time as a share of
// one core and its wake-ups a second (voluntary context switches) in five
// phases, each measured for --seconds after 2 s to settle: the editor closed
// while the host is stopped, closed while it plays, open and idle while it is
// stopped, open while it plays. A host's audio thread runs through every
// phase, calling the plug-in every 512 samples at 48 kHz in real time; while
// the host plays, its transport rolls. The host's window stands through
// every phase and the editor is shown in it, so that open minus closed is the
// plug-in's own cost; with --own-window the editor gets a host window of its
// own, as many hosts do, which adds that window's frames. The mouse rests
// over the middle of the open editor; in a fifth phase, the editor open with
// the host stopped, it has moved away out of the host's window and rests
// there, as while the user works elsewhere. The measurement wakes the thread
// only to start and to end a phase.
//
// The first open (--first-open): what a JUCE-based host does when the user
// first opens the plug-in's editor in a fresh process: hasEditor() (JUCE's
// hosting answers it by building an editor and dropping it again), then the
// editor, put into the host's window, until its first frame is on the
// screen (a few pixels of the editor's area, read back from the X server,
// change from what the host drew there). The CPU time of the whole process,
// all threads, per step; the reads of the screen are left out.
//
//   vst3_host_measure [--seconds S] [--rounds N] [--own-window] [--empty-editor] [--plugin BUNDLE]...
//   vst3_host_measure --first-open [--rounds N] [--fonts N] [--empty-editor] [--plugin BUNDLE]...
//
// --empty-editor measures, after the others, the yardstick built beside this
// program: a VST3 whose editor is an empty one of Tembrio's size, JUCE's own
// floor. What Tembrio costs above it is Tembrio's own.
//
// --fonts N puts N links to a font file on JUCE's font path for the first
// open (500 by default, as a machine with many fonts has).
#include "support/HostAudioThread.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

namespace juce {
// JUCE's own message loop step on Linux, as its run loop calls it.
bool dispatchNextMessageOnSystemQueue(bool returnIfNoPendingMessages);
} // namespace juce

namespace {

// A bare X server (Xvfb without a window manager) answers some of JUCE's
// requests with errors such as BadAtom; Xlib's default handler would end the
// program.
int ignoreXError(Display*, XErrorEvent*)
{
    return 0;
}

double seconds(const timeval& t)
{
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
}

// CPU seconds and voluntary context switches of the calling thread or of the whole process.
struct Usage
{
    double cpu = 0.0;
    long wakeUps = 0;
};

Usage usageOf(int who)
{
    rusage usage{};
    getrusage(who, &usage);
    return {seconds(usage.ru_utime) + seconds(usage.ru_stime), usage.ru_nvcsw};
}

double wallSeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

std::string loadAverage()
{
    std::ifstream file("/proc/loadavg");
    std::string one;
    file >> one;
    return one;
}

std::unique_ptr<juce::AudioPluginInstance> loadPlugin(const juce::String& bundle)
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> types;
    format.findAllTypesForFile(types, bundle);
    if (types.size() != 1)
    {
        std::fprintf(stderr, "%s: %d plug-in types\n", bundle.toRawUTF8(), types.size());
        return nullptr;
    }
    juce::String error;
    auto plugin = format.createInstanceFromDescription(*types[0], 48000.0, 512, error);
    if (plugin == nullptr)
        std::fprintf(stderr, "%s: %s\n", bundle.toRawUTF8(), error.toRawUTF8());
    return plugin;
}

// What the host's window shows where no editor is: a colour no editor paints.
const juce::Colour placeholderColour(0xffff00ffu);

struct Placeholder : juce::Component
{
    Placeholder() { setOpaque(true); }
    void paint(juce::Graphics& g) override { g.fillAll(placeholderColour); }
};

// The host's main window, standing for the whole process.
struct HostWindow : juce::DocumentWindow
{
    HostWindow() : juce::DocumentWindow("Host", juce::Colours::black, juce::DocumentWindow::allButtons, false)
    {
        placeholder.setSize(1500, 900);
        setContentNonOwned(&placeholder, true);
        setTopLeftPosition(0, 0);
        addToDesktop();
        setVisible(true);
    }

    void showPlaceholder() { setContentNonOwned(&placeholder, true); }

    Placeholder placeholder;
};

// --- the host's message thread at rest ------------------------------------------------------

struct Phase
{
    const char* name;
    bool open;
    bool playing;
    // The mouse moved away from the editor, out of the host's window, and
    // rests there: where it is while the user works elsewhere in the host.
    bool mouseAway;
    // The phase with the editor closed that this one is compared with.
    std::size_t closed;
};

const std::vector<Phase>& phases()
{
    static const std::vector<Phase> all{{"closed, stopped", false, false, false, 0},
                                        {"closed, playing", false, true, false, 1},
                                        {"open, stopped", true, false, false, 0},
                                        {"open, playing", true, true, false, 1},
                                        {"open, mouse away", true, false, true, 0}};
    return all;
}

// The pointer moved to a point of the screen.
void movePointer(juce::Point<int> to)
{
    if (Display* display = XOpenDisplay(nullptr))
    {
        XWarpPointer(display, None, DefaultRootWindow(display), 0, 0, 0, 0, to.x, to.y);
        XCloseDisplay(display);
    }
}

class IdleRunner : public juce::Timer
{
public:
    IdleRunner(juce::AudioPluginInstance& instance, double secondsEach, bool ownWindow)
        : plugin(instance), audio(instance, false), secondsPerPhase(secondsEach), editorInOwnWindow(ownWindow)
    {
        begin();
    }

    ~IdleRunner() override { close(); }

    void timerCallback() override
    {
        const double now = wallSeconds();
        if (!measuring)
        {
            measuring = true;
            since = now;
            atStart = usageOf(RUSAGE_THREAD);
            startTimer(static_cast<int>(secondsPerPhase * 1000.0));
            return;
        }
        const Usage atEnd = usageOf(RUSAGE_THREAD);
        std::printf("phase %zu %.6f %.6f %ld\n", index, atEnd.cpu - atStart.cpu, now - since,
                    atEnd.wakeUps - atStart.wakeUps);
        std::fflush(stdout);
        if (++index >= phases().size())
        {
            stopTimer();
            close();
            juce::MessageManager::getInstance()->stopDispatchLoop();
            return;
        }
        begin();
    }

private:
    // The phase's state set up, and one wake-up when it has settled for 2 s.
    void begin()
    {
        const Phase& phase = phases()[index];
        audio.head.playing = phase.playing;
        if (phase.open && editor == nullptr)
            open();
        if (!phase.open && editor != nullptr)
            close();
        if (phase.mouseAway)
        {
            // Out of the editor, then on a little further, as a hand moves it.
            const auto away = window.getScreenBounds().getBottomRight() + juce::Point<int>(60, 40);
            movePointer(away);
            juce::Timer::callAfterDelay(500, [away] { movePointer(away + juce::Point<int>(20, 20)); });
        }
        measuring = false;
        startTimer(2000);
    }

    void open()
    {
        // A JUCE host asks before it opens.
        if (!plugin.hasEditor())
            return;
        editor = plugin.createEditorIfNeeded();
        if (editor == nullptr)
            return;
        if (editorInOwnWindow)
        {
            editorWindow = std::make_unique<juce::DocumentWindow>("Tembrio", juce::Colours::black,
                                                                  juce::DocumentWindow::allButtons, false);
            editorWindow->setContentNonOwned(editor, true);
            editorWindow->setTopLeftPosition(0, 0);
            editorWindow->addToDesktop();
            editorWindow->setVisible(true);
        }
        else
        {
            window.setContentNonOwned(editor, true);
        }
        restMouseOver(*editor);
    }

    // The mouse comes to rest over the middle of the editor, where a user
    // who just opened it leaves it (tooltips follow a mouse over the editor).
    static void restMouseOver(juce::Component& editor) { movePointer(editor.getScreenBounds().getCentre()); }

    void close()
    {
        if (editor == nullptr)
            return;
        if (editorWindow != nullptr)
            editorWindow->clearContentComponent();
        else
            window.showPlaceholder();
        delete editor;
        editor = nullptr;
        editorWindow.reset();
    }

    juce::AudioPluginInstance& plugin;
    HostWindow window;
    rv::test::HostAudioThread audio;
    double secondsPerPhase;
    bool editorInOwnWindow;
    juce::AudioProcessorEditor* editor = nullptr;
    std::unique_ptr<juce::DocumentWindow> editorWindow;
    std::size_t index = 0;
    bool measuring = false;
    double since = 0.0;
    Usage atStart;
};

int measureIdle(const juce::String& bundle, double secondsEach, bool ownWindow)
{
    auto plugin = loadPlugin(bundle);
    if (plugin == nullptr)
        return 1;
    {
        IdleRunner runner(*plugin, secondsEach, ownWindow);
        juce::MessageManager::getInstance()->runDispatchLoop();
    }
    plugin.reset();
    return 0;
}

// --- the first open -------------------------------------------------------------------------

// A few pixels of a screen area, read back from the X server on a
// connection of its own.
class ScreenProbe
{
public:
    ScreenProbe() : display(XOpenDisplay(nullptr)) {}
    ~ScreenProbe()
    {
        if (display != nullptr)
            XCloseDisplay(display);
    }

    bool valid() const { return display != nullptr && DefaultDepth(display, DefaultScreen(display)) >= 24; }

    // The pixels at nine points spread over the area.
    std::vector<unsigned long> sample(juce::Rectangle<int> area) const
    {
        std::vector<unsigned long> pixels;
        const Window root = DefaultRootWindow(display);
        for (int row = 1; row <= 3; ++row)
            for (int column = 1; column <= 3; ++column)
            {
                const int x = area.getX() + area.getWidth() * column / 4;
                const int y = area.getY() + area.getHeight() * row / 4;
                XImage* image = XGetImage(display, root, x, y, 1, 1, AllPlanes, ZPixmap);
                pixels.push_back(image != nullptr ? XGetPixel(image, 0, 0) & 0xffffffu : 0u);
                if (image != nullptr)
                    XDestroyImage(image);
            }
        return pixels;
    }

private:
    Display* display;
};

int measureFirstOpen(const juce::String& bundle)
{
    ScreenProbe probe;
    if (!probe.valid())
    {
        std::fprintf(stderr, "no display of 24 bits: run under xvfb-run -a -s \"-screen 0 1920x1200x24\"\n");
        return 1;
    }
    HostWindow window;
    auto plugin = loadPlugin(bundle);
    if (plugin == nullptr)
        return 1;
    const auto pump = [](double forSeconds) {
        const double end = wallSeconds() + forSeconds;
        while (wallSeconds() < end)
            if (!juce::dispatchNextMessageOnSystemQueue(true))
                juce::Thread::sleep(1);
    };
    // The host's window on the screen and the plug-in loaded, as before a click.
    pump(0.5);

    const Usage start = usageOf(RUSAGE_SELF);
    const double wallStart = wallSeconds();
    const bool has = plugin->hasEditor();
    const Usage asked = usageOf(RUSAGE_SELF);
    auto* editor = has ? plugin->createEditorIfNeeded() : nullptr;
    const Usage created = usageOf(RUSAGE_SELF);
    if (editor == nullptr)
    {
        std::fprintf(stderr, "no editor\n");
        return 1;
    }
    window.setContentNonOwned(editor, true);
    const Usage shown = usageOf(RUSAGE_SELF);

    // Until the editor's pixels replace the host's placeholder and its black.
    const auto placeholder = placeholderColour.getARGB() & 0xffffffu;
    double probing = 0.0;
    bool painted = false;
    while (!painted && wallSeconds() - wallStart < 30.0)
    {
        if (juce::dispatchNextMessageOnSystemQueue(true))
            continue;
        const Usage before = usageOf(RUSAGE_THREAD);
        const auto area = editor->getScreenBounds();
        for (const auto pixel : probe.sample(area))
            painted = painted || (pixel != placeholder && pixel != 0u);
        probing += usageOf(RUSAGE_THREAD).cpu - before.cpu;
        if (!painted)
            juce::Thread::sleep(1);
    }
    const Usage framed = usageOf(RUSAGE_SELF);
    const double wall = wallSeconds() - wallStart;
    if (!painted)
    {
        std::fprintf(stderr, "no frame within 30 s\n");
        return 1;
    }
    std::printf("first %.3f %.3f %.3f %.3f %.3f\n", 1000.0 * (asked.cpu - start.cpu), 1000.0 * (created.cpu - asked.cpu),
                1000.0 * (shown.cpu - created.cpu), 1000.0 * (framed.cpu - start.cpu - probing), 1000.0 * wall);
    std::fflush(stdout);
    window.showPlaceholder();
    delete editor;
    plugin.reset();
    return 0;
}

// --- the parent: fresh processes, builds taking turns ------------------------------------------

double median(std::vector<double> values)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2.0;
}

std::vector<std::string> runChild(const std::string& command)
{
    std::vector<std::string> lines;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return lines;
    char line[512];
    while (std::fgets(line, sizeof line, pipe) != nullptr)
        lines.emplace_back(line);
    if (pclose(pipe) != 0)
        lines.clear();
    return lines;
}

std::string quoted(const std::string& text)
{
    return "'" + text + "'";
}

// Each build by its number in the order given: #1, #2, ...
std::string label(const std::vector<std::string>& bundles, const std::string& bundle)
{
    const auto at = std::find(bundles.begin(), bundles.end(), bundle);
    std::string text(1, '#');
    text += std::to_string(at - bundles.begin() + 1);
    return text;
}

void printBundles(const std::vector<std::string>& bundles)
{
    for (const auto& bundle : bundles)
        std::printf("%s %s\n", label(bundles, bundle).c_str(), bundle.c_str());
}

struct PhaseFigures
{
    std::vector<double> corePercent, wakesPerSecond;
};

int runIdleRounds(const std::string& self, const std::vector<std::string>& bundles, int rounds, double secondsEach,
                  bool ownWindow)
{
    std::map<std::string, std::vector<PhaseFigures>> figures;
    for (const auto& bundle : bundles)
        figures[bundle].resize(phases().size());
    std::printf("%d rounds of %.0f s a phase, editor in %s\n", rounds, secondsEach,
                ownWindow ? "a host window of its own" : "the host's window");
    printBundles(bundles);
    std::printf("%-5s %-8s %-8s %-16s %8s %9s\n", "round", "load", "plug-in", "phase", "core %", "wakes/s");
    bool failed = false;
    for (int round = 1; round <= rounds; ++round)
        for (const auto& bundle : bundles)
        {
            const std::string load = loadAverage();
            const auto lines = runChild(quoted(self) + " --child-idle " + quoted(bundle) + " "
                                        + std::to_string(secondsEach) + (ownWindow ? " own" : " main"));
            std::size_t seen = 0;
            for (const auto& line : lines)
            {
                std::size_t phase = 0;
                double cpu = 0.0, wall = 0.0;
                long wakes = 0;
                if (std::sscanf(line.c_str(), "phase %zu %lf %lf %ld", &phase, &cpu, &wall, &wakes) != 4
                    || phase >= phases().size() || wall <= 0.0)
                    continue;
                ++seen;
                auto& f = figures[bundle][phase];
                f.corePercent.push_back(100.0 * cpu / wall);
                f.wakesPerSecond.push_back(static_cast<double>(wakes) / wall);
                std::printf("%-5d %-8s %-8s %-16s %8.2f %9.1f\n", round, load.c_str(), label(bundles, bundle).c_str(),
                            phases()[phase].name, f.corePercent.back(), f.wakesPerSecond.back());
            }
            std::fflush(stdout);
            if (seen != phases().size())
            {
                std::fprintf(stderr, "%s: the measurement failed\n", bundle.c_str());
                failed = true;
            }
        }

    std::printf("\nmedians of %d rounds (the last two columns: open minus closed, at the same transport)\n", rounds);
    std::printf("%-8s %-16s %8s %9s %8s %9s\n", "plug-in", "phase", "core %", "wakes/s", "+core", "+wakes/s");
    for (const auto& bundle : bundles)
        for (std::size_t phase = 0; phase < phases().size(); ++phase)
        {
            const auto& f = figures[bundle][phase];
            std::printf("%-8s %-16s %8.2f %9.1f", label(bundles, bundle).c_str(), phases()[phase].name,
                        median(f.corePercent), median(f.wakesPerSecond));
            if (phases()[phase].open)
            {
                const auto& closed = figures[bundle][phases()[phase].closed];
                std::printf(" %8.2f %9.1f", median(f.corePercent) - median(closed.corePercent),
                            median(f.wakesPerSecond) - median(closed.wakesPerSecond));
            }
            std::printf("\n");
        }
    return failed ? 1 : 0;
}

struct FirstOpenFigures
{
    std::vector<double> hasEditor, create, show, toFrame, wall;
};

int runFirstOpenRounds(const std::string& self, const std::vector<std::string>& bundles, int rounds, int fontCount)
{
    // Many fonts on JUCE's font path, as on a machine with many installed.
    std::error_code error;
    std::string pattern = (std::filesystem::temp_directory_path() / "tembrio-fonts-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
        return 1;
    const std::filesystem::path fonts = pattern;
    for (int i = 0; i < fontCount; ++i)
        std::filesystem::create_symlink("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                        fonts / ("font-" + std::to_string(i) + ".ttf"), error);
    setenv("JUCE_FONT_PATH", fonts.c_str(), 1);

    std::map<std::string, FirstOpenFigures> figures;
    std::printf("first open in a fresh process, %d font files on the font path; ms of CPU of the whole process\n",
                fontCount);
    printBundles(bundles);
    std::printf("%-5s %-8s %-8s %10s %10s %10s %14s %10s\n", "round", "load", "plug-in", "hasEditor", "create", "show",
                "to 1st frame", "wall ms");
    bool failed = false;
    for (int round = 1; round <= rounds; ++round)
        for (const auto& bundle : bundles)
        {
            const std::string load = loadAverage();
            bool seen = false;
            for (const auto& line : runChild(quoted(self) + " --child-first " + quoted(bundle)))
            {
                double has = 0, create = 0, show = 0, frame = 0, wall = 0;
                if (std::sscanf(line.c_str(), "first %lf %lf %lf %lf %lf", &has, &create, &show, &frame, &wall) != 5)
                    continue;
                seen = true;
                auto& f = figures[bundle];
                f.hasEditor.push_back(has);
                f.create.push_back(create);
                f.show.push_back(show);
                f.toFrame.push_back(frame);
                f.wall.push_back(wall);
                std::printf("%-5d %-8s %-8s %10.1f %10.1f %10.1f %14.1f %10.1f\n", round, load.c_str(),
                            label(bundles, bundle).c_str(), has, create, show, frame, wall);
            }
            std::fflush(stdout);
            if (!seen)
            {
                std::fprintf(stderr, "%s: the measurement failed\n", bundle.c_str());
                failed = true;
            }
        }
    std::printf("\nmedians of %d rounds\n", rounds);
    std::printf("%-8s %10s %10s %10s %14s %10s\n", "plug-in", "hasEditor", "create", "show", "to 1st frame", "wall ms");
    for (const auto& bundle : bundles)
    {
        const auto& f = figures[bundle];
        std::printf("%-8s %10.1f %10.1f %10.1f %14.1f %10.1f\n", label(bundles, bundle).c_str(), median(f.hasEditor),
                    median(f.create), median(f.show), median(f.toFrame), median(f.wall));
    }
    std::filesystem::remove_all(fonts, error);
    return failed ? 1 : 0;
}

// Tembrio.vst3/Contents/x86_64-linux/Tembrio.so -> Tembrio.vst3
std::string bundleOf(const char* binary)
{
    return std::filesystem::path(binary).parent_path().parent_path().parent_path().string();
}

int runChildMeasurement(int argc, char** argv)
{
    // Hosts ignore SIGPIPE, and a bare X server's errors must not end the host.
    std::signal(SIGPIPE, SIG_IGN);
    XSetErrorHandler(ignoreXError);
    const juce::ScopedJuceInitialiser_GUI gui;
    const std::string mode = argv[1];
    const juce::String bundle = juce::String::fromUTF8(argv[2]);
    if (mode == "--child-idle" && argc >= 5)
        return measureIdle(bundle, std::atof(argv[3]), std::string(argv[4]) == "own");
    if (mode == "--child-first")
        return measureFirstOpen(bundle);
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 3 && std::string(argv[1]).rfind("--child-", 0) == 0)
        return runChildMeasurement(argc, argv);

    int rounds = 3;
    double secondsEach = 20.0;
    int fontCount = 500;
    bool firstOpen = false, ownWindow = false, emptyEditor = false;
    std::vector<std::string> bundles;
    for (int i = 1; i < argc; ++i)
    {
        const std::string option = argv[i];
        const bool hasValue = i + 1 < argc;
        if (option == "--first-open")
            firstOpen = true;
        else if (option == "--own-window")
            ownWindow = true;
        else if (option == "--empty-editor")
            emptyEditor = true;
        else if (option == "--rounds" && hasValue)
            rounds = std::max(1, std::atoi(argv[++i]));
        else if (option == "--seconds" && hasValue)
            secondsEach = std::max(1.0, std::atof(argv[++i]));
        else if (option == "--fonts" && hasValue)
            fontCount = std::max(0, std::atoi(argv[++i]));
        else if (option == "--plugin" && hasValue)
            bundles.push_back(std::filesystem::absolute(argv[++i]).string());
        else
        {
            std::fprintf(stderr, "unknown option %s\n", option.c_str());
            return 2;
        }
    }
    if (bundles.empty())
        bundles.push_back(bundleOf(TEMBRIO_VST3_BINARY));
    if (emptyEditor)
        bundles.push_back(bundleOf(EMPTY_EDITOR_VST3_BINARY));
    const std::string self = std::filesystem::canonical("/proc/self/exe").string();
    return firstOpen ? runFirstOpenRounds(self, bundles, rounds, fontCount)
                     : runIdleRounds(self, bundles, rounds, secondsEach, ownWindow);
}
