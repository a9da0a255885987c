#include "plugin/RhyvoEditor.h"

#include "model/BuiltinDocuments.h"
#include "model/Library.h"
#include "plugin/Processor.h"
#include "text/Translation.h"
#include "ui/main/MainView.h"
#include "ui/main/MenuRules.h"
#include "ui/shell/AboutPanel.h"
#include "ui/shell/HostWindow.h"
#include "ui/shell/Theme.h"
#include "ui/shell/WindowPlacement.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

namespace {

// Popup menus, alert windows and dialogs opened anywhere draw with JUCE's
// default look, one for the whole process and so shared by every open editor
// (two instances of the plug-in in one host). It is the look of the newest
// editor still open; when the last one closes, the look from before the first
// one opened is back, never JUCE's own while one of ours is still open.
struct DefaultLooks
{
    std::vector<juce::LookAndFeel*> open;
    juce::WeakReference<juce::LookAndFeel> before;
};

DefaultLooks& defaultLooks()
{
    static DefaultLooks looks;
    return looks;
}

void lendDefaultLook(juce::LookAndFeel& look)
{
    auto& looks = defaultLooks();
    if (looks.open.empty())
        looks.before = &juce::LookAndFeel::getDefaultLookAndFeel();
    looks.open.push_back(&look);
    juce::LookAndFeel::setDefaultLookAndFeel(&look);
}

void takeBackDefaultLook(juce::LookAndFeel& look)
{
    auto& looks = defaultLooks();
    std::erase(looks.open, &look);
    // A default set since by someone else stays theirs.
    if (&juce::LookAndFeel::getDefaultLookAndFeel() == &look)
        juce::LookAndFeel::setDefaultLookAndFeel(looks.open.empty() ? looks.before.get() : looks.open.back());
}

// The built-in "console" theme alone, for when the store's own "console" (a
// user's document that replaces it) cannot be read either.
rv::ui::Theme builtinConsoleTheme()
{
    rv::Library themes;
    for (const auto& document : rv::builtinDocuments())
        if (std::string_view(document.category) == "themes")
            themes.add(document.category, document.name, std::string(document.text, document.length));
    return rv::ui::loadTheme(themes, "console");
}

} // namespace

RhyvoEditor::RhyvoEditor(RhyvoProcessor& processor) : juce::AudioProcessorEditor(processor), owner(processor)
{
    look.applyThemeColours();

    auto* stored = settings();
    zoom = chosenZoom = validZoom(stored != nullptr ? stored->getDoubleValue("zoom", 1.0) : 1.0);
    const int width = validLogicalSize(stored != nullptr ? stored->getIntValue("view_width", defaultWidth)
                                                         : defaultWidth,
                                       minimumWidth, zoom);
    const int height = validLogicalSize(stored != nullptr ? stored->getIntValue("view_height", defaultHeight)
                                                          : defaultHeight,
                                        minimumHeight, zoom);

    // Settings files from before "theme_default" existed start once more on
    // "console"; from then on the user's choice is kept.
    if (stored != nullptr && stored->getValue("theme_default") != "console")
    {
        stored->setValue("theme_default", "console");
        stored->setValue("theme", "console");
    }
    restoreTheme();

    if (&getLookAndFeel() != &look)
        setLookAndFeel(&look);
    lendDefaultLook(look);

    // The views wait until the editor shows (FirstShow).
    setOpaque(rv::ui::themeColour("window").isOpaque());
    setResizable(true, true);
    updateResizeLimits();
    chosenSize = {width, height};
    setSize(juce::roundToInt(static_cast<float>(width) * zoom), juce::roundToInt(static_cast<float>(height) * zoom));
    constructed = true;
}

RhyvoEditor::~RhyvoEditor()
{
    // An open menu draws with the look that goes below.
    juce::PopupMenu::dismissAllActiveMenus();
    about.reset();
    mainView.reset();
    takeBackDefaultLook(look);
    setLookAndFeel(nullptr);
}

juce::PropertiesFile* RhyvoEditor::settings() const
{
    return owner.settings.get();
}

float RhyvoEditor::validZoom(double value)
{
    // NaN passes every comparison of a clamp, and would then become an
    // undefined window size: a zoom that is not a number is the default.
    if (!std::isfinite(value))
        return 1.0f;
    return static_cast<float>(std::clamp(value, static_cast<double>(minimumZoom), static_cast<double>(maximumZoom)));
}

int RhyvoEditor::validLogicalSize(int size, int least, float zoomFactor)
{
    const int most = static_cast<int>(std::floor(static_cast<float>(largestWindow) / zoomFactor));
    return std::clamp(size, least, std::max(least, most));
}

