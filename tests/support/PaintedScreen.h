#pragma once

// A window without a display: a top-level component whose peer records the
// repaint requests that reach it and, when asked, paints only those regions
// into its picture with the software renderer, as a window's peer does on
// the screen. The picture then shows what a user would see after the
// repaints the components asked for, no more, and a test or a benchmark can
// compare it with a picture painted anew, count the requests and time the
// paints.
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>

namespace rv::test {

class PaintedScreen : public juce::Component
{
public:
    // The content fills the screen, at its size.
    explicit PaintedScreen(juce::Component& shown) : content(shown)
    {
        // Like a window's peer, which clears what it repaints unless its
        // component is opaque.
        setOpaque(shown.isOpaque());
        setBounds(shown.getBounds().withZeroOrigin());
        addAndMakeVisible(content);
        setVisible(true);
        addToDesktop(0);
        paintPending();
    }

    ~PaintedScreen() override
    {
        removeFromDesktop();
        removeChildComponent(&content);
    }

    void resized() override { content.setBounds(getLocalBounds()); }

    // The repaint requests and their region since the last paint.
    int requests() const { return peer().requests; }
    const juce::RectangleList<int>& pending() const { return peer().dirty; }

    // Paints the pending region into the picture and clears it; returns the
    // region painted.
    juce::RectangleList<int> paintPending()
    {
        auto& p = peer();
        juce::RectangleList<int> region = p.dirty;
        p.dirty.clear();
        p.requests = 0;
        if (picture.getWidth() != getWidth() || picture.getHeight() != getHeight())
        {
            picture = juce::Image(juce::Image::ARGB, std::max(1, getWidth()), std::max(1, getHeight()), true);
            region = juce::RectangleList<int>(getLocalBounds());
        }
        if (!region.isEmpty())
            paintInto(picture, region);
        return region;
    }

    // What the screen shows after the last paintPending.
    const juce::Image& shown() const { return picture; }

    // The whole screen painted anew, as the first paint of a window.
    juce::Image paintedAnew()
    {
        juce::Image fresh(juce::Image::ARGB, std::max(1, getWidth()), std::max(1, getHeight()), true);
        paintInto(fresh, juce::RectangleList<int>(getLocalBounds()));
        return fresh;
    }

private:
    class Peer : public juce::ComponentPeer
    {
    public:
        explicit Peer(juce::Component& component) : juce::ComponentPeer(component, 0) {}

        void* getNativeHandle() const override { return nullptr; }
        void setVisible(bool) override {}
        void setTitle(const juce::String&) override {}
        void setBounds(const juce::Rectangle<int>& newBounds, bool) override { bounds = newBounds; }
        juce::Rectangle<int> getBounds() const override { return bounds; }
        juce::Point<float> localToGlobal(juce::Point<float> p) override { return p + bounds.getPosition().toFloat(); }
        juce::Point<float> globalToLocal(juce::Point<float> p) override { return p - bounds.getPosition().toFloat(); }
        using juce::ComponentPeer::globalToLocal;
        using juce::ComponentPeer::localToGlobal;
        void setMinimised(bool) override {}
        bool isMinimised() const override { return false; }
        void setFullScreen(bool) override {}
        bool isFullScreen() const override { return false; }
        void setIcon(const juce::Image&) override {}
        bool contains(juce::Point<int> p, bool) const override { return bounds.withZeroOrigin().contains(p); }
        juce::ComponentPeer::OptionalBorderSize getFrameSizeIfPresent() const override { return {}; }
        juce::BorderSize<int> getFrameSize() const override { return {}; }
        bool setAlwaysOnTop(bool) override { return false; }
        void toFront(bool) override {}
        void toBehind(juce::ComponentPeer*) override {}
        bool isFocused() const override { return true; }
        void grabFocus() override {}
        void textInputRequired(juce::Point<int>, juce::TextInputTarget&) override {}
        void repaint(const juce::Rectangle<int>& area) override
        {
            ++requests;
            dirty.add(area.getIntersection(bounds.withZeroOrigin()));
        }
        void performAnyPendingRepaintsNow() override {}
        void setAlpha(float) override {}
        juce::StringArray getAvailableRenderingEngines() override { return {"Software Renderer"}; }

        juce::Rectangle<int> bounds;
        juce::RectangleList<int> dirty;
        int requests = 0;
    };

    juce::ComponentPeer* createNewPeer(int, void*) override { return new Peer(*this); }

    Peer& peer() const { return *static_cast<Peer*>(juce::ComponentPeer::getPeerFor(this)); }

    // Like a window's peer: the region cleared (unless the screen is opaque),
    // then the component painted within it.
    void paintInto(juce::Image& image, const juce::RectangleList<int>& region)
    {
        if (!isOpaque())
            for (const auto& area : region)
                image.clear(area);
        juce::LowLevelGraphicsSoftwareRenderer context(image, {}, region);
        peer().handlePaint(context);
    }

    juce::Component& content;
    juce::Image picture;
};

// The pixels that differ between two pictures of one size by more than the
// tolerance in a channel (every pixel when the sizes differ): how many, and
// the smallest rectangle around them. The software renderer's antialiasing
// can differ by a level between a paint clipped to a small region and a
// whole paint, so a screen is compared with a tolerance of 2.
struct PixelDifference
{
    int count = 0;
    juce::Rectangle<int> bounds;
};

inline PixelDifference differentPixels(const juce::Image& a, const juce::Image& b, int tolerance = 0)
{
    if (a.getWidth() != b.getWidth() || a.getHeight() != b.getHeight())
        return {std::max(a.getWidth() * a.getHeight(), b.getWidth() * b.getHeight()),
                a.getBounds().getUnion(b.getBounds())};
    const juce::Image::BitmapData da(a, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData db(b, juce::Image::BitmapData::readOnly);
    PixelDifference difference;
    const auto far = [tolerance](juce::uint8 u, juce::uint8 v) { return std::abs(u - v) > tolerance; };
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const auto pa = da.getPixelColour(x, y), pb = db.getPixelColour(x, y);
            if (far(pa.getRed(), pb.getRed()) || far(pa.getGreen(), pb.getGreen()) || far(pa.getBlue(), pb.getBlue())
                || far(pa.getAlpha(), pb.getAlpha()))
            {
                ++difference.count;
                difference.bounds = difference.count == 1 ? juce::Rectangle<int>(x, y, 1, 1)
                                                          : difference.bounds.getUnion({x, y, 1, 1});
            }
        }
    return difference;
}

} // namespace rv::test
