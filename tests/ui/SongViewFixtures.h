#pragma once

// What the song view tests share: a real session playing the example song (or
// another), and the view model the Song tab would build from it.
#include "support/UiTestSupport.h"
#include "tests/support/LongSong.h"
#include "ui/views/SongView.h"
#include "ui/views/Timeline.h"

#include <vector>

namespace songviews {

struct SongSession : rv::test::SessionFixture
{
    const rv::RenderedSong& rendered() const { return *session->rendered; }
    const std::vector<rv::SectionSpan>& spans() const { return session->rendered->sections; }

    // What the Song tab hands the views: the rendered song, its colours and meter.
    rv::ui::SongView view() const
    {
        rv::ui::SongView model;
        model.rendered = session->rendered ? &*session->rendered : nullptr;
        model.colours = rv::ui::sectionColours(session->song.sections);
        model.meterNumerator = session->song.numerator;
        model.meterDenominator = session->song.denominator;
        return model;
    }

    // Replaces the song's sections and renders again.
    void setSections(std::vector<rv::Section> sections)
    {
        session->song.sections = std::move(sections);
        session->publishSong();
    }
};

inline const juce::ModifierKeys rightButton{juce::ModifierKeys::rightButtonModifier};

} // namespace songviews