rv::ui::PluginParts RhyvoEditor::pluginParts(RhyvoProcessor& processor)
{
    return {processor.library, processor.engine, processor.settings.get(), *processor.session,
            [&processor] { processor.rescanLibrary(); }};
}

void RhyvoEditor::paint(juce::Graphics& g)
{
    // The main view fills its whole area with this colour too: only the
    // pixels it covers wholly are left to it (at 200 % a second fill of the
    // window costs a few milliseconds).
    const juce::Colour colour = rv::ui::themeColour("window");
    juce::RectangleList<int> area(getLocalBounds());
    if (mainView != nullptr && mainView->isVisible() && colour.isOpaque())
    {
        const auto covered = mainView->getBounds().toFloat().transformedBy(mainView->getTransform());
        area.subtract(juce::Rectangle<int>::leftTopRightBottom(static_cast<int>(std::ceil(covered.getX())),
                                                               static_cast<int>(std::ceil(covered.getY())),
                                                               static_cast<int>(std::floor(covered.getRight())),
                                                               static_cast<int>(std::floor(covered.getBottom()))));
    }
    g.setColour(colour);
    g.fillRectList(area);
}

int RhyvoEditor::logicalSize(int pixels, int least) const
{
    return std::max(juce::roundToInt(static_cast<float>(pixels) / zoom), least);
}

void RhyvoEditor::resized()
{
    if (mainView == nullptr || getWidth() <= 0 || getHeight() <= 0)
        return;
    const int width = logicalSize(getWidth(), minimumWidth);
    const int height = logicalSize(getHeight(), minimumHeight);
    mainView->setBounds(0, 0, width, height);
    mainView->setTransform(juce::AffineTransform::scale(zoom));
    if (about != nullptr)
        about->setBounds(getLocalBounds());
    if (!sizing)
        keepUserSize();
}

void RhyvoEditor::keepUserSize()
{
    if (!constructed || mainView == nullptr)
        return;
    if (getWidth() == screenSize.x && getHeight() == screenSize.y)
        return;
    // Any other size is the user's (or the host's): the screen's is over.
    screenSize = {};
    chosenSize = {mainView->getWidth(), mainView->getHeight()};
    // At a zoom the screen reduced, the size is not stored either: it was
    // made at a zoom that is not the user's.
    if (!fillScreen && zoom == chosenZoom)
        if (auto* stored = settings())
        {
            stored->setValue("view_width", chosenSize.x);
            stored->setValue("view_height", chosenSize.y);
        }
}

void RhyvoEditor::setZoomedSize(float newZoom, int width, int height, bool forced)
{
    {
        const juce::ScopedValueSetter<bool> placing(sizing, true);
        zoom = newZoom;
        updateResizeLimits();
        setSize(juce::roundToInt(static_cast<float>(validLogicalSize(width, minimumWidth, zoom)) * zoom),
                juce::roundToInt(static_cast<float>(validLogicalSize(height, minimumHeight, zoom)) * zoom));
    }
    screenSize = forced ? juce::Point<int>(getWidth(), getHeight()) : juce::Point<int>();
    keepUserSize();
}

std::optional<juce::Rectangle<int>> RhyvoEditor::usableArea(const juce::Component& window) const
{
    if (screenArea)
        return screenArea();
    const auto& displays = juce::Desktop::getInstance().getDisplays();
    // Before it shows, the window has no place yet: it opens on the main screen.
    const auto* display = window.isShowing() ? displays.getDisplayForRect(window.getScreenBounds())
                                             : displays.getPrimaryDisplay();
    if (display == nullptr)
        return std::nullopt;
    return display->userArea;
}

bool RhyvoEditor::keyPressed(const juce::KeyPress& key)
{
    if (about != nullptr || mainView == nullptr)
        return false;
    return mainView->keyPressed(key);
}

void RhyvoEditor::rebuild()
{
    // Every pixel is the window colour or the main view's: an opaque editor
    // spares the window clearing what it repaints (a theme change comes here).
    setOpaque(rv::ui::themeColour("window").isOpaque());
    mainView.reset();
    if (owner.session == nullptr)
        return;
    mainView = std::make_unique<rv::ui::MainView>(pluginParts(owner), look);
    mainView->onScale = [this](float factor) { applyZoom(factor); };
    mainView->getScale = [this] { return zoom; };
    mainView->onToggleFillScreen = [this] { toggleFillScreen(); };
    mainView->isFillScreen = [this] { return isFillScreen(); };
    mainView->onUiChanged = [safe = juce::Component::SafePointer<RhyvoEditor>(this)] {
        // Held here: the rebuild deletes the view that holds this callback.
        const auto editor = safe;
        if (editor == nullptr)
            return;
        editor->look.applyThemeColours();
        editor->rebuild();
        editor->dressWindow();
        editor->repaint();
    };
    mainView->onAbout = [this] { showAbout(); };
    addAndMakeVisible(*mainView);
    if (about != nullptr)
    {
        // A new panel, on top of the new view, with the texts of the language in force.
        about.reset();
        showAbout();
    }
    resized();
    mainView->grabKeyboardFocus();
}

