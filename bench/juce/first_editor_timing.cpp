// The first editor of a fresh process, as a host opens it, on a machine with
// many fonts: the time to create it and to its first painted frame. Goals:
// with 500 font files on the font path, under 150 ms to create and under
// 250 ms to the first frame. Not a Google Benchmark: each figure needs a
// process of its own, so this program starts itself once per measurement.
//
//   first_editor_timing [--rounds N] [--fonts N] [--font FILE] [--compare PROGRAM]...
//
// It fills a temporary folder with N links to one font file (500 links to
// DejaVu Sans by default), names it as JUCE's font path (JUCE_FONT_PATH, read
// in place of the folders of fontconfig's fonts.conf) and, round by round,
// runs itself and each other build of this program given with --compare (say,
// one built from an earlier commit), printing each figure and the medians.
#include "plugin/Processor.h"
#include "plugin/RhyvoEditor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// One measurement, in this fresh process: the processor as the host makes it,
// then its editor, then the editor's first frame as its window would show it:
// the views built, as they are when the editor first shows, and painted by
// the software renderer.
int measureOnce()
{
    const juce::ScopedJuceInitialiser_GUI gui;
    const auto processorStart = Clock::now();
    auto processor = std::make_unique<RhyvoProcessor>();
    const double processorMs = millisecondsSince(processorStart);

    const auto editorStart = Clock::now();
    std::unique_ptr<RhyvoEditor> editor(static_cast<RhyvoEditor*>(processor->createEditor()));
    const double createMs = millisecondsSince(editorStart);
    editor->buildViews();
    const juce::Image frame = editor->createComponentSnapshot(editor->getLocalBounds());
    const double frameMs = millisecondsSince(editorStart);

    std::printf("%.1f %.1f %.1f %dx%d\n", processorMs, createMs, frameMs, frame.getWidth(), frame.getHeight());
    editor.reset();
    processor.reset();
    return 0;
}

struct Figures
{
    std::vector<double> processor, create, frame;
};

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

bool runChild(const std::string& program, Figures& figures)
{
    const std::string command = "'" + program + "' --child";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return false;
    double processorMs = 0, createMs = 0, frameMs = 0;
    int width = 0, height = 0;
    const int read = std::fscanf(pipe, "%lf %lf %lf %dx%d", &processorMs, &createMs, &frameMs, &width, &height);
    const int status = pclose(pipe);
    if (read != 5 || status != 0)
        return false;
    figures.processor.push_back(processorMs);
    figures.create.push_back(createMs);
    figures.frame.push_back(frameMs);
    std::printf("  %-60s processor %6.1f ms  create %6.1f ms  first frame %6.1f ms\n", program.c_str(), processorMs,
                createMs, frameMs);
    std::fflush(stdout);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && std::string(argv[1]) == "--child")
        return measureOnce();

    int rounds = 5;
    int fontCount = 500;
    std::string font = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    std::vector<std::string> programs{std::filesystem::canonical("/proc/self/exe").string()};
    for (int i = 1; i + 1 < argc; i += 2)
    {
        const std::string option = argv[i];
        if (option == "--rounds")
            rounds = std::max(1, std::atoi(argv[i + 1]));
        else if (option == "--fonts")
            fontCount = std::max(0, std::atoi(argv[i + 1]));
        else if (option == "--font")
            font = argv[i + 1];
        else if (option == "--compare")
            programs.push_back(std::filesystem::absolute(argv[i + 1]).string());
        else
        {
            std::fprintf(stderr, "unknown option %s\n", option.c_str());
            return 2;
        }
    }

    std::error_code error;
    std::string pattern = (std::filesystem::temp_directory_path() / "tembrio-fonts-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
    {
        std::fprintf(stderr, "cannot make a temporary folder\n");
        return 1;
    }
    const std::filesystem::path folder = pattern;
    for (int i = 0; i < fontCount; ++i)
    {
        char name[32];
        std::snprintf(name, sizeof name, "font-%03d.ttf", i);
        std::filesystem::create_symlink(font, folder / name, error);
        if (error)
        {
            std::fprintf(stderr, "cannot link %s: %s\n", font.c_str(), error.message().c_str());
            return 1;
        }
    }
    setenv("JUCE_FONT_PATH", folder.c_str(), 1);
    std::printf("%d links to %s in %s\n", fontCount, font.c_str(), folder.c_str());

    std::map<std::string, Figures> figures;
    bool failed = false;
    for (int round = 0; round < rounds; ++round)
    {
        std::printf("round %d\n", round + 1);
        for (const auto& program : programs)
            if (!runChild(program, figures[program]))
            {
                std::fprintf(stderr, "%s failed\n", program.c_str());
                failed = true;
            }
    }

    std::printf("medians of %d rounds:\n", rounds);
    for (const auto& program : programs)
    {
        const Figures& f = figures[program];
        std::printf("  %-60s processor %6.1f ms  create %6.1f ms  first frame %6.1f ms\n", program.c_str(),
                    median(f.processor), median(f.create), median(f.frame));
    }
    std::filesystem::remove_all(folder, error);
    return failed ? 1 : 0;
}
