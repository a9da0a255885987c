#pragma once

#include "ui/shell/Look.h"
#include "ui/shell/Tooltips.h"
#include "ui/shell/WaitingEvents.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <memory>
#include <optional>

class RhyvoProcessor;

namespace rv::ui {
class AboutPanel;
class MainView;
struct PluginParts;
} // namespace rv::ui

// The plug-in's window while it is open: the main view laid out at a logical
// size (at least 1400 x 820) and drawn scaled by the zoom (0.6 to 2.0), the
// program's look, tooltips and the About overlay. Zoom, logical size and theme
// live in the processor's settings, so the next window opens as this one was
// left. Message thread only.
//
// The views are built the first time the editor shows on the screen: a host
// that builds an editor only to learn that there is one (JUCE's hosting does)
// and drops it again pays for the settings and the size alone.
class RhyvoEditor : public juce::AudioProcessorEditor
{
public:
    explicit RhyvoEditor(RhyvoProcessor& processor);
    ~RhyvoEditor() override;

    static constexpr int defaultWidth = 1500, defaultHeight = 900;
    static constexpr int minimumWidth = 1400, minimumHeight = 820;
    static constexpr float minimumZoom = 0.6f, maximumZoom = 2.0f;
    static constexpr int largestWindow = 8192;
    static constexpr int fillScreenMoveDelayMs = 250;

    void paint(juce::Graphics& g) override;
    void resized() override;
    bool keyPressed(const juce::KeyPress& key) override;

    void rebuild();
    // The main view built now, when there is none yet. The editor calls it
    // when it first shows; a caller that paints an editor never shown (into
    // an image) calls it first.
    void buildViews();
    void applyZoom(float zoom);
    void updateResizeLimits();
    void toggleFillScreen();
    void showAbout();
    void restoreTheme();

    // The standalone program's window around the editor in the theme and the
    // language in force: its frame's colours and its Options button. Nothing
    // inside a host, whose window is the host's own.
    void dressWindow();
    void parentHierarchyChanged() override;
    // Whether the window fills the screen: the standalone window's full-screen
    // state, else the editor's own fill-screen mode inside a host.
    bool isFillScreen() const;
    // The standalone window inside the usable area of its screen: at the
    // user's zoom and size when its window fits there, else the size shrunk
    // to fit, or the largest step that fits (the smallest zoom when none
    // does), moved the least to lie inside. What the screen forced is not the
    // user's: neither the reduced zoom nor the shrunk size is stored, and a
    // screen that holds them gets them back. Done while the window is put
    // together and once more when it shows; nothing inside a host or in
    // full-screen mode.
    void fitWindowToScreen();
    // The usable area of the screen the standalone window is on (before it
    // shows, the main screen's); when empty, the desktop's displays answer.
    // A test puts a screen of its own here.
    std::function<juce::Rectangle<int>()> screenArea;

    // A zoom as read from the settings: within 0.6..2.0, and 1.0 for a value
    // that is not a finite number.
    static float validZoom(double zoom);
    // A logical size as read from the settings: at least the minimum, and at
    // most what the largest window holds at that zoom.
    static int validLogicalSize(int size, int least, float zoom);

    // What the main view works with of the processor, lent for the view's
    // life. The processor must have its session.
    static rv::ui::PluginParts pluginParts(RhyvoProcessor& processor);

    std::unique_ptr<rv::ui::AboutPanel> about;
    int savedWidth = 0, savedHeight = 0;
    int savedLeft = 0, savedTop = 0;
    void* savedHostWindow = nullptr;
    bool fillScreen = false;
    RhyvoProcessor& owner;
    rv::ui::Look look;
    std::unique_ptr<rv::ui::MainView> mainView;
    // JUCE's tooltip delay, by the mouse events alone (no timer at rest).
    static constexpr int tooltipDelayMs = 700;
    rv::ui::Tooltips tooltips{*this, tooltipDelayMs};
    // X events left waiting in Xlib's queue, read at the next frame.
    rv::ui::WaitingEventsWake waitingEvents{*this};
    float zoom = 1.0f;
    // The zoom the user chose (the setting); zoom may be smaller where the
    // screen cannot hold that.
    float chosenZoom = 1.0f;
    // The logical size the user chose (the setting, or their last resize);
    // the window may be smaller where the screen cannot hold it.
    juce::Point<int> chosenSize{defaultWidth, defaultHeight};
    bool constructed = false;
    // Set once the standalone window has shown inside its screen.
    bool placedOnScreen = false;

private:
    juce::PropertiesFile* settings() const;
    // The logical size (before the zoom) of a window size, at least the minimum.
    int logicalSize(int pixels, int least) const;
    // The usable area of the window's screen; nothing without a display.
    std::optional<juce::Rectangle<int>> usableArea(const juce::Component& window) const;
    // The editor at this zoom and logical size, which the screen forced when
    // forced is set: such a size is neither stored nor taken as the user's.
    void setZoomedSize(float newZoom, int width, int height, bool forced);
    // The window's size taken as the user's, and stored at the user's zoom,
    // unless the screen forced it.
    void keepUserSize();

    // The window size the screen forced on the editor; empty when none.
    juce::Point<int> screenSize;
    // Set while the editor sizes itself: the sizes passed on the way are not the user's.
    bool sizing = false;

    // Builds the views when the editor first shows: when it or a parent
    // becomes visible, or gets a window on the screen.
    class FirstShow : public juce::ComponentMovementWatcher
    {
    public:
        explicit FirstShow(RhyvoEditor& editor);
        using juce::ComponentMovementWatcher::componentMovedOrResized;
        using juce::ComponentMovementWatcher::componentVisibilityChanged;
        void componentMovedOrResized(bool wasMoved, bool wasResized) override;
        void componentPeerChanged() override;
        void componentVisibilityChanged() override;

    private:
        RhyvoEditor& editor;
    };
    FirstShow firstShow{*this};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(RhyvoEditor)
};