void RhyvoEditor::buildViews()
{
    if (mainView == nullptr)
        rebuild();
}

void RhyvoEditor::applyZoom(float factor)
{
    int width = chosenSize.x;
    int height = chosenSize.y;
    const float asked = chosenZoom = validZoom(factor);
    // The user's choice, even where the screen takes a smaller step: a larger
    // screen shows it next time.
    if (auto* stored = settings())
        stored->setValue("zoom", static_cast<double>(chosenZoom));

    // The standalone window stays on the screen it is on: at a zoom too large
    // for it, the largest step that fits. Inside a host the host's window
    // follows the editor's size.
    auto* window = dynamic_cast<juce::ResizableWindow*>(getTopLevelComponent());
    std::optional<juce::Rectangle<int>> area;
    if (window != nullptr && window->isOnDesktop() && !isFillScreen())
        area = usableArea(*window);
    float fitted = asked;
    bool forced = false;
    if (area)
    {
        const juce::Point<int> frame(window->getWidth() - getWidth(), window->getHeight() - getHeight());
        if (const auto fit = rv::ui::fitWindow(asked, rv::ui::scaleSteps, {width, height},
                                               {minimumWidth, minimumHeight}, frame, *area))
        {
            forced = fit->zoom != asked || fit->logicalWidth != width || fit->logicalHeight != height;
            fitted = fit->zoom;
            width = fit->logicalWidth;
            height = fit->logicalHeight;
        }
    }

    setZoomedSize(fitted, width, height, forced);
    if (area)
        window->setBounds(rv::ui::keptOnScreen(window->getBounds(), *area));
}

void RhyvoEditor::updateResizeLimits()
{
    const int least = juce::roundToInt(static_cast<float>(minimumWidth) * zoom);
    const int lowest = juce::roundToInt(static_cast<float>(minimumHeight) * zoom);
    setResizeLimits(least, lowest, std::max(largestWindow, least), std::max(largestWindow, lowest));
}

bool RhyvoEditor::isFillScreen() const
{
    if (auto* window = dynamic_cast<juce::ResizableWindow*>(getTopLevelComponent()))
    {
        if (window->isOnDesktop())
        {
            auto* peer = window->getPeer();
            return peer != nullptr && peer->isFullScreen();
        }
        return window->isFullScreen();
    }
    return fillScreen;
}

void RhyvoEditor::toggleFillScreen()
{
    if (auto* window = dynamic_cast<juce::ResizableWindow*>(getTopLevelComponent()))
    {
        window->setFullScreen(!isFillScreen());
        return;
    }

    if (fillScreen)
    {
        fillScreen = false;
        setSize(savedWidth, savedHeight);
        if (savedHostWindow != nullptr)
            juce::Timer::callAfterDelay(fillScreenMoveDelayMs, [window = savedHostWindow, x = savedLeft, y = savedTop] {
                rv::ui::moveHostWindow(window, x, y);
            });
        return;
    }

    const auto onScreen = localAreaToGlobal(getLocalBounds());
    const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect(onScreen);
    if (display == nullptr)
        return;

    savedWidth = getWidth();
    savedHeight = getHeight();
    savedLeft = savedTop = 0;
    savedHostWindow = nullptr;
    int frameWidth = 0, frameHeight = 0;
    if (auto* peer = getPeer())
        if (const auto host = rv::ui::findHostWindow(peer->getNativeHandle()))
        {
            const double scale = display->scale;
            frameWidth = juce::roundToInt((host->bounds.getWidth() - host->editorBounds.getWidth()) / scale);
            frameHeight = juce::roundToInt((host->bounds.getHeight() - host->editorBounds.getHeight()) / scale);
            savedLeft = host->bounds.getX();
            savedTop = host->bounds.getY();
            savedHostWindow = host->handle;
        }
    fillScreen = true;

    const auto user = display->userArea;
    setSize(std::max(juce::roundToInt(static_cast<float>(minimumWidth) * zoom), user.getWidth() - frameWidth),
            std::max(juce::roundToInt(static_cast<float>(minimumHeight) * zoom), user.getHeight() - frameHeight));
    if (savedHostWindow != nullptr)
    {
        const int x = display->topLeftPhysical.x
                      + juce::roundToInt((user.getX() - display->totalArea.getX()) * display->scale);
        const int y = display->topLeftPhysical.y
                      + juce::roundToInt((user.getY() - display->totalArea.getY()) * display->scale);
        juce::Timer::callAfterDelay(fillScreenMoveDelayMs,
                                    [window = savedHostWindow, x, y] { rv::ui::moveHostWindow(window, x, y); });
    }
}

void RhyvoEditor::showAbout()
{
    if (about == nullptr)
    {
        about = std::make_unique<rv::ui::AboutPanel>();
        about->onClose = [editor = juce::Component::SafePointer<RhyvoEditor>(this)] {
            // Not inside the panel's own button: closing deletes it.
            juce::MessageManager::callAsync([editor] {
                if (editor == nullptr)
                    return;
                editor->about.reset();
                if (editor->mainView != nullptr)
                    editor->mainView->grabKeyboardFocus();
            });
        };
        addAndMakeVisible(*about);
    }
    about->setBounds(getLocalBounds());
    about->toFront(true);
}

void RhyvoEditor::restoreTheme()
{
    const auto* stored = settings();
    const auto name = stored != nullptr ? stored->getValue("theme", "console").toStdString() : std::string("console");
    try
    {
        rv::ui::setCurrentTheme(rv::ui::loadTheme(owner.library, name));
    }
    catch (const std::exception&)
    {
        try
        {
            rv::ui::setCurrentTheme(rv::ui::loadTheme(owner.library, "console"));
        }
        catch (const std::exception&)
        {
            try
            {
                rv::ui::setCurrentTheme(builtinConsoleTheme());
            }
            catch (const std::exception&)
            {
                // The theme in force stays.
            }
        }
    }
    look.applyThemeColours();
}

void RhyvoEditor::parentHierarchyChanged()
{
    dressWindow();
    fitWindowToScreen();
}

void RhyvoEditor::fitWindowToScreen()
{
    auto* window = dynamic_cast<juce::ResizableWindow*>(getTopLevelComponent());
    if (window == nullptr || !window->isOnDesktop() || placedOnScreen || isFillScreen())
        return;
    const auto area = usableArea(*window);
    if (!area)
        return;

    // What the window adds around the editor: its title bar and borders, and
    // a frame the window system draws, once it has one.
    auto border = window->getContentComponentBorder();
    if (auto* peer = window->getPeer())
        if (const auto native = peer->getFrameSizeIfPresent())
            border = border.addedTo(*native);
    const juce::Point<int> frame(border.getLeftAndRight(), border.getTopAndBottom());
    // The user's size, not one a smaller screen forced before.
    const juce::Point<int> least(minimumWidth, minimumHeight);
    auto fit = rv::ui::fitWindow(chosenZoom, rv::ui::scaleSteps, chosenSize, least, frame, *area);
    if (!fit)
        fit = rv::ui::fitWindow(minimumZoom, {}, chosenSize, least, frame, *area);
    const rv::ui::WindowFit wanted = fit.value_or(rv::ui::WindowFit{minimumZoom, minimumWidth, minimumHeight});

    const bool forced = wanted.zoom != chosenZoom || wanted.logicalWidth != chosenSize.x
                        || wanted.logicalHeight != chosenSize.y;
    setZoomedSize(wanted.zoom, wanted.logicalWidth, wanted.logicalHeight, forced);
    if (window->isShowing())
    {
        window->setBounds(rv::ui::keptOnScreen(window->getBounds(), *area));
        placedOnScreen = true;
    }
}

RhyvoEditor::FirstShow::FirstShow(RhyvoEditor& shown) : juce::ComponentMovementWatcher(&shown), editor(shown) {}

void RhyvoEditor::FirstShow::componentMovedOrResized(bool, bool) {}

void RhyvoEditor::FirstShow::componentPeerChanged()
{
    if (editor.isShowing())
        editor.buildViews();
}

void RhyvoEditor::FirstShow::componentVisibilityChanged()
{
    if (editor.isShowing())
        editor.buildViews();
}

void RhyvoEditor::dressWindow()
{
    auto* window = dynamic_cast<juce::DocumentWindow*>(getTopLevelComponent());
    if (window == nullptr)
        return;
    window->setBackgroundColour(rv::ui::themeColour("window"));
    // JUCE names the standalone window's settings button by its English text
    // and never translates it.
    for (auto* child : window->getChildren())
        if (auto* button = dynamic_cast<juce::TextButton*>(child); button != nullptr && button->getName() == "Options")
            button->setButtonText(rv::tr("Options"));
    // The title bar is no component of its own: the window paints it.
    window->repaint();
}
